// The picture corrections: the picture is clicked, four marks are given on
// it and (but for the rectangle step of "角度→矩形補正") four on the
// drawing, then the execute item corrects it as one undo step.

#include <QString>
#include <memory>
#include <utility>

#include "commands/CmdPicture.h"
#include "commands/EditCommandSupport.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkGeometry.h"
#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "platform/UiServices.h"

namespace picture_marks {

// While CmdStep holds this value a click chooses the picture; TakePicture sets it back to 0 once a
// picture is held.
constexpr int32_t kAskPictureStep = 11;

// Indexed by the marks already given: with Marks at 4 the prompt is entry 4, the first mark on the
// drawing. ShowMarkLevel must not get here with 8.
const char* const kSuffixes[8] = {"　変換前第１点ﾏｳｽ指示", "　変換前第２点ﾏｳｽ指示", "　変換前第３点ﾏｳｽ指示",
                                  "　変換前第４点ﾏｳｽ指示", "　変換後第１点ﾏｳｽ指示", "　変換後第２点ﾏｳｽ指示",
                                  "　変換後第３点ﾏｳｽ指示", "　変換後第４点ﾏｳｽ指示"};

const char* TitleOf(int32_t Level) {
  switch (Level) {
    case 314: return "◆画像角度補正◆";
    case 315: return "◆画像矩形補正◆";
    default: return "◆画像４点補正◆";
  }
}

}  // namespace picture_marks

using namespace picture_marks;

// The further levels are computed from this one: 314 gives 314 * 10 + 1 = 3141 for the marks and
// 314 * 100 + 11 = 31411 for execute.
int32_t TCmdPicture::KindLevel() const {
  return Kind == kAngle ? 314 : Kind == kRectangle ? 315 : 317;
}

// An index is the menu level followed by the button, so 31412 is the second button at level 3141;
// a negative index is Esc at that level. An index that belongs to no correction returns false with
// nothing changed.
bool TCmdPicture::CorrectionStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 314: case 315: case 316: case 317: StartCorrection(Context, Index); return true;
    case -314: case -315: case -317:
      Context.State.CmdStep = 0;
      ShowLevel(Context, 31);
      return true;
    case 3141: case 3142: case 3151: case 3152: case 3171: case 3172: TakePicture(Context); return true;
    case 31411: case 31412: case 31511: case 31512: case 31711: case 31712:
      Mark(Context, Index % 10 == 2);
      return true;
    case -3141: case -3151: case -3171: TakeBackMark(Context); return true;
    case -31411: case -31511: case -31711: TakeBackMark(Context); return true;
    case 314111: case 315111: case 317111: Execute(Context); return true;
    default: return false;
  }
}

void TCmdPicture::StartCorrection(TCommandContext& Context, int32_t Item) {
  AngleThenRectangle = Item == 316;
  Kind = Item == 315 ? kRectangle : Item == 317 ? kFourPoints : kAngle;
  Marks = 0;
  Corrected = nullptr;
  HideGrips(Context);
  Context.State.CmdMode = PictureMode;
  Context.State.CmdStep = kAskPictureStep;
  Context.Host->Canvas().Invalidate();
  ShowLevel(Context, KindLevel());
}

// The click that, on the picture's own control, starts the marks.
void TCmdPicture::TakePicture(TCommandContext& Context) {
  if (Context.State.CmdStep != kAskPictureStep || Corrected != nullptr) return;
  TMvkImage* Picture = PictureAt(Context);
  if (Picture == nullptr) return;
  Corrected = Picture;
  Context.State.PickedEntity2 = Picture;
  Context.State.CmdStep = 0;
  Marks = 0;
  ShowMarkLevel(Context);
}

void TCmdPicture::ShowMarkLevel(TCommandContext& Context) {
  const int32_t Level = KindLevel();
  // Eight marks are enough for every kind. The rectangle that follows an angle correction needs
  // four, since After is still filled.
  if (Marks >= 8 || (AngleThenRectangle && Kind == kRectangle && Marks >= 4)) {
    ShowLevel(Context, Level * 100 + 11);
    return;
  }
  const QString Prompt = QString::fromUtf8(TitleOf(Level)) + QString::fromUtf8(kSuffixes[Marks]);
  Context.MenuP.SetMenu({QString(), QString()}, true, Prompt, NoInputValues, Level * 10 + 1);
}

// In the pen of colour 1: a selected line's XOR preview would take
// whatever pen was set last, and a repaint another one than the click.
void TCmdPicture::AddCross(TCommandContext& Context, TFPoint P) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkList* Kept = Context.Host->CollectedPoints();
  // Two lines, 4 units long in drawing coordinates, cross at P. DropCrosses relies on there being
  // two to a mark.
  for (const auto& [From, To] : {std::pair{TFPoint{P.X - 2, P.Y}, TFPoint{P.X + 2, P.Y}},
                                 std::pair{TFPoint{P.X, P.Y - 2}, TFPoint{P.X, P.Y + 2}}}) {
    auto Line = std::make_unique<TMvkLine>(From, 0, To, 1, 1, 0, 0, 0);
    Canvas.DrawData(*Line, dmXorPreview);
    if (Kept != nullptr) Kept->InsertInLayer(0, 0, std::move(Line));
  }
  Canvas.ScreenChanged();
}

