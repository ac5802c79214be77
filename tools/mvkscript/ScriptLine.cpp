/*
 * Turns one line of script text into a TScriptStep, and text with braced key names into a list of
 * keystrokes. ParseScriptLine takes the first word, strips held-modifier prefixes, finds the word
 * in kLineKinds and stores its kind; ReadArguments then switches on that kind and hands the
 * remainder to a reader that fills the step's fields. Readers report failure by returning false
 * with a bare message in Error, and ParseScriptLine puts the script word in front of it. The
 * fields are shared between kinds, so what Number, Column or Text means depends on Kind, which has
 * to be set before the arguments are read. Nothing is kept from one call to the next.
 */
#include "tools/mvkscript/ScriptLine.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <cmath>
#include <utility>

#include "platform/UiServices.h"
#include "platform/ui/QtUiHandler.h"

namespace {

// More items than any popup menu of the window holds.
constexpr int kMaxPopupItem = 99;
// More drawings than a script opens.
constexpr int kMaxTab = 99;

// One key that a script calls by name, with the text its key event carries. Text is read as
// Latin-1 and is empty for keys that move or jump and type nothing.
struct TNamedKey {
  const char* Name;
  Qt::Key Key;
  const char* Text;
};

// The size is written out by hand: an extra entry fails to compile, but a missing one would leave
// a last entry with a null Name, so change the number together with the list.
constexpr std::array<TNamedKey, 15> kNamedKeys{{
    {"Escape", Qt::Key_Escape, "\x1b"},
    {"Return", Qt::Key_Return, "\r"},
    {"Enter", Qt::Key_Enter, "\r"},
    {"Space", Qt::Key_Space, " "},
    {"Tab", Qt::Key_Tab, "\t"},
    {"Backspace", Qt::Key_Backspace, "\b"},
    {"Delete", Qt::Key_Delete, "\x7f"},
    {"Home", Qt::Key_Home, ""},
    {"End", Qt::Key_End, ""},
    {"PageUp", Qt::Key_PageUp, ""},
    {"PageDown", Qt::Key_PageDown, ""},
    {"Up", Qt::Key_Up, ""},
    {"Down", Qt::Key_Down, ""},
    {"Left", Qt::Key_Left, ""},
    {"Right", Qt::Key_Right, ""},
}};

// The keys without modifiers: named keys, F1..F12, one digit or letter.
bool ParsePlainKey(const QString& Name, TScriptStep& Step) {
  // Names match whatever their case, so "escape" and "ESCAPE" both work. Each name here is longer
  // than one character, so none can hide a letter or digit handled further down.
  for (const TNamedKey& K : kNamedKeys) {
    if (Name.compare(QLatin1String(K.Name), Qt::CaseInsensitive) == 0) {
      Step.KeyCode = K.Key;
      Step.KeyText = QString::fromLatin1(K.Text);
      return true;
    }
  }
  // The length check leaves a lone "F" to the letter case below. "F5" gives N = 5 and Key_F1 + 4,
  // which is Key_F5; "F13" fails here at once. KeyText is not touched, so a function key has text
  // only if the caller's step already held some.
  if (Name.size() >= 2 && Name.size() <= 3 && (Name[0] == u'F' || Name[0] == u'f')) {
    bool Ok = false;
    const int N = Name.mid(1).toInt(&Ok);
    if (!Ok || N < 1 || N > 12) return false;
    Step.KeyCode = static_cast<Qt::Key>(Qt::Key_F1 + N - 1);
    return true;
  }
  if (Name.size() != 1) return false;
  const char16_t C = Name[0].unicode();
  if (C >= u'0' && C <= u'9') {
    Step.KeyCode = static_cast<Qt::Key>(Qt::Key_0 + (C - u'0'));
    Step.KeyText = Name;
    return true;
  }
  const bool Upper = C >= u'A' && C <= u'Z';
  if (!Upper && !(C >= u'a' && C <= u'z')) return false;
  // A capital letter is typed with Shift held.
  if (Upper) Step.Modifiers |= Qt::ShiftModifier;
  // The capital and the small letter share one key code: for "Q" the offset is 'q' - 'a' = 16,
  // giving Key_A + 16 = Key_Q. Only the Shift flag set above and the text tell them apart.
  Step.KeyCode = static_cast<Qt::Key>(Qt::Key_A + (Name[0].toLower().unicode() - u'a'));
  Step.KeyText = Name;
  return true;
}

// What a letter types with the modifiers held: capitals with Shift, the
// control character with Ctrl.
void ApplyModifiersToText(TScriptStep& Step) {
  // Only letters are changed. Digits and named keys keep the text they were given, so shift+1
  // still carries "1".
  if (Step.KeyCode < Qt::Key_A || Step.KeyCode > Qt::Key_Z) return;
  // Starts from the key code rather than KeyText, so "a" and "A" go through the same computation.
  const char16_t Lower = static_cast<char16_t>(u'a' + (Step.KeyCode - Qt::Key_A));
  // Ctrl is tested first and wins when both modifiers are held. Keeping the low five bits gives
  // the control character: 'c' is 0x63, and 0x63 & 0x1f is 0x03.
  if (Step.Modifiers & Qt::ControlModifier) {
    Step.KeyText = QString(QChar(static_cast<char16_t>(Lower & 0x1f)));
  } else if (Step.Modifiers & Qt::ShiftModifier) {
    Step.KeyText = QString(QChar(Lower)).toUpper();
  }
}

// The text argument: quoted as it stands, else trimmed.
QString TextArgument(const QString& Rest) {
  // Quotes are how a script keeps leading or trailing blanks or states an empty text with "". The
  // length check stops a single quote character from counting as both ends. Only the outermost
  // pair goes, inner quotes stay, and a # is kept because no comment is cut here.
  const QString T = Rest.trimmed();
  if (T.size() >= 2 && T.startsWith(u'"') && T.endsWith(u'"')) return T.mid(1, T.size() - 2);
  return T;
}

// Arguments of a line of numbers or names, without a trailing comment.
QStringList Words(const QString& Rest) {
  // Cuts at the first # even in the middle of a word, so "12#3" reads as "12". That is why lines
  // whose argument is free text are read from the raw remainder and not from these words.
  QString R = Rest;
  const int Hash = R.indexOf(u'#');
  if (Hash >= 0) R.truncate(Hash);
  static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
  return R.split(kBlanks, Qt::SkipEmptyParts);
}

// Reads exactly as many numbers as there are targets, in the order the targets are listed. On a
// bad number the targets before it have already been written, so the step must be dropped on
// failure.
bool ReadFloats(const QStringList& W, std::initializer_list<float*> Out, QString& Error) {
  if (W.size() != static_cast<qsizetype>(Out.size())) {
    Error = QStringLiteral("expected %1 numbers").arg(Out.size());
    return false;
  }
  int i = 0;
  for (float* P : Out) {
    bool Ok = false;
    const double V = W[i++].toDouble(&Ok);
    if (!Ok || !std::isfinite(static_cast<float>(V))) {
      // i was already advanced by the conversion, so the word that failed is at i - 1.
      Error = QStringLiteral("not a number: ") + W[i - 1];
      return false;
    }
    *P = static_cast<float>(V);
  }
  return true;
}

// Both bounds are included. Out is overwritten even when the value is then refused, and is left
// alone when there is not exactly one word. A number too large for an int fails in toInt and gets
// the same message as one out of range.
bool ReadInt(const QStringList& W, int Low, int High, int& Out, QString& Error) {
  bool Ok = W.size() == 1;
  if (Ok) Out = W[0].toInt(&Ok);
  if (!Ok || Out < Low || Out > High) {
    Error = QStringLiteral("expected one whole number from %1 to %2").arg(Low).arg(High);
    return false;
  }
  return true;
}

// The answer a word names: one of kAnswerWords, or the caption of a box's
// button as the box shows it ("無視").
bool ReadAnswer(const QStringList& W, int& Out, QString& Error) {
  static const std::array<std::pair<const char*, mvk::TModalResult>, 7> kAnswerWords{
      {{"yes", mvk::mrYes}, {"no", mvk::mrNo}, {"cancel", mvk::mrCancel}, {"ok", mvk::mrOk},
       {"abort", mvk::mrAbort}, {"retry", mvk::mrRetry}, {"ignore", mvk::mrIgnore}}};
  // The argument was split at blanks and must be a single word, so a caption containing a blank
  // could not match. Words are compared case-sensitively, and the modal result itself is stored as
  // the step's number.
  if (W.size() == 1) {
    for (const auto& [Name, Result] : kAnswerWords) {
      if (W[0] == QLatin1String(Name) || W[0] == mvk::BoxButtonCaption(Result)) {
        Out = Result;
        return true;
      }
    }
  }
  Error = QStringLiteral("expected yes, no, cancel, ok, abort, retry or ignore, or a button's caption");
  return false;
}

// Both the check in ReadCount and its error message use this list, so a new name is accepted and
// reported at once; the help text repeats the names and has to be edited separately.
const QStringList kListNames{QStringLiteral("aux"),    QStringLiteral("dots"),   QStringLiteral("lines"),
                             QStringLiteral("curves"), QStringLiteral("arcs"),   QStringLiteral("paints"),
                             QStringLiteral("images"), QStringLiteral("texts"),  QStringLiteral("sizes"),
                             QStringLiteral("objects"), QStringLiteral("survey"), QStringLiteral("parcels")};

bool ReadCount(const QStringList& W, TScriptStep& Step, QString& Error) {
  if (W.size() != 2 || !kListNames.contains(W[0])) {
    Error = QStringLiteral("expected a list (") + kListNames.join(QStringLiteral(", ")) +
            QStringLiteral(") and a count");
    return false;
  }
  Step.Text = W[0];
  // Passing the tail as a one-element list lets ReadInt do its own word count check. The upper
  // bound 1 << 30 is 1073741824, which still fits an int.
  return ReadInt(W.mid(1), 0, 1 << 30, Step.Number, Error);
}

// The counter's caption as the counter panel shows it and its figure; the
// session knows the captions.
bool ReadCounter(const QStringList& W, TScriptStep& Step, QString& Error) {
  // Only the shape is checked: an unknown caption passes here. The caption must be one word, which
  // "線,点数" is, since it has a comma but no blank.
  if (W.size() != 2) {
    Error = QStringLiteral("expected a counter (線,点数, 円数 or 文字数) and its figure");
    return false;
  }
  Step.Text = W[0];
  return ReadInt(W.mid(1), 0, 1 << 30, Step.Number, Error);
}

// The first word of REST (or its first text between double quotes) into
// WORD, what follows it into AFTER; false when REST is blank.
bool SplitWord(const QString& Rest, QString& Word, QString& After) {
  // Rest is copied before anything is written and After is assigned last, so a caller may pass the
  // same string as Rest and After, as ReadDialogCell does. For `"pen width" 5` Word becomes `pen
  // width` and After ` 5`, with the blank still in front; the readers trim it.
  const QString T = Rest.trimmed();
  if (T.isEmpty()) return false;
  qsizetype End = -1;
  if (T.startsWith(u'"')) {
    End = T.indexOf(u'"', 1);
    // An opening quote without a closing one also returns false, so the caller reports it as a
    // missing argument.
    if (End < 0) return false;
    // A quoted "" succeeds with an empty word, so callers that need a name must test for that
    // themselves.
    Word = T.mid(1, End - 1);
    ++End;
  } else {
    static const QRegularExpression kBlankAfterWord(QStringLiteral("\\s"));
    End = T.indexOf(kBlankAfterWord);
    if (End < 0) End = T.size();
    Word = T.left(End);
  }
  After = T.mid(End);
  return true;
}

// ROW COL TEXT: the row and column from 0, headings counted.
bool ReadDialogCell(const QString& Rest, TScriptStep& Step, QString& Error) {
  QString Row, Col, Text;
  bool RowOk = false, ColOk = false;
  // Takes the row, then the column, and leaves the remainder as the text. `2 0 "a b"` gives Row
  // "2", Col "0" and finally Step.Text `a b`. If either split fails, both flags stay false and the
  // line is refused; a missing text is accepted and counts as empty.
  if (SplitWord(Rest, Row, Text) && SplitWord(Text, Col, Text)) {
    Step.Number = Row.toInt(&RowOk);
    Step.Column = Col.toInt(&ColOk);
  }
  if (!RowOk || !ColOk || Step.Number < 0 || Step.Column < 0) {
    Error = QStringLiteral("expected a row, a column and a text");
    return false;
  }
  Step.Text = TextArgument(Text);
  return true;
}

// The text of a dialog line as keys.
bool ReadStrokes(const QString& Text, TScriptStep& Step, QString& Error) {
  // The quotes come off before the braces are interpreted, so quoted text may hold key names too.
  // Empty text succeeds with no strokes: ReadDialogField accepts that, ReadDialogKeys does not.
  Step.Text = TextArgument(Text);
  std::optional<std::vector<TScriptKeyStroke>> Strokes = ParseTypedKeys(Step.Text, Error);
  if (!Strokes) return false;
  Step.Strokes = std::move(*Strokes);
  return true;
}

bool ReadDialogField(const QString& Rest, TScriptStep& Step, QString& Error) {
  QString Text;
  // The second test catches a name written as "", which SplitWord returns as a successful empty
  // word.
  if (!SplitWord(Rest, Step.Name, Text) || Step.Name.isEmpty()) {
    Error = QStringLiteral("expected a field name and a text");
    return false;
  }
  return ReadStrokes(Text, Step, Error);
}

bool ReadDialogKeys(const QString& Rest, TScriptStep& Step, QString& Error) {
  if (!ReadStrokes(Rest, Step, Error)) return false;
  if (!Step.Strokes.empty()) return true;
  Error = QStringLiteral("expected the keys to type");
  return false;
}

// LINE TEXT: the counter panel's message line 1 or 2 and what it shows.
bool ReadMessage(const QString& Rest, TScriptStep& Step, QString& Error) {
  QString Line, Text;
  bool Ok = false;
  // Ok stays false when there is nothing to split, so a missing number and a malformed one end in
  // the same message. A line number without text passes and means the same as "".
  if (SplitWord(Rest, Line, Text)) Step.Number = Line.toInt(&Ok);
  if (!Ok || Step.Number < 1 || Step.Number > 2) {
    Error = QStringLiteral("expected the message line 1 or 2 and a text");
    return false;
  }
  Step.Text = TextArgument(Text);
  return true;
}

// "new", or a tab number from 1 (0 stands for "new").
bool ReadTab(const QStringList& W, int& Out, QString& Error) {
  if (W.size() == 1 && W[0] == QLatin1String("new")) {
    // Zero is free for this because ReadInt below accepts numbers from 1 only.
    Out = 0;
    return true;
  }
  if (ReadInt(W, 1, kMaxTab, Out, Error)) return true;
  // Replaces the message ReadInt just wrote, which would not mention that "new" is allowed.
  Error = QStringLiteral("expected new or a tab number from 1 to %1").arg(kMaxTab);
  return false;
}

// Links the first word of a script line to the kind of step it makes. Several words may share a
// kind; ParseScriptLine then records in the step which of them was used.
struct TLineKind {
  const char* Word;
  TScriptStep::TKind Kind;
};

// As with kNamedKeys, the size must follow the number of entries, or a last entry with a null Word
// remains. The pairs dialog-grid and dialog-rgrid, widget-click and widget-dclick, and undo and
// redo each share a kind and are handled by name in ParseScriptLine.
constexpr std::array<TLineKind, 40> kLineKinds{{
    {"category", TScriptStep::Category},
    {"rcategory", TScriptStep::RCategory},
    {"move", TScriptStep::Move},
    {"click", TScriptStep::Click},
    {"rclick", TScriptStep::RClick},
    {"mclick", TScriptStep::MClick},
    {"dclick", TScriptStep::DClick},
    {"drag", TScriptStep::Drag},
    {"rdrag", TScriptStep::RDrag},
    {"key", TScriptStep::Key},
    {"type", TScriptStep::Type},
    {"item", TScriptStep::Item},
    {"answer", TScriptStep::Answer},
    {"choose", TScriptStep::Choose},
    {"save", TScriptStep::Save},
    {"expect-status", TScriptStep::ExpectStatus},
    {"expect-prompt", TScriptStep::ExpectPrompt},
    {"expect-undo", TScriptStep::ExpectUndo},
    {"expect-redo", TScriptStep::ExpectRedo},
    {"expect-count", TScriptStep::ExpectCount},
    {"expect-counter", TScriptStep::ExpectCounter},
    {"expect-measure", TScriptStep::ExpectMeasure},
    {"expect-box", TScriptStep::ExpectBox},
    {"expect-message", TScriptStep::ExpectMessage},
    {"dialog-cell", TScriptStep::DialogCell},
    {"dialog-field", TScriptStep::DialogField},
    {"dialog-keys", TScriptStep::DialogKeys},
    {"dialog-button", TScriptStep::DialogButton},
    {"dialog-expect-cell", TScriptStep::DialogExpectCell},
    {"dialog-grid", TScriptStep::DialogGrid},
    {"dialog-rgrid", TScriptStep::DialogGrid},
    {"dialog-tab", TScriptStep::DialogTab},
    {"repaint-check", TScriptStep::RepaintCheck},
    {"tab", TScriptStep::Tab},
    {"axis-angle", TScriptStep::AxisAngle},
    {"panel-button", TScriptStep::PanelButton},
    {"widget-click", TScriptStep::WidgetClick},
    {"widget-dclick", TScriptStep::WidgetClick},
    {"undo", TScriptStep::Undo},
    {"redo", TScriptStep::Undo},
}};

// Two views of the argument are in use: W is split and has its comment cut, for numbers and fixed
// words, while Rest is untouched, for free text. A trailing # remark is therefore ignored after
// `click 10 20` but becomes part of the text after `type` or `save`.
bool ReadArguments(const QString& Rest, TScriptStep& Step, QString& Error) {
  const QStringList W = Words(Rest);
  switch (Step.Kind) {
    case TScriptStep::Category:
    case TScriptStep::RCategory: return ReadInt(W, 0, 29, Step.Number, Error);
    case TScriptStep::Move:
    case TScriptStep::Click:
    case TScriptStep::RClick:
    case TScriptStep::MClick:
    case TScriptStep::DClick: return ReadFloats(W, {&Step.X1, &Step.Y1}, Error);
    case TScriptStep::Drag:
    case TScriptStep::RDrag: return ReadFloats(W, {&Step.X1, &Step.Y1, &Step.X2, &Step.Y2}, Error);
    case TScriptStep::Key:
      // ParseKeyName only returns false and sets no message, so the error is built here from the
      // line's argument.
      if (W.size() == 1 && ParseKeyName(W[0], Step)) return true;
      Error = QStringLiteral("unknown key: ") + Rest.trimmed();
      return false;
    case TScriptStep::Item: return ReadInt(W, 0, 9, Step.Number, Error);
    case TScriptStep::Answer: return ReadAnswer(W, Step.Number, Error);
    case TScriptStep::Choose: return ReadInt(W, 0, kMaxPopupItem, Step.Number, Error);
    case TScriptStep::ExpectCount: return ReadCount(W, Step, Error);
    case TScriptStep::ExpectCounter: return ReadCounter(W, Step, Error);
    case TScriptStep::DialogCell:
    case TScriptStep::DialogExpectCell: return ReadDialogCell(Rest, Step, Error);
    case TScriptStep::DialogField: return ReadDialogField(Rest, Step, Error);
    case TScriptStep::DialogKeys: return ReadDialogKeys(Rest, Step, Error);
    case TScriptStep::ExpectMessage: return ReadMessage(Rest, Step, Error);
    case TScriptStep::DialogGrid: return ReadInt(W, 0, 15, Step.Number, Error);
    case TScriptStep::WidgetClick:
      Step.Text = TextArgument(Rest);
      // An object name with a space in it is refused, which also turns away a line with a remark
      // after the name instead of looking for a widget called by both.
      if (!Step.Text.isEmpty() && !Step.Text.contains(u' ')) return true;
      Error = QStringLiteral("expected the object name of a widget");
      return false;
    case TScriptStep::DialogButton:
    case TScriptStep::DialogTab:
    case TScriptStep::PanelButton:
      Step.Text = TextArgument(Rest);
      if (!Step.Text.isEmpty()) return true;
      Error = Step.Kind == TScriptStep::DialogTab ? QStringLiteral("expected what the tab reads")
                                                  : QStringLiteral("expected what the button reads");
      return false;
    case TScriptStep::Tab: return ReadTab(W, Step.Number, Error);
    case TScriptStep::ExpectRedo:
      if (W.size() == 1 && (W[0] == QLatin1String("yes") || W[0] == QLatin1String("no"))) {
        Step.Number = W[0] == QLatin1String("yes") ? 1 : 0;
        return true;
      }
      Error = QStringLiteral("expected yes or no");
      return false;
    case TScriptStep::RepaintCheck:
      if (W.size() == 1 && (W[0] == QLatin1String("on") || W[0] == QLatin1String("off"))) {
        Step.Number = W[0] == QLatin1String("on") ? 1 : 0;
        return true;
      }
      Error = QStringLiteral("expected on or off");
      return false;
    // W has no comment in it, so `undo # twice` passes. Number is left alone because
    // ParseScriptLine has already used it to tell redo from undo.
    case TScriptStep::Undo:
    case TScriptStep::AxisAngle:
      if (W.isEmpty()) return true;
      Error = QStringLiteral("expected nothing after it");
      return false;
    case TScriptStep::Save:
      // The whole remainder is the file name, so blanks and # in it need no quotes.
      Step.Text = TextArgument(Rest);
      if (!Step.Text.isEmpty()) return true;
      Error = QStringLiteral("expected a file name");
      return false;
    // Kinds not listed above, such as Type and ExpectStatus, take any text, including none; an
    // empty expectation is valid.
    default: Step.Text = TextArgument(Rest); return true;
  }
}

}  // namespace

