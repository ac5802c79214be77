// Texts on the printer: laid out character by character so that the first
// and last characters sit at the ends of the text's baseline, with
// vertical writing, small raised or overlaid characters ("^" and a letter)
// and date and time fields filled in at printing time.

#include <cmath>
#include <string>

#include "core/MvkNumbers.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "printing/PrintDateFields.h"
#include "printing/PrintRenderer.h"

namespace {

// Prints one drawing text on the printer canvas. PrintText filters the text and settles its
// character set, then has the optional box drawn before the characters, so that the white fill
// cannot cover them. Both steps read the shared PrintTextKinds entry, whose pixel sizes must be
// set first. PrintTextChars turns the distance between the text's two end points into a pitch per
// byte and walks the bytes, a double-byte character taking two positions.
constexpr std::string_view kMiddleDot = "\x81\x45";  // "・"

// The modifier of "^" and a letter: 1 raised, 2 lowered, 3 small over the
// previous character, 4 small centred, 5 and 6 full size over it; 0 none.
int ModifierOf(char Letter) {
  switch (Letter) {
    case 'u': return 1;
    case 'd': return 2;
    case 'o': return 3;
    case 'c': return 4;
    case 'b': return 5;
    case 'B': return 6;
    default: return 0;
  }
}

// The up direction of a text at Angle (radians).
long double UpAngle(long double Angle) {
  // Both branches give the same direction; the subtraction only keeps the result below a full
  // turn, so 300° gives 30° and not 390°.
  const long double U = Angle + HalfPi;
  return Angle >= 3 * HalfPi ? Angle - 3 * HalfPi : U;
}

}  // namespace

void TPrintRenderer::SetPrintTextKindSizes(int Index) {
  TCharSet& K = PrintTextKinds[Index];
  // Sizes are held in tenths of a millimetre: Height 30 at 10 pixels per mm and Zoom 1 gives 30
  // pixels.
  K.PixelHeight = RoundHalfAway(K.Height / 10.0L * Job.PixelsPerMmX * Zoom);
  // Half the character's width is the room of one byte, the unit in which PrintTextChars counts
  // positions.
  K.PixelHalfWidth = RoundHalfAway(K.Width / 10.0L * Job.PixelsPerMmY / 2 * Zoom);
  K.PixelSpacing = static_cast<float>(K.Spacing / 10.0 * Job.PixelsPerMmX);
}

void TPrintRenderer::PrintText(const TMvkText& Text) {
  if (Text.Color == 0 || !IsInPrintWindow(Text)) return;
  int Kind = Text.GetTextKind();
  if (Kind > 11) Kind = 0;
  if (Kind == 0) {
    // Entry 0 is scratch space, overwritten by each text that brings its own sizes. The other
    // kinds are used with the pixel sizes they already hold.
    TCharSet& Own = PrintTextKinds[0];
    // The fields are 16 bits wide: a height of 40000 becomes 32767 and does not wrap to a negative
    // number.
    Own.Height = static_cast<int16_t>(std::clamp(Text.CharHeight, 0, 32767));
    Own.Width = static_cast<int16_t>(std::clamp(Text.CharWidth, 0, 32767));
    Own.Spacing = static_cast<int16_t>(std::clamp(Text.CharSpacing, -32768, 32767));
    Own.FontName = Text.FontName;
    SetPrintTextKindSizes(0);
  }
  if (Text.FillBack == 1 || (Text.FontStyle & 8) != 0) DrawTextBox(Text, Kind);
  PrintTextChars(Text, Kind);
}

void TPrintRenderer::DrawTextBox(const TMvkText& Text, int Kind) {
  const long double U = UpAngle(Text.Angle);
  const long double H = PrintTextKinds[Kind].Height / 10.0L;
  const TFPoint P = Text.GetPos();
  TFPoint E = P;
  Text.GetEndPos(E);
  const TFPoint Up{static_cast<float>(H * std::cos(U)), static_cast<float>(H * std::sin(U))};
  // Corners run in order round the box, from the baseline's end to its start and back along the
  // raised side, so that the sides do not cross.
  const QPoint Box[4] = {PrinterPoint(E), PrinterPoint(P), PrinterPoint(TFPoint{P.X + Up.X, P.Y + Up.Y}),
                         PrinterPoint(TFPoint{E.X + Up.X, E.Y + Up.Y})};
  const mvk::TPen KeptPen = Canvas.Pen;
  Canvas.Pen.Style = (Text.FontStyle & 8) != 0 ? psSolid : psClear;
  Canvas.Pen.Width = 1;
  Canvas.Pen.Color = PrintColor(Text.Color, Text.LayerGroup);
  Canvas.Brush = Text.FillBack == 1 ? mvk::TBrush{clWhite, bsSolid} : mvk::TBrush{clWhite, bsClear};
  Canvas.Polygon(Box);
  Canvas.Brush.Style = bsClear;
  Canvas.Pen = KeptPen;
}