void TCmdPicture::DropCrosses(TCommandContext& Context, int Count, bool Oldest) {
  TMvkList* Kept = Context.Host->CollectedPoints();
  if (Kept == nullptr) return;
  // Two lines go for a mark. Callers that clear everything pass the number of lines, twice what is
  // needed, and the test for an empty list ends the loop: 5 marks leave 10 lines, the limit is 20,
  // and it stops after 10.
  for (int i = 0; i < 2 * Count && Kept->Count() > 0; ++i) {
    // The end of the list is looked up again on each pass because Extract shortens it. Drawing the
    // line once more in XOR wipes it, and it is freed when the pass ends.
    const std::unique_ptr<TMvkData> Line = Kept->Extract(Oldest ? Kept->Count() - 1 : 0);
    if (Line) Context.Host->Canvas().DrawData(*Line, dmXorPreview);
  }
  Context.Host->Canvas().ScreenChanged();
}

// A mark on the spot of an earlier mark of the same four would give a side
// of no length: refused.
void TCmdPicture::Mark(TCommandContext& Context, bool Read) {
  if (Corrected == nullptr || Marks >= 8) return;
  TFPoint P;
  if (!ReadPickedEntity(Context, Read, false, P)) return;
  const bool OnPicture = Marks < 4;
  TCorrectionMarks& Set = OnPicture ? Before : After;
  // With Marks at 5 the new mark goes to After[1]. Repeats are looked for within that set, so a
  // mark on the drawing may lie where one on the picture does.
  const int Index = OnPicture ? Marks : Marks - 4;
  if (RepeatsMark(Set, Index, P)) {
    Refuse(QStringLiteral("同一点です"));
    return;
  }
  Set[static_cast<std::size_t>(Index)] = P;
  AddCross(Context, P);
  ++Marks;
  ShowMarkLevel(Context);
}

void TCmdPicture::TakeBackMark(TCommandContext& Context) {
  if (Marks == 0) {
    // Back to the question for the picture, with no mark left standing.
    if (const TMvkList* Kept = Context.Host->CollectedPoints()) DropCrosses(Context, Kept->Count());
    Corrected = nullptr;
    HideGrips(Context);
    Context.State.CmdMode = PictureMode;
    Context.State.CmdStep = kAskPictureStep;
    ShowLevel(Context, KindLevel());
    return;
  }
  // The coordinates stay in Before or After until the next mark overwrites them. At the execute
  // level of eight marks this goes back to 7 and asks for the last mark again.
  --Marks;
  DropCrosses(Context, 1);
  ShowMarkLevel(Context);
}

void TCmdPicture::Execute(TCommandContext& Context) {
  if (Corrected == nullptr) return;
  // The same condition as in ShowMarkLevel; the two must agree, or the execute item would be
  // offered and do nothing.
  const bool Ready = Marks >= 8 || (AngleThenRectangle && Kind == kRectangle && Marks >= 4);
  if (!Ready) return;
  Extended Angle = 0, SX = 1, SY = 1;
  bool Done = false;
  switch (Kind) {
    case kAngle:
      Done = CorrectionAngle(Before, After, Angle) &&
             ChangePicture(Context, [Angle](TMvkImage& P) { P.RotateFree(false, Angle); });
      if (Done && AngleThenRectangle) {
        // The marks on the drawing stay: the rectangle is measured to them.
        DropCrosses(Context, 4, true);
        Kind = kRectangle;
        // Before is given anew on the turned picture, while After keeps its four marks. Returning
        // without EndCorrection keeps Corrected for that step.
        Marks = 0;
        ShowMarkLevel(Context);
        return;
      }
      break;
    case kRectangle:
      // After an angle correction the rectangle's marks on the drawing are
      // those the angle correction was given.
      Done = CorrectionScales(Before, After, SX, SY) && ChangePicture(Context, [&](TMvkImage& P) {
               TFPoint C1 = P.GetPos(), C2;
               P.GetEndPos(C2);
               RectangleCorrectedCorners(C1, C2, Before, After, SX, SY);
               P.SetCorners(C1, C2);
             });
      break;
    case kFourPoints:
      Done = FourPointCorrection(Before, After, Angle, SX, SY) && ChangePicture(Context, [&](TMvkImage& P) {
               TFPoint C1 = P.GetPos(), C2;
               P.GetEndPos(C2);
               // The middle has to be taken before the picture turns: corners (0, 0) and (10, 4)
               // give (5, 2).
               const TFPoint M{(C1.X + C2.X) / 2, (C1.Y + C2.Y) / 2};
               P.RotateFree(false, Angle);
               // The marks were set on the unturned picture, so a copy of them is turned about M
               // by the same angle and distance kept, to stay on the same spots. The corners are
               // then read again, as turning changes them.
               TCorrectionMarks Turned = Before;
               for (TFPoint& B : Turned) PolarFromDirection(M, B, B, FPointDistance(B, M), Angle);
               C1 = P.GetPos();
               P.GetEndPos(C2);
               RectangleCorrectedCorners(C1, C2, Turned, After, SX, SY);
               P.SetCorners(C1, C2);
             });
      break;
  }
  // A failed correction ends the command as well: the marks are dropped and the picture has to be
  // chosen again.
  if (!Done) mvk::Beep();
  EndCorrection(Context);
}

void TCmdPicture::EndCorrection(TCommandContext& Context) {
  if (const TMvkList* Kept = Context.Host->CollectedPoints()) DropCrosses(Context, Kept->Count());
  Context.State.CmdMode = 0;
  Context.State.CmdStep = 0;
  Corrected = nullptr;
  Marks = 0;
  HideGrips(Context);
  Context.Host->Canvas().Invalidate();
  ShowLevel(Context, 3);
}
