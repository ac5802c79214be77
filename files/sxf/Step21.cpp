/*
 * Parses the ISO-10303-21 exchange format and gives access to its instances by id or by position.
 * A recursive-descent parser turns the text into values, entities and instances. The table runs it
 * once over the whole file to check syntax, double definitions and dangling references, and keeps
 * just the id and offset of each instance. Lookups need a successful parse first; they then read
 * an instance again from its offset and cache it until it is released. References handed out
 * therefore last no longer than that cache entry.
 */
#include "files/sxf/Step21.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "files/MvkFieldText.h"
#include "platform/Cp932.h"

namespace step {

namespace {

// Lists inside lists deeper than this are taken as a damaged file.
constexpr int MaxDepth = 64;

// The file's syntax is ASCII: no locale is asked.
constexpr bool IsDigit(char C) { return C >= '0' && C <= '9'; }
constexpr bool IsAlpha(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
constexpr bool IsWordChar(char C) { return IsAlpha(C) || IsDigit(C) || C == '_'; }
constexpr char Upper(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C; }

// A cursor over the text: the methods start at Pos and on success leave it just past what they
// took. A failed read does not put Pos back, so after a false result the parse is given up rather
// than retried another way.
class TParser {
 public:
  // The parser only views D, so the bytes must outlive it. Without Notes nothing about damaged
  // strings is recorded; the second reading in At() uses this, as Parse() has noted those places
  // already.
  explicit TParser(std::string_view D, TStringNotes* N = nullptr) : Data(D), Notes(N) {}

  // The first message wins: the innermost method fails first and knows the cause best, so the
  // vaguer ones its callers add are dropped. The result is false so that callers can return the
  // call directly.
  bool Fail(const QString& Why) {
    if (Error.isEmpty()) Error = Why + QStringLiteral("（%1 行目）").arg(Line());
    return false;
  }
  QString Error;

  void Blanks() {
    while (Pos < Data.size()) {
      const char C = Data[Pos];
      if (C == ' ' || C == '\t' || C == '\r' || C == '\n') {
        ++Pos;
      } else if (Data.compare(Pos, 2, "/*") == 0) {
        // Comments do not nest, and one left open swallows the rest of the data, so the caller
        // then sees the end of the file.
        const std::size_t End = Data.find("*/", Pos + 2);
        Pos = End == std::string_view::npos ? Data.size() : End + 2;
      } else {
        return;
      }
    }
  }
  // Blanks before C are consumed even when C is not there; callers may try one character after
  // another.
  bool Take(char C) {
    Blanks();
    if (Pos < Data.size() && Data[Pos] == C) {
      ++Pos;
      return true;
    }
    return false;
  }
  bool TakeWord(std::string_view W) {
    Blanks();
    // A prefix match in exact case, with no check of what follows. The section words carry their
    // semicolon, so "DATA;" is not found in "DATA ;".
    if (Data.compare(Pos, W.size(), W) != 0) return false;
    Pos += W.size();
    return true;
  }
  bool AtEnd() {
    Blanks();
    return Pos >= Data.size();
  }

  // The keyword at Pos as it stands in the file.
  std::string_view Word() {
    Blanks();
    const std::size_t Start = Pos;
    // The '!' of a user-defined keyword stays part of the name. With no word at Pos the result is
    // empty, which Entity() takes as an error.
    if (Pos < Data.size() && Data[Pos] == '!') ++Pos;
    while (Pos < Data.size() &&
           IsWordChar(Data[Pos])) {
      ++Pos;
    }
    return Data.substr(Start, Pos - Start);
  }

  // Upper case here lets Part() and Entity() compare names exactly. SimpleName() hands out the
  // spelling of the file instead, hence SameName().
  std::string Keyword() {
    std::string K(Word());
    for (char& C : K) C = Upper(C);
    return K;
  }

  bool InstanceName(int64_t& Id) {
    if (!Take('#')) return false;
    const char* B = Data.data() + Pos;
    // The digits must follow '#' directly, and an id too large for 64 bits fails here instead of
    // wrapping.
    const auto R = std::from_chars(B, Data.data() + Data.size(), Id);
    if (R.ec != std::errc() || R.ptr == B) return false;
    Pos += static_cast<std::size_t>(R.ptr - B);
    return true;
  }

  // Parameters between parentheses, the opening one already taken.
  bool Params(std::vector<TValue>& Out, int Depth) {
    // Bounds the recursion through Value(), which would otherwise let a damaged file exhaust the
    // stack. An entity's own parameters are depth 1, so 63 lists may be nested in them and the
    // 64th fails.
    if (Depth > MaxDepth) return Fail(QStringLiteral("入れ子が深すぎます"));
    // Only here may the list be empty. After a comma a value must follow, so "(1,)" fails in
    // Value() at the parenthesis.
    if (Take(')')) return true;
    while (true) {
      TValue V;
      if (!Value(V, Depth)) return false;
      Out.push_back(std::move(V));
      if (Take(')')) return true;
      if (!Take(',')) return Fail(QStringLiteral("引数の区切りがありません"));
    }
  }

  // The first character alone decides the kind, so no alternative has to be tried and undone.
  bool Value(TValue& V, int Depth) {
    Blanks();
    if (Pos >= Data.size()) return Fail(QStringLiteral("ファイルが途中で切れています"));
    const char C = Data[Pos];
    if (C == '$' || C == '*') {
      ++Pos;
      V.Kind = C == '$' ? TValue::Null : TValue::Derived;
      return true;
    }
    if (C == '#') {
      V.Kind = TValue::Ref;
      return InstanceName(V.Id) || Fail(QStringLiteral("参照が正しくありません"));
    }
    if (C == '\'') return String(V);
    if (C == '.') return Enumeration(V);
    if (C == '"') return BinaryValue(V);
    if (C == '(') {
      ++Pos;
      V.Kind = TValue::List;
      return Params(V.Items, Depth + 1);
    }
    if (C == '+' || C == '-' || IsDigit(C)) return NumberValue(V);
    if (IsAlpha(C) || C == '!') {
      // LENGTH_MEASURE(2.5) becomes Text "LENGTH_MEASURE" with one Real in Items; the arguments
      // are kept as a list's are.
      V.Kind = TValue::Typed;
      V.Text = Keyword();
      if (!Take('(')) return Fail(QStringLiteral("型付きの値に ( がありません"));
      return Params(V.Items, Depth + 1);
    }
    return Fail(QStringLiteral("値が正しくありません"));
  }

  bool NumberValue(TValue& V) {
    // Takes the longest run of characters a number may hold and leaves its grammar to from_chars,
    // which must then use up the run: "1.5.2" stops before ".2" and is refused.
    std::size_t End = Pos;
    bool IsReal = false;
    while (End < Data.size()) {
      const char C = Data[End];
      if (C == '.' || C == 'E' || C == 'e') IsReal = true;
      if (!(IsDigit(C) || C == '+' || C == '-' || C == '.' ||
            C == 'E' || C == 'e')) {
        break;
      }
      ++End;
    }
    std::string_view T = Data.substr(Pos, End - Pos);
    // from_chars takes a minus sign but no plus.
    if (!T.empty() && T.front() == '+') T.remove_prefix(1);
    // "1." is a real of the standard's form; from_chars wants a digit after
    // the point only when it has an exponent.
    double D = 0;
    const auto R = std::from_chars(T.data(), T.data() + T.size(), D);
    if (R.ec != std::errc() || !std::isfinite(D)) return Fail(QStringLiteral("数値が正しくありません"));
    if (R.ptr != T.data() + T.size() && !(R.ptr + 1 == T.data() + T.size() && *R.ptr == '.')) {
      return Fail(QStringLiteral("数値が正しくありません"));
    }
    // The spelling decides, not the value: "1." is Real and "1" is Integer. Both go through a
    // double, so integers are exact up to 2^53.
    V.Kind = IsReal ? TValue::Real : TValue::Integer;
    V.Number = D;
    Pos = End;
    return true;
  }

  bool Enumeration(TValue& V) {
    const std::size_t End = Data.find('.', Pos + 1);
    // The limit keeps a missing closing point from pairing with one far down the file; names of up
    // to 255 characters pass.
    if (End == std::string_view::npos || End - Pos > 256) {
      return Fail(QStringLiteral("列挙値が正しくありません"));
    }
    V.Kind = TValue::Enum;
    V.Text = std::string(Data.substr(Pos + 1, End - Pos - 1));
    Pos = End + 1;
    return true;
  }

  // The digits between the quotes are kept as written, neither checked nor decoded.
  bool BinaryValue(TValue& V) {
    const std::size_t End = Data.find('"', Pos + 1);
    if (End == std::string_view::npos) return Fail(QStringLiteral("ファイルが途中で切れています"));
    V.Kind = TValue::Binary;
    V.Text = std::string(Data.substr(Pos + 1, End - Pos - 1));
    Pos = End + 1;
    return true;
  }

  static int Hex(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
  }
  // Hex digits at P, N of them, as one number; -1 when they are not.
  int64_t HexRun(std::size_t P, std::size_t N) const {
    // Checked first, so the loop needs no bounds test. Callers ask for at most 8 digits, which fit
    // easily, so -1 cannot be mistaken for a value.
    if (P + N > Data.size()) return -1;
    int64_t V = 0;
    for (std::size_t i = 0; i < N; ++i) {
      const int H = Hex(Data[P + i]);
      if (H < 0) return -1;
      V = V * 16 + H;
    }
    return V;
  }

  void NoteBadEscape() {
    // Line() counts from 1, so 0 can stand for "none yet"; only the first damaged place is kept.
    if (Notes && Notes->BadEscapeLine == 0) Notes->BadEscapeLine = Line();
  }

  // \X2\hhhh...\X0\ (or \X4\ with eight digits per character). A damaged
  // run (a digit short, a character no digit, no \X0\ before the string
  // ends) gives the characters before the damage; the rest of the run is
  // passed over, and the place noted.
  bool Wide(std::size_t Width, QString& Out) {
    while (Pos < Data.size() && Data[Pos] != '\\') {
      const int64_t U = HexRun(Pos, Width);
      if (U < 0) {
        NoteBadEscape();
        while (Pos < Data.size() && Data[Pos] != '\'' && Data.compare(Pos, 4, "\\X0\\") != 0) ++Pos;
        if (Data.compare(Pos, 4, "\\X0\\") == 0) Pos += 4;
        // Damage does not fail the file. String() carries on from here and meets the closing
        // quote, or the end of the data, where it fails.
        return true;
      }
      if (Width == 4) {
        // Four digits are one UTF-16 unit: a surrogate pair comes as two runs of the loop and
        // joins up in the QString. Eight digits are a whole code point.
        Out.append(QChar(static_cast<char16_t>(U)));
      } else {
        const char32_t C = static_cast<char32_t>(U);
        Out.append(QString::fromUcs4(&C, 1));
      }
      Pos += Width;
    }
    if (Data.compare(Pos, 4, "\\X0\\") != 0) {
      // Another escape before the end of the run, or the end of the data.
      if (Pos >= Data.size()) return Fail(QStringLiteral("文字列の \\X0\\ がありません"));
      // Pos stays on the backslash, so String() decodes the next escape as usual.
      NoteBadEscape();
      return true;
    }
    Pos += 4;
    return true;
  }

  // Characters CP932 has no place for, noted once each.
  void NoteMissing(const QString& Out, const std::string& Cp932) {
    // The conversion puts '?' for a character it cannot write, so equal counts mean nothing was
    // lost and the slow walk is skipped. Counting bytes works because '?' (0x3F) lies below the
    // range of CP932 trail bytes.
    if (!Notes || std::count(Cp932.begin(), Cp932.end(), '?') == Out.count(QLatin1Char('?'))) return;
    for (const char32_t C : Out.toUcs4()) {
      if (C == U'?' || Notes->Missing.size() >= TStringNotes::MaxMissing) continue;
      if (mvk::QStringToCp932(QString::fromUcs4(&C, 1)) != "?") continue;
      if (std::find(Notes->Missing.begin(), Notes->Missing.end(), C) == Notes->Missing.end()) Notes->Missing.push_back(C);
    }
  }

  bool String(TValue& V) {
    ++Pos;
    // Most strings are plain ASCII: taken as they stand.
    const std::size_t Plain = Pos;
    while (Pos < Data.size() && Data[Pos] != '\'' && Data[Pos] != '\\' && Data[Pos] >= 0x20 &&
           static_cast<unsigned char>(Data[Pos]) < 0x7E) {
      ++Pos;
    }
    // A doubled quote stands for one quote inside the string, so 'It''s' is not finished here and
    // takes the long way below, from its start.
    if (Pos < Data.size() && Data[Pos] == '\'' && (Pos + 1 >= Data.size() || Data[Pos + 1] != '\'')) {
      V.Kind = TValue::String;
      V.Text.assign(Data.substr(Plain, Pos - Plain));
      ++Pos;
      return true;
    }
    Pos = Plain;
    QString Out;
    // Bytes beyond ASCII, which the standard's files never hold raw: the
    // Shift-JIS text some writers put there as it stands.
    std::string Raw;
    auto TakeRaw = [&Out, &Raw] {
      if (Raw.empty()) return;
      Out.append(mvk::Cp932ToQString(Raw));
      Raw.clear();
    };
    while (true) {
      if (Pos >= Data.size()) return Fail(QStringLiteral("文字列が閉じていません"));
      const char C = Data[Pos];
      if (static_cast<unsigned char>(C) >= 0x80) {
        // A lead byte takes its trail byte along, whatever it is.
        const bool Pair = mvk::IsCp932LeadByte(static_cast<uint8_t>(C)) && Pos + 1 < Data.size();
        // The trail byte may be 0x5C, the code of the backslash; read by itself it would start an
        // escape in the middle of a character.
        Raw.append(Data.substr(Pos, Pair ? 2 : 1));
        Pos += Pair ? 2 : 1;
        continue;
      }
      // The raw bytes collected so far are converted before the next ASCII character is handled,
      // which keeps the text in order.
      TakeRaw();
      if (C == '\'') {
        if (Pos + 1 < Data.size() && Data[Pos + 1] == '\'') {
          Out.append(QLatin1Char('\''));
          Pos += 2;
          continue;
        }
        ++Pos;
        break;
      }
      // Escape() moves Pos itself; it fails only when the data ends inside a wide run.
      if (C == '\\' && !Escape(Out)) return false;
      if (C != '\\') {
        if (C == '\r' || C == '\n') {
          ++Pos;  // lines end inside long strings; they are not part of them
          continue;
        }
        Out.append(QLatin1Char(C));
        ++Pos;
      }
    }
    TakeRaw();
    V.Kind = TValue::String;
    V.Text = mvk::QStringToCp932(Out);
    NoteMissing(Out, V.Text);
    return true;
  }

  bool Escape(QString& Out) {
    if (Data.compare(Pos, 2, "\\\\") == 0) {
      Out.append(QLatin1Char('\\'));
      Pos += 2;
    } else if (Data.compare(Pos, 4, "\\X2\\") == 0) {
      Pos += 4;
      return Wide(4, Out);
    } else if (Data.compare(Pos, 4, "\\X4\\") == 0) {
      Pos += 4;
      return Wide(8, Out);
    } else if (Data.compare(Pos, 3, "\\X\\") == 0 && HexRun(Pos + 3, 2) >= 0) {
      Out.append(QChar(static_cast<char16_t>(HexRun(Pos + 3, 2))));
      Pos += 5;
    } else if (Data.compare(Pos, 3, "\\S\\") == 0 && Pos + 3 < Data.size()) {
      Out.append(QChar(static_cast<char16_t>(static_cast<uint8_t>(Data[Pos + 3]) + 128)));
      Pos += 4;
    } else if (Data.compare(Pos, 2, "\\P") == 0 && Pos + 3 < Data.size() && Data[Pos + 3] == '\\') {
      Pos += 4;  // code page switches: the text is taken as Latin-1
    } else {
      // Not a known escape: the backslash is kept as text and the characters after it are read
      // normally.
      Out.append(QLatin1Char('\\'));
      ++Pos;
    }
    return true;
  }

  // One entity "NAME(params)".
  bool Entity(TEntity& E) {
    E.Name = Keyword();
    if (E.Name.empty() || !Take('(')) return Fail(QStringLiteral("エンティティ名が正しくありません"));
    return Params(E.Params, 1);
  }

  // Reads "#5=NAME(...);" as one part and "#5=(A(...)B(...));" as several, in file order.
  bool Instance(TInstance& I) {
    if (!InstanceName(I.Id)) return Fail(QStringLiteral("インスタンス名がありません"));
    if (!Take('=')) return Fail(QStringLiteral("= がありません"));
    if (Take('(')) {
      while (!Take(')')) {
        if (AtEnd()) return Fail(QStringLiteral("ファイルが途中で切れています"));
        TEntity E;
        if (!Entity(E)) return false;
        I.Parts.push_back(std::move(E));
      }
    } else {
      TEntity E;
      if (!Entity(E)) return false;
      I.Parts.push_back(std::move(E));
    }
    return Take(';') || Fail(QStringLiteral("; がありません"));
  }

  std::size_t Pos = 0;

 private:
  std::string_view Data;
  TStringNotes* Notes = nullptr;

  int Line() const {
    int N = 1;
    // Counts from the start of the data at each call; that is affordable because only failures and
    // the first damaged escape ask for it.
    for (std::size_t i = 0; i < Pos && i < Data.size(); ++i) N += Data[i] == '\n';
    return N;
  }
};

}  // namespace

// The first part of that name, or null. Name must be upper case, as Keyword() stored the parts;
// the pointer lives as long as the instance.
const TEntity* TInstance::Part(std::string_view Name) const {
  for (const TEntity& E : Parts) {
    if (E.Name == Name) return &E;
  }
  return nullptr;
}

namespace {

// The references of V (and of the lists in it), in order.
template <class TFn>
bool EachRef(const TValue& V, TFn&& Fn) {
  if (V.Kind == TValue::Ref) return Fn(V.Id);
  // Typed values hold their arguments in Items too, so references inside them are also found.
  for (const TValue& Item : V.Items) {
    if (!EachRef(Item, Fn)) return false;
  }
  return true;
}

}  // namespace

bool SameName(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    if (Upper(A[i]) != Upper(B[i])) return false;
  }
  return true;
}

void TInstanceTable::ResolveLater(const TInstance& I,
                                  std::vector<std::pair<int64_t, int64_t>>& Pending) const {
  for (const TEntity& E : I.Parts) {
    for (const TValue& V : E.Params) {
      EachRef(V, [&](int64_t Id) {
        // Instances before this one are found at once while the ids rise.
        if (!Ascending || IndexOf(Id) == Records.size()) Pending.emplace_back(I.Id, Id);
        return true;
      });
    }
  }
}

bool TInstanceTable::Parse(std::string_view Bytes, QString& Error) {
  Data = Bytes;
  HeaderEntities.clear();
  Records.clear();
  ById.clear();
  Parsed.clear();
  ParsedIndex.clear();
  Ascending = true;
  // Offsets are kept in 32 bits.
  if (Data.size() > UINT32_MAX) {
    Error = QStringLiteral("ファイルが大きすぎます");
    return false;
  }
  Notes = TStringNotes();
  TParser P(Data, &Notes);
  // The byte order mark is optional: the comma drops the first result and only the second decides.
  if (P.TakeWord("\xEF\xBB\xBF"), !P.TakeWord("ISO-10303-21;")) {
    Error = QStringLiteral("ISO-10303-21 のファイルではありません");
    return false;
  }
  if (!P.TakeWord("HEADER;")) {
    Error = QStringLiteral("HEADER セクションがありません");
    return false;
  }
  while (!P.TakeWord("ENDSEC;")) {
    TEntity E;
    if (P.AtEnd() || !P.Entity(E) || !P.Take(';')) {
      Error = P.Error.isEmpty() ? QStringLiteral("ファイルが途中で切れています") : P.Error;
      return false;
    }
    HeaderEntities.push_back(std::move(E));
  }
  if (!P.TakeWord("DATA;")) {
    Error = QStringLiteral("DATA セクションがありません");
    return false;
  }
  // Each instance is parsed to check it and let go: only where it stands
  // is kept.
  std::vector<std::pair<int64_t, int64_t>> Pending;
  while (!P.TakeWord("ENDSEC;")) {
    TInstance I;
    // AtEnd() sets no message, so it is set here for the return below. It also skips blanks, which
    // puts the offset taken next right on the '#'.
    if (P.AtEnd()) P.Fail(QStringLiteral("ファイルが途中で切れています"));
    const auto At = static_cast<uint32_t>(P.Pos);
    if (P.AtEnd() || !P.Instance(I)) {
      Error = P.Error;
      return false;
    }
    // An equal id also ends the ascending state, so ids 1, 2, 2 reach the sorted path, where
    // doubles are looked for.
    if (!Records.empty() && I.Id <= Records.back().Id) Ascending = false;
    ResolveLater(I, Pending);
    Records.push_back({I.Id, At, 0});
  }
  if (!Ascending) {
    // Positions in Records ordered by id: ids 10, 30, 20 give 0, 2, 1. Records itself stays in
    // file order.
    ById.resize(Records.size());
    for (std::size_t i = 0; i < ById.size(); ++i) ById[i] = static_cast<uint32_t>(i);
    std::sort(ById.begin(), ById.end(),
              [this](uint32_t A, uint32_t B) { return Records[A].Id < Records[B].Id; });
    const auto Twice = std::adjacent_find(ById.begin(), ById.end(), [this](uint32_t A, uint32_t B) {
      return Records[A].Id == Records[B].Id;
    });
    if (Twice != ById.end()) {
      Error = QStringLiteral("インスタンス #%1 が二度定義されています").arg(Records[*Twice].Id);
      return false;
    }
  }
  if (!P.TakeWord("END-ISO-10303-21;")) {
    Error = QStringLiteral("ファイルが途中で切れています（END-ISO-10303-21 がありません）");
    return false;
  }
  // A reference to an instance the file does not hold is damage: what it
  // stands for cannot be known.
  for (const auto& [Owner, Id] : Pending) {
    // This has to come after ById is sorted, since IndexOf() searches it when the ids do not rise.
    if (IndexOf(Id) == Records.size()) {
      Error = QStringLiteral("#%1 が参照する #%2 がありません").arg(Owner).arg(Id);
      return false;
    }
  }
  return true;
}

// Gives the position in Records, in file order either way, or Records.size() when the id is
// unknown.
std::size_t TInstanceTable::IndexOf(int64_t Id) const {
  if (Ascending) {
    const auto It = std::lower_bound(Records.begin(), Records.end(), Id,
                                     [](const TRecord& R, int64_t V) { return R.Id < V; });
    return It != Records.end() && It->Id == Id ? static_cast<std::size_t>(It - Records.begin())
                                               : Records.size();
  }
  const auto It = std::lower_bound(ById.begin(), ById.end(), Id,
                                   [this](uint32_t I, int64_t V) { return Records[I].Id < V; });
  return It != ById.end() && Records[*It].Id == Id ? *It : Records.size();
}

// Index must be below Records.size(). Slot is the place in Parsed plus one, 0 meaning not read
// yet. Parsed holds pointers, so a reference given out stays good while more instances are read,
// until Release() drops it.
const TInstance& TInstanceTable::At(std::size_t Index) const {
  const TRecord& R = Records[Index];
  if (R.Slot == 0) {
    auto I = std::make_unique<TInstance>();
    TParser P(Data);
    P.Pos = R.Offset;
    P.Instance(*I);  // read once already: it parses
    Parsed.push_back(std::move(I));
    ParsedIndex.push_back(static_cast<uint32_t>(Index));
    R.Slot = static_cast<uint32_t>(Parsed.size());
  }
  return *Parsed[R.Slot - 1];
}

// Mark is the number of cached instances to keep. The newest go first, and their Slot returns to 0
// so that At() reads them again; references to them end here.
void TInstanceTable::Release(std::size_t Mark) const {
  while (Parsed.size() > Mark) {
    Records[ParsedIndex.back()].Slot = 0;
    Parsed.pop_back();
    ParsedIndex.pop_back();
  }
}

// Looks just at the text up to the parenthesis, without filling the cache.
bool TInstanceTable::IsComplex(std::size_t Index) const {
  TParser P(Data);
  P.Pos = Records[Index].Offset;
  int64_t Id = 0;
  return P.InstanceName(Id) && P.Take('=') && P.Take('(');
}

std::string_view TInstanceTable::SimpleName(std::size_t Index) const {
  TParser P(Data);
  P.Pos = Records[Index].Offset;
  int64_t Id = 0;
  if (!P.InstanceName(Id) || !P.Take('=')) return {};
  // For a complex instance the next character is '(', so the name is empty and IsSimple() finds no
  // match for a real name.
  return P.Word();
}

bool TInstanceTable::IsSimple(std::size_t Index, std::string_view Name) const {
  return SameName(SimpleName(Index), Name);
}

const TInstance* TInstanceTable::Find(int64_t Id) const {
  const std::size_t I = IndexOf(Id);
  return I < Records.size() ? &At(I) : nullptr;
}

// Null when the id is unknown, the instance has several parts, or the name differs. Unlike
// IsSimple() this compares exactly, so Name must be upper case.
const TEntity* TInstanceTable::Entity(int64_t Id, std::string_view Name) const {
  const TInstance* I = Find(Id);
  if (!I || I->Parts.size() != 1 || I->Parts[0].Name != Name) return nullptr;
  return &I->Parts[0];
}

// Takes CP932 bytes, the encoding String() leaves in a value's Text.
std::string EncodeString(std::string_view Cp932) { return FieldText(TTextField::StepString, Cp932).Written; }

}  // namespace step
