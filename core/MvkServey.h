#pragma once
// Survey points and land parcels. A survey point is a drawing position plus
// its survey coordinates in metres (X northing, Y easting, as in Japanese
// surveying), an elevation, a symbol and four label texts, the first holding
// the point number. A parcel is a closed outline given by the numbers of its
// survey points, with four labels and its area; it is not an entity, and the
// canvas draws it from the survey points it names.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MvkData.h"
#include "core/MvkText.h"

class TMvkServey : public TMvkData {
 public:
  // Labels start absent: the survey commands create and place them.
  TMvkServey(TFPoint P, const std::string& Name, uint8_t Kind, uint8_t SymbolSize, uint8_t Symbol,
             float Elevation, double Y, double X, uint8_t State, uint8_t Layer, uint8_t Group);
  ~TMvkServey() override;

  static constexpr std::size_t LabelCount = 4;

  double SurveyX = 0.0;    // northing, metres
  double SurveyY = 0.0;    // easting, metres
  float Elevation = 0.0f;  // metres
  uint8_t Symbol = 0;      // point symbol number
  uint8_t SymbolSize = 0;  // tenths: the survey commands store ten times the size
  uint8_t PointKind = 0;   // 0..9
  std::string Name;        // CP932 bytes
  // Owned; any may be absent. Labels[0] holds the point number as text.
  std::array<std::unique_ptr<TMvkText>, LabelCount> Labels;

  // Sets the point's state and that of every present label. The base
  // class's SetState, called through a TMvkData, leaves the labels alone.
  void SetState(uint8_t NewState);
  // The point number read from the first label: a whole decimal number that
  // fits 32 bits, with an optional sign and surrounding blanks. No number
  // (std::nullopt) when the label is absent or holds anything else, so that
  // no drawing file can make a reader fail here.
  std::optional<int32_t> GetNumber() const;
  // Drawing orientation: P.X the easting (SurveyY), P.Y the northing (SurveyX).
  void GetDPoint(TDPoint& P) const;

  // The labels scale with the point; absent labels are skipped. Moving,
  // mirroring and turning leave the labels where the commands placed them.
  void Scale(Extended SX, Extended SY) override;
  // The hit tests are those of a point at the drawing position.
  bool InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const override;
  uint8_t PolygonRelation(std::span<const TFPoint> Points) const override;
  bool InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                TFPoint Offset) const override;
  // Deep: the present labels are cloned, absent ones stay absent.
  void GetExtent(TFRect& R) const override;
  std::unique_ptr<TMvkData> Clone() const override;
  // Leaves the labels equal to the source's: a label present on both sides
  // is assigned, one only the source has is cloned, one only this point has
  // is freed. From an entity of another class only the shared fields are taken.
  void Assign(const TMvkData& Source) override;
};

// A land parcel: not an entity, owned by its document.
class TMvkKakuti {
 public:
  TMvkKakuti();
  ~TMvkKakuti();

  // The fewest points a built parcel keeps.
  static constexpr std::size_t MinPoints = 3;

  uint8_t State = 0;              // 0 normal, 1 selected
  std::vector<int32_t> Points;    // survey point numbers of the outline, in order
  std::unique_ptr<TMvkText> NameLabel;
  std::unique_ptr<TMvkText> CategoryLabel;  // land category
  std::unique_ptr<TMvkText> OwnerLabel;
  std::unique_ptr<TMvkText> AreaLabel;
  double Area = 0.0;   // square metres
  uint8_t Active = 1;  // parcels with 0 are skipped when the user picks one

  // Appends Number; false (nothing changes) when it is already in the outline.
  bool AddPoint(int32_t Number);
  // Inserts Number before the point at Index (at the end when Index is the
  // count), without a duplicate test; false (nothing changes) when Index
  // lies outside 0..count.
  bool InsertPoint(int32_t Number, int Index);
  // Removes the point at Index; false (nothing changes) when only
  // MinPoints are held or Index names no point.
  bool DeletePoint(int Index);

  // Deep: the present labels are cloned. Assign leaves every field and
  // label equal to the source's (the undo log's snapshots).
  std::unique_ptr<TMvkKakuti> Clone() const;
  void Assign(const TMvkKakuti& Source);
};
