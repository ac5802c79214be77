#pragma once
// One line of an mvkscript script, read into a step. A script is UTF-8
// text, one step a line; blank lines and lines whose first non-blank
// character is "#" are skipped, and a line of numbers or names may end in a
// "#" comment. X and Y are world points in paper millimetres.
//
// The kinds of line are listed in ScriptLineHelp() (ScriptLine.cpp), which
// `mvkscript` prints with its usage.
//
// The TEXT of `type`, `expect-…` and `dialog-…` runs to the end of the line
// (trimmed); written between double quotes it is taken as it stands, blanks
// and "#" included, so that "" expects an empty text. The NAME of a dialog
// field is one word, or a text between double quotes. The TEXT typed by
// `dialog-field` and `dialog-keys` may name keys between braces: {Return},
// {Tab}, {Escape}, {ctrl+a}, any key a `key` line names; "{{" types a brace.

#include <QString>
#include <Qt>
#include <optional>
#include <vector>

// One key of a typed text: a key the text names between braces, or
// characters typed as they stand (Code Key_unknown).
struct TScriptKeyStroke {
  Qt::Key Code = Qt::Key_unknown;
  QString Text;  // the characters, or what the key types
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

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
    PanelButton,  // Text: what the floating panel's button reads
    Undo,       // a click on the undo button (Number 1: the redo button)
    ExpectCounter,  // Text: the counter's caption, Number: its figure
    ExpectMeasure,
    DialogCell,    // Number: the row, Column: the column, Text: typed
    DialogField,   // Name: the field, Text: typed
    DialogButton,  // Text: what the button or menu item reads
    DialogExpectCell,  // as DialogCell, Text: expected
    ExpectBox,  // Text: the last message box's text
    DialogGrid,  // Number: the cell of the dialog's layer grid, Column 1 for the right button
    DialogTab,   // Text: what the tab of the dialog's page reads
    RepaintCheck,  // Number 1 on, 0 off
    ExpectMessage,  // Number: the counter panel's message line 1 or 2, Text: what it shows
    ExpectRedo,     // Number: 1 the redo button can be pressed, 0 not
    DialogKeys,     // Strokes: typed into what has the dialog's focus
    WidgetClick,    // Text: the object name of a widget of the main window; Number 1 a double click
  };
  TKind Kind = None;
  // World points in paper millimetres: X1 Y1 and, for drags, X2 Y2.
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  // Category, item tag, expected count or figure, popup item, tab, or the
  // answer (TModalResult).
  int Number = 0;
  int Column = 0;  // the column of a dialog cell
  QString Text;    // typed text, expected text, list name, counter, file name
  QString Name;    // the dialog field
  // Keys: the key, the text it types and the modifiers held.
  Qt::Key KeyCode = Qt::Key_unknown;
  QString KeyText;
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
  // What `dialog-field` and `dialog-keys` type, keys named between braces.
  std::vector<TScriptKeyStroke> Strokes;
};

// Reads LINE; on a malformed line returns nothing and says why in ERROR.
std::optional<TScriptStep> ParseScriptLine(const QString& Line, QString& Error);

// The lines a script may hold, one a line, as the usage text lists them.
const char* ScriptLineHelp();

// The key a `key` line names ("Escape", "F3", "shift+Tab", "ctrl+z", "C", ...);
// false for a name it does not know.
bool ParseKeyName(const QString& Name, TScriptStep& Step);

// TEXT as keys: characters as they stand, a key a `key` line names between
// braces, "{{" a brace; nothing with ERROR for an unknown or unclosed name.
std::optional<std::vector<TScriptKeyStroke>> ParseTypedKeys(const QString& Text, QString& Error);
