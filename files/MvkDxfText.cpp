#include "files/MvkDxfText.h"

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

#include "files/MvkDxfColours.h"
#include "platform/Cp932.h"

namespace {

constexpr int FirstUtf8Version = 1021;  // AutoCAD 2007
// The characters CP932 lacks that a read remembers to name: enough for a
// message, bounded for a hostile file.
constexpr std::size_t MaxMissingNoted = 256;
// The characters a long text is converted by at a time.
constexpr qsizetype TextChunk = 64 * 1024;

std::string Lower(std::string_view S) {
  std::string R(S);
  std::transform(R.begin(), R.end(), R.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return R;
}

bool AllDigits(std::string_view S) {
  return !S.empty() &&
         std::all_of(S.begin(), S.end(), [](unsigned char C) { return std::isdigit(C); });
}

bool IsAscii(std::string_view S) {
  return std::all_of(S.begin(), S.end(),
                     [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

bool IsAscii(QStringView S) {
  return std::all_of(S.begin(), S.end(), [](QChar C) { return C.unicode() < 0x80; });
}

// The escapes start with a backslash followed by "U+" or "M+", caret
// notation with a caret; anything without them passes through a fast path.
// In CP932 bytes a caret's byte may be the second of a character ("タ"):
// only a caret of its own counts.
bool MayHoldEscape(std::string_view S, bool Cp932) {
  if (S.find("\\U+") != std::string_view::npos || S.find("\\M+") != std::string_view::npos ||
      S.find("\\u+") != std::string_view::npos || S.find("\\m+") != std::string_view::npos)
    return true;
  if (!Cp932) return S.find('^') != std::string_view::npos;
  for (std::size_t i = 0; i < S.size(); ++i) {
    const auto C = static_cast<unsigned char>(S[i]);
    if (C == '^') return true;
    if (mvk::IsCp932LeadByte(C)) ++i;
  }
  return false;
}

// Whether a character of CP932 bytes starts at At, however the bytes
// before pair up: a byte below 0x40 is never a second byte, and one
// below 0x80 before it never a first.
bool IsCp932Boundary(std::string_view S, std::size_t At) {
  return static_cast<unsigned char>(S[At]) < 0x40 && static_cast<unsigned char>(S[At - 1]) < 0x80;
}

// Whether S holds a "\\U+" or "\\M+" (either case): the escapes of
// characters.
bool MayHoldCodeEscape(QStringView S) {
  for (qsizetype i = S.indexOf(QLatin1Char('\\')); i >= 0 && i + 2 < S.size(); i = S.indexOf(QLatin1Char('\\'), i + 1)) {
    const char16_t Kind = S[i + 1].unicode();
    if (S[i + 2] == QLatin1Char('+') && (Kind == u'U' || Kind == u'u' || Kind == u'M' || Kind == u'm')) return true;
  }
  return false;
}

int HexValue(QChar C) {
  const char16_t U = C.unicode();
  if (U >= '0' && U <= '9') return U - '0';
  if (U >= 'a' && U <= 'f') return U - 'a' + 10;
  if (U >= 'A' && U <= 'F') return U - 'A' + 10;
  return -1;
}

// The value of Count hex digits at S[From]; -1 when they are not all there.
int HexAt(const QString& S, qsizetype From, int Count) {
  if (From + Count > S.size()) return -1;
  int V = 0;
  for (int i = 0; i < Count; ++i) {
    const int H = HexValue(S[From + i]);
    if (H < 0) return -1;
    V = V * 16 + H;
  }
  return V;
}

// The code page of a "\M+n" escape: 1 Japanese, 2 Traditional Chinese,
// 3 Korean (Wansung), 4 Korean (Johab), 5 Simplified Chinese.
QString DecodeMultiByte(int Page, int Code) {
  const std::string Bytes{static_cast<char>(Code >> 8), static_cast<char>(Code & 0xFF)};
  if (Page == 1) return mvk::Cp932ToQString(Bytes);
  const char* Names[] = {"", "", "Big5", "windows-949", "johab", "GBK"};
  if (Page < 2 || Page > 5) return {};
  QStringDecoder Decoder(Names[Page]);
  if (!Decoder.isValid()) return {};
  return Decoder.decode(QByteArrayView(Bytes.data(), 2));
}

// A character CP932 holds: it does not come out as the "?" of a failure.
bool InCp932(const QString& C) {
  return C == QStringLiteral("?") || mvk::QStringToCp932(C).find('?') == std::string::npos;
}

// The stand-in of a drafting character CP932 lacks: the diameter and the
// phase signs as "φ" (what "%%c" gives), "≈" as "≒", the centre line "℄"
// as "CL"; empty for the others.
QString DraftingStandIn(char32_t C) {
  switch (C) {
    case 0x2300:  // ⌀ diameter
    case 0x2205:  // ∅ empty set, written for the diameter
    case 0x0278:  // ɸ electrical phase
      return QStringLiteral("φ");
    case 0x2248:
      return QStringLiteral("≒");
    case 0x2104:
      return QStringLiteral("CL");
    default:
      return {};
  }
}

// S with each character CP932 lacks replaced by its nearest that it holds:
// a drafting stand-in, else its compatibility form ("²" as "2", the ohm
// sign as "Ω"); a character with neither stays (and becomes "?"), and
// goes into Missing when it is given.
QString NearestCp932(const QString& S, std::set<char32_t>* Missing) {
  if (IsAscii(S)) return S;
  QString R;
  R.reserve(S.size());
  for (const char32_t C : S.toUcs4()) {
    const QString One = QString::fromUcs4(&C, 1);
    if (C < 0x80 || InCp932(One)) {
      R += One;
    } else if (const QString Stand = DraftingStandIn(C); !Stand.isEmpty()) {
      R += Stand;
    } else if (const QString Compat = One.normalized(QString::NormalizationForm_KC);
               Compat != One && InCp932(Compat)) {
      R += Compat;
    } else {
      R += One;
      if (Missing && Missing->size() < MaxMissingNoted) Missing->insert(C);
    }
  }
  return R;
}

}  // namespace

std::string DxfUnicodeToCp932(const QString& S, std::set<char32_t>* Missing) {
  // Character by character, so a long text goes in chunks: whole, it would
  // be held several times over at four bytes a character. ASCII is itself.
  std::string Out;
  Out.reserve(static_cast<std::size_t>(S.size()));
  for (qsizetype At = 0; At < S.size();) {
    qsizetype N = std::min(TextChunk, S.size() - At);
    if (At + N < S.size() && S[At + N - 1].isHighSurrogate()) --N;  // a pair stays whole
    const QStringView Chunk = QStringView(S).mid(At, N);
    if (IsAscii(Chunk)) {
      const QByteArray Bytes = Chunk.toLatin1();
      Out.append(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
    } else {
      Out += mvk::QStringToCp932(NearestCp932(Chunk.toString(), Missing));
    }
    At += N;
  }
  return Out;
}

std::string DxfCodePageCodec(std::string_view CodePage) {
  const std::string Name = Lower(CodePage);
  if (Name == "ansi_932" || Name == "dos932") return "CP932";
  if (Name == "utf8" || Name == "utf-8") return "UTF-8";
  if (Name.rfind("ansi_", 0) == 0 && AllDigits(Name.substr(5))) {
    const std::string N = Name.substr(5);
    if (N == "936") return "GBK";
    if (N == "950") return "Big5";
    return "windows-" + N;
  }
  if (Name.rfind("dos", 0) == 0 && AllDigits(Name.substr(3))) return "cp" + Name.substr(3);
  if (Name.rfind("iso8859-", 0) == 0) return "ISO-8859-" + Name.substr(8);
  if (Name == "mac-roman") return "macintosh";
  if (Name == "big5") return "Big5";
  if (Name == "gb2312") return "GB2312";
  if (Name == "ksc5601") return "windows-949";
  return {};
}

QString DecodeDxfEscapes(const QString& S) {
  if (!MayHoldCodeEscape(S)) return S;
  QString R;
  R.reserve(S.size());
  for (qsizetype i = 0; i < S.size(); ++i) {
    if (S[i] == QLatin1Char('\\') && i + 2 < S.size() && S[i + 2] == QLatin1Char('+')) {
      const QChar Kind = S[i + 1].toUpper();
      if (Kind == QLatin1Char('U')) {
        const int Code = HexAt(S, i + 3, 4);
        // A character beyond the basic plane comes as eight digits
        // ("\U+00020BB7"); four digits of a control character followed by
        // four more hex digits are that form, not a control character.
        const int Long = Code >= 0 && Code < 0x20 ? HexAt(S, i + 3, 8) : -1;
        if (Long >= 0x10000 && Long <= 0x10FFFF) {
          const char32_t C = static_cast<char32_t>(Long);
          R += QString::fromUcs4(&C, 1);
          i += 10;
          continue;
        }
        if (Code >= 0) {
          // A control character has no place in a one-line text (a NUL
          // would cut it short in the drawing): it reads as a blank.
          R += Code < 0x20 || Code == 0x7F ? QChar(u' ') : QChar(static_cast<char16_t>(Code));
          i += 6;
          continue;
        }
      } else if (Kind == QLatin1Char('M') && i + 3 < S.size()) {
        const int Page = HexValue(S[i + 3]);
        const int Code = HexAt(S, i + 4, 4);
        const QString Decoded = Page >= 0 && Code >= 0 ? DecodeMultiByte(Page, Code) : QString();
        if (!Decoded.isEmpty()) {
          R += Decoded;
          i += 7;
          continue;
        }
      }
    }
    R += S[i];
  }
  return R;
}

QString DecodeDxfCarets(const QString& S) {
  if (!S.contains(QLatin1Char('^'))) return S;
  QString R;
  R.reserve(S.size());
  for (qsizetype i = 0; i < S.size(); ++i) {
    const char16_t Next = i + 1 < S.size() ? S[i + 1].unicode() : 0;
    if (S[i] != QLatin1Char('^') || (Next != u' ' && (Next < u'@' || Next > u'_'))) {
      R += S[i];
      continue;
    }
    // "^ " the caret itself; "^I" a tab; "^@".."^_" another control
    // character, a blank in a one-line value.
    R += Next == u' ' ? QChar(u'^') : Next == u'I' ? QChar(u'\t') : QChar(u' ');
    ++i;
  }
  return R;
}

TDxfTextDecoder::TDxfTextDecoder() = default;
TDxfTextDecoder::~TDxfTextDecoder() = default;

void TDxfTextDecoder::SetVersion(std::string_view AcadVer) {
  int Version = 0;
  if (AcadVer.size() > 2 && (AcadVer[0] == 'A' || AcadVer[0] == 'a')) {
    const std::string_view Digits = AcadVer.substr(2);
    std::from_chars(Digits.data(), Digits.data() + Digits.size(), Version);
  }
  Utf8 = Version >= FirstUtf8Version;
}

void TDxfTextDecoder::SetCodePage(std::string_view CodePage) {
  CodePageDecoder.reset();
  const std::string Codec = DxfCodePageCodec(CodePage);
  // CP932 is the drawing's own encoding, and a name we do not know is most
  // likely a Japanese file from a program with its own spelling.
  if (Codec.empty() || Codec == "CP932") return;
  auto Decoder = std::make_unique<QStringDecoder>(Codec.c_str());
  if (Decoder->isValid()) CodePageDecoder = std::move(Decoder);
}

QString TDxfTextDecoder::FromCodePage(std::string_view Raw) {
  if (!CodePageDecoder) {
    // A long text goes in chunks, each ending where no character can span;
    // ASCII is itself.
    QString Out;
    Out.reserve(static_cast<qsizetype>(Raw.size()));
    for (std::size_t At = 0; At < Raw.size();) {
      std::size_t End = std::min(Raw.size(), At + static_cast<std::size_t>(TextChunk));
      while (End < Raw.size() && !IsCp932Boundary(Raw, End)) ++End;
      const std::string_view Chunk = Raw.substr(At, End - At);
      if (IsAscii(Chunk)) {
        Out += QLatin1StringView(Chunk.data(), static_cast<qsizetype>(Chunk.size()));
      } else {
        Out += mvk::Cp932ToQString(std::string(Chunk));
      }
      At = End;
    }
    return Out;
  }
  CodePageDecoder->resetState();
  return CodePageDecoder->decode(QByteArrayView(Raw.data(), static_cast<qsizetype>(Raw.size())));
}

QString TDxfTextDecoder::ToUnicode(std::string_view Raw) {
  QString S;
  if (Utf8) {
    QStringDecoder Decoder(QStringDecoder::Utf8);
    S = Decoder.decode(QByteArrayView(Raw.data(), static_cast<qsizetype>(Raw.size())));
    // Bytes that are not UTF-8 after all: the file's code page says more.
    if (Decoder.hasError()) S = FromCodePage(Raw);
  } else {
    S = FromCodePage(Raw);
  }
  return DecodeDxfEscapes(DecodeDxfCarets(S));
}

std::string TDxfTextDecoder::ToCp932(std::string_view Raw) {
  const bool Escapes = MayHoldEscape(Raw, IsCp932());
  if (!Escapes && (IsCp932() || IsAscii(Raw))) return std::string(Raw);
  return DxfUnicodeToCp932(ToUnicode(Raw), &Missing);
}

std::string TDxfTextDecoder::UnicodeToCp932(const QString& S) { return DxfUnicodeToCp932(S, &Missing); }

std::string TDxfTextDecoder::CodeCharacter(int Code) {
  // Control characters have no place in a one-line text.
  if (Code < 0x20 || Code == 0x7F || Code > 0xFF) return {};
  if (Code < 0x7F) return std::string(1, static_cast<char>(Code));
  const char Byte = static_cast<char>(Code);
  if (CodePageDecoder) {
    CodePageDecoder->resetState();
    const QString C = CodePageDecoder->decode(QByteArrayView(&Byte, 1));
    // A byte the code page leaves undefined decodes as a control character
    // (C1) or as none.
    const char16_t U = C.size() == 1 ? C[0].unicode() : 0;
    if (U < 0x20 || (U >= 0x7F && U <= 0x9F) || U == QChar::ReplacementCharacter) return {};
    return DxfUnicodeToCp932(C, &Missing);
  }
  // In CP932 a byte alone is a character only as a half-width katakana;
  // the others begin a double-byte character or stand for none.
  return Code >= 0xA1 && Code <= 0xDF ? std::string(1, Byte) : std::string();
}

namespace {

// The characters of a TEXT's string and the looks its codes switch for
// each of them.
class TTextCodeReader {
 public:
  TTextCodeReader(const std::string& Bytes, TDxfTextDecoder* Decoder) : S(Bytes), Decoder(Decoder) {}

  TDxfTextCodes Read() {
    Out.Bytes.reserve(S.size());
    for (std::size_t i = 0; i < S.size();) i = Step(i);
    Out.Underline = Characters > 0 && Underlined == Characters;
    Out.LookLost = OtherLooks || (Underlined > 0 && Underlined < Characters);
    return std::move(Out);
  }

 private:
  const std::string& S;
  TDxfTextDecoder* Decoder;
  TDxfTextCodes Out;
  bool Under = false, Over = false, Strike = false;
  int Characters = 0, Underlined = 0;
  bool OtherLooks = false;

  void Put(const std::string& Bytes) {
    if (Bytes.empty()) return;
    Out.Bytes += Bytes;
    ++Characters;
    Underlined += Under ? 1 : 0;
    OtherLooks |= Over || Strike;
  }

  // The code at i ("%%" and more); the index after what it consumed.
  std::size_t Step(std::size_t i) {
    const auto Byte = static_cast<unsigned char>(S[i]);
    if (S[i] != '%' || i + 2 >= S.size() || S[i + 1] != '%') {
      // A double-byte character stays whole.
      const std::size_t Width = mvk::IsCp932LeadByte(Byte) && i + 1 < S.size() ? 2 : 1;
      Put(S.substr(i, Width));
      return i + Width;
    }
    static const std::string Degree = mvk::Utf8ToCp932("°"), Diameter = mvk::Utf8ToCp932("φ"),
                             PlusMinus = mvk::Utf8ToCp932("±");
    const char C = static_cast<char>(std::tolower(static_cast<unsigned char>(S[i + 2])));
    switch (C) {
      case 'd': Put(Degree); return i + 3;
      case 'c': Put(Diameter); return i + 3;
      case 'p': Put(PlusMinus); return i + 3;
      case '%': Put("%"); return i + 3;
      case 'u': Under = !Under; return i + 3;
      case 'o': Over = !Over; return i + 3;
      case 'k': Strike = !Strike; return i + 3;
      default: break;
    }
    std::size_t End = i + 2;
    int Code = 0;
    while (End < S.size() && End < i + 5 && std::isdigit(static_cast<unsigned char>(S[End])))
      Code = Code * 10 + (S[End++] - '0');
    if (End == i + 2) {
      Put("%");  // no code: the "%" stays as written
      return i + 1;
    }
    const std::string Character =
        Decoder ? Decoder->CodeCharacter(Code) : (Code >= 0x20 && Code < 0x7F ? std::string(1, static_cast<char>(Code)) : std::string());
    if (Character.empty()) {
      // No character of the file's code page: written as it stands, so
      // that the reader sees what the file holds.
      Out.UnknownCode = true;
      for (std::size_t k = i; k < End; ++k) Put(std::string(1, S[k]));
    } else {
      Put(Character);
    }
    return End;
  }
};

}  // namespace

TDxfTextCodes DxfTextCodes(std::string&& S, TDxfTextDecoder& Decoder) {
  if (S.find("%%") == std::string::npos) {
    TDxfTextCodes Out;
    Out.Bytes = std::move(S);
    return Out;
  }
  return TTextCodeReader(S, &Decoder).Read();
}

TDxfTextCodes DxfTextCodes(const std::string& S, TDxfTextDecoder& Decoder) { return DxfTextCodes(std::string(S), Decoder); }

std::string DxfControlCodes(const std::string& S) {
  if (S.find("%%") == std::string::npos) return S;
  TDxfTextDecoder Cp932;
  return TTextCodeReader(S, &Cp932).Read().Bytes;
}

namespace {

// A stack "\Sa^b;", "\Sa/b;" or "\Sa#b;" shows as "a/b".
QString StackText(const QString& Body) {
  QString R = Body;
  R.replace(QLatin1Char('^'), QLatin1Char('/')).replace(QLatin1Char('#'), QLatin1Char('/'));
  return R.trimmed();
}

// The value of a code: a number, "x" after it for a factor of the value in
// force.
bool CodeNumber(const QString& Value, double& Number, bool& Relative) {
  QString V = Value.trimmed();
  Relative = V.endsWith(QLatin1Char('x'), Qt::CaseInsensitive);
  if (Relative) V.chop(1);
  bool Ok = false;
  Number = V.toDouble(&Ok);
  return Ok && std::isfinite(Number);
}

// A size a code sets (height, width factor): finite and above 0.
void TakeSize(const QString& Value, double& Size) {
  double V = 0;
  bool Relative = false;
  if (!CodeNumber(Value, V, Relative)) return;
  const double New = Relative ? Size * V : V;
  if (std::isfinite(New) && New > 0) Size = New;
}

// "\fArial|b1|i0|c0|p34;": bold and italic from the flags after the name.
void TakeFont(const QString& Value, TDxfMTextLook& Look) {
  Look.Bold = Look.Italic = false;
  for (const QString& Part : Value.split(QLatin1Char('|')).mid(1)) {
    if (Part.size() < 2) continue;
    const bool On = Part.mid(1).trimmed() == QLatin1String("1");
    if (Part[0] == QLatin1Char('b')) Look.Bold = On;
    if (Part[0] == QLatin1Char('i')) Look.Italic = On;
  }
}

// A true colour of an MTEXT code: its value holds blue, green, red from
// the high byte down.
void TakeTrueColour(const QString& Value, TDxfMTextLook& Look) {
  bool Ok = false;
  const uint32_t V = Value.trimmed().toUInt(&Ok);
  if (!Ok) return;
  const uint32_t Rgb = ((V & 0xFF) << 16) | (V & 0xFF00) | ((V >> 16) & 0xFF);
  bool Exact = false;
  Look.Colour = DxfNearestIndexedColour(Rgb, Exact);
  Look.ColourApproximate = !Exact;
}

// Paragraph settings other than the first line's indent 0, margins 0 and
// left alignment ("\pxi0,l0,r0,ql;"); tab stops change nothing in a line
// without tabs.
bool MovesParagraph(const QString& Value) {
  QString V = Value;
  if (V.startsWith(QLatin1Char('x'))) V.remove(0, 1);
  for (const QString& Part : V.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QChar Kind = Part[0];
    const QString Rest = Part.mid(1).trimmed();
    if ((Kind == QLatin1Char('i') || Kind == QLatin1Char('l') || Kind == QLatin1Char('r')) && Rest.toDouble() != 0)
      return true;
    if (Kind == QLatin1Char('q') && Rest != QLatin1String("l") && !Rest.isEmpty()) return true;
  }
  return false;
}

bool CodeTakesValue(QChar Code) {
  switch (Code.unicode()) {
    case 'A': case 'a': case 'C': case 'c': case 'F': case 'f': case 'H': case 'h':
    case 'Q': case 'q': case 'T': case 't': case 'W': case 'w': case 'p':
      return true;
    default:
      return false;
  }
}

class TMTextReader {
 public:
  TMTextReader(const QString& Text, double Height) : S(Text) { Look.Height = Height; }

  TDxfMTextRuns Read() {
    for (qsizetype i = 0; i < S.size(); ++i) i = Step(i);
    Out.Lines.push_back(std::move(Line));
    return std::move(Out);
  }

 private:
  const QString& S;
  TDxfMTextRuns Out;
  std::vector<TDxfMTextRun> Line;
  TDxfMTextLook Look;
  // Looks saved by brace. A file may nest braces without end, so only the
  // first kMaxSavedLooks levels keep a look; deeper ones are only counted
  // and their closing braces give back nothing.
  static constexpr std::size_t kMaxSavedLooks = 256;
  std::vector<TDxfMTextLook> Saved;
  std::size_t Unsaved = 0;
  // The first ";" at or after the last place asked (-1 none): the places
  // asked only grow, so the text is searched once however many codes lack
  // their ";".
  qsizetype NextSemicolon = -2;

  qsizetype SemicolonFrom(qsizetype From) {
    if (NextSemicolon == -2 || (NextSemicolon >= 0 && NextSemicolon < From)) {
      NextSemicolon = S.indexOf(QLatin1Char(';'), From);
    }
    return NextSemicolon;
  }

  void Put(const QString& Text) {
    if (Text.isEmpty()) return;
    if (!Line.empty() && Line.back().Look == Look) {
      Line.back().Text += Text;
    } else {
      Line.push_back({Text, Look});
    }
  }

  void Value(QChar Code, const QString& V) {
    double N = 0;
    bool Relative = false;
    switch (Code.unicode()) {
      case 'H': case 'h': TakeSize(V, Look.Height); break;
      case 'W': case 'w': TakeSize(V, Look.WidthFactor); break;
      case 'Q': case 'q':
        if (CodeNumber(V, N, Relative)) Look.Oblique = N;
        break;
      case 'C':
        // 0 (by block) and 256 (by layer) are the entity's own colour.
        if (CodeNumber(V, N, Relative)) Look.Colour = N >= 1 && N <= 255 ? static_cast<int32_t>(N) : -1;
        Look.ColourApproximate = false;
        break;
      case 'c': TakeTrueColour(V, Look); break;
      case 'F': case 'f': TakeFont(V, Look); break;
      case 'T': case 't':
        Out.LayoutLost |= !CodeNumber(V, N, Relative) || N != 1;
        break;
      case 'A': case 'a':
        Out.LayoutLost |= !CodeNumber(V, N, Relative) || N != 0;
        break;
      case 'p': Out.LayoutLost |= MovesParagraph(V); break;
      default: break;
    }
  }

  // The sequence at i; the index of its last character.
  qsizetype Step(qsizetype i) {
    const QChar C = S[i];
    if (C == QLatin1Char('{')) {
      if (Saved.size() < kMaxSavedLooks)
        Saved.push_back(Look);
      else
        ++Unsaved;
      return i;
    }
    if (C == QLatin1Char('}')) {
      if (Unsaved > 0) {
        --Unsaved;
      } else if (!Saved.empty()) {
        Look = Saved.back();
        Saved.pop_back();
      }
      return i;
    }
    if (C != QLatin1Char('\\') || i + 1 >= S.size()) {
      // Plain characters go in one run: a long text costs its length.
      qsizetype End = i + 1;
      while (End < S.size() && S[End] != QLatin1Char('{') && S[End] != QLatin1Char('}') &&
             S[End] != QLatin1Char('\\')) {
        ++End;
      }
      Put(S.mid(i, End - i));
      return End - 1;
    }
    const QChar Code = S[i + 1];
    const qsizetype Semicolon = SemicolonFrom(i + 2);
    switch (Code.unicode()) {
      case 'P': case 'N':
        Out.Lines.push_back(std::move(Line));
        Line = {};
        return i + 1;
      case 'L': Look.Underline = true; return i + 1;
      case 'l': Look.Underline = false; return i + 1;
      case 'O': Look.Overline = true; return i + 1;
      case 'o': Look.Overline = false; return i + 1;
      case 'K': Look.Strike = true; return i + 1;
      case 'k': Look.Strike = false; return i + 1;
      case '~': Put(QStringLiteral(" ")); return i + 1;
      case '\\': case '{': case '}': Put(Code); return i + 1;
      case 'S': case 's':
        if (Semicolon < 0) return i + 1;
        Put(StackText(S.mid(i + 2, Semicolon - i - 2)));
        return Semicolon;
      default: break;
    }
    if (!CodeTakesValue(Code)) {
      Put(C);  // an unknown sequence stays as written
      return i;
    }
    if (Semicolon < 0) return i + 1;  // a code whose ";" is missing: the code alone goes
    Value(Code, S.mid(i + 2, Semicolon - i - 2));
    return Semicolon;
  }
};

}  // namespace

TDxfMTextRuns DxfMTextRuns(const QString& S, double Height) { return TMTextReader(S, Height).Read(); }

QStringList DxfMTextLines(const QString& S) {
  QStringList Lines;
  for (const auto& Runs : DxfMTextRuns(S, 1).Lines) {
    QString Line;
    for (const TDxfMTextRun& R : Runs) Line += R.Text;
    Lines << Line;
  }
  return Lines;
}
