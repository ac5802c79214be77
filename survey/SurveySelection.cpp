/*
 * Decides whether a point answers a name or attribute query, and carries edits from the dialogs
 * into a point. The query functions only read their input and leave selecting to the caller. The
 * bulk edit writes just the optionals that are set, while the nine-row edit parses all its numeric
 * rows first and then stores everything or nothing. Name, elevation and marker texts sit in label
 * objects that may be absent, and an absent one reads as an empty text.
 */
#include "survey/SurveySelection.h"

#include <QString>
#include <cmath>

#include "platform/Cp932.h"
#include "survey/SurveyText.h"

namespace survey {

namespace {

constexpr int MarkLabel = 3;
constexpr int ElevationLabel = 2;
constexpr int NameLabel = 1;
constexpr int MarkCount = 13;

std::string TextOfLabel(const TMvkServey& Point, int Index) {
  const TMvkText* Label = Point.Labels[static_cast<std::size_t>(Index)].get();
  return Label ? Label->Text : std::string();
}

// Case-insensitive comparison is done on the characters, not the CP932
// bytes: a trail byte may look like an ASCII letter.
bool BeginsWith(const std::string& Name, const std::string& Pattern, bool CaseSensitive) {
  // A name shorter than the pattern never matches here: P1 does not begin with P10. An empty
  // pattern matches every name.
  if (CaseSensitive) return Name.compare(0, Pattern.size(), Pattern) == 0;
  return mvk::Cp932ToQString(Name).startsWith(mvk::Cp932ToQString(Pattern), Qt::CaseInsensitive);
}

bool ConditionHolds(const TAttributeCondition& C, const TMvkServey& Point) {
  switch (C.Item) {
    case 0: return C.Index == Point.Symbol;
    case 1: return C.Index == Point.PointKind;
    default: return TextOfLabel(Point, MarkLabel) == C.Text;
  }
}

// A label given a new text and a new box at the point, as a new point's.
void Relabel(const TSurveyLabelStyle& Style, TMvkServey& Point, int Index, const std::string& Text) {
  // An existing label object is kept and refilled, not replaced, so a pointer to it stays valid
  // across the call; Fresh then only lends its box.
  auto Fresh = MakeSurveyLabel(Style, Point.GetPos(), Index, Text);
  auto& Label = Point.Labels[static_cast<std::size_t>(Index)];
  if (Label) {
    Label->Text = Text;
    Label->SetBaseline({Fresh->Pos, Fresh->EndPos});
  } else {
    Label = std::move(Fresh);
  }
  Label->SetState(Point.State);
}

std::optional<int> IntIn(const std::string& Text, int Low, int High) {
  const auto V = ParseInt(Text);
  // Both bounds are allowed values.
  if (!V || *V < Low || *V > High) return std::nullopt;
  return *V;
}

std::optional<double> NumberWithin(const std::string& Text, bool (*InRange)(double)) {
  const auto V = ParseTypedNumber(Text);
  if (!V || !InRange(*V)) return std::nullopt;
  return V;
}

}  // namespace

bool NameQueryActs(const TNameQuery& Query, const std::string& Name) {
  const bool First = BeginsWith(Name, Query.Pattern1, Query.CaseSensitive);
  // Comparing with Include turns the answer round for an excluding query: with Include false and
  // Pattern1 "P", the name Q1 gives false == false and is acted on, while P1 is not.
  if (!Query.UseSecond) return First == Query.Include;
  const bool Either = First || BeginsWith(Name, Query.Pattern2, Query.CaseSensitive);
  return Either == Query.Include;
}

bool AttributeQueryActs(const TAttributeQuery& Query, const TMvkServey& Point) {
  const bool First = ConditionHolds(Query.First, Point);
  // With a Join other than 1 or 2 the second condition is ignored, even when it is filled in.
  switch (Query.Join) {
    case 1: return First || ConditionHolds(Query.Second, Point);
    case 2: return First && ConditionHolds(Query.Second, Point);
    default: return First;
  }
}

std::optional<uint8_t> MarkSizeTenths(const std::string& Text) {
  const auto Size = ParseTypedNumber(Text);
  if (!Size || *Size < 0 || *Size > MaxMarkSize) return std::nullopt;
  // In the default rounding mode 1.25 becomes 12.5 and then 12, while 1.75 becomes 17.5 and then
  // 18. The limit tested above keeps the result within a byte, as 25.5 gives 255.
  return static_cast<uint8_t>(std::nearbyint(*Size * 10));
}

void ApplyBulkEdit(const TBulkEdit& Edit, const TSurveyLabelStyle& Style, TMvkServey& Point) {
  if (Edit.Mark) Point.Symbol = *Edit.Mark;
  if (Edit.SizeTenths) Point.SymbolSize = *Edit.SizeTenths;
  if (Edit.Kind) Point.PointKind = *Edit.Kind;
  // An absent marker label compares as empty, so an empty Marker does not create one.
  if (Edit.Marker && TextOfLabel(Point, MarkLabel) != *Edit.Marker) Relabel(Style, Point, MarkLabel, *Edit.Marker);
  TMvkText* Elevation = Point.Labels[ElevationLabel].get();
  // LineType holds the number of decimals of the elevation label. When it already equals Digits
  // the text and box stay as they are.
  if (Edit.Digits && Elevation && Elevation->LineType != *Edit.Digits) {
    Elevation->LineType = static_cast<uint8_t>(*Edit.Digits);
    if (*Edit.Digits == 0) {
      // Zero digits leaves the label in place with a single blank as its text and does not compute
      // a new box.
      Elevation->Text = " ";
    } else {
      Relabel(Style, Point, ElevationLabel, ElevationText(Point.Elevation, *Edit.Digits));
    }
  }
}

TPointRows PointRows(const TMvkServey& Point) {
  return {TextOfLabel(Point, NameLabel),
          Format("%11.3f", Point.SurveyX),
          Format("%11.3f", Point.SurveyY),
          Format("%11.3f", Point.Elevation),
          std::to_string(Point.Symbol),
          Format("%3.1f", Point.SymbolSize / 10.0),
          std::to_string(Point.PointKind),
          TextOfLabel(Point, MarkLabel),
          Point.Name};
}

bool StorePointRows(const TPointRows& Rows, int KindCount, TMvkServey& Point, int& Row) {
  const auto X = NumberWithin(Rows[1], CoordinateInRange);
  const auto Y = NumberWithin(Rows[2], CoordinateInRange);
  const auto Height = NumberWithin(Rows[3], ElevationInRange);
  const auto Mark = IntIn(Rows[4], 0, MarkCount - 1);
  const auto Size = MarkSizeTenths(Rows[5]);
  const auto Kind = IntIn(Rows[6], 0, KindCount - 1);
  const std::array<bool, 6> Good{X.has_value(), Y.has_value(), Height.has_value(), Mark.has_value(),
                                 Size.has_value(), Kind.has_value()};
  // Good[i] belongs to row i + 1, because row 0, the name, needs no check. A bad elevation with
  // good coordinates is found at i = 2 and reported as row 3. Nothing may be written to Point
  // before this loop has passed.
  for (std::size_t i = 0; i < Good.size(); ++i) {
    if (!Good[i]) {
      Row = static_cast<int>(i) + 1;
      return false;
    }
  }
  if (Point.Labels[NameLabel]) Point.Labels[NameLabel]->Text = Rows[0];
  Point.SurveyX = *X;
  Point.SurveyY = *Y;
  Point.Elevation = static_cast<float>(*Height);
  // The label shows the elevation as typed, without its outer blanks; it is not formatted again
  // from the stored float.
  if (Point.Labels[ElevationLabel]) Point.Labels[ElevationLabel]->Text = Trim(Rows[3]);
  Point.Symbol = static_cast<uint8_t>(*Mark);
  Point.SymbolSize = *Size;
  Point.PointKind = static_cast<uint8_t>(*Kind);
  if (Point.Labels[MarkLabel]) Point.Labels[MarkLabel]->Text = Rows[7];
  Point.Name = Rows[8];
  return true;
}

}  // namespace survey
