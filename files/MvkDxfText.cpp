#include "files/MvkDxfText.h"

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "platform/Cp932.h"

namespace {

constexpr int FirstUtf8Version = 1021;  // AutoCAD 2007
// The characters CP932 lacks that a read remembers to name: enough for a
// message, bounded for a hostile file.
constexpr std::size_t MaxMissingNoted = 256;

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
  const bool AllAscii = std::all_of(S.begin(), S.end(), [](QChar C) { return C.unicode() < 0x80; });
  if (AllAscii) return S;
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
  return mvk::QStringToCp932(NearestCp932(S, Missing));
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
  if (!S.contains(QLatin1Char('\\'))) return S;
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
  if (!CodePageDecoder) return mvk::Cp932ToQString(std::string(Raw));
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

std::string DxfControlCodes(const std::string& S) {
  if (S.find("%%") == std::string::npos) return S;
  static const std::string Degree = mvk::Utf8ToCp932("°"), Diameter = mvk::Utf8ToCp932("φ"),
                           PlusMinus = mvk::Utf8ToCp932("±");
  std::string Out;
  Out.reserve(S.size());
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] != '%' || i + 2 >= S.size() || S[i + 1] != '%') {
      Out += S[i];
      continue;
    }
    const char C = static_cast<char>(std::tolower(static_cast<unsigned char>(S[i + 2])));
    if (C == 'd' || C == 'c' || C == 'p') {
      Out += C == 'd' ? Degree : C == 'c' ? Diameter : PlusMinus;
    } else if (C == '%') {
      Out += '%';
    } else if (C == 'u' || C == 'o' || C == 'k') {
      // toggles of the look: nothing to show
    } else if (i + 4 < S.size() && std::isdigit(static_cast<unsigned char>(S[i + 2])) &&
               std::isdigit(static_cast<unsigned char>(S[i + 3])) &&
               std::isdigit(static_cast<unsigned char>(S[i + 4]))) {
      const int Code = (S[i + 2] - '0') * 100 + (S[i + 3] - '0') * 10 + (S[i + 4] - '0');
      if (Code >= 32 && Code < 127) Out += static_cast<char>(Code);
      i += 2;
    } else {
      Out += S[i];  // not a code: the "%" stays as written
      continue;
    }
    i += 2;
  }
  return Out;
}

namespace {

bool IsFormatCode(QChar C) {
  switch (C.toUpper().unicode()) {
    case 'A':
    case 'C':
    case 'F':
    case 'H':
    case 'Q':
    case 'T':
    case 'W':
      return true;
    default:
      return false;
  }
}

bool IsToggleCode(QChar C) {
  switch (C.toUpper().unicode()) {
    case 'L':
    case 'O':
    case 'K':
      return true;
    default:
      return false;
  }
}

// A stack "\Sa^b;", "\Sa/b;" or "\Sa#b;" shows as "a/b".
QString StackText(const QString& Body) {
  QString R = Body;
  R.replace(QLatin1Char('^'), QLatin1Char('/')).replace(QLatin1Char('#'), QLatin1Char('/'));
  return R.trimmed();
}

}  // namespace

QStringList DxfMTextLines(const QString& S) {
  QStringList Lines;
  QString Line;
  for (qsizetype i = 0; i < S.size(); ++i) {
    const QChar C = S[i];
    if (C == QLatin1Char('{') || C == QLatin1Char('}')) continue;
    if (C != QLatin1Char('\\') || i + 1 >= S.size()) {
      Line += C;
      continue;
    }
    const QChar Code = S[i + 1];
    const qsizetype Semicolon = S.indexOf(QLatin1Char(';'), i + 2);
    if (Code == QLatin1Char('P') || Code == QLatin1Char('N')) {
      Lines << Line;
      Line.clear();
      ++i;
    } else if (Code == QLatin1Char('p') && Semicolon >= 0) {
      i = Semicolon;
    } else if (IsFormatCode(Code) && Semicolon >= 0) {
      i = Semicolon;
    } else if ((Code == QLatin1Char('S') || Code == QLatin1Char('s')) && Semicolon >= 0) {
      Line += StackText(S.mid(i + 2, Semicolon - i - 2));
      i = Semicolon;
    } else if (IsToggleCode(Code) || IsFormatCode(Code)) {
      ++i;  // a toggle, or a formatting code whose ";" is missing: drop the code only
    } else if (Code == QLatin1Char('~')) {
      Line += QLatin1Char(' ');
      ++i;
    } else if (Code == QLatin1Char('\\') || Code == QLatin1Char('{') || Code == QLatin1Char('}')) {
      Line += Code;
      ++i;
    } else {
      Line += C;  // an unknown sequence stays as written
    }
  }
  Lines << Line;
  return Lines;
}
