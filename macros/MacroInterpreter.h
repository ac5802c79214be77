#pragma once
// The macro interpreter of line symbols: the instruction lines of a symbol
// block (LineSymbolFile.h converts them) drawn relative to a base point and
// to the reference lines the user picked.
//
// Instruction lines are comma-separated numbers: value 0 the code, 1 the
// assignment mode (tens: the frame, 0 drawing axes, 1 line 1, 2 line 2),
// 2.. the arguments; a text or ask-text instruction is followed by its
// string line. Line 0 is the header: its value 3 = 1 makes lengths real
// lengths. Rows are read as browsers/SymbolRow.h reads them for the shape
// browser's preview too: a number that cannot be read keeps the previous
// row's value, a row with a number out of range is skipped and counted.
//
// Modes: 0 starts a placement (hides the reference lines the symbol cuts or
// deletes, then draws the preview), 1 draws the preview in XOR (twice removes
// it), 2 commits the symbol into the drawing (the caller closes the undo
// step). What a committed symbol still asks for (shapes to place, texts to
// type) is handed back in the run.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkText.h"
#include "core/MvkTypes.h"

class TMvkData;
class TMvkLine;

struct TMacroSymbol {
  QString Name;
  QStringList Lines;    // instruction lines, the header first
  int SelectCount = 0;  // reference lines it needs: its placing mode
};

// A shape the symbol asks to be placed: Source 3 a Jw_cad shape, any other
// a library shape.
struct TMacroCall {
  double Source = 0;
  double Second = 0;
};

struct TMacroRun {
  TMvkLine* Line1 = nullptr;  // the first picked line (pick point Pick1)
  TMvkLine* Line2 = nullptr;  // the second (pick point Pick2)
  TFPoint Pick1;
  TFPoint Pick2;
  TFPoint Scale{1, 1};
  Extended InvScale = 1;
  // Whether a line of (group, layer) may be cut by a line-cut instruction;
  // unset: every layer.
  std::function<bool(int Group, int Layer)> Pickable;
  // A preview run (drawn at every mouse move) stops quietly on a wrong
  // assignment mode: the start of the placement has said so once.
  bool Quiet = false;
  // When set, a preview run hands over what it drew (in drawing order).
  std::vector<std::unique_ptr<TMvkData>>* Drawn = nullptr;
  // Filled by a committing run.
  std::vector<TMacroCall> Calls;
  // The texts the user is asked for, in the order of their instructions:
  // placed and styled, holding the offered string; not in the drawing.
  std::vector<std::unique_ptr<TMvkText>> AskedTexts;
  int Counts[10] = {};
  // Instructions that could make no sound entity (a line of no length, an
  // arc of no radius, a text size the files cannot keep, a point beyond the
  // paper's reach) or held a number that is none to draw with (not finite,
  // beyond any size): skipped and counted.
  int Skipped = 0;
};

// The longest symbol: one of more instruction lines is refused whole.
inline constexpr int kMaxMacroLines = 4096;

// True, after a beep and the message naming the limit unless Quiet, when
// Symbol has more than kMaxMacroLines lines.
bool RefuseLongMacro(const TMacroSymbol& Symbol, bool Quiet);

// Runs Symbol at P; false when it was stopped (a symbol longer than
// kMaxMacroLines, an assignment mode that needs more reference lines than
// picked, reference lines that do not meet, a call that is no shape call).
// A long symbol and a wrong assignment mode beep and say so.
bool RunMacro(TMvkCanvasModel& Canvas, const TMacroSymbol& Symbol, TMacroRun& Run, TFPoint P, int Mode);

// What a committed run says of the instructions it skipped.
QString MacroSkippedMessage(int Skipped);
