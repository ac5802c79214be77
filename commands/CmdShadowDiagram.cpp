// The analyses of the sun-shadow command: the buildings gathered, the true
// north set by a direction line, then the time outlines, the equal-time
// lines, the shadow time at measuring points and the animation, with the
// parameter panel over the canvas while they are chosen.

#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>

#include "commands/CmdShadow.h"
#include "commands/EditCommandSupport.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkNumbers.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "shadow/EqualTimeTrace.h"
#include "shadow/MvkShadowService.h"

namespace {

constexpr int32_t kShadowDiagramMode = 50;
// The order must follow the items of level 6343: its third entry, 1.5 hours, is 90 minutes, and
// its eighth, 5.0 hours, is 300.
constexpr std::array<int, 6> kShadowEqualTimeMinutes{90, 120, 150, 180, 240, 300};

// AngleToDMSText fills a CP932 byte string, which has to be converted before it can go into a
// QString prompt.
QString DiagramDms(double Degrees) {
  std::string S;
  AngleToDMSText(S, Degrees);
  return mvk::Cp932ToQString(S);
}

TFPoint DiagramEndOf(const TMvkData& D) {
  TFPoint P;
  D.GetEndPos(P);
  return P;
}

// Sign is 1 when entities were added and -1 when they were taken back. ListKind is used directly
// as an index, so it must stay below 10.
void AddShadowCounts(TCommandContext& Context, const std::vector<TMadeEntity>& Made, int Sign) {
  int Counts[10]{};
  for (const TMadeEntity& M : Made) ++Counts[M.ListKind];
  // Polylines count with the lines on the counter panel.
  if (Counts[lkCurves] != 0) Context.Host->UpdateCounters(Sign * Counts[lkCurves], lkLines);
  for (const int Kind : {static_cast<int>(lkDots), static_cast<int>(lkAuxPoints), static_cast<int>(lkTexts),
                         static_cast<int>(lkPaints)}) {
    if (Counts[Kind] != 0) Context.Host->UpdateCounters(Sign * Counts[Kind], Kind);
  }
}

}  // namespace

void TCmdShadow::ShowPanel(TCommandContext& Context, int Kind) {
  if (TMainForm* Form = ShadowFormOf(Context)) TMvkShadowService::Of(*Form).ShowPanel(Kind);
}

// False means either that the height could not be read or that MarkLowBuildings reported failure;
// callers stop in both cases. Without a form the height stays 0. The marks are left in Data, so
// this has to run before outlines are computed from it.
bool TCmdShadow::ReadHeight(TCommandContext& Context) {
  double Height = 0;
  if (TMainForm* Form = ShadowFormOf(Context)) {
    if (!TMvkShadowService::Of(*Form).ReadBaseHeight(Height)) return false;
  }
  return MarkLowBuildings(Data, Height);
}

// Fills in defaults first and lets the window's panel replace them. Without a form the defaults
// are the result; with one, a false return means the panel's values could not be read and the
// caller must not calculate.
bool TCmdShadow::ReadParams(TCommandContext& Context, TShadowParams& Params, double& Start, double& End,
                            double& Step) {
  Start = -60;
  End = 60;
  Step = 15;
  Params.TrueNorth = TrueNorthAngle;
  Params.InvScale = Context.Host->InvScale();
  TMainForm* Form = ShadowFormOf(Context);
  if (Form == nullptr) {
    Params.Latitude = 36;
    Params.Declination = -23.45;
    return true;
  }
  TMvkShadowService& Service = TMvkShadowService::Of(*Form);
  // The service gets the command's angle before it reads the panel, so both work from the same
  // north.
  Service.TrueNorthAngle = TrueNorthAngle;
  if (!Service.ReadParams(Params, Start, End, Step)) return false;
  Hokkaido = Params.Hokkaido;
  return true;
}

// Minutes is replaced as a whole. EqualTimeLine traces from it, so this must have run for the
// current Data and Params first.
void TCmdShadow::RunMinutes(TCommandContext& Context, const TShadowParams& Params) {
  if (TMvkShadowService* Service = ShadowServiceOf(Context)) {
    Minutes = Service->RunMinutes(Data, Params);
  } else {
    Minutes = MinuteOutlines(Data, Params);
  }
}

// Closes the changes logged so far as one undo step under Label, then raises the counters by what
// Made lists.
void TCmdShadow::Commit(TCommandContext& Context, const QString& Label, const std::vector<TMadeEntity>& Made) {
  Context.Host->CommitUndo(Label);
  AddShadowCounts(Context, Made, 1);
}