// Returns a string literal, which lives as long as the program and must not be freed. The words,
// key names and ranges are written out by hand, so a change to kLineKinds, kNamedKeys or a limit
// in ReadArguments has to be repeated here.
const char* ScriptLineHelp() {
  return
    "  category N          press command pad button N (0..29)\n"
    "  rcategory N         right-click command pad button N (the line\n"
    "                      category's line-drawing mode)\n"
    "  move X Y            the mouse to the point on the canvas\n"
    "  click X Y           left press and release there (rclick: right,\n"
    "                      mclick: middle, dclick: a left double click);\n"
    "                      shift+ and ctrl+ before the word hold those keys\n"
    "  drag X1 Y1 X2 Y2    left press at the first point, moves, release at\n"
    "                      the second (rdrag: with the right button)\n"
    "  key NAME            Escape, Return, Enter, Space, Tab, Backspace,\n"
    "                      Delete, Home, End, PageUp, PageDown, Up, Down,\n"
    "                      Left, Right, F1..F12, a digit or a letter (a capital\n"
    "                      is typed with Shift), after shift+ and/or ctrl+\n"
    "  type TEXT           into the menu panel's number field or text combo,\n"
    "                      replacing what it holds, then Return\n"
    "  item N              click the menu panel item with tag N (0 the [ESC]\n"
    "                      item); it must be shown. The tag is the item's\n"
    "                      place in its command's menu, the empty places\n"
    "                      counted, not the circled number it shows\n"
    "  answer A            yes, no, cancel, ok, abort, retry or ignore, or\n"
    "                      the caption of the button (はい, 無視, ...): the\n"
    "                      answer to the next box, which must show it;\n"
    "                      cancel also dismisses the next popup menu, as Esc\n"
    "  choose N            picks item N of the next popup menu (0 the first\n"
    "                      of its shown, enabled items), as a click on it\n"
    "  save FILE           save under FILE as a user saves under a new name\n"
    "                      with the command at hand: a right click on the\n"
    "                      current tab, its menu's 新規保存, FILE's full path\n"
    "                      typed over the file browser's name and its 保存\n"
    "                      button clicked\n"
    "  tab new             a new drawing in a new tab, as the file category's\n"
    "                      \"新規図面\" opens it (the file category stays\n"
    "                      chosen), shown whole at the zoom as the first is\n"
    "  tab N               click the N-th tab (from 1) of the drawing tabs;\n"
    "                      after a tab line the report shows every drawing\n"
    "  undo, redo          a click on the undo or the redo button\n"
    "  panel-button TEXT   a click on the button reading TEXT of a floating\n"
    "                      panel over the canvas (the measurement panel's\n"
    "                      \"一覧表\", for example)\n"
    "  widget-click NAME   a click in the middle of the main window's widget\n"
    "                      of object name NAME, where it is drawn (it must\n"
    "                      be shown and not covered): OffsetSwitch, for\n"
    "                      example; widget-dclick NAME: a double click\n"
    "                      (ScaleBox opens the forced scale dialog)\n"
    "  axis-angle          the mouse over the counter panel, then a click on\n"
    "                      the axis-angle display of the grid panel it shows\n"
    "                      (then `type` the angle)\n"
    "  repaint-check off   after each line the canvas must show what a full\n"
    "                      repaint of the same view shows; off stops that\n"
    "                      check for the lines that follow (say why in a\n"
    "                      comment), on starts it again; with\n"
    "                      MVKSCRIPT_DUMP_DIFF=PREFIX set, a canvas that\n"
    "                      differs is saved as PREFIX_shown.png beside the\n"
    "                      repaint PREFIX_repainted.png\n"
    "  expect-status TEXT  the status bar's message panel shows TEXT\n"
    "  expect-prompt TEXT  the menu panel's prompt is TEXT\n"
    "  expect-undo TEXT    the undo hint of the last closed step is TEXT\n"
    "  expect-redo yes|no  the redo button can (yes) or cannot (no) be\n"
    "                      pressed\n"
    "  expect-count LIST N the list mvkdump names LIST (aux, dots, lines,\n"
    "                      curves, arcs, paints, images, texts, sizes,\n"
    "                      objects, survey, parcels) holds N entries\n"
    "  expect-counter KIND N the counter panel's figure under the caption\n"
    "                      KIND (線,点数, 円数 or 文字数) reads N\n"
    "  expect-message N TEXT  the counter panel's message line N (1 or 2)\n"
    "                      shows TEXT; \"\" while it is hidden\n"
    "  expect-box TEXT     the last message box shown said TEXT, each of its\n"
    "                      line breaks written as \\n\n"
    "  expect-measure TEXT the measurement panel shows TEXT: each caption\n"
    "                      with its value, one blank between them\n"
    "                      (\"累計距離：12.5 測定距離：12.5 角度:0.0000\")\n"
    "  dialog-cell ROW COL TEXT  for the next dialog: a click on the cell\n"
    "                      of its table (from 0, a heading row or column\n"
    "                      counted), TEXT typed as keys, then Return; \"\"\n"
    "                      empties the cell (F2, ctrl+a, Delete, Return)\n"
    "  dialog-keys TEXT    for the next dialog: TEXT typed as keys into\n"
    "                      whatever has the dialog's focus, as it opens and\n"
    "                      after each key (no click, nothing selected first);\n"
    "                      keys between braces: {Return}, {Tab}, {Escape},\n"
    "                      any key a `key` line names ({ctrl+a}, {Up});\n"
    "                      {{ types a brace\n"
    "  dialog-field NAME TEXT  for the next dialog: a click on the field\n"
    "                      named NAME (its object name, or the label it\n"
    "                      stands beside) where it is drawn, then TEXT typed\n"
    "                      as keys, braces as for dialog-keys: the caret\n"
    "                      stands where the click put it, so a field's text\n"
    "                      is replaced only after {ctrl+a}; a list without an\n"
    "                      edit opens, TEXT picks the item and Return takes\n"
    "                      it\n"
    "  dialog-button TEXT  for the next dialog: a click on its button,\n"
    "                      check box or menu-bar item reading TEXT, or on\n"
    "                      the widget of that accessible name (a preview;\n"
    "                      a pen panel's 線色N, 点色N, 線種N); an item of a\n"
    "                      menu-bar menu is clicked after its title and\n"
    "                      submenus, each where it is drawn\n"
    "  dialog-tab TEXT     for the next dialog: a click on the tab reading\n"
    "                      TEXT, which brings its page to the front\n"
    "  dialog-expect-cell ROW COL TEXT  for the next dialog: the cell shows\n"
    "                      TEXT by then\n"
    "  dialog-grid N       for the next dialog: a left click on cell N (from\n"
    "                      0, the layer or group number) of its first shown\n"
    "                      layer grid, which cycles the cell hidden, shown,\n"
    "                      searchable; dialog-rgrid N: a right click, which\n"
    "                      makes it the write cell. A click that changes\n"
    "                      nothing fails\n"
    "                      The dialog-… lines queue with `answer` lines, ahead\n"
    "                      of the line that opens the dialog: the next dialog\n"
    "                      is shown and takes the dialog lines that stand\n"
    "                      first in the queue, in order; a box it shows\n"
    "                      meanwhile takes the next answer. Still open after\n"
    "                      them, or with no dialog line queued for it, it\n"
    "                      ends with the next answer as a user ends it: cancel\n"
    "                      presses Esc, ok clicks its OK button (a button box's\n"
    "                      accepting button, else the one reading OK), and a\n"
    "                      dialog that stays open fails the answer\n";
}

