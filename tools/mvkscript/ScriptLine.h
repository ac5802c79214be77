#pragma once
// One line of an mvkscript script, read into a step. A script is UTF-8
// text, one step a line; blank lines and lines whose first non-blank
// character is "#" are skipped, and a line of numbers or names may end in a
// "#" comment. X and Y are world points in paper millimetres.
//
// The kinds of line are listed in ScriptLineHelp() (ScriptLine.cpp), which
// `mvkscript` prints with its usage.
//
// The TEXT of `type` and `expect-…` runs to the end of the line (trimmed);
// written between double quotes it is taken as it stands, blanks and "#"
// included, so that "" expects an empty text.

#include <QString>
#include <Qt>
#include <optional>

struct TScriptStep {
  enum TKind {
    None,  // blank line or comment
    Category,
    RCategory,
    Move,
    Click,
    RClick,
    MClick,
    DClick,
    Drag,
    RDrag,
    Key,
    Type,
    Item,
    Answer,
    Choose,
    Save,
    ExpectStatus,
    ExpectPrompt,
    ExpectUndo,
    ExpectCount,
    Tab,        // Number: 0 a new drawing, else the tab from 1
    AxisAngle,  // a click on the axis-angle display
  };
  TKind Kind = None;
  // World points in paper millimetres: X1 Y1 and, for drags, X2 Y2.
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  // Category, item tag, expected count, popup item, tab, or the answer
  // (TModalResult).
  int Number = 0;
  QString Text;    // typed text, expected text, list name, file name
  // Keys: the key, the text it types and the modifiers held.
  Qt::Key KeyCode = Qt::Key_unknown;
  QString KeyText;
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

// Reads LINE; on a malformed line returns nothing and says why in ERROR.
std::optional<TScriptStep> ParseScriptLine(const QString& Line, QString& Error);

// The lines a script may hold, one a line, as the usage text lists them.
const char* ScriptLineHelp();

// The key a `key` line names ("Escape", "F3", "shift+Tab", "ctrl+z", "C", ...);
// false for a name it does not know.
bool ParseKeyName(const QString& Name, TScriptStep& Step);
