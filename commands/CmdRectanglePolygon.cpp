// The rectangle command's regular polygons: the side count (levels 6 and
// 606), the centre and position (60), the size (603), the angle (604) and
// the reference line (605).
#include <QString>
#include <cmath>

#include "commands/CmdLineTexts.h"
#include "commands/CmdRectangle.h"
#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/PointInput.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/LineBand.h"
#include "operations/ShapeBand.h"

using namespace shapecmd;

namespace {

// CmdMode while the polygon band follows the cursor; the setting menus put it back to 0 or to the
// reference mode.
constexpr int32_t kPolygonMode = 11;

// The mask keeps the index within the four captions whatever is passed: 3 stays 3, and 5 reads
// entry 1.
QString SizeCaption(int Kind) {
  static const char* const kCaptions[] = {"寸法【任意】", "寸法【中心→頂点】", "寸法【中心→辺】", "寸法【１辺長】"};
  return QString::fromUtf8(kCaptions[Kind & 3]);
}

QString SizeKindCaption(int Kind) {
  static const char* const kCaptions[] = {"寸法種別【任意】", "寸法種別【中心→頂点】", "寸法種別【中心→辺】", "寸法種別【１辺長】"};
  return QString::fromUtf8(kCaptions[Kind & 3]);
}

// An option outside 0 to 2 falls back to the centre caption instead of reading past the array.
QString BaseCaption(int Option) {
  const auto& Captions = TCmdRectangle::PolygonBaseCaptions;
  return QString::fromUtf8(Captions[Option >= 0 && Option < static_cast<int>(Captions.size()) ? Option : 0]);
}

// The level decides the answer codes: level 6 returns 60 or -6, level 606 returns 6060 or -606.
// That is how PolygonStep tells a fresh start from a change made on the way.
void ShowSidesMenu(TCommandContext& Context, int32_t Level) {
  BeginNumberInput(Context, true, false);
  Context.MenuP.SetMenu({}, true, QStringLiteral("◆正多角形　角数指定◆　角数 ="),
                        {static_cast<Extended>(ShapeToolState().PolygonSides)}, Level);
  OfferCalculator(Context, 1);
}

}  // namespace

void TCmdRectangle::ShowPolygonValues(TCommandContext& Context) {
  const uint8_t F = Context.State.InputOptionFlags;
  SetMessageLine(Context, 0,
                 F & kFixedSize ? QStringLiteral("寸法 =") +
                                      QString::asprintf("%7.3f", static_cast<double>(ShapeToolState().PolygonSize))
                                : QString());
  SetMessageLine(Context, 1,
                 F & kFixedAngle ? QStringLiteral("角度 =") +
                                       QString::asprintf("%7.4f", static_cast<double>(LineToolState().SpecifiedAngle))
                                 : QString());
}

// CmdStep is not touched, because PolygonClick sets kJustCreatedStep before calling this and [ESC]
// needs it to take the polygon back. Callers that want a clean start set it to 0 themselves.
void TCmdRectangle::ShowPolygonCentre(TCommandContext& Context) {
  Context.State.KeyPreview = true;
  Context.State.CmdMode = 0;
  Context.MenuP.SetMenu({QString(), QString(), SizeCaption(ShapeToolState().PolygonSizeKind), QStringLiteral("角度"),
                         QStringLiteral("平行"), QStringLiteral("角数変更")},
                        true, QStringLiteral("◆正多角形の中心点ﾏｳｽ指示◆ 任意(L) / 読取(R)"), NoInputValues, 60);
}

// Uses level 60 like the centre menu, so both send the same codes and CmdStep 4 alone tells them
// apart. The extra seventh item shows the base point held in CmdOption.
void TCmdRectangle::ShowPolygonPosition(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.KeyPreview = true;
  S.CmdStep = 4;
  S.CmdMode = kPolygonMode;
  S.RubberMode = 1;
  Context.MenuP.SetMenu({QString(), QString(), SizeCaption(ShapeToolState().PolygonSizeKind), QStringLiteral("角度"),
                         QStringLiteral("平行"), QStringLiteral("角数変更"), BaseCaption(S.CmdOption)},
                        true, QStringLiteral("◆正多角形位置ﾏｳｽ指示◆ 任意(L) / 読取(R)"), NoInputValues, 60);
}

// The polygon settings clear CmdMode but leave CmdStep, so a value of 4 here means that a band was
// interrupted and has to be resumed.
void TCmdRectangle::ShowPolygonLevel(TCommandContext& Context) {
  if (Context.State.CmdStep == 4) {
    ShowPolygonPosition(Context);
  } else {
    ShowPolygonCentre(Context);
  }
  ShowPolygonValues(Context);
}

