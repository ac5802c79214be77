#include "macros/ExchangeParse.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/Cp932.h"

namespace {

// How the numbers of a record read: all of them, or one that is a number
// but none to draw with (not finite: the record is skipped), or one that
// is no number (the result does not parse). Whether a finite number makes
// a shape is judged once it is on the paper, at the drawing scale.
enum class TNumbersRead { Read, OutOfRange, Unreadable };

TNumbersRead ReadNumbers(const QString& S, std::array<double, 8>& Values, int& Count) {
  Count = 0;
  bool OutOfRange = false;
  const QStringList Parts = S.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& Part : Parts) {
    if (Count == 8) break;
    bool Ok = false;
    const double V = Part.trimmed().toDouble(&Ok);
    if (!Ok) return TNumbersRead::Unreadable;
    OutOfRange = OutOfRange || !std::isfinite(V);
    Values[static_cast<std::size_t>(Count++)] = V;
  }
  return OutOfRange ? TNumbersRead::OutOfRange : TNumbersRead::Read;
}

bool IsAsciiSpace(char C) { return C == ' ' || (C >= '\t' && C <= '\r'); }

// ReadNumbers on the bytes of a record in plain ASCII. False when a part is
// not a plain finite number within range: the record then goes the general
// way, which reads it, leaves it out or refuses the result.
bool ReadPlainNumbers(std::string_view S, std::array<double, 8>& Values, int& Count) {
  Count = 0;
  std::size_t At = 0;
  while (At < S.size() && Count < 8) {
    const std::size_t End = std::min(S.find(' ', At), S.size());
    std::string_view Part = S.substr(At, End - At);
    At = End + 1;
    while (!Part.empty() && IsAsciiSpace(Part.front())) Part.remove_prefix(1);
    while (!Part.empty() && IsAsciiSpace(Part.back())) Part.remove_suffix(1);
    if (Part.empty()) continue;
    double V = 0;
    const auto [Stop, Error] = std::from_chars(Part.data(), Part.data() + Part.size(), V);
    if (Error != std::errc() || Stop != Part.data() + Part.size()) return false;
    if (!std::isfinite(V)) return false;
    Values[static_cast<std::size_t>(Count++)] = V;
  }
  return true;
}

