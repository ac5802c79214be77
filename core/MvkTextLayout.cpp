#include "core/MvkTextLayout.h"

#include <QRect>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "core/MvkNumbers.h"
#include "core/MvkText.h"
#include "platform/Canvas.h"
#include "platform/Cp932.h"

bool UpdateCharSetPixels(TCharSet& Set, Extended RelativeScale, Extended DispK, int SmallestPixels) {
  const Extended perTenth = RelativeScale / 10.0L * DispK;
  Set.PixelHeight = RoundHalfAway(perTenth * Set.Height);
  Set.PixelHalfWidth = RoundHalfAway(perTenth * Set.Width / 2.0L);
  Set.PixelSpacing = static_cast<float>(perTenth * Set.Spacing);
  Set.Drawable = Set.PixelHeight > SmallestPixels;
  return Set.Drawable;
}

namespace {

// Start of the Japanese era that a date falls in, for the era year field.
int EraYear(const QDate& d) {
  struct TEra {
    int Year, Month, Day;
  };
  static constexpr TEra kEras[] = {
      {2019, 5, 1}, {1989, 1, 8}, {1926, 12, 25}, {1912, 7, 30}, {1868, 1, 25}};
  for (const TEra& e : kEras) {
    if (d >= QDate(e.Year, e.Month, e.Day)) return d.year() - e.Year + 1;
  }
  return d.year();
}

QString TwoDigits(int v) { return QStringLiteral("%1").arg(v % 100, 2, 10, QChar('0')); }

int Hour12(int h) { return h % 12 == 0 ? 12 : h % 12; }

// Byte length of the character starting at I: 2 for a lead byte with a
// trail byte after it, else 1.
int CharBytes(const std::string& S, std::size_t I) {
  return mvk::IsCp932LeadByte(static_cast<uint8_t>(S[I])) && I + 1 < S.size() ? 2 : 1;
}

bool IsNakaguroAt(const std::string& S, std::size_t I, int N) {
  return N == 2 && static_cast<uint8_t>(S[I]) == 0x81 && static_cast<uint8_t>(S[I + 1]) == 0x45;
}

// The byte length L that is spread between the two points and the width w of
// the last character that ends there. Trailing "・" are fillers the text tool
// leaves to reserve room: they neither count nor draw, unless the text is
// nothing else. One pass without a list of characters: a paint spreads
// thousands of texts.
void SpreadLength(const std::string& S, int& L, int& W) {
  std::size_t keptEnd = 0;  // past the last character that is not a filler
  int keptBytes = 0;        // and its bytes (0: fillers only)
  int lastBytes = 0;
  for (std::size_t i = 0; i < S.size();) {
    const int n = CharBytes(S, i);
    if (!IsNakaguroAt(S, i, n)) {
      keptEnd = i + static_cast<std::size_t>(n);
      keptBytes = n;
    }
    lastBytes = n;
    i += static_cast<std::size_t>(n);
  }
  const int total = static_cast<int>(S.size());
  L = keptBytes == 0 ? total : static_cast<int>(keptEnd);
  W = keptBytes == 0 ? lastBytes : keptBytes;
  if (W == L) {
    L = total;
    if (L == W) W = 0;
  }
}

#if defined(__x86_64__)
// Truncation by the one instruction that does not switch the x87 rounding
// mode (SSE3's fisttp); every such processor but the first few has it.
__attribute__((target("sse3"))) int64_t TruncateOffset(Extended X) {
  return static_cast<int64_t>(X);
}
#endif

// RoundHalfAway for the offsets of a glyph: the same rounding (half away
// from zero), without the switches of the x87 rounding mode that truncation
// costs, for the values a pixel offset takes; others go the general way.
int RoundOffset(Extended X) {
  constexpr Extended Limit = 1 << 30;
  if (!(X > -Limit && X < Limit)) return RoundHalfAway(X);
#if defined(__x86_64__)
  static const bool Truncates = __builtin_cpu_supports("sse3");
  if (Truncates) {
    // The part after the point comes out exact.
    const int64_t Whole = TruncateOffset(X);
    const Extended Part = X - static_cast<Extended>(Whole);
    return static_cast<int>(Whole + (Part >= 0.5L ? 1 : 0) - (Part <= -0.5L ? 1 : 0));
  }
#endif
  // The library's call, where the processor cannot truncate so.
  return static_cast<int>(std::llround(X));
}

class TGlyphPlacer {
 public:
  // The directions along and across the baseline are the same for every
  // glyph of the line.
  TGlyphPlacer(const TTextLine& Line, Extended Pitch)
      : line_(Line), pitch_(Pitch), d_(BaselineDirections(Line.Angle)) {}