// Accepts the prefixes in any order and case, and repeats do no harm. Modifiers are cleared first,
// so flags the step held before are lost, and they may have changed even when the call fails.
// "ctrl+shift+a" leaves Rest as "a" and ends with both flags, Key_A and the text 0x01. A prefix
// with nothing after it fails, since an empty name is no key.
bool ParseKeyName(const QString& Name, TScriptStep& Step) {
  QString Rest = Name;
  Step.Modifiers = Qt::NoModifier;
  for (;;) {
    if (Rest.startsWith(QLatin1String("shift+"), Qt::CaseInsensitive)) {
      Step.Modifiers |= Qt::ShiftModifier;
    } else if (Rest.startsWith(QLatin1String("ctrl+"), Qt::CaseInsensitive)) {
      Step.Modifiers |= Qt::ControlModifier;
    } else {
      break;
    }
    Rest = Rest.mid(Rest.indexOf(u'+') + 1);
  }
  if (!ParsePlainKey(Rest, Step)) return false;
  // Has to come after ParsePlainKey, which sets the key code and adds Shift for a capital:
  // "ctrl+A" holds both modifiers, yet its text is the control character.
  ApplyModifiersToText(Step);
  return true;
}

// Returns nullopt only for an error. A blank line or a comment gives a default-built step, so the
// caller has to look at Kind. Error is meaningful only when nullopt comes back, as it is not
// cleared on success.
std::optional<TScriptStep> ParseScriptLine(const QString& Line, QString& Error) {
  const QString T = Line.trimmed();
  TScriptStep Step;
  if (T.isEmpty() || T.startsWith(u'#')) return Step;
  static const QRegularExpression kBlank(QStringLiteral("\\s"));
  // T is trimmed, so a blank found here is never at position 0 and Word is not empty. A tab
  // separates as well as a space, and further blanks stay at the front of Rest for the readers to
  // drop.
  const int Blank = static_cast<int>(T.indexOf(kBlank));
  const QString Word = Blank < 0 ? T : T.left(Blank);
  const QString Rest = Blank < 0 ? QString() : T.mid(Blank + 1);
  // Mouse lines may hold keys down: "shift+click 10 20".
  QString Bare = Word;
  // These prefixes must be in small letters, unlike those inside a key name. "ctrl+shift+click"
  // takes two rounds and leaves Bare as "click", while Word keeps the full spelling for error
  // messages.
  while (Bare.startsWith(QLatin1String("shift+")) || Bare.startsWith(QLatin1String("ctrl+"))) {
    Step.Modifiers |= Bare.startsWith(u's') ? Qt::ShiftModifier : Qt::ControlModifier;
    Bare = Bare.mid(Bare.indexOf(u'+') + 1);
  }
  for (const TLineKind& K : kLineKinds) {
    if (Bare != QLatin1String(K.Word)) continue;
    // Only the kinds from Move to RDrag may carry a prefix. The test compares enum values, so the
    // mouse kinds must stay together, with these two at the ends, in TScriptStep::TKind. Any other
    // prefixed word leaves the loop and is reported as an unknown step.
    if (Bare != Word && (K.Kind < TScriptStep::Move || K.Kind > TScriptStep::RDrag)) break;
    Step.Kind = K.Kind;
    // Words that share a kind are told apart in a field their reader does not write: `dialog-rgrid
    // 3` ends with Number 3 and Column 1, since ReadInt fills Number there, while undo and widget
    // clicks leave Number free.
    if (Bare == QLatin1String("redo")) Step.Number = 1;
    if (Bare == QLatin1String("dialog-rgrid")) Step.Column = 1;
    if (Bare == QLatin1String("widget-dclick")) Step.Number = 1;
    if (!ReadArguments(Rest, Step, Error)) {
      // The reader's message gains the word as written, for example "category: expected one whole
      // number from 0 to 29".
      Error = Word + QStringLiteral(": ") + Error;
      return std::nullopt;
    }
    return Step;
  }
  Error = QStringLiteral("unknown step: ") + Word;
  return std::nullopt;
}