// Some entities in Made may already be gone, for instance after an undo. Of five made with two
// gone, just three are counted down; with none left, no undo step is written.
void TCmdShadow::TakeBack(TCommandContext& Context, std::vector<TMadeEntity>& Made) {
  std::vector<TMadeEntity> Held;
  // What the document still holds is noted before TakeBackMade removes it; asked afterwards, the
  // test could no longer tell which entities to count.
  for (const TMadeEntity& M : Made) {
    if (DocumentHolds(Context.Host->Canvas(), M)) Held.push_back(M);
  }
  int Counts[10]{};
  TakeBackMade(Context.Host->Canvas(), Made, Counts);
  if (Held.empty()) return;
  Context.Host->CommitUndo(QStringLiteral("日影図削除"));
  AddShadowCounts(Context, Held, -1);
  Context.Host->Canvas().Invalidate();
}

// Data gathered here feeds the analyses that follow, so they are reached through this step. If the
// collection fails, the menu and mode stay as they are. On success the layer panels held since
// StartTargets are given back.
void TCmdShadow::StartDiagram(TCommandContext& Context) {
  if (!CollectShadowData(Context.Host->Canvas(), Data)) return;
  if (TMvkShadowService* Service = ShadowServiceOf(Context)) {
    Service->MarkBuildingLayers(Data);
    Service->GiveLayerPanelsBack(true);
  }
  Context.State.CmdMode = kShadowDiagramMode;
  ShowLevel(Context, 63);
}

// The two empty leading entries answer mouse clicks on the canvas, left as position 1 and right as
// position 2, so visible items begin at 3. At level 63 a left click is 631 and the time outlines
// are 633. Inserting or moving an item shifts the codes that DiagramStep expects.
void TCmdShadow::ShowLevel(TCommandContext& Context, int32_t Level) {
  const QString North = DiagramDms(TrueNorthAngle);
  const QString E;
  auto Set = [&](std::vector<QString> Items, const QString& Prompt) {
    Context.MenuP.SetMenu(Items, true, Prompt, NoInputValues, Level);
  };
  switch (Level) {
    case 63:
      Set({E, E, QStringLiteral("時刻日影図"), QStringLiteral("等時間図"), QStringLiteral("指定点日影時間"),
           QStringLiteral("ｼｭﾐﾚｰｼｮﾝ")},
          QStringLiteral("◆日影図◆真北設定【%1】方向線指示(L)").arg(North));
      return;
    case 633:
      Set({E, E, QStringLiteral("作図開始"), QStringLiteral("計算条件表")}, QStringLiteral("◆日影図◆真北方向【%1】").arg(North));
      return;
    case 6333:
      Set({E, E, QStringLiteral("作図完了"), QStringLiteral("計算条件表"), QStringLiteral("再作成")},
          QStringLiteral("◆日影図　作図確認◆真北方向【%1】").arg(North));
      return;
    case 634:
      Set({E, E, QStringLiteral("条件確定"), QStringLiteral("計算条件表"), QStringLiteral("終了")},
          QStringLiteral("◆日影図◆真北方向【%1】").arg(North));
      return;
    case 6343:
      Set({E, E, QStringLiteral("1.5"), QStringLiteral("2.0"), QStringLiteral("2.5"), QStringLiteral("3.0"),
           QStringLiteral("4.0"), QStringLiteral("5.0"), QStringLiteral("終了")},
          QStringLiteral("◆日影図◆等時間図"));
      return;
    case 635:
      Set({E, E, QStringLiteral("指定完了"), QStringLiteral("終了")},
          QStringLiteral("◆指定点日影時間◆　測定点ﾏｳｽ指示　任意(L) / 読取(R)"));
      return;
    case 636: Set({E, E, QStringLiteral("条件確定"), QStringLiteral("終了")}, QStringLiteral("◆日影図◆シュミレーション")); return;
    case 6363: Set({E, E, QStringLiteral("終了(条件変更)")}, QStringLiteral("◆日影図◆シュミレーション")); return;
    default: return;
  }
}

