/*
 * Implements survey points that own up to four label texts, and parcels that refer to points by
 * number only. A point's number is not stored as an integer: it is parsed from the first label at
 * each request, so editing that label changes the number. Hit tests are handed to a temporary dot
 * at the point's position, and labels play no part in them. Copying is deep in both classes and
 * goes through one label helper, so no two objects share a label.
 */
#include "core/MvkServey.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/MvkDot.h"

namespace {

// The result is a view into the caller's characters, so it is valid only as long as they are.
std::string_view TrimSpacesAndTabs(std::string_view S) {
  const auto Blank = [](char C) { return C == ' ' || C == '\t'; };
  while (!S.empty() && Blank(S.front())) S.remove_prefix(1);
  while (!S.empty() && Blank(S.back())) S.remove_suffix(1);
  return S;
}

// A whole decimal number filling the whole text, with an optional sign.
std::optional<int32_t> ParseWholeNumber(std::string_view S) {
  // Blanks go first so that a sign is at the front: " +12 " becomes "+12", then "12". "+-5" keeps
  // its plus, which from_chars refuses; without that test it would be read as -5.
  S = TrimSpacesAndTabs(S);
  // from_chars takes a minus sign but not a plus sign.
  if (S.size() > 1 && S.front() == '+' && S[1] != '-') S.remove_prefix(1);
  int32_t Value = 0;
  const char* End = S.data() + S.size();
  const auto [Stop, Error] = std::from_chars(S.data(), End, Value, 10);
  // Both tests are needed: "12a" parses as 12 without an error but stops before the end, while
  // 2147483648 uses every digit and reports an overflow. Empty text is an error too.
  if (Error != std::errc{} || Stop != End) return std::nullopt;
  return Value;
}

// A point's hit tests: the same object the point entities use, so a survey
// point and a plain point at the same place answer alike.
TMvkDot PointAt(TFPoint P) { return TMvkDot(P, 0, 0, 0, 0, 0); }

// Clone returns the base type, so the class is checked before release gives up ownership; on a
// mismatch Copy still owns the object and frees it.
std::unique_ptr<TMvkText> CloneLabel(const std::unique_ptr<TMvkText>& Label) {
  if (!Label) return nullptr;
  std::unique_ptr<TMvkData> Copy = Label->Clone();
  if (dynamic_cast<TMvkText*>(Copy.get()) == nullptr) return nullptr;
  return std::unique_ptr<TMvkText>(static_cast<TMvkText*>(Copy.release()));
}

}  // namespace

// ---- TMvkServey ----

TMvkServey::TMvkServey(TFPoint P, const std::string& Name, uint8_t Kind, uint8_t SymbolSize,
                       uint8_t Symbol, float Elevation, double Y, double X, uint8_t State,
                       uint8_t Layer, uint8_t Group)
    : TMvkData(P, State, Layer, Group),
      SurveyX(X),
      SurveyY(Y),
      Elevation(Elevation),
      Symbol(Symbol),
      SymbolSize(SymbolSize),
      PointKind(Kind),
      Name(Name) {}

TMvkServey::~TMvkServey() = default;

void TMvkServey::SetState(uint8_t NewState) {
  TMvkData::SetState(NewState);
  for (auto& Label : Labels)
    if (Label) Label->SetState(NewState);
}

std::optional<int32_t> TMvkServey::GetNumber() const {
  if (!Labels[0]) return std::nullopt;
  return ParseWholeNumber(Labels[0]->Text);
}

void TMvkServey::GetDPoint(TDPoint& P) const {
  P.X = SurveyY;
  P.Y = SurveyX;
}

void TMvkServey::Scale(Extended SX, Extended SY) {
  TMvkData::Scale(SX, SY);
  for (auto& Label : Labels)
    if (Label) Label->Scale(SX, SY);
}

bool TMvkServey::InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const {
  return PointAt(GetPos()).InRect(C1, C2, Mode, Offset);
}

