#pragma once
// User-interface services behind a replaceable handler: message boxes, beeps,
// status-bar texts, input boxes and the modal-dialog hook. The program
// installs the Qt handler (platform/ui/QtUiHandler.h); tests install the
// scripted handler of tests/support/ScriptedUi.h, which records every call and
// answers from a queue. Nothing here needs Widgets, so the drawing model can
// report through these services and still link without them.
//
// The handler is meant for the GUI thread only.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;

namespace mvk {

// Button sets of message boxes. Yes alone is the fatal start-up error box.
enum class TMsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore, NoIgnore, Yes };
// Icons of message boxes.
enum class TMsgIcon { None, Information, Warning, Error, Question };
// Results: the button pressed (the values of the Windows dialog results, so
// that dialogs may end with done(mrYes) and the like).
enum TModalResult : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
};

// True when a box with BUTTONS can answer RESULT.
bool ButtonsAllow(TMsgButtons buttons, TModalResult result);

class TUiHandler {
 public:
  virtual ~TUiHandler() = default;
  // An empty CAPTION means the application's title.
  virtual TModalResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                                  TMsgIcon icon) = 0;
  virtual void Beep() = 0;
  // Panel 0 shows the zoom, panel 1 the messages.
  virtual void SetStatusText(int panel, const QString& text) = 0;
  // Returns false when the user cancels; VALUE holds the default on entry and
  // the typed text on return (unchanged when cancelled).
  virtual bool InputBox(const QString& caption, const QString& prompt, QString& value) = 0;
  // Every modal dialog is shown through here; DIALOG is a QDialog. Returns the
  // dialog's result: mrOk for accept(), mrCancel for reject() or a closed
  // window, otherwise the code the dialog ended with (done(mrYes) ...).
  virtual int ShowModal(QObject* dialog) = 0;
};

// The services, answered by the installed handler. Until the program or a
// test installs its own, a silent handler answers: message boxes mrCancel,
// input boxes false (value unchanged), ShowModal mrCancel without showing
// anything; beeps and status texts are dropped. It never blocks.
TUiHandler& Ui();
// True while a message box, input box or modal dialog shown through Ui() is
// open (whichever handler shows it): events served meanwhile run inside it.
bool ModalBoxOpen();
// How many message boxes have been shown through Ui() so far. Work that must
// say why it made nothing compares it before and after, so that it never
// says so a second time. (The status bar is no measure: bands write their
// readings there at every step.)
uint64_t NoticeCount();

// Installs HANDLER and returns the previous one. The silent default is
// reported as nullptr, and installing nullptr brings the silent default back,
// so handing the returned pointer back restores exactly the previous state.
std::unique_ptr<TUiHandler> SetUiHandler(std::unique_ptr<TUiHandler> handler);

// Routes the services to HANDLER (not owned, must outlive the guard) for the
// guard's lifetime, then restores the previous handler. Guards nest; destroy
// them in reverse order of creation (as scopes do).
class TUiHandlerGuard {
 public:
  explicit TUiHandlerGuard(TUiHandler& handler);
  ~TUiHandlerGuard();
  TUiHandlerGuard(const TUiHandlerGuard&) = delete;
  TUiHandlerGuard& operator=(const TUiHandlerGuard&) = delete;

 private:
  std::unique_ptr<TUiHandler> Previous;
};

// Answers for work no one is there to answer (a preview being read, a call
// from another program): every box gets its cautious answer unseen (OK where
// that is all it offers, else No, else Cancel), input boxes and dialogs are
// cancelled and beeps dropped. The texts of the boxes go to BOXES and the
// status texts to STATUS (panel, text) where they are given, so that the
// caller can still say why.
class TQuietUiHandler final : public TUiHandler {
 public:
  using TBoxSink = std::function<void(const QString&)>;
  using TStatusSink = std::function<void(int, const QString&)>;
  explicit TQuietUiHandler(TBoxSink boxes = nullptr, TStatusSink status = nullptr)
      : Boxes(std::move(boxes)), Status(std::move(status)) {}
  TModalResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                          TMsgIcon icon) override;
  void Beep() override {}
  void SetStatusText(int panel, const QString& text) override;
  bool InputBox(const QString&, const QString&, QString&) override { return false; }
  int ShowModal(QObject*) override { return mrCancel; }

 private:
  TBoxSink Boxes;
  TStatusSink Status;
};

// Convenience wrappers for the common boxes (an empty caption shows the
// application's title).
void ShowMessage(const QString& text);  // plain box: OK, no icon
void ShowInformation(const QString& text, const QString& caption = QString());
void ShowWarning(const QString& text, const QString& caption = QString());
void ShowError(const QString& text, const QString& caption = QString());
TModalResult AskYesNo(const QString& text, const QString& caption = QString());
TModalResult AskYesNoCancel(const QString& text, const QString& caption = QString());
void Beep();
void SetStatusText(int panel, const QString& text);

}  // namespace mvk