// Makes the picked line the drawing's true north. The choice is stored on the line itself through
// its SubKind, which is where Enter finds it again.
void TCmdShadow::PickNorth(TCommandContext& Context) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const TPicked P = PickAt(Context, Context.State.MousePixel, lkLines);
  auto* Line = P ? dynamic_cast<TMvkLine*>(P.Data) : nullptr;
  if (Line == nullptr) {
    mvk::Beep();
    mvk::SetStatusText(1, QStringLiteral("読取可能データ無し"));
    return;
  }
  TFPoint A = Line->GetPos(), B = DiagramEndOf(*Line);
  if (B.Y < A.Y) {
    // The line is turned to point upwards before it is measured.
    Canvas.LogChange(Line, ckModified, lkLines);
    std::swap(Line->Pos, Line->EndPos);
    std::swap(A, B);
  }
  const double D = (std::atan2(static_cast<double>(B.Y) - A.Y, static_cast<double>(B.X) - A.X) - M_PI / 2) * 180 / M_PI;
  // After the turn above, the angle lies between -90 and 90. A line from (0,0) to (10,10) gives
  // -45 and is accepted; one to (10,0) gives -90 and is refused.
  if (std::fabs(D) > 45.0) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("許容範囲角以上の真北線を指示"));
    // The line may already have been turned and logged, so the step is closed even on refusal;
    // otherwise that change would run into the next undo step.
    Context.Host->CommitUndo(QStringLiteral("真北設定"));
    return;
  }
  TrueNorthAngle = D;
  Line->State = stSelected;
  Canvas.DrawData(*Line, 0);
  // Earlier north lines lose their mark before the new one gets it, so that Enter does not meet
  // two. Each line is logged ahead of its change of SubKind, and the single commit below lets one
  // undo cover the whole switch.
  TMvkList* Lines = Canvas.DocLists[lkLines];
  for (int i = 0; i < Lines->Count(); ++i) {
    TMvkData* L = Lines->Item(i);
    if (L == nullptr || L->SubKind != kTrueNorthSubKind) continue;
    Canvas.LogChange(L, ckModified, lkLines);
    L->SubKind = 0;
    L->State = stNormal;
    Canvas.DrawData(*L, 0);
  }
  Canvas.LogChange(Line, ckModified, lkLines);
  Line->SubKind = kTrueNorthSubKind;
  Context.Host->CommitUndo(QStringLiteral("真北設定"));
  if (TMainForm* Form = ShadowFormOf(Context)) TMvkShadowService::Of(*Form).TrueNorthAngle = D;
  ShowLevel(Context, 63);
}

// True means the code was recognised, not that the step succeeded: a failed height reading at 6343
// still returns true. False lets ItemClick go on to DiagramEsc.
bool TCmdShadow::DiagramStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 633: ShowPanel(Context, 1); ShowLevel(Context, 633); return true;
    case 6333: TimeOutlines(Context); return true;
    case 63333: ShowPanel(Context, 0); ShowLevel(Context, 63); return true;
    case 63335: RemoveTimeOutlines(Context); return true;
    case 6334:
    case 6344:
    case 63334: ConditionTable(Context); return true;
    case 634: ShowPanel(Context, 2); ShowLevel(Context, 634); return true;
    case 6343:
      if (!ReadHeight(Context)) return true;
      PrepareMinutes(Context);
      return true;
    case 63439:
    case 6345:
    case 6364:
    case 6354:
      if (Index == 6354) Context.Host->ShowPointPen(false);
      ShowPanel(Context, 0);
      ShowLevel(Context, 63);
      return true;
    case 635:
      ShowPanel(Context, 2);
      if (Context.Host->Canvas().CurDotColor == 9) Context.Host->Canvas().CurDotColor = 1;
      // Starting with empty lists keeps points from an earlier run in the drawing, since Esc at
      // this level works on what these lists hold.
      MeasurePoints.clear();
      PointsMade.clear();
      Context.Host->ShowPointPen(true);
      ShowLevel(Context, 635);
      return true;
    case 6351:
    case 6352: MeasurePoint(Context, Index == 6352); return true;
    case 6353: MeasureTable(Context); return true;
    case 636:
    case 63633: ShowPanel(Context, 2); ShowLevel(Context, 636); return true;
    case 6363: Animation(Context); return true;
    default:
      // Level 6343's items 3 to 8 become choices 0 to 5: 63435, the item 2.5, gives choice 2 and
      // so 150 minutes.
      if (Index >= 63433 && Index <= 63438) {
        EqualTimeLine(Context, Index - 63433);
        return true;
      }
      return false;
  }
}

bool TCmdShadow::DiagramEsc(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case -633:
    case -634:
    case -636: ShowPanel(Context, 0); ShowLevel(Context, 63); return true;
    case -6333: RemoveTimeOutlines(Context); return true;
    case -6343: RemoveEqualTimeLine(Context); return true;
    case -6363: ShowPanel(Context, 2); ShowLevel(Context, 636); return true;
    case -635:
      // Esc goes to RemoveMeasurePoint while there are points; once the list is empty it puts the
      // pen away and returns to level 63.
      if (MeasurePoints.empty()) {
        Context.Host->ShowPointPen(false);
        ShowPanel(Context, 0);
        ShowLevel(Context, 63);
      } else {
        RemoveMeasurePoint(Context);
      }
      return true;
    default: return false;
  }
}

