/*
 * Turns the program's button sets, icons and result codes into Qt dialogs, and what the user did
 * back into TModalResult codes. The live message box and the functions that only report its
 * buttons read the same specs, so order, captions and results agree between them. Message and
 * input boxes take the active window as their parent and block in exec() until closed. Status
 * texts bypass Qt here and go to the stored sink.
 */
#include "platform/ui/QtUiHandler.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <span>

namespace mvk {

namespace {

// Text is a plain char pointer so that the specs can be constexpr; it becomes a QString where it
// is used.
struct TButtonSpec {
  QMessageBox::StandardButton Button;
  const char* Text;  // UTF-8, as the Japanese system shows it
  TModalResult Result;
};

constexpr TButtonSpec kOk{QMessageBox::Ok, "OK", mrOk};
constexpr TButtonSpec kCancel{QMessageBox::Cancel, "キャンセル", mrCancel};
constexpr TButtonSpec kYes{QMessageBox::Yes, "はい", mrYes};
constexpr TButtonSpec kNo{QMessageBox::No, "いいえ", mrNo};
constexpr TButtonSpec kAbort{QMessageBox::Abort, "中止", mrAbort};
constexpr TButtonSpec kRetry{QMessageBox::Retry, "再試行", mrRetry};
constexpr TButtonSpec kIgnore{QMessageBox::Ignore, "無視", mrIgnore};

// In the order the buttons appear; the first is the default button.
std::span<const TButtonSpec> ButtonSpecs(TMsgButtons buttons) {
  // The arrays must be static: the returned span only points at them and is read after this
  // function has ended.
  static constexpr TButtonSpec ok[] = {kOk};
  static constexpr TButtonSpec okCancel[] = {kOk, kCancel};
  static constexpr TButtonSpec yesNo[] = {kYes, kNo};
  static constexpr TButtonSpec yesNoCancel[] = {kYes, kNo, kCancel};
  static constexpr TButtonSpec retryCancel[] = {kRetry, kCancel};
  static constexpr TButtonSpec abortRetryIgnore[] = {kAbort, kRetry, kIgnore};
  static constexpr TButtonSpec noIgnore[] = {kNo, kIgnore};
  static constexpr TButtonSpec yes[] = {kYes};
  auto list = [](const auto& a) { return std::span<const TButtonSpec>(a); };
  switch (buttons) {
    case TMsgButtons::Ok: return list(ok);
    case TMsgButtons::OkCancel: return list(okCancel);
    case TMsgButtons::YesNo: return list(yesNo);
    case TMsgButtons::YesNoCancel: return list(yesNoCancel);
    case TMsgButtons::RetryCancel: return list(retryCancel);
    case TMsgButtons::AbortRetryIgnore: return list(abortRetryIgnore);
    case TMsgButtons::NoIgnore: return list(noIgnore);
    case TMsgButtons::Yes: return list(yes);
  }
  // Reached only by a value outside the enumerators. The lone OK keeps the span from being empty,
  // which MessageBox needs for specs.front().
  return list(ok);
}

QMessageBox::Icon BoxIcon(TMsgIcon icon) {
  switch (icon) {
    case TMsgIcon::None: return QMessageBox::NoIcon;
    case TMsgIcon::Information: return QMessageBox::Information;
    case TMsgIcon::Warning: return QMessageBox::Warning;
    case TMsgIcon::Error: return QMessageBox::Critical;
    case TMsgIcon::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QString CaptionOrTitle(const QString& caption) {
  // Qt falls back to the application name when no display name was set.
  return caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
}

// The program's texts break their lines as the system's message boxes
// did, with CR LF or a CR alone as well as LF; Qt's label breaks only at
// LF and would run a file name and its reason together.
QString BoxText(QString text) {
  // The pair has to go first: replacing single CRs first would make two line breaks of "a\r\nb".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

std::vector<TBoxButton> BoxButtons(TMsgButtons buttons) {
  std::vector<TBoxButton> shown;
  for (const TButtonSpec& spec : ButtonSpecs(buttons)) shown.push_back({spec.Result, QString::fromUtf8(spec.Text)});
  return shown;
}

QString BoxButtonCaption(TModalResult result) {
  for (const TButtonSpec& spec : {kOk, kCancel, kYes, kNo, kAbort, kRetry, kIgnore}) {
    if (spec.Result == result) return QString::fromUtf8(spec.Text);
  }
  return QString();
}

TModalResult TQtUiHandler::MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                                      TMsgIcon icon) {
  QMessageBox box(BoxIcon(icon), CaptionOrTitle(caption), BoxText(text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  const auto specs = ButtonSpecs(buttons);
  // Esc picks Cancel, or the only button; other sets answer Esc as Qt does.
  TModalResult escapeResult = mrCancel;
  for (const TButtonSpec& spec : specs) {
    QPushButton* button = box.addButton(spec.Button);
    // Replaces the caption Qt gives a standard button, which would follow Qt's own translation.
    button->setText(QString::fromUtf8(spec.Text));
    // Comparing addresses finds the first spec only because the loop takes references into the
    // span; a copied spec would never match.
    if (&spec == &specs.front()) box.setDefaultButton(button);
    // YesNoCancel gives Esc to its third button, while a lone OK takes it itself and makes
    // escapeResult mrOk. YesNo sets neither, so escapeResult stays mrCancel.
    if (spec.Result == mrCancel || specs.size() == 1) {
      box.setEscapeButton(button);
      escapeResult = spec.Result;
    }
  }
  box.exec();
  // The clicked button is looked up because exec() returns Qt's StandardButton value here, not a
  // TModalResult.
  const QAbstractButton* clicked = box.clickedButton();
  for (const TButtonSpec& spec : specs) {
    if (clicked && clicked == box.button(spec.Button)) return spec.Result;
  }
  // Left for a box that closed without any of its own buttons recorded as clicked.
  return escapeResult;
}

void TQtUiHandler::Beep() { QApplication::beep(); }

void TQtUiHandler::SetStatusText(int panel, const QString& text) {
  // Calling an empty std::function would throw, hence the test.
  if (StatusSink) StatusSink(panel, text);
}

bool TQtUiHandler::InputBox(const QString& caption, const QString& prompt, QString& value) {
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(CaptionOrTitle(caption));
  dialog.setLabelText(prompt);
  dialog.setTextValue(value);
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QString::fromUtf8("キャンセル"));
  if (dialog.exec() != QDialog::Accepted) return false;
  // Written only after OK; on cancel the caller's value, which also filled the field at the start,
  // stays as it was.
  value = dialog.textValue();
  return true;
}

int TQtUiHandler::ShowModal(QObject* dialog) {
  // A null pointer fails the cast as well and answers mrCancel.
  auto* modal = qobject_cast<QDialog*>(dialog);
  if (!modal) return mrCancel;
  const int result = modal->exec();
  // reject() and the window's close button both end with 0.
  return result == QDialog::Rejected ? mrCancel : result;
}

}  // namespace mvk
