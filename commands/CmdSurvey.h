#pragma once
// Category 6 ("測　量"), the survey command, as far as its dialogs go: the
// survey point table under "座標入力" → "一覧表(R)" (with its SIMA, CSV and
// field book reads and writes), and the radial traverse under
// "トラバース計算": the instrument point and the back sight are picked among
// the survey points and the traverse sheet opens for them. Menu levels: 0
// the top menu, 2 the point input, 4 and 41 the radial traverse. The other
// items need survey point entities made and edited on the drawing, which
// this build does not have: they say so and leave the menu as it is.

#include <QString>
#include <memory>

#include "commands/CommandHandler.h"

class TMvkServey;

// What the survey command asks of the window.
class TSurveyCommandHost {
 public:
  virtual ~TSurveyCommandHost() = default;
  // Mode 0: the survey point table. Mode 1: the radial traverse sheet for
  // the points numbered Station and BackSight.
  virtual void SurveyListDialog(int Mode, int Station, int BackSight) = 0;
};

class TCmdSurvey : public TCommandHandler {
 public:
  static constexpr int Category = 6;

  explicit TCmdSurvey(std::unique_ptr<TSurveyCommandHost> Host);

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

  int InstrumentPoint() const { return Instrument; }

 private:
  bool TopMenuStep(TCommandContext& Context, int32_t Index);
  bool PointInputStep(TCommandContext& Context, int32_t Index);
  bool TraverseStep(TCommandContext& Context, int32_t Index);
  void PickInstrument(TCommandContext& Context);
  void PickBackSight(TCommandContext& Context);
  // Gives the traverse points their normal look again and forgets them.
  void ReleaseTraversePoints(TCommandContext& Context);

  std::unique_ptr<TSurveyCommandHost> Host;
  int Instrument = -1;  // InstrumentPoint: a survey point number, -1 none
  int BackSight = -1;   // BacksightPoint
};

// The first survey point of a shown kind (empty slots skipped) within the
// pick tolerance of the pointer, its number; -1 and, with Beep, a beep and
// "読み取り可能データ無し" when there is none.
int PickSurveyPoint(TCommandContext& Context, bool Beep);