uint8_t TMvkServey::PolygonRelation(std::span<const TFPoint> Points) const {
  return PointAt(GetPos()).PolygonRelation(Points);
}

bool TMvkServey::InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                          TFPoint Offset) const {
  return PointAt(GetPos()).InRegion(Region, Height, Zoom, Offset);
}

// The extent is the point itself: the labels are placed by the survey
// commands and shown or hidden per drawing, so they do not widen the box.
void TMvkServey::GetExtent(TFRect& R) const {
  const TFPoint P = GetPos();
  R = TFRect{P.X, P.Y, P.X, P.Y};
}

std::unique_ptr<TMvkData> TMvkServey::Clone() const {
  // The constructor takes Y before X. Both are doubles, so swapping them would compile and
  // silently exchange easting and northing.
  auto Copy = std::make_unique<TMvkServey>(GetPos(), Name, PointKind, SymbolSize, Symbol, Elevation,
                                           SurveyY, SurveyX, State, Layer, LayerGroup);
  for (std::size_t I = 0; I < LabelCount; ++I) Copy->Labels[I] = CloneLabel(Labels[I]);
  return Copy;
}

void TMvkServey::Assign(const TMvkData& Source) {
  if (&Source == this) return;
  TMvkData::Assign(Source);
  const auto* Point = dynamic_cast<const TMvkServey*>(&Source);
  if (Point == nullptr) return;
  SurveyX = Point->SurveyX;
  SurveyY = Point->SurveyY;
  Elevation = Point->Elevation;
  Symbol = Point->Symbol;
  SymbolSize = Point->SymbolSize;
  PointKind = Point->PointKind;
  Name = Point->Name;
  // A label present on both sides is assigned in place, so pointers to it stay valid.
  for (std::size_t I = 0; I < LabelCount; ++I) {
    const auto& From = Point->Labels[I];
    if (!From)
      Labels[I].reset();
    else if (Labels[I])
      Labels[I]->Assign(*From);
    else
      Labels[I] = CloneLabel(From);
  }
}

// ---- TMvkKakuti ----

TMvkKakuti::TMvkKakuti() = default;

TMvkKakuti::~TMvkKakuti() = default;

bool TMvkKakuti::AddPoint(int32_t Number) {
  if (std::find(Points.begin(), Points.end(), Number) != Points.end()) return false;
  Points.push_back(Number);
  return true;
}

bool TMvkKakuti::InsertPoint(int32_t Number, int Index) {
  // Index may equal the count, since inserting at end() is valid: with 3 points, 3 appends and 4
  // is refused. DeletePoint must refuse the count itself, as end() cannot be erased.
  if (Index < 0 || static_cast<std::size_t>(Index) > Points.size()) return false;
  Points.insert(Points.begin() + Index, Number);
  return true;
}

bool TMvkKakuti::DeletePoint(int Index) {
  // Four points can drop to three, but no further, whatever the Index.
  if (Points.size() <= MinPoints) return false;
  if (Index < 0 || static_cast<std::size_t>(Index) >= Points.size()) return false;
  Points.erase(Points.begin() + Index);
  return true;
}

std::unique_ptr<TMvkKakuti> TMvkKakuti::Clone() const {
  auto Copy = std::make_unique<TMvkKakuti>();
  Copy->Assign(*this);
  return Copy;
}

void TMvkKakuti::Assign(const TMvkKakuti& Source) {
  // Without this return, assigning a parcel to itself would replace its labels with fresh clones
  // and leave pointers to the old ones dangling.
  if (&Source == this) return;
  State = Source.State;
  Points = Source.Points;
  NameLabel = CloneLabel(Source.NameLabel);
  CategoryLabel = CloneLabel(Source.CategoryLabel);
  OwnerLabel = CloneLabel(Source.OwnerLabel);
  AreaLabel = CloneLabel(Source.AreaLabel);
  Area = Source.Area;
  Active = Source.Active;
}
