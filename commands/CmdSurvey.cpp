/*
 * Turns menu item numbers into survey actions: setting the survey origin and north direction,
 * making survey points, picking the two points of a radial traverse and converting survey data. A
 * click is offered to one step method after another until one returns true; a step answers by
 * changing the shared command state, asking the host to do the work or showing another menu level.
 * Instrument and BackSight carry the traverse from one click to the next, so the instrument has to
 * be picked before the back sight. Leaving or restarting the category releases what a
 * half-finished command still holds.
 */
#include "commands/CmdSurvey.h"

#include <cmath>

#include "commands/CmdSurveySupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkGeometry.h"
#include "core/MvkServey.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/AngleInput.h"
#include "platform/UiServices.h"

namespace {

constexpr int kDottedLineMode = 31;  // a dotted line from the instrument point follows the pointer
// The angle input reports back as an item click: this number for an accepted angle, its negative
// for a cancelled one.
constexpr int kAngleAccepted = 1000;

// Level 1 with the north direction in its third item.
void ShowAxisMenu(TCommandContext& Context, float Degrees) {
  ShowSurveyMenu(Context, 1);
  Context.MenuP.SetItemCaption(3, QStringLiteral("図面上の北方向設定【") + QString::asprintf("%7.4f", Degrees) +
                                      QStringLiteral("】"));
}

// The direction from one survey point to another on their survey
// coordinates, clockwise from north (radians in [0, 2pi)).
Extended SurveyBearing(const TMvkServey& From, const TMvkServey& To) {
  TDPoint A;
  TDPoint B;
  From.GetDPoint(A);
  To.GetDPoint(B);
  return DPointAngle(A, B, 1);
}

}  // namespace

TCmdSurvey::TCmdSurvey(std::unique_ptr<TSurveyCommandHost> Host) : Host(std::move(Host)) {}

// Leading digits name the level and a negative number leaves it: 41 picks an instrument and opens
// level 41, 411 then picks the back sight, and -41 goes back to level 4. True from a step means
// the number was its own, not that the action succeeded, so a failed pick must return true as
// well.
void TCmdSurvey::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (TopMenuStep(Context, Click.Index)) return;
  if (AxisStep(Context, Click)) return;
  if (PointInputStep(Context, Click.Index)) return;
  if (AttributeStep(Context, Click.Index)) return;
  if (RangeStep(Context, Click.Index)) return;
  if (TraverseStep(Context, Click.Index)) return;
  if (InverseStep(Context, Click.Index)) return;
  if (ParcelStep(Context, Click)) return;
  DataStep(Context, Click.Index);
}

// However the command ends, the points it selected or highlighted (the
// bulk edit's selection, a traverse's instrument and back sight) are let
// go, in the drawing it ran on.
void TCmdSurvey::CategoryLeft(TCommandContext& Context) {
  // Covers the inverse traverse too, which keeps its points in the same Instrument and BackSight.
  ReleaseTraversePoints(Context);
  Host->SelectAllSurveyPoints(false);
  Range.clear();
  // An index into the parcel list of the drawing being left, so it must not be carried over to
  // another one.
  ParcelBeingEdited = -1;
}

// The command starts afresh, also where it ended without a switch.
void TCmdSurvey::CategoryChosen(TCommandContext& Context, bool) { CategoryLeft(Context); }

std::vector<TCommandMenu> TCmdSurvey::Menus() const { return SurveyCommandMenus(); }

bool TCmdSurvey::TopMenuStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 1:
      ShowAxisMenu(Context, Host->SurveyAxisAngle());
      return true;
    case 2: case 3: case 4: case 5: case 7:
      ShowSurveyMenu(Context, Index);
      return true;
    case 6:
      ParcelBeingEdited = -1;
      Context.State.ParcelOutlines = true;
      ShowSurveyMenu(Context, 6);
      if (Context.Host) Context.Host->Canvas().Invalidate();
      return true;
    case -1: case -2: case -3: case -4: case -5: case -6: case -7:
      ShowSurveyTopMenu(Context);
      return true;
    default:
      return false;
  }
}

bool TCmdSurvey::AxisStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 11: case 12: {
      TFPoint P;
      // When no point was read the click still counts as handled, and the level stays open for
      // another try.
      if (!GetInputPoint(Context, Click.Index == 12, false, P)) return true;
      S.CurrentPoint = P;
      // The guide is up while the dialog asks about the proposed origin. If the dialog is refused
      // or there is no host to run it, the guide is taken down again and the menu stays as it was.
      Host->ShowOriginGuide(P, true);
      const bool Ok = Context.Host != nullptr && Context.Host->RunUtilityDialog(6);
      if (Ok) {
        ShowSurveyTopMenu(Context);
      } else {
        Host->ShowOriginGuide(P, false);
      }
      return true;
    }
    case 13:
      S.CmdMode = 0;
      S.AngleInputState = 3;
      OperationsOf(Context).AngleInput(Context, 1);
      return true;
    case kAngleAccepted: {
      // The input counts counterclockwise from +X, the north direction clockwise from +Y, hence 90
      // minus it: 30 gives 60, and 135 gives -45, which becomes 315. One added turn is enough for
      // inputs up to 450.
      float Degrees = static_cast<float>(90 - AngleInputResult());
      if (Degrees < 0) Degrees += 360;
      Host->SetSurveyAxisAngle(Degrees);
      ShowAxisMenu(Context, Degrees);
      return true;
    }
    case -kAngleAccepted:
      S.RubberMode = 1;
      // Nothing was stored on a cancel, so the caption shows the angle still in force.
      ShowAxisMenu(Context, Host->SurveyAxisAngle());
      return true;
    default:
      return false;
  }
}