bool IsPlainAscii(std::string_view S) {
  return std::all_of(S.begin(), S.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

bool ReadInt(const QString& S, int Base, int Low, int High, int& Out) {
  bool Ok = false;
  const int V = S.trimmed().toInt(&Ok, Base);
  if (!Ok || V < Low || V > High) return false;
  Out = V;
  return true;
}

// ReadInt on the bytes of a record in plain ASCII: only digits of Base
// between blanks. False when the value is of another form or out of range:
// the record then goes the general way.
bool ReadPlainInt(std::string_view S, int Base, int Low, int High, int& Out) {
  while (!S.empty() && IsAsciiSpace(S.front())) S.remove_prefix(1);
  while (!S.empty() && IsAsciiSpace(S.back())) S.remove_suffix(1);
  if (S.empty() || S.size() > 8) return false;
  int V = 0;
  const auto [Stop, Error] = std::from_chars(S.data(), S.data() + S.size(), V, Base);
  if (Error != std::errc() || Stop != S.data() + S.size() || S.front() == '-' || V < Low || V > High) return false;
  Out = V;
  return true;
}

bool IsTextRecord(QChar C) { return QStringLiteral("2hkoprstvz").contains(C); }

// An operation stays a small record: a result of millions of them is held
// at a few times the size of its file.
static_assert(sizeof(TExchangeOp) <= 20);

class TResultParser {
 public:
  TResultParser(const TExchangeContext& Start, TExchangeResult& Result) : Context(Start), Result(Result) {}

  // False when the line is malformed; Done once the reading ends.
  bool Line(const QString& L);
  // The records that make up nearly all of a large result (lines, points,
  // circles, polylines, context switches), read from their bytes without a
  // conversion of the record; false when the record is of another kind or
  // form (Line reads it then).
  bool PlainRecord(std::string_view L);
  // At the end of the file: a polyline left open without a segment goes.
  void Finish() { EndPolyline(); }
  bool Done = false;

 private:
  bool Entity(TExchangeOp::TKind Kind, const QString& Numbers, int Need, int Allowed = 0);
  // Counts a record that makes no entity; true, the reading goes on.
  bool Skip() {
    ++Result.Skipped;
    return true;
  }
  bool Take(TExchangeOp::TKind Kind, const std::array<double, 8>& V, int Count, int Need, int Allowed);
  bool TextRecord(const QString& L);
  TExchangeOp& Push(TExchangeOp::TKind Kind);
  TExchangeOp& PushText(TExchangeOp::TKind Kind, const QString& Text);
  void StartPolyline();
  void EndPolyline();
  void DeleteSelected();
  bool PlainContext(std::string_view L);
  TExchangeContext Context;
  TExchangeResult& Result;
  // The polyline being filled: whether one is open, its segments so far.
  bool PolylineOpen = false;
  int Segments = 0;
  bool Deleted = false;
};

TExchangeOp& TResultParser::Push(TExchangeOp::TKind Kind) {
  TExchangeOp& Op = Result.Ops.emplace_back();
  Op.Kind = Kind;
  Op.Group = static_cast<uint8_t>(Context.Group & 15);
  Op.Layer = static_cast<uint8_t>(Context.Layer & 15);
  Op.Color = static_cast<uint8_t>(Context.Color);
  Op.LineType = static_cast<uint8_t>(Context.LineType);
  Op.DotColor = static_cast<uint8_t>(Context.DotColor);
  Op.TextKind = static_cast<uint8_t>(Context.TextKind);
  Op.At = static_cast<uint32_t>(Result.Numbers.size());
  return Op;
}

TExchangeOp& TResultParser::PushText(TExchangeOp::TKind Kind, const QString& Text) {
  TExchangeOp& Op = Push(Kind);
  Op.TextAt = static_cast<uint32_t>(Result.Texts.size());
  Op.TextSize = static_cast<uint32_t>(Text.size());
  Result.Texts += Text;
  return Op;
}

// A polyline that got no segment is never made: the one a new "pl" or a
// "#" ends goes again when nothing came after its start.
void TResultParser::StartPolyline() {
  if (PolylineOpen && Segments == 0 && Result.Ops.back().Kind == TExchangeOp::eoPolylineStart) Result.Ops.pop_back();
  Push(TExchangeOp::eoPolylineStart);
  PolylineOpen = true;
  Segments = 0;
}

void TResultParser::EndPolyline() {
  if (!PolylineOpen) return;
  PolylineOpen = false;
  if (Segments == 0 && Result.Ops.back().Kind == TExchangeOp::eoPolylineStart) {
    Result.Ops.pop_back();
    return;
  }
  Push(TExchangeOp::eoPolylineEnd);
}

// What a result adds is never selected: after the first deletion of the
// selection, another finds nothing.
void TResultParser::DeleteSelected() {
  if (Deleted) return;
  Deleted = true;
  Push(TExchangeOp::eoDeleteSelected);
}

bool TResultParser::Entity(TExchangeOp::TKind Kind, const QString& Numbers, int Need, int Allowed) {
  std::array<double, 8> V{};
  int Count = 0;
  switch (ReadNumbers(Numbers, V, Count)) {
    case TNumbersRead::Unreadable: return false;
    case TNumbersRead::OutOfRange: return Skip();
    case TNumbersRead::Read: break;
  }
  return Take(Kind, V, Count, Need, Allowed);
}

// A circle takes 3, 5, 6 or 7 numbers.
constexpr int kCircleCounts = (1 << 3) | (1 << 5) | (1 << 6) | (1 << 7);
// The most numbers an operation keeps: the eighth number of a line is read
// and checked but has no place.
constexpr int kOpNumbers = 7;

bool TResultParser::PlainContext(std::string_view L) {
  if (L.starts_with("pn")) return ReadPlainInt(L.substr(2), 10, 0, 10, Context.DotColor);
  if (L.starts_with("cn")) return ReadPlainInt(L.substr(2), 10, 1, 10, Context.TextKind);
  if (L.starts_with("lc")) return ReadPlainInt(L.substr(2), 10, 0, 10, Context.Color);
  if (L.starts_with("lt")) return ReadPlainInt(L.substr(2), 10, 1, 9, Context.LineType);
  if (L.starts_with("lg")) return ReadPlainInt(L.substr(2), 16, 0, 15, Context.Group);
  if (L.starts_with("lyn")) return false;
  if (L.starts_with("ly")) return ReadPlainInt(L.substr(2), 16, 0, 15, Context.Layer);
  return false;
}

bool TResultParser::PlainRecord(std::string_view L) {
  if (L.empty() || !IsPlainAscii(L)) return false;
  const char C = L.front();
  std::array<double, 8> V{};
  int Count = 0;
  if (C == ' ' || C == '-' || (C >= '0' && C <= '9')) {
    return ReadPlainNumbers(L, V, Count) && Take(TExchangeOp::eoLine, V, Count, 4, 0);
  }
  if (C == '#') {
    EndPolyline();
    return true;
  }
  if (L.starts_with("pl")) {
    StartPolyline();
    return true;
  }
  if (L.starts_with("hd")) {
    DeleteSelected();
    return true;
  }
  if (L.starts_with("pt")) return ReadPlainNumbers(L.substr(2), V, Count) && Take(TExchangeOp::eoDot, V, Count, 2, 0);
  if (L.starts_with("ci")) {
    return ReadPlainNumbers(L.substr(2), V, Count) && Take(TExchangeOp::eoArc, V, Count, 3, kCircleCounts);
  }
  return PlainContext(L);
}

bool TResultParser::Take(TExchangeOp::TKind Kind, const std::array<double, 8>& V, int Count, int Need,
                         int Allowed) {
  if (Allowed == 0 && Count < Need) return false;
  // A circle of another count of numbers is no circle: that record alone
  // is left out.
  if (Allowed != 0 && !((Allowed >> Count) & 1)) return Skip();
  TExchangeOp& Op = Push(Kind);
  Op.Count = static_cast<uint8_t>(std::min(Count, kOpNumbers));
  for (int i = 0; i < Op.Count; ++i) Result.Numbers.push_back(V[static_cast<std::size_t>(i)]);
  if (Kind == TExchangeOp::eoLine && PolylineOpen) ++Segments;
  return true;
}

bool TResultParser::TextRecord(const QString& L) {
  const int Quote = static_cast<int>(L.indexOf(QLatin1Char('"')));
  if (Quote < 3) return false;
  std::array<double, 8> V{};
  int Count = 0;
  const TNumbersRead Read = ReadNumbers(L.mid(3, Quote - 3), V, Count);
  if (Read == TNumbersRead::Unreadable || Count < 4) return false;
  if (Read == TNumbersRead::OutOfRange) return Skip();
  TExchangeOp& Op = PushText(TExchangeOp::eoText, L.mid(Quote + 1));
  Op.Count = 4;
  for (int i = 0; i < 4; ++i) Result.Numbers.push_back(V[static_cast<std::size_t>(i)]);
  Op.Vertical = L.at(1) == QLatin1Char('v');
  return true;
}

bool TResultParser::Line(const QString& L) {
  const QChar C = L.at(0);
  const QString Two = L.left(2);
  if (C == QLatin1Char(' ') || C == QLatin1Char('-') || (C.unicode() >= '0' && C.unicode() <= '9')) {
    return Entity(TExchangeOp::eoLine, L, 4);
  }
  if (C == QLatin1Char('#')) {
    EndPolyline();
    return true;
  }
  if (Two == QLatin1String("pl")) {
    StartPolyline();
    return true;
  }
  if (Two == QLatin1String("pt")) return Entity(TExchangeOp::eoDot, L.mid(2), 2);
  if (Two == QLatin1String("pn")) return ReadInt(L.mid(2), 10, 0, 10, Context.DotColor);
  if (Two == QLatin1String("ci")) return Entity(TExchangeOp::eoArc, L.mid(2), 3, kCircleCounts);
  if (Two == QLatin1String("cn")) return ReadInt(L.mid(2), 10, 1, 10, Context.TextKind);
  if (C == QLatin1Char('c') && L.size() > 1 && IsTextRecord(L.at(1))) return TextRecord(L);
  if (Two == QLatin1String("lc")) return ReadInt(L.mid(2), 10, 0, 10, Context.Color);
  if (Two == QLatin1String("lt")) return ReadInt(L.mid(2), 10, 1, 9, Context.LineType);
  if (Two == QLatin1String("lg")) return ReadInt(L.mid(2), 16, 0, 15, Context.Group);
  if (L.startsWith(QLatin1String("lyn"))) {
    PushText(TExchangeOp::eoLayerName, L.mid(3).trimmed());
    return true;
  }
  if (Two == QLatin1String("ly")) return ReadInt(L.mid(2), 16, 0, 15, Context.Layer);
  if (Two == QLatin1String("h#")) {
    PushText(TExchangeOp::eoInfo, L.mid(2));
    return true;
  }
  if (Two == QLatin1String("hd")) {
    DeleteSelected();
    return true;
  }
  if (Two == QLatin1String("he") || Two == QLatin1String("hq")) {
    Result.Stopped = true;
    if (Two == QLatin1String("he")) {
      // A line feed: a carriage return alone breaks no line in a box.
      Result.StopMessage = QStringLiteral("外部プログラムからのメッセージ\n") + L.mid(2);
    } else {
      Result.StopMessage = QStringLiteral("外部プログラム未実行");
    }
    Done = true;
  }
  return true;
}

}  // namespace

bool ParseExchangeResult(const QByteArray& Bytes, const TExchangeContext& Start, TExchangeResult& Result,
                         QString& Error) {
  Result = TExchangeResult{};
  if (Bytes.size() > kMaxExchangeBytes) {
    Error = QStringLiteral("外部変形の結果ファイルが大きすぎます（%1 MB まで）").arg(kMaxExchangeBytes >> 20);
    return false;
  }
  TResultParser Parser(Start, Result);
  const std::string_view All(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
  std::size_t From = 0;
  int Number = 0;
  while (From < All.size() && !Parser.Done) {
    const std::size_t End = std::min(All.find('\n', From), All.size());
    std::string_view Raw = All.substr(From, End - From);
    From = End + 1;
    ++Number;
    if (!Raw.empty() && Raw.back() == '\r') Raw.remove_suffix(1);
    if (Raw.size() > static_cast<std::size_t>(kMaxExchangeLineBytes)) {
      Error = QStringLiteral("外部変形の結果ファイルの %1 行目が長すぎます").arg(Number);
      Result = TExchangeResult{};
      return false;
    }
    if (Parser.PlainRecord(Raw)) continue;
    const QString L = mvk::Cp932ToQString(std::string(Raw));
    if (L.trimmed().isEmpty()) continue;
    if (!Parser.Line(L)) {
      Error = QStringLiteral("外部変形の結果ファイルの %1 行目が読めません\n%2").arg(Number).arg(L.left(80));
      Result = TExchangeResult{};
      return false;
    }
  }
  if (!Result.Stopped) Parser.Finish();
  return true;
}