void TCmdRectangle::ShowPolygonSizeMenu(TCommandContext& Context) {
  BeginNumberInput(Context, true, false);
  Context.MenuP.SetMenu({QStringLiteral("任意寸法(L)"), SizeKindCaption(ShapeToolState().PolygonSizeKind)}, true,
                        QStringLiteral("　　指定寸法 ="), {ShapeToolState().PolygonSize}, 603);
  OfferCalculator(Context, 1);
}

// A count that ReadPolygonSides turns down leaves the number menu open with the old value in
// force.
void TCmdRectangle::PolygonSides(TCommandContext& Context, Extended Value) {
  const std::optional<int> Sides = ReadPolygonSides(Value);
  if (!Sides) return;
  ShapeToolState().PolygonSides = *Sides;
  // Both tests are needed: SidesWithBand may still be set from an earlier level 606 when the count
  // is asked at level 6, which must start at the centre.
  if (Context.MenuP.MenuLevel == 606 && SidesWithBand) {
    ShowPolygonPosition(Context);
  } else {
    Context.State.CmdStep = 0;
    ShowPolygonCentre(Context);
  }
  ShowPolygonValues(Context);
}

bool TCmdRectangle::PolygonStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 6:
      // A new polygon starts with its size by the mouse, where the click is a vertex (1) or the
      // middle of a side (2); the centre (0) is not allowed.
      S.CmdOption = 1;
      ShapeToolState().PolygonSizeKind = 0;
      S.InputOptionFlags &= static_cast<uint8_t>(~kFixedSize);
      ShowSidesMenu(Context, 6);
      return true;
    case 60: case 6060:
      PolygonSides(Context, Click.Value1);
      return true;
    case -6:
      S.KeyPreview = true;
      S.CmdStep = S.CmdMode = 0;
      Context.MenuP.SetCommandMenu(Category);
      return true;
    case 601: case 602:
      PolygonClick(Context, Click.Index == 602);
      return true;
    case -60:
      PolygonEscape(Context);
      return true;
    case 606:
      EraseBand(Context);
      // Noted before the menu changes, since PolygonSides decides by it whether the band resumes.
      SidesWithBand = S.CmdStep == 4;
      S.CmdMode = 0;
      ShowSidesMenu(Context, 606);
      return true;
    case -606:
      ShowPolygonLevel(Context);
      return true;
    case 607: {
      // The centre menu has no seventh item, so the code is swallowed outside the position step.
      if (S.CmdStep != 4) return true;
      EraseBand(Context);
      // With a fixed size the options run 0, 1, 2, 0; with the size by the mouse 1, 2, 1, leaving
      // out the centre. The band goes first because it was drawn for the old base point.
      S.CmdOption = S.CmdOption >= 2 ? (S.InputOptionFlags & kFixedSize ? 0 : 1) : S.CmdOption + 1;
      Context.MenuP.SetItemCaption(7, BaseCaption(S.CmdOption));
      return true;
    }
    default:
      return false;
  }
}

