#pragma once
// The doors of every dialog of the program: the script lines by which a
// user opens it, the field it is for, and what Enter does there.

#include <vector>

class TScriptSession;

// What Enter does on the field the dialog opens on.
enum class TEnter {
  Ok,    // the dialog asks one thing, or offers choices only: it is OK
  Next,  // the keyboard goes on to the next field or cell
  Own,   // the field keeps Enter for itself (a line break in a text)
  Ends,  // any key ends the dialog
};

struct TDialogDoor {
  const char* Name;   // the test's name
  const char* Class;  // the dialog's class as the sources name it
  // Script lines ending with the one that opens the dialog.
  const char* Script;
  // The field the dialog opens on: its object name (its class when it has
  // none).
  const char* Focus;
  TEnter Enter;
  // Typed before Enter, where OK asks for something filled.
  const char* Typed = nullptr;
  // Why Esc leaves the dialog open, where its design says so.
  const char* EscStays = nullptr;
  // Why the door's command makes something after the dialog is cancelled,
  // where its design says so.
  const char* CancelKeeps = nullptr;
  // Why OK pressed on what the dialog shows is not tried for changing
  // nothing: the dialog's OK is an action by design (it prints, writes a
  // file, draws what the dialog set up), or the dialog shows no OK.
  const char* OkActs = nullptr;
  // Why the dialog is placed against the screen, not over the window,
  // where its design says so.
  const char* PlacedOnScreen = nullptr;
  // Values of the program's settings key the door needs, one "NAME=VALUE"
  // a line (the shape folders, for example).
  const char* Settings = nullptr;
  // For a dialog that opens on a table the user fills row after row: the
  // keys of one row from its first cell to the next row's, "#" standing for
  // the row's number (a mark that must stay where it was typed), and
  // whether the table has a fixed number of rows (else it grows as rows are
  // typed past its last).
  const char* GridRow = nullptr;
  bool FixedRows = false;
  // A dialog on the way that opens the door's dialog from its menu bar: its
  // class and the path of the item clicked ("menu/item"), as a user clicks
  // them once it shows.
  const char* Via = nullptr;
  const char* ViaMenu = nullptr;
  // Where no script line reaches the dialog (a right click or a click with
  // Ctrl on the window's own widgets), the user's input that opens it,
  // after the script's lines.
  void (*Act)(TScriptSession&) = nullptr;
};

// A dialog class that no door of the main window opens, and why.
struct TLeftOut {
  const char* Class;
  const char* Why;
};

const std::vector<TDialogDoor>& DialogDoors();
const std::vector<TLeftOut>& LeftOutDialogs();
