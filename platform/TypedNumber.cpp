#include "platform/TypedNumber.h"

#include "platform/NumberText.h"

namespace mvk {

std::optional<double> ParseTypedNumber(const QString& Text) {
  // Blanks of every kind round the number, the full-width one a Japanese
  // keyboard types included, are no part of it.
  return ParseNumber(Text.trimmed().toStdString());
}

QString KeptNumberText(const char* Format, double Value) {
  return QString::fromStdString(KeptNumber(Format, Value));
}

QString KeptNumberText(const char* Format, float Value) { return QString::fromStdString(KeptNumber(Format, Value)); }

}  // namespace mvk
