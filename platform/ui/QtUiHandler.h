#pragma once
// The program's user-interface handler: real message boxes with the Japanese
// button texts of the original platform, the system beep, input boxes and
// modal dialogs. Status texts go to a sink that the main window sets, so this
// handler needs no knowledge of the window's status bar.

#include <QString>
#include <functional>
#include <vector>

#include "platform/UiServices.h"

namespace mvk {

// A button of a message box: what it answers and the caption it shows.
struct TBoxButton {
  TModalResult Result;
  QString Caption;
};

// The buttons a message box with BUTTONS shows, in the order they appear;
// the first is its default button.
std::vector<TBoxButton> BoxButtons(TMsgButtons buttons);
// The caption of the button that answers RESULT ("はい", "無視", ...); empty
// for a result no button gives.
QString BoxButtonCaption(TModalResult result);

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