bool TCmdRectangle::PolygonSettingStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TShapeToolState& Shape = ShapeToolState();
  switch (Click.Index) {
    case 603:
      EraseBand(Context);
      S.CmdMode = 0;
      // A typed size needs a kind, so free (0) becomes 1, centre to vertex. Case -603 sets it back
      // to 0 if no size is fixed by then.
      if (Shape.PolygonSizeKind == 0) Shape.PolygonSizeKind = 1;
      ShowPolygonSizeMenu(Context);
      return true;
    case 6030:
      if (!IsPositive(Click.Value1)) {
        OutOfRange();
        return true;
      }
      Shape.PolygonSize = Click.Value1;
      // From here the size no longer depends on the mouse, so the position step follows at once
      // without a centre click.
      S.InputOptionFlags |= kFixedSize;
      ShowPolygonPosition(Context);
      ShowPolygonValues(Context);
      return true;
    case 6031:
      S.InputOptionFlags &= static_cast<uint8_t>(~kFixedSize);
      Shape.PolygonSizeKind = 0;
      // The centre is a base point only for a fixed size, so giving up the size moves option 0 to
      // 1. PolygonEscape does the same.
      if (S.CmdOption == 0) S.CmdOption = 1;
      S.CmdStep = 0;
      ShowPolygonCentre(Context);
      ShowPolygonValues(Context);
      return true;
    case 6032:
      // Steps 1 to 2, 2 to 3 and 3 to 1, so free (0) is not reachable here. Only the caption
      // changes; the menu and its typed number stay.
      Shape.PolygonSizeKind = Shape.PolygonSizeKind % 3 + 1;
      Context.MenuP.SetItemCaption(2, SizeKindCaption(Shape.PolygonSizeKind));
      return true;
    case -603:
      // A size fixed earlier still holds after a cancel, so its placement resumes.
      if (S.InputOptionFlags & kFixedSize) {
        ShowPolygonPosition(Context);
      } else {
        Shape.PolygonSizeKind = 0;
        ShowPolygonLevel(Context);
      }
      return true;
    case 604:
      EraseBand(Context);
      S.CmdMode = 0;
      BeginNumberInput(Context, false, true);
      Context.MenuP.SetMenu({QStringLiteral("角度０(L)")}, true, QStringLiteral("　　指定角度 ="),
                            {LineToolState().SpecifiedAngle}, 604);
      OfferCalculator(Context, 1);
      return true;
    case 6040:
      // Infinity and NaN are dropped before folding; the menu stays open for another number.
      if (!std::isfinite(static_cast<double>(Click.Value1))) return true;
      S.InputOptionFlags |= kFixedAngle;
      LineToolState().SpecifiedAngle = linecmd::FoldDegrees(Click.Value1);
      ShowPolygonLevel(Context);
      return true;
    case 6041:
      // Only the flag goes. The angle itself is kept and offered again the next time level 604
      // opens.
      S.InputOptionFlags &= static_cast<uint8_t>(~kFixedAngle);
      ShowPolygonLevel(Context);
      return true;
    case -604: case -605:
      ShowPolygonLevel(Context);
      return true;
    case 605:
      EraseBand(Context);
      S.CmdMode = kReferenceMode;
      Context.MenuP.SetMenu({}, true, QStringLiteral("◆基準線ﾏｳｽ指示◆"), NoInputValues, 605);
      return true;
    case 6051:
      // Without a usable line nothing changes, and the reference mode stays on for another pick.
      if (const std::optional<Extended> Degrees = PickedLineDegrees(Context)) {
        S.InputOptionFlags |= kFixedAngle;
        LineToolState().SpecifiedAngle = *Degrees;
        ShowPolygonLevel(Context);
      }
      return true;
    default:
      return false;
  }
}

void TCmdRectangle::PolygonClick(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  TFPoint P;
  if (!GetInputPoint(Context, Read, true, P)) return;
  // Tests for anything but 4, so a click right after a finished polygon (kJustCreatedStep) starts
  // the next one.
  if (S.CmdStep != 4) {
    S.StartPoint = S.CurrentPoint = P;
    ShowPolygonPosition(Context);
    ShowPolygonValues(Context);
    return;
  }
  // A trial run before anything is created. The band stays on after a failure, and the message
  // tells a repeated start point from a polygon without size.
  if (!PolygonBand(Host.Canvas(), S, Host.InvScale(), P, lbCompute)) {
    if (P == S.StartPoint) {
      SamePoint();
    } else {
      NoSize();
    }
    return;
  }
  EraseBand(Context);
  PolygonBand(Host.Canvas(), S, Host.InvScale(), P, lbCreate);
  // One line per side is counted: five for a pentagon, and none if the commit fails.
  if (CommitCommandStep(Context, QStringLiteral("多角形作成"))) Host.UpdateCounters(ShapeToolState().PolygonSides, lkLines);
  S.CurrentPoint = P;
  S.RubberMode = 1;
  S.CmdStep = kJustCreatedStep;
  ShowPolygonCentre(Context);
}

void TCmdRectangle::PolygonEscape(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // Read before the switch, because the first case clears the flag it comes from.
  const bool Fixed = S.InputOptionFlags & kFixedSize;
  switch (S.CmdStep) {
    case 4:
      EraseBand(Context);
      if (Fixed) {
        S.InputOptionFlags &= static_cast<uint8_t>(~kFixedSize);
        ShapeToolState().PolygonSizeKind = 0;
        if (S.CmdOption == 0) S.CmdOption = 1;
        ShowPolygonValues(Context);
      }
      S.CmdStep = 0;
      ShowPolygonCentre(Context);
      return;
    case kJustCreatedStep:
      // The take-back runs whether or not the size is fixed; the flag only decides where to go on.
      // By mouse size the centre menu stays with the step at 0, so the next [ESC] leaves the
      // polygon.
      if (TakeBackCommittedStep(Context) && Fixed) {
        ShowPolygonPosition(Context);
        Context.Host->NudgeCursor();
      } else {
        S.CmdStep = S.CmdMode = 0;
      }
      return;
    default:
      S.KeyPreview = true;
      S.CmdStep = S.CmdMode = 0;
      Context.MenuP.SetCommandMenu(Category);
      return;
  }
}
