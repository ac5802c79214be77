#pragma once
// One line of an mvkscript script, read into a step. A script is UTF-8
// text, one step a line; blank lines and lines whose first non-blank
// character is "#" are skipped, and a line of numbers or names may end in a
// "#" comment. X and Y are world points in paper millimetres.
//
//   category N          press command pad button N (0..29)
//   rcategory N         right-click command pad button N (the line
//                       category's line-drawing mode)
//   move X Y            the mouse to the point on the canvas
//   click X Y           left press and release there (rclick: right,
//                       mclick: middle, dclick: a left double click);
//                       shift+ and ctrl+ before the word hold those keys
//   drag X1 Y1 X2 Y2    left press at the first point, moves, release at
//                       the second (rdrag: with the right button)
//   key NAME            Escape, Return, Enter, Space, Tab, Backspace,
//                       Delete, Home, End, PageUp, PageDown, Up, Down,
//                       Left, Right, F1..F12, a digit or a letter (a capital
//                       is typed with Shift), after shift+ and/or ctrl+
//   type TEXT           into the menu panel's number field or text combo,
//                       replacing what it holds, then Return
//   item N              click the menu panel item with tag N (0 the [ESC]
//                       item); it must be shown
//   answer A            yes, no, cancel or ok: the answer to the next box
//   save FILE           save under FILE through the save dialog
//   expect-status TEXT  the status bar's message panel shows TEXT
//   expect-prompt TEXT  the menu panel's prompt is TEXT
//   expect-undo TEXT    the undo hint of the last closed step is TEXT
//   expect-count LIST N the list mvkdump names LIST (aux, dots, lines,
//                       curves, arcs, paints, images, texts, sizes,
//                       objects, survey, parcels) holds N entries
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
    Save,
    ExpectStatus,
    ExpectPrompt,
    ExpectUndo,
    ExpectCount,
  };
  TKind Kind = None;
  // World points in paper millimetres: X1 Y1 and, for drags, X2 Y2.
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  int Number = 0;  // category, item tag, expected count, or the answer (TModalResult)
  QString Text;    // typed text, expected text, list name, file name
  // Keys: the key, the text it types and the modifiers held.
  Qt::Key KeyCode = Qt::Key_unknown;
  QString KeyText;
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

// Reads LINE; on a malformed line returns nothing and says why in ERROR.
std::optional<TScriptStep> ParseScriptLine(const QString& Line, QString& Error);

// The key a `key` line names ("Escape", "F3", "shift+Tab", "ctrl+z", "C", ...);
// false for a name it does not know.
bool ParseKeyName(const QString& Name, TScriptStep& Step);