  TTextGlyph Place(const QString& Text, Extended Cell, Extended Raise, bool Half) const {
    const Extended along = Cell * pitch_;
    const int dx = RoundOffset(d_.CosAlong * along + d_.CosAcross * Raise);
    const int dy = RoundOffset(-d_.SinAlong * along - d_.SinAcross * Raise);
    return TTextGlyph{Text, Cell, line_.P1 + QPoint(dx, dy), Half};
  }

 private:
  const TTextLine& line_;
  Extended pitch_;
  TBaselineDirections d_;
};

// The characters of a drawing's texts, converted once each: a CP932
// character converts alike wherever it stands, and a conversion opens the
// converter afresh. The converted characters are kept for the life of the
// program (at most one per code, a few hundred in a drawing) and handed out
// as raw strings over that storage, so that the glyphs of a paint copy and
// drop them without touching a shared count.
const QString& CharText(const std::string& S, std::size_t I, int N) {
  struct TChar {
    std::u16string Units;
    QString Text;
  };
  static std::array<std::atomic<const TChar*>, 0x10000> known{};
  const auto lead = static_cast<uint8_t>(S[I]);
  const uint16_t key =
      N == 2 ? static_cast<uint16_t>((lead << 8) | static_cast<uint8_t>(S[I + 1])) : lead;
  std::atomic<const TChar*>& slot = known[key];
  if (const TChar* found = slot.load(std::memory_order_acquire)) return found->Text;
  auto* made = new TChar{mvk::Cp932ToQString(S.substr(I, N)).toStdU16String(), QString()};
  made->Text = QString::fromRawData(reinterpret_cast<const QChar*>(made->Units.data()),
                                    static_cast<qsizetype>(made->Units.size()));
  const TChar* expected = nullptr;
  if (!slot.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) {
    delete made;  // another thread put the same character in first
    return expected->Text;
  }
  return made->Text;
}

// Face names the same way; a drawing names only a few faces.
QString FaceText(const std::string& Name) {
  thread_local std::unordered_map<std::string, QString> known;
  const auto found = known.find(Name);
  if (found != known.end()) return found->second;
  if (known.size() >= 256) known.clear();
  return known.emplace(Name, mvk::Cp932ToQString(Name)).first->second;
}

bool IsCaretCode(char c) { return c != 0 && std::strchr("udocbB", c) != nullptr; }

}  // namespace

const TBaselineDirections& BaselineDirections(Extended Angle) {
  // A few angles kept, each with its own slot: texts of two angles drawn in
  // turn (upright among level ones) would otherwise work them out anew at
  // every change, and the long-double sine and cosine of an angle beyond a
  // quarter turn goes through glibc's slow argument reduction.
  constexpr std::size_t Slots = 8;
  thread_local std::array<TBaselineDirections, Slots> kept;
  thread_local std::size_t next = 0;
  for (const TBaselineDirections& d : kept) {
    if (d.Set && d.Angle == Angle && std::signbit(d.Angle) == std::signbit(Angle)) return d;
  }
  TBaselineDirections& slot = kept[next];
  next = (next + 1) % Slots;
  slot = TBaselineDirections{Angle,
                             std::cos(Angle),
                             std::sin(Angle),
                             std::cos(Angle + HalfPi),
                             std::sin(Angle + HalfPi),
                             true};
  return slot;
}

