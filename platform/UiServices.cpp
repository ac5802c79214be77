/*
 * Routes message boxes, beeps, status texts, input boxes and modal dialogs to one replaceable
 * handler. Callers reach it through Ui(), a permanent counting front that looks up the installed
 * handler at each call and falls back to a silent one while none is installed. The front also
 * keeps two counters, the boxes now open and the notices shown so far, which ModalBoxOpen() and
 * NoticeCount() read. Handler and counters are plain statics without a lock, so calls must stay on
 * one thread.
 */
#include "platform/UiServices.h"

#include <utility>

namespace mvk {

namespace {

// Answers as if the user had cancelled everything: code that runs before a
// window exists (or in a tool without one) must neither block nor crash.
class TSilentUiHandler final : public TUiHandler {
 public:
  TModalResult MessageBox(const QString&, const QString&, TMsgButtons, TMsgIcon) override {
    // The answer is mrCancel even for button sets without Cancel, such as YesNo, so a caller
    // should test for the answer it needs and not take "not mrNo" as Yes.
    return mrCancel;
  }
  void Beep() override {}
  void SetStatusText(int, const QString&) override {}
  bool InputBox(const QString&, const QString&, QString&) override { return false; }
  int ShowModal(QObject*) override { return mrCancel; }
};

// Lets a guard route the services to a handler it does not own.
class TForwardingUiHandler final : public TUiHandler {
 public:
  // Holds a reference only: the installed slot owns and deletes this wrapper, never the handler
  // behind it.
  explicit TForwardingUiHandler(TUiHandler& target) : Target(target) {}
  TModalResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                          TMsgIcon icon) override {
    return Target.MessageBox(text, caption, buttons, icon);
  }
  void Beep() override { Target.Beep(); }
  void SetStatusText(int panel, const QString& text) override { Target.SetStatusText(panel, text); }
  bool InputBox(const QString& caption, const QString& prompt, QString& value) override {
    return Target.InputBox(caption, prompt, value);
  }
  int ShowModal(QObject* dialog) override { return Target.ShowModal(dialog); }

 private:
  TUiHandler& Target;
};

TSilentUiHandler& SilentHandler() {
  static TSilentUiHandler silent;
  return silent;
}

// Null stands for the silent handler. The reference returned lets SetUiHandler swap the pointer in
// place.
std::unique_ptr<TUiHandler>& InstalledHandler() {
  static std::unique_ptr<TUiHandler> installed;
  return installed;
}

// The reference is good only while that handler stays installed or is otherwise kept alive; a
// handler replaced while its own box is open must not be destroyed before that call returns.
TUiHandler& InstalledOrSilent() {
  TUiHandler* installed = InstalledHandler().get();
  return installed ? *installed : SilentHandler();
}

// A count and not a flag, because boxes nest: a message over a dialog makes it 2, and closing the
// message leaves 1, still open.
int& OpenBoxes() {
  static int open = 0;
  return open;
}

uint64_t& Notices() {
  static uint64_t count = 0;
  return count;
}

// Counts the boxes and dialogs open while they are shown, whichever handler
// shows them, so that work arriving in their event loop can wait.
class TCountingUiHandler final : public TUiHandler {
 public:
  TModalResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                          TMsgIcon icon) override {
    // Lives until the handler has returned, so the count also drops when the handler throws.
    const TOpenBox open;
    // Raised before the box shows, so work run in its event loop already sees it. Input boxes and
    // dialogs don't count as notices.
    ++Notices();
    return InstalledOrSilent().MessageBox(text, caption, buttons, icon);
  }
  void Beep() override { InstalledOrSilent().Beep(); }
  void SetStatusText(int panel, const QString& text) override { InstalledOrSilent().SetStatusText(panel, text); }
  bool InputBox(const QString& caption, const QString& prompt, QString& value) override {
    const TOpenBox open;
    return InstalledOrSilent().InputBox(caption, prompt, value);
  }
  int ShowModal(QObject* dialog) override {
    const TOpenBox open;
    return InstalledOrSilent().ShowModal(dialog);
  }

