#pragma once
// What every export of the library shares: the application the dialogs
// need, the short-string slots, and the scripted answers that let a test
// drive a modal dialog without a user.

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <string>

#include "dialoglib/Mvk32.h"

namespace mvk32 {

// A Windows colour (0x00BBGGRR) as Qt's, and back.
QColor ColorOf(uint32_t Color);
uint32_t ColorRefOf(const QColor& Color);

// Creates the GUI application on the calling thread when the caller has none.
void EnsureApplication();

// The bytes of a short-string slot (its length byte trusted only up to 255).
std::string ReadShortString(const TMvkShortString& Slot);
// Bytes into a slot, cut to MaxBytes (at most 255) at a character boundary.
void WriteShortString(TMvkShortString& Slot, const std::string& Bytes, std::size_t MaxBytes = 255);

// A dialog that a script can drive: each step is a verb and its arguments.
class TScriptable {
 public:
  virtual ~TScriptable() = default;
  // False when the dialog knows no such step.
  virtual bool ScriptStep(const QString& Verb, const QStringList& Args) = 0;
};

// Runs Dialog modally. When the environment variable MVK32_SCRIPT holds
// steps ("edit 3 name; key Escape"), they are played once the dialog is
// shown: "key Escape" / "key Return" press a key, "ok" and "cancel" end
// the dialog, anything else goes to the dialog's ScriptStep. A script that
// leaves the dialog open ends it with Cancel, so a test never hangs.
int ExecDialog(QDialog& Dialog, TScriptable* Steps);

}  // namespace mvk32