bool StartsDateField(const std::string& S, std::size_t I) {
  if (I >= S.size()) return false;
  const char B = S[I];
  if (B == '%') return I == 0 || S[I - 1] < '0' || S[I - 1] > '9';
  return B == '$' || B == '&';
}

QString DateFieldText(char Prefix, char Letter, const QDateTime& Now) {
  if (Prefix != '$' && Prefix != '%' && Prefix != '&') return {};
  const QDate d = Now.date();
  const QTime t = Now.time();
  const bool am = t.hour() < 12;
  QString v;
  switch (Letter) {
    case 'y': v = TwoDigits(d.year()); break;
    case 'Y': v = TwoDigits(EraYear(d)); break;
    case 'm': v = TwoDigits(d.month()); break;
    case 'd': v = TwoDigits(d.day()); break;
    case 'H': v = TwoDigits(t.hour()); break;
    case 'h': v = TwoDigits(Hour12(t.hour())); break;
    case 'n': v = am ? QStringLiteral("am") : QStringLiteral("pm"); break;
    case 'N': return am ? QStringLiteral("前") : QStringLiteral("後");
    case 'M': v = TwoDigits(t.minute()); break;
    case 'S': v = TwoDigits(t.second()); break;
    default: return {};
  }
  // "$" and "&" give numbers without a leading zero, "%" keeps it.
  if (Prefix != '%' && v.startsWith(QChar('0'))) v[0] = QChar(' ');
  return v;
}

std::vector<TTextGlyph> LayoutText(const std::string& S, const TTextLine& Line,
                                   const QDateTime& Now) {
  std::vector<TTextGlyph> glyphs;
  LayoutText(S, Line, Now, glyphs);
  return glyphs;
}

void LayoutText(const std::string& S, const TTextLine& Line, const QDateTime& Now,
                std::vector<TTextGlyph>& glyphs) {
  glyphs.clear();
  if (S.empty()) return;
  int L = 0, w = 0;
  SpreadLength(S, L, w);
  const Extended hw = Line.PixelHalfWidth;
  const Extended D = std::hypot(static_cast<Extended>(Line.P2.x() - Line.P1.x()),
                                static_cast<Extended>(Line.P2.y() - Line.P1.y()));
  const Extended extra = (D - hw * L) / (L - w);
  const TGlyphPlacer placer(Line, hw + extra);
  const int h = Line.PixelHeight;
  int k = 0;       // cell position of the next character
  int prevW = 0;   // cells of the character drawn last (none yet: 0)
  char caret = 0;  // pending caret code
  const std::size_t end = static_cast<std::size_t>(L);
  for (std::size_t i = 0; i < end;) {
    const int n = CharBytes(S, i);
    const char b = S[i];
    const char next = i + 1 < S.size() ? S[i + 1] : 0;
    if (n == 1 && b == '^' && IsCaretCode(next)) {
      caret = next;
      i += 2;
      continue;
    }
    if (n == 1 && next != 0 && StartsDateField(S, i)) {
      const QString field = DateFieldText(b, next, Now);
      if (!field.isEmpty()) {
        if (next == 'N') {
          glyphs.push_back(placer.Place(field, k, 0, false));
          prevW = 2;
        } else {
          glyphs.push_back(placer.Place(field.left(1), k, 0, false));
          glyphs.push_back(placer.Place(field.mid(1, 1), k + 1, 0, false));
          prevW = 1;
        }
        k += 2;
        caret = 0;
        i += 2;
        continue;
      }
    }
    const QString& ch = CharText(S, i, n);
    const Extended quarterRaise = (h / 2) / 2.0L;
    switch (caret) {
      case 'u':
        glyphs.push_back(placer.Place(ch, k, h / 2, true));
        k += n;
        break;
      case 'd':
        glyphs.push_back(placer.Place(ch, k, 0, true));
        k += n;
        break;
      case 'o': glyphs.push_back(placer.Place(ch, k - prevW + 0.75L, quarterRaise, true)); break;
      case 'c':
        glyphs.push_back(placer.Place(ch, k + 0.25L, quarterRaise, true));
        k += 1;
        break;
      case 'b':
        glyphs.push_back(placer.Place(ch, k - prevW + 0.75L, 0, false));
        k += 2 - prevW;
        break;
      case 'B':
        glyphs.push_back(placer.Place(ch, k - prevW + 0.25L, 0, false));
        k += 2 - prevW;
        break;
      default:
        glyphs.push_back(placer.Place(ch, k, 0, false));
        k += n;
        break;
    }
    caret = 0;
    prevW = n;
    i += n;
  }
}

