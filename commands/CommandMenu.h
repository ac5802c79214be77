#pragma once
// A command menu as data: its level, the items by tag (an empty caption
// hides the item), the "[ESC]" item, the prompt and the default values,
// whose count picks the input field (see TMenuPanel::SetMenu). Each
// category keeps its menus in a table of these in its own file.

#include <QString>
#include <cstdint>
#include <vector>

#include "core/MvkTypes.h"

class TMenuPanel;

struct TCommandMenu {
  int32_t Level = 0;
  std::vector<const char*> Items;  // UTF-8
  bool ShowEsc = false;
  const char* Prompt = "";         // UTF-8
  std::vector<Extended> Values;    // NoInputValues (three zeros) for no field
};

// Three zeros: a menu without an input field.
inline const std::vector<Extended> NoInputValues{0, 0, 0};

// Levels no menu may use: their Index codes collide with codes that other
// inputs raise (999 and 997 from the text popup against items 9 and 7 of
// level 99; 1000 from the angle input against Enter at level 100; -1000
// against Esc at level 1000).
bool IsReservedMenuLevel(int32_t Level);

// The caption of the direction item of the move, copy and text move menus:
// 0 any direction, 1 along the X axis, 2 along the Y axis.
QString DirectionCaption(int32_t Direction);

void ShowCommandMenu(TMenuPanel& MenuP, const TCommandMenu& Menu);
// The menu of Level from Menus; false when the table has none.
bool ShowCommandMenu(TMenuPanel& MenuP, const std::vector<TCommandMenu>& Menus, int32_t Level);
