#pragma once
// Category 6 ("測　量"), the survey command: the survey coordinate system
// (level 1: the origin with the utility dialog's survey origin, the north
// direction by the angle input), survey points made from the drawing or the
// point table (2, 21), their attributes one by one or selected in bulk (3,
// 32, 324, 3241), the radial traverse (4, 41, 43, 413), the inverse
// traverse into the measurement panel (5, 51, 511), the parcel menu (6:
// registration, change of a parcel's points and its deletion, and the area
// table pasted into the drawing at 641) and the data made from survey
// points (7). The changes themselves are the window's survey service's.

#include <QString>
#include <memory>
#include <vector>

#include "commands/CommandHandler.h"
#include "operations/TextBlocks.h"

class TMvkServey;

// What the survey command asks of the window.
class TSurveyCommandHost {
 public:
  virtual ~TSurveyCommandHost() = default;
  // Mode 0: the survey point table. Mode 1: the radial traverse sheet for
  // the points numbered Station and BackSight.
  virtual void SurveyListDialog(int Mode, int Station, int BackSight) = 0;
  // A new point at P named Prefix + number (its number, -1 none) and its
  // dialog (Mode 1 right after making it: Cancel takes it away again).
  virtual int MakeSurveyPoint(TFPoint /*P*/, const QString& /*Prefix*/) { return -1; }
  virtual bool EditSurveyPoint(int /*Number*/, int /*Mode*/) { return false; }
  virtual void SelectAllSurveyPoints(bool /*Select*/) {}
  virtual bool SelectSurveyPointsByName() { return false; }
  virtual bool SelectSurveyPointsByAttribute() { return false; }
  virtual bool EditSurveyPointAttributes() { return false; }
  // The north direction (degrees clockwise from the paper's +Y axis); a new
  // one moves every point (one undo step).
  virtual float SurveyAxisAngle() const { return 0; }
  virtual void SetSurveyAxisAngle(float /*Degrees*/) {}
  // The two guide lines crossing at the proposed origin P, or none.
  virtual void ShowOriginGuide(TFPoint /*P*/, bool /*Shown*/) {}
  // The measurement panel in its stake-out mode with no record yet, for the
  // traverse from the survey points Station and BackSight; and one
  // stake-out record (the point's number and name, the paper distance from
  // the instrument point, the angle turned clockwise from the back sight in
  // degrees).
  virtual void ShowStakeOutPanel(int /*Station*/, int /*BackSight*/) {}
  virtual void AddStakeOut(int /*Number*/, const QString& /*Name*/, Extended /*Distance*/,
                           Extended /*Degrees*/) {}
  // A parcel changed or deleted through the command: one undo step named
  // Caption (logged by the command before the change).
  virtual void CommitSurveyChange(const QString& /*Caption*/) {}
  // Level 7: the survey marks as points and lines (its dialog), and the
  // labels as texts; false when nothing was made or it is not available.
  virtual bool SurveyMarksToEntities() { return false; }
  virtual bool SurveyLabelsToTexts() { return false; }
  // Level 6: "画地登録" through the points numbered Numbers (Index -1) or
  // the labels of parcel Index, and the area table of parcel Index (true on
  // "図面に書込み"); each change one undo step.
  virtual bool RegisterParcel(const std::vector<int>& /*Numbers*/, int /*Index*/) { return false; }
  virtual bool ShowParcelAreaTable(int /*Index*/) { return false; }
  // The area table kept after "図面に書込み" as the table paste reads it
  // (not Valid when none is kept) and the style its texts get (horizontal,
  // the drawing's base-point offsets).
  virtual TGridTable AreaTableToPaste() const { return TGridTable{}; }
  virtual TTextBlockStyle AreaTableStyle(const TCommandState& /*S*/) const { return TTextBlockStyle{}; }
};

class TCmdSurvey : public TCommandHandler {
 public:
  static constexpr int Category = 6;

  explicit TCmdSurvey(std::unique_ptr<TSurveyCommandHost> Host);

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  void CategoryLeft(TCommandContext& Context) override;
  std::vector<TCommandMenu> Menus() const override;

  int InstrumentPoint() const { return Instrument; }

 private:
  bool TopMenuStep(TCommandContext& Context, int32_t Index);
  bool AxisStep(TCommandContext& Context, const TItemClick& Click);
  bool PointInputStep(TCommandContext& Context, int32_t Index);
  bool AttributeStep(TCommandContext& Context, int32_t Index);
  bool RangeStep(TCommandContext& Context, int32_t Index);
  bool TraverseStep(TCommandContext& Context, int32_t Index);
  bool InverseStep(TCommandContext& Context, int32_t Index);
  bool ParcelStep(TCommandContext& Context, const TItemClick& Click);
  bool DataStep(TCommandContext& Context, int32_t Index);

  void PickInstrument(TCommandContext& Context, int Number);
  void PickBackSight(TCommandContext& Context, int Number);
  // A new point read at the mouse (Read: snapped) for the station or back
  // sight; its number, -1 when none was made or it was cancelled.
  int NewTraversePoint(TCommandContext& Context, bool Read);
  // Gives the traverse points their normal look again and forgets them.
  void ReleaseTraversePoints(TCommandContext& Context);
  void PickInverseBackSight(TCommandContext& Context);
  void PickInverseInstrument(TCommandContext& Context);
  void PickStakeOut(TCommandContext& Context);
  void EndInverse(TCommandContext& Context, int Level);
  void AddRangePoint(TCommandContext& Context);
  void TakeBackRangePoint(TCommandContext& Context);
  void SelectInRange(TCommandContext& Context);
  void EndRange(TCommandContext& Context);
  void ChangeParcelPoint(TCommandContext& Context, bool Right);
  void PlaceParcelPoint(TCommandContext& Context);
  void DeleteParcel(TCommandContext& Context);
  void EndParcelChange(TCommandContext& Context);
  void CollectParcelPoint(TCommandContext& Context, bool First);
  void DropParcelPoint(TCommandContext& Context);
  void EndParcelCollection(TCommandContext& Context);
  void ShowAreaTable(TCommandContext& Context);
  // The kept area table follows the mouse (level 641) until a click pastes
  // it; false when there is no table to place.
  bool OfferAreaTable(TCommandContext& Context);
  void PasteAreaTable(TCommandContext& Context, const TItemClick& Click);
  void CycleAreaTableAnchor(TCommandContext& Context);
  // Esc at level 64: right after a paste the table comes back to be placed
  // again; otherwise the parcel menu.
  void LeaveAreaTable(TCommandContext& Context);
  void DropAreaTable(TCommandContext& Context);

  std::unique_ptr<TSurveyCommandHost> Host;
  int Instrument = -1;  // InstrumentPoint: a survey point number, -1 none
  int BackSight = -1;   // BacksightPoint
  Extended AngleStepBase = 0;
  // The range selection's outline, in click order.
  std::vector<TFPoint> Range;
  // The parcel being changed, and the point being changed in it (its
  // position and number; number -1 while a point is added on a side).
  int ParcelBeingEdited = -1;
  int PickedIndex = -1;
  int PickedNumber = -1;
  // The points of the parcel being registered, in click order.
  std::vector<int> ParcelPoints;
};

// The first survey point of a shown kind (empty slots skipped) within the
// pick tolerance of the pointer, its number; -1 and, with Beep, a beep and
// "読み取り可能データ無し" when there is none.
int PickSurveyPoint(TCommandContext& Context, bool Beep);
