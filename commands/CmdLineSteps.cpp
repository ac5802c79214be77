// The line command's sub-menus: the fixed length (levels 3 and 34), the
// fixed angle (4), the reference line (5 and 6) and the arrows (8, 83, 831).
#include <QString>
#include <cmath>

#include "commands/CmdLine.h"
#include "commands/CmdLineMarks.h"
#include "commands/CmdLineTexts.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/LineBand.h"
#include "platform/UiServices.h"

using namespace linecmd;

namespace {

constexpr Extended kDegree = PiExt / 180;

template <class T>
T* PickOf(TCommandContext& Context, int Kind, bool ReportMiss) {
  int Part = 0;
  const int Index = OperationsOf(Context).PickInLayers(Context.State.MousePixel, Kind, ReportMiss, Part);
  TMvkList* List = Context.Host->Canvas().DocLists[static_cast<std::size_t>(Kind)];
  if (Index < 0 || List == nullptr || Index >= List->Count()) return nullptr;
  return dynamic_cast<T*>(List->Item(Index));
}

// The end of Line nearer to P (TieToSecond: the second on a tie) and the
// bearing from it toward the other end.
void NearerEnd(const TMvkLine& Line, TFPoint P, bool TieToSecond, TFPoint& Tip, float& Bearing) {
  const TFPoint A = Line.GetPos();
  const TFPoint B = Line.GetEndPos();
  const Extended DA = FPointDistance(P, A);
  const Extended DB = FPointDistance(P, B);
  const bool Second = DB < DA || (DB == DA && TieToSecond);
  Tip = Second ? B : A;
  Bearing = static_cast<float>(FPointAngle(Tip, Second ? A : B, 1));
}

}  // namespace

void TCmdLine::ShowLengthMenu(TCommandContext& Context) {
  const Extended Shown = MmToLength(LineToolState().SpecifiedLength, LengthInputKind, KenModule);
  const QString Ken = LengthInputKind == 3 ? QStringLiteral("1間=") + QString::number(static_cast<double>(KenModule))
                                           : QString();
  Context.MenuP.SetMenu({QStringLiteral("任意寸法(L)"), QStringLiteral("前回寸法(R)"), LengthKindCaption(LengthInputKind), Ken},
                        true, QStringLiteral("　　指定寸法 ="), {Shown}, 3);
}

void TCmdLine::ShowAngleMenu(TCommandContext& Context) {
  const Extended Shown = DegreesToAngle(LineToolState().SpecifiedAngle, AngleInputKind);
  Context.MenuP.SetMenu({QStringLiteral("任意角度(L)"), QStringLiteral("ﾏｳｽ角度(R)"), AngleKindCaption(AngleInputKind)}, true,
                        QStringLiteral("　　指定角度 ="), {Shown}, 4);
}

void TCmdLine::ShowArrowMenu(TCommandContext& Context, int32_t Level) {
  const std::vector<Extended> Size{FreeArrowSize / 10.0L};
  if (Level == 8) {
    Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("線に合せる")}, true,
                          QStringLiteral("◆矢印◆　作成線指示(L) / 前メニュー(R)　矢印サイズ＝"), Size, 8);
  } else {
    Context.MenuP.SetMenu({}, true, QStringLiteral("◆矢印調整◆　矢印指示(L) / 前メニュー(R)　矢印サイズ＝"), Size, 83);
  }
}

