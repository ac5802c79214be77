/*
 * Turns survey coordinates into paper positions and back, and edits the point list, whose slots
 * are indexed by point number. Points made from a paper position or from table rows get their four
 * labels and go in through PutPoint, which grows the list and logs what it replaces. Repositioning
 * instead shifts existing points together with their labels. When a log is given, deletions,
 * modifications and length changes are reported before the list is altered and additions after, so
 * that order must be kept.
 */
#include "survey/SurveyPlacement.h"

#include <algorithm>
#include <cmath>

#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"
#include "core/MvkShapeCheck.h"
#include "survey/SurveyText.h"

namespace survey {

namespace {

// Where each label stands: its anchor and its offset (tenths of a mm along
// and across the baseline, positive up): the number up left, the name up
// right, the elevation to the right and the marker below.
struct TLabelLayout {
  int Anchor;
  int Along;
  int Across;
};
// Anchor indexes AnchorFractions; the array position is the label index used by MakeSurveyLabel
// and in the Labels arrays.
constexpr std::array<TLabelLayout, 4> LabelLayouts{{{3, -4, 4}, {1, 4, 4}, {8, 6, 0}, {6, 0, -4}}};

// Fractions of the box (along the baseline, across it) at which each anchor
// lies, as the text tool places its texts.
constexpr std::array<std::array<double, 2>, 10> AnchorFractions{
    {{0, 0}, {0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}, {0.5, 0.5}}};

constexpr uint8_t NewPointMark = 3;
constexpr uint8_t NewPointSize = 10;
constexpr uint8_t NewPointKind = 5;  // "図上点"

// The snapshot comes back as the base type, so ownership is released and wrapped again. The cast
// relies on SnapshotOf keeping the type of its argument.
std::unique_ptr<TMvkText> CopyOf(const TMvkText& Label) {
  std::unique_ptr<TMvkData> Copy = SnapshotOf(Label);
  return std::unique_ptr<TMvkText>(static_cast<TMvkText*>(Copy.release()));
}

// Never shrinks the list. The count is logged while the list still has its old length.
void Grow(TSurveyPlacement& Place, std::size_t Count) {
  if (Place.Points.size() >= Count) return;
  if (Place.Log) Place.Log->LogSurveyCount(Place.Points);
  Place.Points.resize(Count);
}

// Puts Point into slot Number, replacing (and logging the removal of) what
// was there.
void PutPoint(TSurveyPlacement& Place, int Number, std::unique_ptr<TMvkServey> Point) {
  // Growing comes before the slot reference is taken, as a resize could leave that reference
  // dangling.
  Grow(Place, static_cast<std::size_t>(Number) + 1);
  auto& Slot = Place.Points[static_cast<std::size_t>(Number)];
  if (Slot && Place.Log) Place.Log->LogSurveyChange(Place.Points, Number, ckDeleted);
  Slot = std::move(Point);
  if (Place.Log) Place.Log->LogSurveyChange(Place.Points, Number, ckAdded);
}

bool ParsesOrEmpty(const std::string& Cell) { return Trim(Cell).empty() || ParseNumber(Cell).has_value(); }

// The point of one named table row, with its labels; Old is the point the
// number had (null when none).
std::unique_ptr<TMvkServey> PointOfRow(const TSurveyPlacement& Place, const TSurveyRowValues& V, int Number,
                                       const TMvkServey* Old) {
  const TFPoint P = SurveyToPaper(Place.Frame, V.X, V.Y);
  auto Point = std::make_unique<TMvkServey>(P, V.Memo, V.Kind, V.SizeTenths, V.Mark, V.Height, V.Y, V.X,
                                            stNormal, 0, 0);
  // An exact comparison: the slightest change of either coordinate has all four labels laid out
  // anew.
  const bool Moved = Old == nullptr || Old->SurveyX != V.X || Old->SurveyY != V.Y;
  const std::array<std::string, 4> Texts{std::to_string(Number), Trim(V.Name), ElevationText(V.Height, V.Digits),
                                         Trim(V.Sign)};
  for (int i = 0; i < 4; ++i) {
    const TMvkText* Kept = Old ? Old->Labels[static_cast<std::size_t>(i)].get() : nullptr;
    auto& Label = Point->Labels[static_cast<std::size_t>(i)];
    // A kept label retains its box, wherever it stands. The number label is exempt from the text
    // comparison, and its text is written again below.
    if (!Moved && Kept && (i == 0 || Kept->Text == Texts[static_cast<std::size_t>(i)])) {
      Label = CopyOf(*Kept);
      Label->Text = Texts[static_cast<std::size_t>(i)];
      Label->SetState(stNormal);
    } else {
      Label = MakeSurveyLabel(Place.Labels, P, i, Texts[static_cast<std::size_t>(i)]);
    }
  }
  // The elevation label's LineType carries the row's number of decimals.
  Point->Labels[2]->LineType = V.Digits;
  return Point;
}

}  // namespace

Extended SurveyGroupInvScale(const std::array<int32_t, 16>& GroupScales, uint8_t SurveyGroup) {
  // The mask keeps the index within the sixteen entries: group 3 reads entry 2, and 17 wraps to
  // entry 0.
  const int32_t Scale = GroupScales[SurveyGroup == 0 ? 0 : static_cast<std::size_t>((SurveyGroup - 1) & 15)];
  // A stored 10000 (1:100) gives 0.01, which makes one metre 10 mm on paper.
  return Scale > 0 ? 100.0L / Scale : 1.0L;
}

namespace {

struct TPaperPoint {
  Extended X, Y;
};

// Survey north is paper +y and east paper +x; the axis angle then turns the
// point clockwise about the origin point.
TPaperPoint PaperPointOf(const TSurveyFrame& Frame, double X, double Y) {
  // Metres to paper millimetres. With InvScale 0.01, K is 10, so a point 3 m east and 4 m north of
  // the origin has DX 30 and DY 40; an axis angle of 90 degrees then puts it 40 mm right of the
  // origin and 30 mm below it.
  const Extended K = 1000.0L * Frame.InvScale;
  const Extended DX = (Y - Frame.OriginY) * K;
  const Extended DY = (X - Frame.OriginX) * K;
  const Extended T = Frame.AxisAngle * RadiansPerDegree;
  const Extended C = std::cos(T);
  const Extended S = std::sin(T);
  return {Frame.OriginPoint.X + DX * C + DY * S, Frame.OriginPoint.Y - DX * S + DY * C};
}

}  // namespace

bool SurveyPointOnPaper(const TSurveyFrame& Frame, double X, double Y) {
  const TPaperPoint P = PaperPointOf(Frame, X, Y);
  // Tests the unclamped values, since after the clamp in SurveyToPaper a far-off point would seem
  // to lie at the paper's edge.
  return MakesPoint(P.X, P.Y);
}

TFPoint SurveyToPaper(const TSurveyFrame& Frame, double X, double Y) {
  const TPaperPoint P = PaperPointOf(Frame, X, Y);
  // Held to the paper, so that the conversion to singles is always defined;
  // the callers that make points ask SurveyPointOnPaper first.
  const auto Held = [](Extended V) {
    // NaN needs its own case because clamp's comparisons would let it through.
    return std::isnan(V) ? 0.0f : static_cast<float>(std::clamp<Extended>(V, -kPaperReach, kPaperReach));
  };
  return TFPoint{Held(P.X), Held(P.Y)};
}

void PaperToSurvey(const TSurveyFrame& Frame, TFPoint P, double& X, double& Y) {
  const Extended K = 1000.0L * Frame.InvScale;
  Extended DX = static_cast<Extended>(P.X) - Frame.OriginPoint.X;
  Extended DY = static_cast<Extended>(P.Y) - Frame.OriginPoint.Y;
  if (Frame.AxisAngle != 0.0f) {
    const Extended D = std::hypot(DX, DY);
    // Undoes the rotation by bearings, measured clockwise from paper +Y. For 40 mm right and 30 mm
    // below the origin, D is 50 and the bearing about 126.87 degrees; less an axis angle of 90
    // that leaves 36.87, so DY is 40 and DX 30 again.
    const Extended B = FPointAngle(Frame.OriginPoint, P, 1) - Frame.AxisAngle * RadiansPerDegree;
    DY = std::cos(B) * D;
    DX = std::sin(B) * D;
  }
  // The axes swap here: northing X comes from DY, easting Y from DX. K is a divisor, so InvScale
  // must not be zero; SurveyGroupInvScale returns positive values.
  X = static_cast<double>(RoundToDigits(3, 0, DY / K + Frame.OriginX));
  Y = static_cast<double>(RoundToDigits(3, 0, DX / K + Frame.OriginY));
}

std::unique_ptr<TMvkText> MakeSurveyLabel(const TSurveyLabelStyle& Style, TFPoint P, int Index,
                                          const std::string& Text) {
  const TLabelLayout& L = LabelLayouts[static_cast<std::size_t>(std::clamp(Index, 0, 3))];
  const uint8_t Kind = Style.Kinds[static_cast<std::size_t>(std::clamp(Index, 0, 3))];
  const TCharSet Set = Kind < Style.CharSets.size() ? Style.CharSets[Kind] : TCharSet{};
  // An empty text is measured as one blank, though the label still stores it empty.
  const Extended Length = TextLength(Text.empty() ? " " : Text, Set.Width, Set.Spacing);
  const Extended Height = Set.Height / 10.0L;
  const auto& F = AnchorFractions[static_cast<std::size_t>(L.Anchor)];
  // Steps from the point by the offset, then back by the anchor's share of the box. For a number
  // label 5 mm long at (100, 50), anchor 3 gives a start at 100 - 0.4 - 5 = 94.6 and 50 + 0.4 =
  // 50.4, so the box ends just left of the point.
  const TFPoint Start{static_cast<float>(P.X + L.Along / 10.0L - F[0] * Length),
                      static_cast<float>(P.Y + L.Across / 10.0L - F[1] * Height)};
  const TFPoint End{static_cast<float>(Start.X + Length), Start.Y};
  auto Label = std::make_unique<TMvkText>(Start, 0, Kind, Text, 0.0f, End, stNormal, 0, 0);
  Label->Color = Set.Color;
  Label->Anchor = static_cast<uint8_t>(L.Anchor);
  return Label;
}

std::string ElevationText(float Elevation, int Digits) {
  if (Digits <= 0) return " ";
  const int D = std::min(Digits, 3);
  const std::string Pattern = "%3." + std::to_string(D) + "f";
  // Rounded before formatting, because printf alone may take an exact half to the even digit: 2.25
  // with one decimal becomes 2.3 here, not 2.2. More than three digits count as three.
  return Format(Pattern.c_str(), static_cast<double>(RoundToDigits(D, 0, Elevation)));
}

void OffsetText(TMvkText& Text, float DX, float DY) {
  Text.Pos = TFPoint{Text.Pos.X + DX, Text.Pos.Y + DY};
  Text.EndPos = TFPoint{Text.EndPos.X + DX, Text.EndPos.Y + DY};
}

TMvkServey* SurveyPointAt(TSurveySlots& Points, int Number) {
  if (Number < 0 || Number >= static_cast<int>(Points.size())) return nullptr;
  return Points[static_cast<std::size_t>(Number)].get();
}

int MakeSurveyPoint(TSurveyPlacement& Place, TFPoint P, const std::string& Prefix) {
  double X = 0, Y = 0;
  PaperToSurvey(Place.Frame, P, X, Y);
  // The list's size is the next number, so slots emptied by a removal are not reused. An empty
  // list starts at 1 and slot 0 stays null.
  const int Number = Place.Points.empty() ? 1 : static_cast<int>(Place.Points.size());
  // The point keeps P itself, while its survey coordinates are the rounded ones.
  auto Point = std::make_unique<TMvkServey>(P, std::string(), NewPointKind, NewPointSize, NewPointMark, 0.0f, Y, X,
                                            stNormal, 0, 0);
  const std::array<std::string, 4> Texts{std::to_string(Number), Prefix + std::to_string(Number), "0.00", " "};
  for (int i = 0; i < 4; ++i) {
    Point->Labels[static_cast<std::size_t>(i)] = MakeSurveyLabel(Place.Labels, P, i, Texts[static_cast<std::size_t>(i)]);
  }
  Point->Labels[2]->LineType = 0;
  PutPoint(Place, Number, std::move(Point));
  return Number;
}

int ApplySurveyTable(TSurveyPlacement& Place, const TSurveyTable& Table, const TTableApply& How) {
  int Changed = 0;
  const int Rows = Table.RowCount();
  const int First = How.Traverse ? std::max(How.FirstNumber, 1) : 1;
  if (!How.Traverse) {
    // Surplus points are removed one by one while their slots exist, and the length is cut
    // afterwards. With 4 table rows and 6 slots, points 4 and 5 go first, then the list shrinks to
    // 4.
    for (int n = Rows; n < static_cast<int>(Place.Points.size()); ++n) Changed += RemoveSurveyPoint(Place, n) ? 1 : 0;
    if (static_cast<int>(Place.Points.size()) != Rows) {
      if (Place.Log) Place.Log->LogSurveyCount(Place.Points);
      Place.Points.resize(static_cast<std::size_t>(Rows));
    }
  }
  for (int Row = 1; Row < Rows; ++Row) {
    // With FirstNumber 10 in a traverse, row 3 becomes point 12.
    const int Number = Row + First - 1;
    if (!Table.HasName(Row)) {
      if (!How.Traverse) Changed += RemoveSurveyPoint(Place, Number) ? 1 : 0;
      continue;
    }
    const auto V = Table.RowValues(Row);
    // An unreadable value leaves the number's existing point in place; a blank elevation is
    // accepted.
    if (!V || !ParsesOrEmpty(Table.Cell(ColHeight, Row))) continue;
    // A row whose point would lie off the paper makes no point, and keeps
    // no point of other numbers under its number either.
    if (!SurveyPointOnPaper(Place.Frame, V->X, V->Y)) {
      if (!How.Traverse) Changed += RemoveSurveyPoint(Place, Number) ? 1 : 0;
      if (How.Skipped) ++*How.Skipped;
      continue;
    }
    const TMvkServey* Old = SurveyPointAt(Place.Points, Number);
    if (How.Traverse && Old) {
      // The station is checked before the question, so MayReplace is not asked about it.
      if (Number == How.Station) {
        if (How.StationRefused) How.StationRefused(Number);
        continue;
      }
      if (How.MayReplace && !How.MayReplace(Number, *Old)) continue;
    }
    // PointOfRow reads Old while the arguments are evaluated, before PutPoint replaces that point;
    // Old must not be used after this call.
    PutPoint(Place, Number, PointOfRow(Place, *V, Number, Old));
    ++Changed;
  }
  return Changed;
}

void PlaceSurveyPoint(const TSurveyFrame& Frame, TMvkServey& Point) {
  const TFPoint Old = Point.GetPos();
  const TFPoint New = SurveyToPaper(Frame, Point.SurveyX, Point.SurveyY);
  Point.SetPos(New);
  // Labels shift by the point's own displacement, which keeps their arrangement around it. The old
  // position therefore has to be read before SetPos.
  for (auto& Label : Point.Labels) {
    if (Label) OffsetText(*Label, New.X - Old.X, New.Y - Old.Y);
  }
}

int RepositionSurveyPoints(TSurveyPlacement& Place) {
  int Moved = 0;
  for (int Number = 1; Number < static_cast<int>(Place.Points.size()); ++Number) {
    TMvkServey* Point = SurveyPointAt(Place.Points, Number);
    // A point whose coordinates now fall off the paper stays where it was, unlogged and uncounted.
    if (Point == nullptr || !SurveyPointOnPaper(Place.Frame, Point->SurveyX, Point->SurveyY)) continue;
    const TFPoint New = SurveyToPaper(Place.Frame, Point->SurveyX, Point->SurveyY);
    const TFPoint Old = Point->GetPos();
    if (New.X == Old.X && New.Y == Old.Y) continue;
    // Logged before the move, while the point and its labels still hold their old positions.
    if (Place.Log) Place.Log->LogSurveyChange(Place.Points, Number, ckModified);
    PlaceSurveyPoint(Place.Frame, *Point);
    ++Moved;
  }
  return Moved;
}

bool RemoveSurveyPoint(TSurveyPlacement& Place, int Number) {
  if (SurveyPointAt(Place.Points, Number) == nullptr) return false;
  // With a log, emptying the slot is left to the ckDeleted call; without one it is reset here.
  // Either way the list keeps its length, so other points keep their numbers.
  if (Place.Log) {
    Place.Log->LogSurveyChange(Place.Points, Number, ckDeleted);
  } else {
    Place.Points[static_cast<std::size_t>(Number)].reset();
  }
  return true;
}

}  // namespace survey