mvk::TFont TextKindFont(const TCharSet& Kind, Extended Angle, uint8_t Flags, bool Vertical) {
  mvk::TFont f;
  const QString face = FaceText(Kind.FontName);
  f.Name = Vertical ? QStringLiteral("@") + face : face;
  f.Height = Kind.PixelHeight;
  f.Width = Kind.PixelHalfWidth;
  f.Escapement = RoundHalfAway(Angle * 180.0L / PiExt * 10.0L);
  f.Weight = (Flags & tfBold) ? 700 : 400;
  f.Italic = (Flags & tfItalic) != 0;
  return f;
}

mvk::TFont HalfSizeFont(const mvk::TFont& Full) {
  mvk::TFont f = Full;
  f.Height = Full.Height / 2;
  f.Width = Full.Width / 2;
  return f;
}

namespace {

// The canvas's pieces of GLYPHS: the full-size ones in FULL, the half-size
// ones in HALF (made when a glyph first asks for it). NEAR tells which to
// keep by the reference point of their cell.
template <typename TNear>
void GlyphPieces(const std::vector<TTextGlyph>& Glyphs, const mvk::TFont& Full,
                 std::optional<mvk::TFont>& Half, const TNear& Near,
                 std::vector<mvk::TTextPiece>& Pieces) {
  Pieces.clear();
  for (const TTextGlyph& g : Glyphs) {
    if (g.HalfSize && !Half) Half = HalfSizeFont(Full);
    const mvk::TFont& font = g.HalfSize ? *Half : Full;
    // A half-size font of height 0 would fall back to the default size.
    if (font.Height <= 0 || !Near(g.Pixel)) continue;
    Pieces.push_back(mvk::TTextPiece{g.Pixel.x(), g.Pixel.y(), &font, g.Text});
  }
}

}  // namespace

void DrawTextGlyphs(mvk::TCanvas& Canvas, const std::vector<TTextGlyph>& Glyphs,
                    const mvk::TFont& Full) {
  const QPoint pos = Canvas.PenPos();
  std::optional<mvk::TFont> half;
  // Glyphs whose cell cannot reach the target are left out: a text zoomed
  // far in costs only the characters on the screen.
  const int reach = 3 * std::max({Full.Height, 2 * Full.Width, 1}) + 2;
  const int nearRight = Canvas.Width() + reach - 1;
  const int nearBottom = Canvas.Height() + reach - 1;
  const auto isNear = [&](QPoint p) {
    return p.x() >= -reach && p.x() <= nearRight && p.y() >= -reach && p.y() <= nearBottom;
  };
  // Kept from text to text: a paint draws thousands.
  thread_local std::vector<mvk::TTextPiece> pieces;
  GlyphPieces(Glyphs, Full, half, isNear, pieces);
  Canvas.TextOuts(pieces);
  pieces.clear();
  Canvas.SetPenPos(pos);
}

const mvk::TTextRun* MakeTextRun(mvk::TCanvas& Canvas, const mvk::TTextRunKey& Key,
                                 const std::vector<TTextGlyph>& Glyphs, const mvk::TFont& Full,
                                 QPoint Origin) {
  std::optional<mvk::TFont> half;
  thread_local std::vector<mvk::TTextPiece> pieces;
  GlyphPieces(Glyphs, Full, half, [](QPoint) { return true; }, pieces);
  const mvk::TTextRun* run = Canvas.MakeTextRun(Key, pieces, Origin);
  pieces.clear();
  return run;
}