// Splits the text into runs of plain characters, marked with Key_unknown, and single named keys.
// `ab{Tab}{{c` gives three strokes: the run "ab", the Tab key with its text, and the run "{c".
// TScriptInput::Type relies on the marker to choose between typing the characters and pressing the
// key.
std::optional<std::vector<TScriptKeyStroke>> ParseTypedKeys(const QString& Text, QString& Error) {
  std::vector<TScriptKeyStroke> Strokes;
  QString Run;
  const auto EndRun = [&Strokes, &Run] {
    // Two keys in a row, or a key at either end of the text, leave no run between them, and no
    // empty stroke is added for it.
    if (Run.isEmpty()) return;
    Strokes.push_back({Qt::Key_unknown, Run, Qt::NoModifier});
    Run.clear();
  };
  for (qsizetype i = 0; i < Text.size(); ++i) {
    if (Text[i] != u'{') {
      Run += Text[i];
      continue;
    }
    // Tested before looking for a key name, otherwise "{{" would be read as a key whose name
    // starts with a brace. A closing brace outside a key name needs no doubling and is typed as it
    // stands.
    if (i + 1 < Text.size() && Text[i + 1] == u'{') {
      Run += u'{';
      ++i;
      continue;
    }
    const qsizetype Close = Text.indexOf(u'}', i + 1);
    if (Close < 0) {
      Error = QStringLiteral("a key name is not closed with }: ") + Text.mid(i);
      return std::nullopt;
    }
    const QString Name = Text.mid(i + 1, Close - i - 1);
    // A fresh step for each key keeps the text of one from reaching the next: a function key sets
    // no KeyText of its own.
    TScriptStep Key;
    if (!ParseKeyName(Name, Key)) {
      Error = QStringLiteral("unknown key {%1}").arg(Name);
      return std::nullopt;
    }
    // The characters gathered so far have to go in before the key, or the strokes would be out of
    // order.
    EndRun();
    Strokes.push_back({Key.KeyCode, Key.KeyText, Key.Modifiers});
    // Lands on the closing brace, and the loop's own increment then moves past it.
    i = Close;
  }
  EndRun();
  return Strokes;
}
