#include "commands/CmdSurvey.h"

#include <cmath>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/PickTests.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

const std::vector<TCommandMenu>& SurveyMenus() {
  static const std::vector<TCommandMenu> kMenus = {
      {2, {"図面から拾う(L)", "一覧表(R)"}, true, "◆測点入力◆", NoInputValues},
      {4, {"", "", "新点指示"}, true, "◆放射トラバース計算◆　器械点ﾏｳｽ指示", NoInputValues},
      {41, {"", "", "新点指示"}, true, "◆放射トラバース計算◆　後視点ﾏｳｽ指示", NoInputValues},
  };
  return kMenus;
}

void ShowMenu(TMenuPanel& MenuP, int32_t Level) { ShowCommandMenu(MenuP, SurveyMenus(), Level); }

void ShowTopMenu(TCommandContext& Context) {
  Context.MenuP.SetCommandMenu(TCmdSurvey::Category);
  Context.State.CmdMode = 0;
}

void NotAvailable() { mvk::SetStatusText(1, QStringLiteral("このコマンドはまだ使用できません")); }

constexpr int kDottedLineMode = 31;  // a dotted line from the instrument point follows the pointer

TMvkServey* SurveyPoint(TCommandContext& Context, int Number) {
  if (Context.Host == nullptr || Number < 0) return nullptr;
  TSurveyPointList* Points = Context.Host->Canvas().SurveyPoints;
  if (Points == nullptr || Number >= static_cast<int>(Points->size())) return nullptr;
  return (*Points)[static_cast<std::size_t>(Number)].get();
}

// State 1 shows a point highlighted; Mark is the traverse's work byte.
void MarkPoint(TCommandContext& Context, int Number, uint8_t State, uint8_t Mark) {
  TMvkServey* Point = SurveyPoint(Context, Number);
  if (Point == nullptr) return;
  Point->State = State;
  Point->Mark = Mark;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  Canvas.DrawSurveyPoint(*Point, dmNormal);
  Canvas.ScreenChanged();
}

// A survey point's name is its second label.
QString PointName(TCommandContext& Context, int Number) {
  const TMvkServey* Point = SurveyPoint(Context, Number);
  const TMvkText* Label = Point ? Point->Labels[1].get() : nullptr;
  return Label ? mvk::Cp932ToQString(Label->Text) : QString();
}

}  // namespace

int PickSurveyPoint(TCommandContext& Context, bool Beep) {
  if (Context.Host != nullptr) {
    TMvkCanvasModel& Canvas = Context.Host->Canvas();
    const TFPoint P = Canvas.ScreenToWorld(Context.State.MousePixel);
    const Extended T = PickTolerance(Canvas);
    const TSurveyPointList* Points = Canvas.SurveyPoints;
    const int Count = Points ? static_cast<int>(Points->size()) : 0;
    for (int i = 0; i < Count; ++i) {
      const TMvkServey* Point = (*Points)[static_cast<std::size_t>(i)].get();
      if (Point == nullptr || Point->State == stDeleted) continue;
      if (Point->PointKind >= Canvas.SurveyKindShown.size() || Canvas.SurveyKindShown[Point->PointKind] == 0) continue;
      const TFPoint Q = Point->GetPos();
      if (std::hypot(static_cast<Extended>(Q.X) - P.X, static_cast<Extended>(Q.Y) - P.Y) < T) return i;
    }
  }
  if (Beep) {
    mvk::Beep();
    mvk::SetStatusText(1, QStringLiteral("読み取り可能データ無し"));
  }
  return -1;
}

TCmdSurvey::TCmdSurvey(std::unique_ptr<TSurveyCommandHost> Host) : Host(std::move(Host)) {}

void TCmdSurvey::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (TopMenuStep(Context, Click.Index)) return;
  if (PointInputStep(Context, Click.Index)) return;
  TraverseStep(Context, Click.Index);
}

// A traverse left by another category keeps its points highlighted until
// the survey command is chosen again.
void TCmdSurvey::CategoryChosen(TCommandContext& Context, bool) { ReleaseTraversePoints(Context); }

std::vector<TCommandMenu> TCmdSurvey::Menus() const { return SurveyMenus(); }

bool TCmdSurvey::TopMenuStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 2: case 4:
      ShowMenu(Context.MenuP, Index);
      return true;
    case 1: case 3: case 5: case 6: case 7:
      NotAvailable();
      return true;
    case -2: case -4:
      ShowTopMenu(Context);
      return true;
    default:
      return false;
  }
}

bool TCmdSurvey::PointInputStep(TCommandContext&, int32_t Index) {
  switch (Index) {
    case 21:
      // Points made from the drawing need the survey point entities.
      NotAvailable();
      return true;
    case 22:
      Host->SurveyListDialog(0, -1, -1);
      return true;
    default:
      return false;
  }
}

bool TCmdSurvey::TraverseStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 41: case 42:
      PickInstrument(Context);
      return true;
    case 411: case 412:
      PickBackSight(Context);
      return true;
    case 43: case 413:
      // A new point for the station or back sight needs the survey point entities.
      NotAvailable();
      return true;
    case -41:
      ReleaseTraversePoints(Context);
      Context.State.RubberMode = 1;
      Context.State.CmdMode = 0;
      ShowMenu(Context.MenuP, 4);
      return true;
    default:
      return false;
  }
}

void TCmdSurvey::PickInstrument(TCommandContext& Context) {
  const int Number = PickSurveyPoint(Context, true);
  if (Number < 0) return;
  ReleaseTraversePoints(Context);
  Instrument = Number;
  MarkPoint(Context, Number, 1, 1);
  Context.Host->SetCounterMessage(0, QStringLiteral("器械点＝") + PointName(Context, Number));
  const TFPoint P = SurveyPoint(Context, Number)->GetPos();
  Context.State.StartPoint = P;
  Context.State.SecondEndPoint = P;
  Context.State.CmdMode = kDottedLineMode;
  ShowMenu(Context.MenuP, 41);
}

void TCmdSurvey::PickBackSight(TCommandContext& Context) {
  const int Number = PickSurveyPoint(Context, true);
  if (Number < 0) return;
  // The back sight gives the traverse its direction: the station itself
  // gives none.
  if (Number == Instrument) {
    mvk::Beep();
    return;
  }
  BackSight = Number;
  MarkPoint(Context, Number, 1, 2);
  Context.Host->SetCounterMessage(1, QStringLiteral("後視点＝") + PointName(Context, Number));
  Context.State.SecondEndPoint = SurveyPoint(Context, Number)->GetPos();
  Context.State.CmdMode = 0;
  Host->SurveyListDialog(1, Instrument, BackSight);
  ReleaseTraversePoints(Context);
  ShowMenu(Context.MenuP, 4);
}

void TCmdSurvey::ReleaseTraversePoints(TCommandContext& Context) {
  for (int Number : {Instrument, BackSight}) MarkPoint(Context, Number, 0, 0);
  if ((Instrument >= 0 || BackSight >= 0) && Context.Host) {
    Context.Host->SetCounterMessage(0, QString());
    Context.Host->SetCounterMessage(1, QString());
  }
  Instrument = BackSight = -1;
}
