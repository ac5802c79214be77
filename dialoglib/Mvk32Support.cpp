/*
 * Gives the exports what they share: a Qt application, message boxes, colour and short-string
 * conversion, and modal dialogs that a person or a script can drive. EnsureApplication must run
 * before a dialog is built, since Qt widgets need an application. MVK32_SCRIPT is read in two
 * places: EnsureUi leaves the message handler alone when it is set, and ExecDialog plays its
 * steps.
 */
#include "dialoglib/Mvk32Support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/Cp932.h"
#include "platform/ui/QtUiHandler.h"

namespace mvk32 {

// The lowest byte is red, so 0x0000FF becomes (255, 0, 0); the top byte is ignored.
QColor ColorOf(uint32_t Color) { return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF); }

uint32_t ColorRefOf(const QColor& Color) {
  return static_cast<uint32_t>(Color.red()) | (static_cast<uint32_t>(Color.green()) << 8) |
         (static_cast<uint32_t>(Color.blue()) << 16);
}

void EnsureUi();

void EnsureApplication() {
  // Runs before the early return, so a caller with its own application gets the message handler
  // too.
  EnsureUi();
  if (QCoreApplication::instance() != nullptr) return;
  // QApplication keeps references to these, so they must live as long as it does.
  static int Argc = 1;
  static char Name[] = "Mvk32";
  static char* Argv[] = {Name, nullptr};
  // Lives until the process ends, like an application of the caller's own.
  static auto* App = new QApplication(Argc, Argv);
  (void)App;
}

// The library's messages (a refused folder) are real message boxes; a
// scripted run keeps the silent handler, whose boxes answer at once.
void EnsureUi() {
  static bool Installed = false;
  if (Installed) return;
  Installed = true;
  if (qEnvironmentVariableIsEmpty("MVK32_SCRIPT")) mvk::SetUiHandler(std::make_unique<mvk::TQtUiHandler>());
}

std::string ReadShortString(const TMvkShortString& Slot) {
  return std::string(reinterpret_cast<const char*>(Slot + 1), Slot[0]);
}

void WriteShortString(TMvkShortString& Slot, const std::string& Bytes, std::size_t MaxBytes) {
  // The length byte can count no further than 255, whatever MaxBytes says.
  const std::string Cut = mvk::Cp932Truncate(Bytes, std::min<std::size_t>(MaxBytes, 255));
  Slot[0] = static_cast<unsigned char>(Cut.size());
  std::memcpy(Slot + 1, Cut.data(), Cut.size());
}

namespace {

void PressKey(QDialog& Dialog, int Key) {
  // A key that the focused widget ignores travels up to its parents, and so reaches the dialog.
  QWidget* Target = Dialog.focusWidget() != nullptr ? Dialog.focusWidget() : &Dialog;
  QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier);
  QApplication::sendEvent(Target, &Press);
}

void PlayStep(QDialog& Dialog, TScriptable* Steps, const QString& Step) {
  QStringList Words = Step.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (Words.isEmpty()) return;
  const QString Verb = Words.takeFirst();
  if (Verb == QLatin1String("key")) {
    const QString Key = Words.value(0);
    PressKey(Dialog, Key == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Return);
  } else if (Verb == QLatin1String("ok")) {
    Dialog.accept();
  } else if (Verb == QLatin1String("cancel")) {
    Dialog.reject();
  } else if (Steps != nullptr) {
    Steps->ScriptStep(Verb, Words);
  }
}

}  // namespace

int ExecDialog(QDialog& Dialog, TScriptable* Steps) {
  const QByteArray Script = qgetenv("MVK32_SCRIPT");
  if (!Script.isEmpty()) {
    const QStringList StepList = QString::fromUtf8(Script).split(QLatin1Char(';'));
    // The zero timer fires only once exec() below runs its event loop, when the dialog is already
    // shown. Steps is kept as a bare pointer and must outlive that call.
    QTimer::singleShot(0, &Dialog, [&Dialog, Steps, StepList] {
      for (const QString& Step : StepList) {
        // A step such as "ok" closes the dialog, and the steps after it are dropped.
        if (!Dialog.isVisible()) break;
        PlayStep(Dialog, Steps, Step);
      }
      if (Dialog.isVisible()) Dialog.reject();
    });
  }
  return Dialog.exec();
}

}  // namespace mvk32
