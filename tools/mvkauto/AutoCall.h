#pragma once
// One call of the automation object: the method's signature read from the
// object's introspection data, the arguments converted to its types.

#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace mvkauto {

struct TArgument {
  QString Name;
  QString Type;  // D-Bus signature: s, d, n, i
};

struct TMethod {
  QString Name;
  QList<TArgument> In;
  QList<TArgument> Out;
};

// The methods of Interface in the introspection XML; empty on a parse error.
QList<TMethod> ParseMethods(const QString& Xml, const QString& Interface);

// Text as a value of D-Bus type Type; false with Error when it is none.
bool ConvertArgument(const QString& Text, const QString& Type, QVariant& Value, QString& Error);

// A returned value as text: numbers in the shortest form, strings as they are.
QString FormatValue(const QVariant& Value);

}  // namespace mvkauto