 private:
  struct TOpenBox {
    TOpenBox() { ++OpenBoxes(); }
    ~TOpenBox() { --OpenBoxes(); }
    // A copy would lower the count twice for one raise.
    TOpenBox(const TOpenBox&) = delete;
    TOpenBox& operator=(const TOpenBox&) = delete;
  };
};

}  // namespace

bool ButtonsAllow(TMsgButtons buttons, TModalResult result) {
  switch (buttons) {
    case TMsgButtons::Ok: return result == mrOk;
    case TMsgButtons::OkCancel: return result == mrOk || result == mrCancel;
    case TMsgButtons::YesNo: return result == mrYes || result == mrNo;
    case TMsgButtons::YesNoCancel: return result == mrYes || result == mrNo || result == mrCancel;
    case TMsgButtons::RetryCancel: return result == mrRetry || result == mrCancel;
    case TMsgButtons::AbortRetryIgnore: return result == mrAbort || result == mrRetry || result == mrIgnore;
    case TMsgButtons::NoIgnore: return result == mrNo || result == mrIgnore;
    case TMsgButtons::Yes: return result == mrYes;
  }
  return false;
}

TModalResult TQuietUiHandler::MessageBox(const QString& text, const QString&, TMsgButtons buttons, TMsgIcon) {
  // Calling an empty std::function throws, hence the test.
  if (Boxes) Boxes(text);
  if (buttons == TMsgButtons::Ok || buttons == TMsgButtons::Yes) return buttons == TMsgButtons::Yes ? mrYes : mrOk;
  // YesNoCancel and NoIgnore give mrNo; OkCancel and RetryCancel give mrCancel.
  return ButtonsAllow(buttons, mrNo) ? mrNo : mrCancel;
}

void TQuietUiHandler::SetStatusText(int panel, const QString& text) {
  if (Status) Status(panel, text);
}

TUiHandler& Ui() {
  static TCountingUiHandler counting;
  return counting;
}

bool ModalBoxOpen() { return OpenBoxes() > 0; }

uint64_t NoticeCount() { return Notices(); }

// Ownership of the previous handler passes to the caller; ignoring the result destroys it.
std::unique_ptr<TUiHandler> SetUiHandler(std::unique_ptr<TUiHandler> handler) {
  return std::exchange(InstalledHandler(), std::move(handler));
}

TUiHandlerGuard::TUiHandlerGuard(TUiHandler& handler)
    : Previous(SetUiHandler(std::make_unique<TForwardingUiHandler>(handler))) {}

// With guards A then B, ending A first would let B later reinstall A's forwarder, whose target may
// be gone.
TUiHandlerGuard::~TUiHandlerGuard() { SetUiHandler(std::move(Previous)); }

void ShowMessage(const QString& text) { Ui().MessageBox(text, QString(), TMsgButtons::Ok, TMsgIcon::None); }

void ShowInformation(const QString& text, const QString& caption) {
  Ui().MessageBox(text, caption, TMsgButtons::Ok, TMsgIcon::Information);
}

void ShowWarning(const QString& text, const QString& caption) {
  Ui().MessageBox(text, caption, TMsgButtons::Ok, TMsgIcon::Warning);
}

void ShowError(const QString& text, const QString& caption) {
  Ui().MessageBox(text, caption, TMsgButtons::Ok, TMsgIcon::Error);
}

TModalResult AskYesNo(const QString& text, const QString& caption) {
  return Ui().MessageBox(text, caption, TMsgButtons::YesNo, TMsgIcon::Question);
}

TModalResult AskYesNoCancel(const QString& text, const QString& caption) {
  return Ui().MessageBox(text, caption, TMsgButtons::YesNoCancel, TMsgIcon::Question);
}

void Beep() { Ui().Beep(); }

void SetStatusText(int panel, const QString& text) { Ui().SetStatusText(panel, text); }

}  // namespace mvk