bool TCmdSurvey::PointInputStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 21:
      ShowSurveyMenu(Context, 21);
      return true;
    case 22:
      Host->SurveyListDialog(0, -1, -1);
      return true;
    case 211: case 212: {
      TFPoint P;
      if (!ReadPickedEntity(Context, Index == 212, false, P)) return true;
      const int Number = Host->MakeSurveyPoint(P, QStringLiteral("Pt-"));
      // A negative number means no point was made, so there is nothing to open the dialog for.
      if (Number >= 0) Host->EditSurveyPoint(Number, 1);
      return true;
    }
    case -21:
      ShowSurveyMenu(Context, 2);
      return true;
    default:
      return false;
  }
}

bool TCmdSurvey::TraverseStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 41: case 42:
      // The pick goes straight in: -1 for a miss is turned away inside PickInstrument, and
      // PickBackSight does the same.
      PickInstrument(Context, PickSurveyPoint(Context, true));
      return true;
    case 411: case 412:
      PickBackSight(Context, PickSurveyPoint(Context, true));
      return true;
    case 43: case 413:
      ShowSurveyMenu(Context, Index);
      return true;
    case 431: case 432:
      PickInstrument(Context, NewTraversePoint(Context, Index == 432));
      return true;
    case 4131: case 4132:
      PickBackSight(Context, NewTraversePoint(Context, Index == 4132));
      return true;
    case -43:
      ShowSurveyMenu(Context, 4);
      return true;
    case -413:
      // The instrument is kept, so another way of giving the back sight can be chosen.
      ShowSurveyMenu(Context, 41);
      return true;
    case -41:
      EndSurveyBand(Context);
      ReleaseTraversePoints(Context);
      ShowSurveyMenu(Context, 4);
      return true;
    default:
      return false;
  }
}

// A missed read, a point not made and a cancelled dialog all come back as -1, so the callers leave
// the traverse as it is.
int TCmdSurvey::NewTraversePoint(TCommandContext& Context, bool Read) {
  TFPoint P;
  if (!ReadPickedEntity(Context, Read, false, P)) return -1;
  const int Number = Host->MakeSurveyPoint(P, QStringLiteral("T-"));
  if (Number < 0 || !Host->EditSurveyPoint(Number, 1)) return -1;
  return Number;
}

void TCmdSurvey::PickInstrument(TCommandContext& Context, int Number) {
  if (Number < 0) return;
  // Has to precede the assignment: it resets Instrument and BackSight to -1 and takes the marks
  // off a station picked earlier.
  ReleaseTraversePoints(Context);
  Instrument = Number;
  MarkSurveyPoint(Context, Number, 1, 1);
  Context.Host->SetCounterMessage(0, QStringLiteral("器械点＝") + SurveyPointName(Context, Number));
  const TFPoint P = SurveyPointOf(Context, Number)->GetPos();
  MoveSurveyBandStart(Context, P);
  Context.State.SecondEndPoint = P;
  Context.State.CmdMode = kDottedLineMode;
  ShowSurveyMenu(Context, 41);
}

void TCmdSurvey::PickBackSight(TCommandContext& Context, int Number) {
  if (Number < 0) return;
  // The back sight gives the traverse its direction: the station itself
  // gives none.
  if (Number == Instrument || SurveyPointOf(Context, Instrument) == nullptr) {
    mvk::Beep();
    return;
  }
  BackSight = Number;
  MarkSurveyPoint(Context, Number, 1, 2);
  Context.Host->SetCounterMessage(1, QStringLiteral("後視点＝") + SurveyPointName(Context, Number));
  Context.State.SecondEndPoint = SurveyPointOf(Context, Number)->GetPos();
  // The direction the traverse starts from: the bearing from instrument to back sight, taken while
  // both numbers are still held.
  AngleStepBase = SurveyBearing(*SurveyPointOf(Context, Instrument), *SurveyPointOf(Context, Number));
  EndSurveyBand(Context);
  // The sheet gets both numbers before they are released; afterwards they are -1 and the traverse
  // starts over at level 4.
  Host->SurveyListDialog(1, Instrument, BackSight);
  ReleaseTraversePoints(Context);
  ShowSurveyMenu(Context, 4);
}

void TCmdSurvey::ReleaseTraversePoints(TCommandContext& Context) {
  for (int Number : {Instrument, BackSight}) MarkSurveyPoint(Context, Number, 0, 0);
  // The counter messages are cleared only if a point was held. This also runs when the category is
  // chosen or left, and must not wipe text that is not the traverse's.
  if ((Instrument >= 0 || BackSight >= 0) && Context.Host) {
    Context.Host->SetCounterMessage(0, QString());
    Context.Host->SetCounterMessage(1, QString());
  }
  Instrument = BackSight = -1;
}

// The host's results are dropped: true here says the item was recognised, even if nothing was
// made.
bool TCmdSurvey::DataStep(TCommandContext&, int32_t Index) {
  switch (Index) {
    case 71:
      Host->SurveyMarksToEntities();
      return true;
    case 72:
      Host->SurveyLabelsToTexts();
      return true;
    default:
      return false;
  }
}