bool TCmdLine::LengthStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 30: case 32:
      if (Click.Index == 30) {
        const Extended Mm = LengthToMm(Click.Value1, LengthInputKind, KenModule);
        if (!std::isfinite(static_cast<double>(Mm)) || Mm <= 0) {
          mvk::Beep();
          return true;
        }
        LineToolState().SpecifiedLength = Mm;
      }
      S.InputOptionFlags |= 0x01;
      S.KeyPreview = true;
      break;
    case 31:
      S.InputOptionFlags &= static_cast<uint8_t>(~0x01);
      break;
    case 33:
      LengthInputKind = static_cast<uint8_t>((LengthInputKind + 1) % 4);
      ShowLengthMenu(Context);
      return true;
    case 34:
      Context.MenuP.SetMenu({}, true, QStringLiteral("1間のﾓｼﾞｭｰﾙ ="), {KenModule}, 34);
      return true;
    case 340: case -34:
      if (Click.Index == 340) {
        if (!std::isfinite(static_cast<double>(Click.Value1)) || Click.Value1 <= 0) {
          mvk::Beep();
          return true;
        }
        KenModule = Click.Value1;
      }
      ShowLengthMenu(Context);
      return true;
    default:
      return false;
  }
  S.RubberMode = 1;
  S.CmdMode = 0;
  ShowLevel0(Context);
  ShowFixedValues(Context);
  return true;
}

bool TCmdLine::AngleStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 40: {
      const std::optional<Extended> Degrees = AngleToDegrees(Click.Value1, AngleInputKind);
      if (!Degrees) {
        mvk::Beep();
        mvk::SetStatusText(1, QStringLiteral("不正な角度値です"));
        return true;
      }
      S.KeyPreview = true;
      S.InputOptionFlags |= 0x02;
      LineToolState().SpecifiedAngle = FoldDegrees(*Degrees);
      break;
    }
    case 41:
      S.InputOptionFlags &= static_cast<uint8_t>(~(0x02 | 0x80 | 0x04));
      break;
    case 42:
      if (S.CmdStep == 4) S.CmdMode = 0;
      S.AngleInputState = 3;
      OperationsOf(Context).AngleInput(Context, 1);
      return true;
    case 43:
      AngleInputKind = static_cast<uint8_t>((AngleInputKind + 1) % 3);
      Context.MenuP.SetItemCaption(3, AngleKindCaption(AngleInputKind));
      return true;
    case 1000:
      LineToolState().SpecifiedAngle = Click.Value1;
      S.InputOptionFlags |= 0x02;
      S.StartPoint = S.AnglePoint;
      break;
    case -1000:
      S.KeyPreview = false;
      S.RubberMode = 1;
      Context.MenuP.SetMenu({QStringLiteral("任意角度(L)"), QStringLiteral("ﾏｳｽ角度(R)")}, true,
                            QStringLiteral("　　指定角度 ="), {LineToolState().SpecifiedAngle}, 4);
      OfferCalculator(Context, 1);
      return true;
    default:
      return false;
  }
  S.RubberMode = 1;
  ShowLevel0(Context);
  ShowFixedValues(Context);
  return true;
}

bool TCmdLine::ReferenceStep(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  if (Index == 53 || Index == 63) {
    S.InputOptionFlags &= static_cast<uint8_t>(~(0x02 | 0x04));
    S.RubberMode = 1;
    ShowLevel0(Context);
    ShowFixedValues(Context);
    return true;
  }
  if (Index != 51 && Index != 52 && Index != 61 && Index != 62) return false;
  TMvkLine* Line = PickOf<TMvkLine>(Context, lkLines, true);
  if (Line == nullptr) return true;
  const TFPoint A = Line->GetPos();
  const TFPoint B = Line->GetEndPos();
  const Extended Degrees = FPointAngle(A, B, 3) / kDegree;
  S.InputOptionFlags |= 0x02 | 0x80;
  if (Index / 10 == 5) {
    LineToolState().SpecifiedAngle = Degrees;
    if (Index == 52) {
      S.InputOptionFlags |= 0x04;
      S.SecondEndPoint = A;
      if (S.CmdStep == 4) {
        const Extended Angle = Degrees * kDegree;
        TFPoint Far{static_cast<float>(A.X + 1000 * std::cos(Angle)), static_cast<float>(A.Y + 1000 * std::sin(Angle))};
        PerpendicularFoot(S.StartPoint, A, Far, S.StartPoint);
      }
    }
  } else {
    LineToolState().SpecifiedAngle = Degrees + 90;
  }
  S.RubberMode = 1;
  ShowLevel0(Context);
  ShowFixedValues(Context);
  return true;
}