void TPrintRenderer::PrintTextChars(const TMvkText& Text, int Kind) {
  // The stored text is never changed: date fields are filled into a copy.
  std::string S = Text.Text;
  const int N = static_cast<int>(S.size());
  if (N == 0) return;
  const TCharSet& K = PrintTextKinds[Kind];
  const long double A = Text.Angle;

  mvk::TFont Font;
  const QString Face = mvk::Cp932ToQString(K.FontName);
  Font.Name = Text.IsVertical() ? QStringLiteral("@") + Face : Face;
  Font.Height = std::max(1, K.PixelHeight);
  Font.Width = std::max(0, K.PixelHalfWidth);
  Font.Escapement = RoundHalfAway(A * 360.0L / TwoPi * 10);
  Font.Weight = (Text.FontStyle & 1) ? 700 : 400;
  Font.Italic = (Text.FontStyle & 2) != 0;
  Font.Color = PrintColor(Text.Color, Text.LayerGroup);
  const mvk::TFont KeptFont = Canvas.Font;
  Canvas.Font = Font;

  // Trailing middle dots take no room and are not printed, unless the text
  // is nothing else.
  int M = N;
  while (M >= 2 && std::string_view(S).substr(static_cast<std::size_t>(M - 2), 2) == kMiddleDot) M -= 2;
  if (M == 0) M = N;
  // C is the byte count of the last character, which the pitch below needs.
  int C = M >= 2 && mvk::IsCp932LeadByte(static_cast<uint8_t>(S[static_cast<std::size_t>(M - 2)])) ? 2 : 1;
  // With one character left there is nothing to spread. Dropped dots are taken back into the row,
  // and a text that is just that character gets C = 0, which keeps the divisor below from being
  // zero.
  if (C == M) {
    M = N;
    if (C == N) C = 0;
  }
  const QPoint P0 = PrinterPoint(Text.GetPos());
  const QPoint E0 = PrinterPoint(TFPoint{Text.GetEndCoord(1), Text.GetEndCoord(2)});
  const long double D = std::hypot(static_cast<long double>(E0.x() - P0.x()), E0.y() - P0.y());
  const long double F = K.PixelHalfWidth;
  // G is the extra gap per byte that makes the last character end at E0. Two double-byte
  // characters with F = 10 and D = 60 give M = 4, C = 2 and G = 10; the second starts at 2 * 20 =
  // 40 and is 20 wide.
  const long double G = M - C != 0 ? (D - F * M) / (M - C) : 0;
  const long double CosA = std::cos(A), SinA = std::sin(A);
  const long double U = UpAngle(A);
  auto At = [&](long double B, long double Raise) {
    const long double Along = B * (F + G);
    // Printer y grows downwards, hence the minus signs on both sines.
    return QPoint(P0.x() + RoundHalfAway(CosA * Along + std::cos(U) * Raise),
                  P0.y() + RoundHalfAway(-SinA * Along - std::sin(U) * Raise));
  };
  auto Out = [&](QPoint P, const std::string& Bytes) { Canvas.TextOut(P.x(), P.y(), mvk::Cp932ToQString(Bytes)); };

  // Read once, so that the date and time fields of one text agree.
  const QDateTime Now = Job.Clock ? Job.Clock() : QDateTime::currentDateTime();
  long double B = 0;
  int Modifier = 0;
  int W = 1;
  for (int i = 0; i < M; ++i) {
    const char Ch = S[static_cast<std::size_t>(i)];
    if (mvk::IsCp932LeadByte(static_cast<uint8_t>(Ch)) && i + 1 < N) {
      Out(At(B, 0), S.substr(static_cast<std::size_t>(i), 2));
      ++i;
      B += 2;
      W = 2;
      continue;
    }
    if (i + 1 < N && Ch == '^' && ModifierOf(S[static_cast<std::size_t>(i + 1)]) != 0) {
      // The modifier waits for the next single-byte character and is cleared once that is printed.
      Modifier = ModifierOf(S[static_cast<std::size_t>(++i)]);
      continue;
    }
    if (i + 1 < N && StartsDateField(S, static_cast<std::size_t>(i))) {
      if (std::optional<std::string> Field = DateFieldText(Ch, S[static_cast<std::size_t>(i + 1)], Now)) {
        // This field goes out whole in the room of one double-byte character.
        if (S[static_cast<std::size_t>(i + 1)] == 'N') {
          Out(At(B, 0), *Field);
          ++i;
          B += 2;
          W = 2;
          continue;
        }
        // The field's first character is printed below; the loop then reads the rest from S.
        S.replace(static_cast<std::size_t>(i), 2, *Field);
      }
    }
    const std::string One(1, S[static_cast<std::size_t>(i)]);
    if (Modifier == 0) {
      Out(At(B, 0), One);
      B += 1;
    } else {
      const bool Small = Modifier <= 4;
      if (Small) {
        Canvas.Font.Height = std::max(1, Font.Height / 2);
        Canvas.Font.Width = Font.Width / 2;
      }
      const long double H2 = Canvas.Font.Height;
      switch (Modifier) {
        case 1: Out(At(B, H2), One); B += 1; break;
        case 2: Out(At(B, 0), One); B += 1; break;
        // B already stands past the previous character, W positions wide, so this steps back and
        // does not advance. After a double-byte character ending at B = 2 it starts at 0.75, and
        // half a position wide it is centred on it.
        case 3: Out(At(B + 1 - (W + 0.25L), H2 / 2), One); break;
        case 4: Out(At(B + 0.25L, H2 / 2), One); B += 1; break;
        // Advances by 2 - W: nothing after a double-byte character, one position after a
        // single-byte one.
        case 5: Out(At(B + 1 - (W + 0.25L), 0), One); B = B + 2 - W; break;
        default: Out(At(B + 1 - (W + 0.75L), 0), One); B = B + 2 - W; break;
      }
      Canvas.Font = Font;
      Modifier = 0;
    }
    W = 1;
  }
  Canvas.Font = KeptFont;

  if ((Text.FontStyle & 4) != 0) {
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Color = Font.Color;
    const QPoint Points[2] = {P0, E0};
    Canvas.Polyline(Points);
  }
}