// The base height and the parameters are read before anything is drawn, so a failed reading leaves
// the drawing and TimeMade untouched. The outlines of the whole run go into TimeMade and one undo
// step, which lets RemoveTimeOutlines take them back together.
void TCmdShadow::TimeOutlines(TCommandContext& Context) {
  if (!ReadHeight(Context)) return;
  TShadowParams Params;
  double Start = 0, End = 0, Step = 15;
  if (!ReadParams(Context, Params, Start, End, Step)) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const int TextKind = Context.Host->ToolTextKind();
  Context.State.CurrentTextKind = TextKind;
  TimeMade.clear();
  for (double H = Start;; H += Step) {
    MakeTimeOutlines(Canvas, ShadowOutlines(Data, Params, H), H, TextKind, Params.Color, TimeMade);
    // The test comes after the drawing, so the start position is drawn in any case. From -60 to 60
    // by 15 there are nine passes, and the small tolerance keeps the last one when repeated
    // addition lands slightly above End.
    if (H + Step > End + 1e-9) break;
  }
  Commit(Context, QStringLiteral("時刻日影図"), TimeMade);
  if (Params.Color != 0xFFFFFF) Canvas.Invalidate();
  mvk::Beep();
  ShowLevel(Context, 6333);
}

void TCmdShadow::RemoveTimeOutlines(TCommandContext& Context) {
  TakeBack(Context, TimeMade);
  ShowLevel(Context, 633);
}

// The minute outlines are calculated once here and serve each duration chosen afterwards. Start,
// End and Step are read because ReadParams delivers them, but this calculation does not use them.
void TCmdShadow::PrepareMinutes(TCommandContext& Context) {
  TShadowParams Params;
  double Start = 0, End = 0, Step = 0;
  if (!ReadParams(Context, Params, Start, End, Step)) return;
  RunMinutes(Context, Params);
  ShowPanel(Context, 0);
  PickedIndex = 0;
  // Lines from an earlier run stay in the drawing; forgetting them here means Esc takes back just
  // those drawn from now on. PickedIndex is reset together with the list because it counts its
  // entries.
  EqualTimeMade.clear();
  ShowLevel(Context, 6343);
}

void TCmdShadow::EqualTimeLine(TCommandContext& Context, int Choice) {
  const int T = kShadowEqualTimeMinutes[static_cast<std::size_t>(std::clamp(Choice, 0, 5))];
  Context.MenuP.ShowPrompt(false, QStringLiteral("◆等時間日影計算中◆ しばらくお待ち下さい"), false);
  // repaint() draws at once. A queued update would wait for the event loop, which the tracing
  // below keeps busy, and the waiting prompt would show too late.
  Context.MenuP.repaint();
  // The tracing holds the window for a while: the hourglass says so.
  const bool Window = ShadowServiceOf(Context) != nullptr;
  if (Window) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const std::vector<TEqualTimeLine> Lines = TraceEqualTimeLines(Minutes, BuildingFootprints(Data), T);
  if (Window) QGuiApplication::restoreOverrideCursor();
  if (Lines.empty()) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("計測に失敗しました！真北角度を変更して再チャレンジしてください。"));
    ShowLevel(Context, 6343);
    return;
  }
  std::vector<TMadeEntity> Made;
  MakeEqualTimeLines(Context.Host->Canvas(), Lines, T, Context.Host->ToolTextKind(), Made);
  // The commit counts the entities in Made, so it has to come before Made is moved into the list.
  Commit(Context, QStringLiteral("等時間日影線"), Made);
  EqualTimeMade.push_back(std::move(Made));
  mvk::Beep();
  ++PickedIndex;
  ShowLevel(Context, 6343);
}

// Each Esc takes back the newest set of lines and stays at the level. With no set left, the next
// Esc returns to the conditions at level 634.
void TCmdShadow::RemoveEqualTimeLine(TCommandContext& Context) {
  if (EqualTimeMade.empty()) {
    PickedIndex = 0;
    ShowPanel(Context, 2);
    ShowLevel(Context, 634);
    return;
  }
  TakeBack(Context, EqualTimeMade.back());
  EqualTimeMade.pop_back();
  --PickedIndex;
}

// Reads the height itself instead of calling ReadHeight, because the two failures are treated
// differently: an unreadable height ends quietly, while a height that leaves no shadow gets a
// message.
void TCmdShadow::Animation(TCommandContext& Context) {
  double Height = 0;
  if (TMainForm* Form = ShadowFormOf(Context)) {
    if (!TMvkShadowService::Of(*Form).ReadBaseHeight(Height)) return;
  }
  if (!MarkLowBuildings(Data, Height)) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("影が発生しない条件になっています"));
    return;
  }
  TShadowParams Params;
  double Start = 0, End = 0, Step = 0;
  if (!ReadParams(Context, Params, Start, End, Step)) return;
  TMainForm* Form = ShadowFormOf(Context);
  // The frames are run before the level and panel 3 are shown. Without a form this is skipped and
  // just the menu moves on.
  if (Form != nullptr) TMvkShadowService::Of(*Form).RunFrames(Data, Params);
  ShowLevel(Context, 6363);
  ShowPanel(Context, 3);
}
