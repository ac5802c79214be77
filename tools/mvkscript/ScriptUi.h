#pragma once
// The user-interface handler of mvkscript. A script answers boxes ahead with
// `answer` lines and popup menus with `choose` lines, which queue here; the
// next message box, question, input box, modal dialog or popup menu takes the
// first queued answer (a popup takes `choose N` or `answer cancel`, which
// dismisses it as Esc does; a box takes any other answer). The `dialog-…`
// lines queue here too: a modal dialog that finds them or an answer first in
// the queue is shown for real and takes the lines, in order, as user input
// (TScriptDialog); still open after them, it is ended by the next answer as
// a user ends it: a click on its OK button, or Esc. Nothing ever waits
// for a person: a box with no answer queued is answered with its default
// button (the first the box shows; a question while the window starts,
// No), an input box with its offered
// text, a modal dialog is cancelled, a popup menu closed, and each such window
// is recorded as unexpected together with the script line that was running.
// Status texts go on to the window's status bar through the program's own
// handler.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QMenu;

#include "platform/UiServices.h"
#include "platform/ui/QtUiHandler.h"
#include "tools/mvkscript/ScriptLine.h"

namespace mvk {

class TScriptUi final : public TUiHandler {
 public:
  // The handler the main window connects its status bar to.
  TQtUiHandler& StatusHandler() { return StatusValue; }

  // The script line now running (0 while the window starts).
  void SetLine(int Line) { LineValue = Line; }
  // The answer of an `answer` line (the result of a box's button) on LINE.
  void QueueAnswer(int Result, int Line);
  // The popup item of a `choose` line on LINE.
  void QueueChoice(int Item, int Line);
  // A `dialog-…` line on LINE.
  void QueueDialogStep(const TScriptStep& Step, int Line);
  // Answers an open popup menu with the queued answer, fills a modal dialog
  // that was opened without going through this handler when dialog lines
  // are queued first, or closes such a modal window or popup; true when
  // there was one.
  bool CloseStrayModal();

  // Called with every modal dialog the program shows, once it is on the
  // screen and before the dialog lines queued for it run: a test that looks
  // at how the program's dialogs open sets it. While it is set every modal
  // dialog is shown, whether or not lines or an answer wait for it.
  std::function<void(QDialog&)> OnDialogShown;

  // While on, a popup menu is the tool's own to work (one it opens for a
  // line, as a user opens it): the look-out for stray windows leaves it.
  void SetToolPopup(bool On) { ToolPopup = On; }

  // Boxes answered without a queued answer, answers of the wrong kind and,
  // once the script has ended, answers never asked for: "LINE: what".
  QStringList Problems() const;
  // Boxes shown while the window started, before the first line.
  const QStringList& StartupNotes() const { return Notes; }
  void ReportUnusedAnswers();
  // The text of the last message box, empty before the first.
  const QString& LastBoxText() const { return LastBox; }
  // Message boxes shown so far.
  int BoxCount() const { return Boxes; }
  // While on, a message box nothing was queued for takes its default
  // button without being recorded as unexpected: a caller that counts the
  // boxes itself (a table of values, each of which may be refused) asks
  // for it.
  void SetBoxesCounted(bool On) { BoxesCounted = On; }

  TModalResult MessageBox(const QString& Text, const QString& Caption, TMsgButtons Buttons,
                          TMsgIcon Icon) override;
  void Beep() override { ++Beeps; }
  // Beeps so far.
  int BeepCount() const { return Beeps; }
  void SetStatusText(int Panel, const QString& Text) override { StatusValue.SetStatusText(Panel, Text); }
  bool InputBox(const QString& Caption, const QString& Prompt, QString& Value) override;
  int ShowModal(QObject* Dialog) override;

 private:
  QString LastBox;
  int Boxes = 0;
  int Beeps = 0;
  bool BoxesCounted = false;
  bool ToolPopup = false;
  struct TQueued {
    int Result;
    int Line;
    int Choice = -1;  // the popup item of a `choose` line
    std::optional<TScriptStep> DialogStep{};
  };
  // Takes the next queued answer; false when none is queued or a dialog
  // line comes first.
  bool TakeAnswer(TQueued& Answer);
  bool DialogStepsFirst() const { return !Answers.empty() && Answers.front().DialogStep.has_value(); }
  std::vector<TQueued> TakeDialogSteps();
  // Shows DIALOG and fills it with the dialog lines queued first.
  int RunFilledDialog(QObject* Dialog);
  // Runs the dialog lines queued first in the shown DIALOG while it is open,
  // then ends it if it still is.
  void FillDialog(QDialog& Dialog);
  void EndFilledDialog(QDialog& Dialog);
  // The lists of completions of a DIALOG that has gone.
  static void CloseListsOf(QDialog& Dialog);
  // The answer of a popup menu: a click on the chosen item, or Esc.
  void AnswerPopup(QMenu& Menu);
  // What a box takes instead of a `choose` answer, which only a popup takes.
  bool IsChoiceForBox(const TQueued& Answer, const QString& Box, const QString& Taken);
  // A box answered without the script asking for it.
  void Unexpected(const QString& What);
  void Problem(int Line, const QString& What);

  TQtUiHandler StatusValue;
  std::deque<TQueued> Answers;
  // The dialogs shown while their dialog lines run, the innermost last: a
  // dialog a line opened, and the dialogs under it, are the lines' to close.
  std::vector<QDialog*> FilledDialogs;
  bool IsFilled(const QWidget* Widget) const;
  QStringList ProblemList;
  QStringList Notes;
  int LineValue = 0;
};

// The button a box with BUTTONS takes on Enter.
TModalResult DefaultAnswer(TMsgButtons Buttons);
// "はい", "いいえ", ... as the box's button reads.
QString AnswerName(int Result);

}  // namespace mvk
