/*
 * Computes survey points observed from one station, each from a horizontal angle, a distance and,
 * for slope distances, a vertical angle. ComputeRadialTraverse checks the direction, instrument
 * height and first number, then passes each filled row through ComputeRow and WriteResultRow into
 * a result table with the same row numbers. It is all or nothing: the first bad value returns a
 * fresh result carrying the message, without the rows computed so far.
 */
#include "survey/RadialTraverse.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "core/MvkNumbers.h"
#include "survey/SurveyText.h"

namespace survey {

namespace {

constexpr Extended RadPerDeg = std::numbers::pi_v<Extended> / 180;

Extended Round3(Extended X) { return RoundToDigits(3, 0, X); }

std::optional<Extended> DmsRadians(const std::string& Text) {
  const auto Value = ParseTypedNumber(Text);
  if (!Value) return std::nullopt;
  const auto Degrees = DmsToDegrees(*Value);
  if (!Degrees) return std::nullopt;
  return *Degrees * RadPerDeg;
}

TTraverseResult Refuse(const QString& Message) {
  TTraverseResult R;
  R.Message = Message;
  return R;
}

// Row 3 with "測定距離" reads "3行目の測定距離が不正です".
QString RowError(int Row, const char* Utf8What) {
  return QStringLiteral("%1行目の").arg(Row) + QString::fromUtf8(Utf8What) + QStringLiteral("が不正です");
}

// Height stays empty when none is computed; the range check then takes 0 and the result row shows
// 0.000.
struct TComputed {
  double X = 0, Y = 0;
  std::optional<double> Height;
};

// One observation; empty with MESSAGE set when a value of the row is bad.
std::optional<TComputed> ComputeRow(const TSurveyTable& In, int R, const TTraverseStation& Station,
                                    Extended Theta0, Extended E0, QString& Message) {
  // The input table uses the columns for observations: ColY holds the distance, ColX the
  // horizontal angle, ColHeight the vertical angle and ColMemo the pole height. In the result they
  // go by their own names again.
  const auto Distance = ParseTypedNumber(In.Cell(ColY, R));
  if (!Distance) {
    Message = RowError(R, "測定距離");
    return std::nullopt;
  }
  Extended D = *Distance;
  TComputed Out;
  if (In.Traverse.SlopeDistance) {
    auto V = DmsRadians(In.Cell(ColHeight, R));
    if (!V) {
      Message = RowError(R, "測定鉛直角");
      return std::nullopt;
    }
    // An angle counted from the zenith becomes one from the horizontal: 80 degrees turns into 10.
    if (In.Traverse.ZenithZero) *V = std::numbers::pi_v<Extended> / 2 - *V;
    if (In.Traverse.HeightsOn()) {
      const std::string& PoleText = In.Cell(ColMemo, R);
      const auto Pole = PoleText.empty() ? std::optional<double>(0.0) : ParseTypedNumber(PoleText);
      if (!Pole) {
        Message = RowError(R, "ポール高");
        return std::nullopt;
      }
      // Needs the slope distance, so it must come before D is reduced below. With D = 100, 30
      // degrees, a pole of 1.5 and E0 = 21.4 the height is 50 - 1.5 + 21.4 = 69.9.
      Out.Height = static_cast<double>(Round3(D * std::sin(*V)) - *Pole + E0);
    }
    D = Round3(D * std::cos(*V));
  }
  const auto Angle = DmsRadians(In.Cell(ColX, R));
  if (!Angle) {
    Message = RowError(R, "測定水平角");
    return std::nullopt;
  }
  // Angle 0 runs along X and 90 degrees along Y. The sum may pass a full turn, which sine and
  // cosine do not mind.
  const Extended Alpha = *Angle + Theta0;
  // Only the offset is rounded, so the station's own decimals are kept.
  Out.X = static_cast<double>(Round3(D * std::cos(Alpha)) + Station.X);
  Out.Y = static_cast<double>(Round3(D * std::sin(Alpha)) + Station.Y);
  return Out;
}

void WriteResultRow(const TSurveyTable& In, int R, int Number, const TComputed& P, TSurveyTable& Out) {
  Out.SetCell(ColNumber, R, FormatInt("%4lld", Number));
  Out.SetCell(ColName, R, In.Cell(ColName, R));
  Out.SetCell(ColX, R, Format("%11.3f", P.X));
  Out.SetCell(ColY, R, Format("%11.3f", P.Y));
  // The fixed text has the same eight characters as the "%8.3f" pattern.
  Out.SetCell(ColHeight, R, P.Height ? Format("%8.3f", *P.Height) : std::string("   0.000"));
  const bool Attributes = In.Traverse.Attributes;
  Out.SetCell(ColMark, R, Attributes ? In.Cell(ColMark, R) : "3");
  Out.SetCell(ColSize, R, Attributes ? In.Cell(ColSize, R) : "1.2");
  Out.SetCell(ColKind, R, Attributes ? In.Cell(ColKind, R) : "0");
  Out.SetCell(ColSign, R, Attributes ? In.Cell(ColSign, R) : "");
  Out.SetCell(ColDigits, R, In.Cell(ColDigits, R));
}

}  // namespace

TTraverseResult ComputeRadialTraverse(const TSurveyTable& Input, const TTraverseStation& Station,
                                      const TTraverseOptions& Options) {
  // A direction whose minutes or seconds exceed 60 is no D.MMSS angle;
  // taking it as decimal degrees would turn every point silently.
  const auto Theta0 = DmsRadians(Options.Direction);
  if (!Theta0) return Refuse(QStringLiteral("不正な角度値です"));
  Extended E0 = 0;
  if (Input.Traverse.HeightsOn()) {
    const std::string Text = Trim(Options.InstrumentHeight);
    const auto Instrument = Text.empty() ? std::optional<double>(0.0) : ParseTypedNumber(Text);
    if (!Instrument) return Refuse(QStringLiteral("不正な数値です"));
    // The height of the instrument's axis, from which each row's rise is counted: 1.4 above a
    // station at 20 gives 21.4.
    E0 = *Instrument + Station.Height;
  }
  const auto First = ParseInt(Options.FirstNumber);
  if (!First) return Refuse(QStringLiteral("不正な数値です"));
  // A typed 0 stands for 1.
  const int F = *First == 0 ? 1 : *First;
  if (F < MinPointNumber || F > MaxPointNumber) return Refuse(QStringLiteral("測点番号が範囲外です"));

  TTraverseResult Result;
  Result.FirstNumber = F;
  Result.Results.SetRowCount(Input.RowCount());
  for (int R = 1; R < Input.RowCount(); ++R) {
    // A skipped row still uses up its number, because numbers follow the row: with F = 101, row 3
    // becomes point 103 even if row 2 is blank.
    if (Input.Cell(ColNumber, R).empty() || Input.Cell(ColX, R).empty()) continue;
    // Checked only for filled rows, so blank rows at the end cannot cause a refusal.
    if (F - 1 + R > MaxPointNumber) return Refuse(QStringLiteral("測点番号が範囲外です"));
    const auto Point = ComputeRow(Input, R, Station, *Theta0, E0, Result.Message);
    if (!Point) return Refuse(Result.Message);
    // A point beyond the coordinates and elevations a survey point may
    // take is refused, as typed or read ones are.
    if (!CoordinateInRange(Point->X) || !CoordinateInRange(Point->Y) || !ElevationInRange(Point->Height.value_or(0))) {
      return Refuse(QStringLiteral("%1行目：").arg(R) + QString::fromUtf8(OutOfRangeMessage));
    }
    WriteResultRow(Input, R, F - 1 + R, *Point, Result.Results);
    Result.ComputedRows.push_back(R);
  }
  Result.Ok = true;
  return Result;
}

}  // namespace survey
