#pragma once
// The scripted user-interface handler for tests: records every call in order
// (kind, text, caption, buttons, ...) and answers message boxes, input boxes
// and modal dialogs from one queue, so a test states both what the user sees
// and in which order the questions come. A call with no answer queued, or
// with an answer of the wrong kind, fails the running test and is answered
// mrCancel; answers left unused at destruction fail the test too.
//
//   TScopedScriptedUi ui;                   // installed until end of scope
//   ui.AnswerMessage(mrYes).AnswerModalAs<TFooDlg>(mrOk, [](TFooDlg& d) { d.SetBar(3); });
//   ... run the code ...
//   EXPECT_EQ(ui.Transcript(), QStringList({"beep", "message: ..."}));

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/UiServices.h"

namespace mvk {

enum class TUiCallKind { MessageBox, Beep, StatusText, InputBox, ShowModal };

struct TUiCall {
  TUiCallKind Kind = TUiCallKind::Beep;
  QString Text;     // message text, status text, input prompt, or the dialog's class name
  QString Caption;  // message or input caption, or the dialog's window title
  TMsgButtons Buttons = TMsgButtons::Ok;
  TMsgIcon Icon = TMsgIcon::None;
  int Panel = -1;   // status texts only
  QString Value;    // input boxes: the default offered
  int Result = 0;   // the answer given (input boxes: 1 accepted, 0 cancelled)
};

class TScriptedUi : public TUiHandler {
 public:
  // Runs on the dialog before ShowModal returns, as the user's typing would.
  using TDialogFiller = std::function<void(QObject* dialog)>;

  TScriptedUi() = default;
  ~TScriptedUi() override;
  TScriptedUi(const TScriptedUi&) = delete;
  TScriptedUi& operator=(const TScriptedUi&) = delete;

  // Queued answers, consumed in order.
  TScriptedUi& AnswerMessage(TModalResult result);
  TScriptedUi& AnswerInput(const QString& text);  // OK with TEXT typed
  TScriptedUi& CancelInput();
  TScriptedUi& AnswerModal(int result, TDialogFiller filler = {});
  // FILL receives the dialog as TDialog&; a dialog of another class fails the test.
  template <class TDialog, class TFill>
  TScriptedUi& AnswerModalAs(int result, TFill fill) {
    return AnswerModal(result, [fill](QObject* dialog) {
      if (auto* typed = dynamic_cast<TDialog*>(dialog)) {
        fill(*typed);
      } else {
        ReportWrongDialogClass(dialog);
      }
    });
  }
  // The answer is the dialog's own result once FILL has acted on it as the
  // user does (clicked one of its buttons where it is drawn).
  static constexpr int kDialogsOwnResult = -0x7FFF;
  template <class TDialog, class TFill>
  TScriptedUi& AnswerModalByUser(TFill fill) {
    return AnswerModalAs<TDialog>(kDialogsOwnResult, fill);
  }
  std::size_t PendingAnswers() const { return Answers.size(); }
  void ClearAnswers() { Answers.clear(); }

  // What happened.
  const std::vector<TUiCall>& Calls() const { return Recorded; }
  void ClearCalls() { Recorded.clear(); }
  QStringList Messages() const;          // message box texts in order
  int BeepCount() const;
  QString StatusText(int panel) const;   // the last text set on PANEL
  // One line per call: "beep", "message: TEXT", "status N: TEXT",
  // "input: PROMPT", "modal: CLASSNAME".
  QStringList Transcript() const;

  TModalResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                          TMsgIcon icon) override;
  void Beep() override;
  void SetStatusText(int panel, const QString& text) override;
  bool InputBox(const QString& caption, const QString& prompt, QString& value) override;
  int ShowModal(QObject* dialog) override;

 private:
  struct TAnswer {
    TUiCallKind Kind;
    int Result;
    QString Text;
    TDialogFiller Filler;
  };

  static void ReportWrongDialogClass(QObject* dialog);
  // The next answer when it is of KIND; otherwise fails the test and returns nullptr.
  const TAnswer* NextAnswer(TUiCallKind kind, const TUiCall& call) const;

  std::deque<TAnswer> Answers;
  std::vector<TUiCall> Recorded;
};

// A scripted handler installed for its own lifetime; the previous handler
// comes back at the end of the scope.
class TScopedScriptedUi : public TScriptedUi {
 private:
  TUiHandlerGuard Guard{*this};
};

}  // namespace mvk