bool TCmdLine::ArrowStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 80: case 830:
      if (std::isfinite(static_cast<double>(Click.Value1)) && Click.Value1 != 0 && std::fabs(Click.Value1) < 1e6) {
        FreeArrowSize = static_cast<int32_t>(std::lround(static_cast<double>(Click.Value1) * 10));
      }
      Context.MenuP.SetEditText(QString::asprintf("%6.3f", FreeArrowSize / 10.0));
      return true;
    case 81:
      MakeArrow(Context);
      return true;
    case 82: case -8:
      if (Click.Index == -8 && S.CmdStep == kJustCreatedStep && TakeBackCommittedStep(Context)) {
        S.CmdStep = 0;
        return true;
      }
      S.CmdStep = 0;
      S.CmdMode = 0;
      ShowStartMenu(Context, false);
      return true;
    case 83:
      S.CmdStep = 0;
      ShowArrowMenu(Context, 83);
      return true;
    case 831: {
      auto* Arrow = PickOf<TMvkArrow>(Context, lkDots, true);
      if (Arrow == nullptr) return true;
      S.PickedEntity2 = Arrow;
      Arrow->State = 1;
      Context.Host->Canvas().DrawData(*Arrow, 0);
      S.CmdMode = 28;
      Context.MenuP.SetMenu({}, true, QStringLiteral("◆矢印調整◆ 基準線マウス指示"), NoInputValues, 831);
      return true;
    }
    case 832: case -83:
      ShowArrowMenu(Context, 8);
      return true;
    case 8311:
      AdjustArrow(Context);
      return true;
    case -831:
      if (S.PickedEntity2 != nullptr) {
        S.PickedEntity2->State = 0;
        Context.Host->Canvas().DrawData(*S.PickedEntity2, 0);
        S.PickedEntity2 = nullptr;
      }
      S.CmdMode = 0;
      ShowArrowMenu(Context, 83);
      return true;
    default:
      return false;
  }
}

void TCmdLine::MakeArrow(TCommandContext& Context) {
  TMvkLine* Line = PickOf<TMvkLine>(Context, lkLines, true);
  if (Line == nullptr) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TFPoint Tip;
  float Bearing = 0;
  NearerEnd(*Line, Canvas.ScreenToWorld(Context.State.MousePixel), true, Tip, Bearing);
  if (Canvas.ArrowTool(Tip, dmCommit, Bearing, LineArrowSpread(Context), FreeArrowSize / 10.0f) == nullptr) return;
  Canvas.ScreenChanged();
  if (CommitCommandStep(Context, QStringLiteral("矢印"))) Context.Host->UpdateCounters(1, lkDots);
}

void TCmdLine::AdjustArrow(TCommandContext& Context) {
  TCommandState& S = Context.State;
  auto* Arrow = dynamic_cast<TMvkArrow*>(S.PickedEntity2);
  TMvkLine* Line = PickOf<TMvkLine>(Context, lkLines, false);
  if (Arrow == nullptr || Line == nullptr) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TFPoint Tip;
  float Bearing = 0;
  NearerEnd(*Line, Canvas.ScreenToWorld(S.MousePixel), false, Tip, Bearing);
  Canvas.LogChange(Arrow, ckModified, lkDots);
  Canvas.DrawData(*Arrow, dmErase);
  Arrow->SetDirection(Bearing, FreeArrowSize / 10.0f);
  Arrow->SetPos(Tip);
  Arrow->State = 0;
  Canvas.DrawData(*Arrow, 0);
  Canvas.ScreenChanged();
  Context.Host->CommitUndo(QStringLiteral("矢印調整"));
  S.PickedEntity2 = nullptr;
  S.CmdMode = 0;
  ShowArrowMenu(Context, 83);
}
