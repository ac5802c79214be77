#pragma once
// The program's user-interface handler: real message boxes with the Japanese
// button texts of the original platform, the system beep, input boxes and
// modal dialogs. Status texts go to a sink that the main window sets, so this
// handler needs no knowledge of the window's status bar.

#include <functional>

#include "platform/UiServices.h"

namespace mvk {

class TQtUiHandler final : public TUiHandler {
 public:
  using TStatusSink = std::function<void(int panel, const QString& text)>;

  TModalResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                          TMsgIcon icon) override;
  void Beep() override;
  // Dropped until a sink is set.
  void SetStatusText(int panel, const QString& text) override;
  bool InputBox(const QString& caption, const QString& prompt, QString& value) override;
  // Runs QDialog::exec(); an object that is not a QDialog answers mrCancel.
  int ShowModal(QObject* dialog) override;

  void SetStatusSink(TStatusSink sink) { StatusSink = std::move(sink); }

 private:
  TStatusSink StatusSink;
};

}  // namespace mvk
