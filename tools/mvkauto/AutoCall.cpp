/*
 * Reads the methods of one interface from D-Bus introspection XML and converts values between text
 * and QVariant. The type letter that ParseMethods stores with an argument is what ConvertArgument
 * takes to choose the conversion, and FormatValue turns a value back into text.
 */
#include "tools/mvkauto/AutoCall.h"

#include <QXmlStreamReader>
#include <limits>

namespace mvkauto {

QList<TMethod> ParseMethods(const QString& Xml, const QString& Interface) {
  QList<TMethod> Methods;
  QXmlStreamReader Reader(Xml);
  bool InInterface = false;
  while (!Reader.atEnd()) {
    Reader.readNext();
    if (Reader.isStartElement()) {
      const auto Attr = Reader.attributes();
      if (Reader.name() == QStringLiteral("interface")) {
        InInterface = Attr.value(QStringLiteral("name")) == Interface;
      } else if (InInterface && Reader.name() == QStringLiteral("method")) {
        Methods.append(TMethod{Attr.value(QStringLiteral("name")).toString(), {}, {}});
      } else if (InInterface && Reader.name() == QStringLiteral("arg") && !Methods.isEmpty()) {
        const TArgument Arg{Attr.value(QStringLiteral("name")).toString(), Attr.value(QStringLiteral("type")).toString()};
        // An argument that gives no direction counts as an input.
        if (Attr.value(QStringLiteral("direction")) == QStringLiteral("out"))
          Methods.last().Out.append(Arg);
        else
          Methods.last().In.append(Arg);
      }
    } else if (Reader.isEndElement() && Reader.name() == QStringLiteral("interface")) {
      InInterface = false;
    }
  }
  // Malformed XML drops the methods already gathered, so an empty list can also mean that the
  // interface was not found.
  if (Reader.hasError()) return {};
  return Methods;
}

// Value is set only on success and Error only on failure; the other is left as it was.
bool ConvertArgument(const QString& Text, const QString& Type, QVariant& Value, QString& Error) {
  bool Ok = false;
  if (Type == QStringLiteral("s")) {
    Value = Text;
    return true;
  }
  if (Type == QStringLiteral("d")) {
    // "nan" and "inf" go through as numbers: the server decides.
    const double D = Text.toDouble(&Ok);
    if (Ok) Value = D;
  } else if (Type == QStringLiteral("n")) {
    // Text outside the 16-bit range fails here: "40000" is above 32767, so Ok becomes false.
    // fromValue keeps the value a short inside the QVariant.
    const short N = Text.toShort(&Ok);
    if (Ok) Value = QVariant::fromValue(N);
  } else if (Type == QStringLiteral("i")) {
    const int N = Text.toInt(&Ok);
    if (Ok) Value = N;
  } else {
    Error = QStringLiteral("unsupported argument type ") + Type;
    return false;
  }
  if (!Ok) Error = QStringLiteral("\"%1\" is no value of type %2").arg(Text, Type);
  return Ok;
}

QString FormatValue(const QVariant& Value) {
  // 17 significant digits let a double be read back exactly, so 0.1 prints as 0.10000000000000001.
  if (Value.typeId() == QMetaType::Double) return QString::number(Value.toDouble(), 'g', 17);
  return Value.toString();
}

}  // namespace mvkauto
