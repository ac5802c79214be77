#pragma once
// The user-interface handler of the diagnostic tools. They run unattended
// (in tests and scripts), so nothing may wait for a person: every message is
// written to standard error and every question is answered with the most
// cautious choice: Cancel where a box offers it, else No, else Abort, else
// OK. Modal dialogs are not shown; their class name goes to standard error and
// they end as cancelled.

#include "platform/UiServices.h"

namespace mvk {

class TStderrUi final : public TUiHandler {
 public:
  TModalResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                          TMsgIcon icon) override;
  void Beep() override {}
  void SetStatusText(int panel, const QString& text) override;
  bool InputBox(const QString& caption, const QString& prompt, QString& value) override;
  int ShowModal(QObject* dialog) override;
};

// The answer an unattended run gives to a box with BUTTONS.
TModalResult CautiousAnswer(TMsgButtons buttons);

}  // namespace mvk
