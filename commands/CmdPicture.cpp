/*
 * Serves the picture and object levels of a category it shares with a paint handler, which
 * receives the clicks of the other levels. A click is offered to PictureStep, CorrectionStep and
 * ObjectStep in turn until one accepts it. Pictures live in the drawing's image list, where a
 * State of 1 marks a selected one that shows its grips. Changing a picture is logged and closed as
 * one undoable step, and so is reading in a group of files.
 */
#include "commands/CmdPicture.h"

#include <QSize>
#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace picture_steps {

// Half a second of arc: a line this close to horizontal takes a picture.
constexpr Extended kHorizontal = std::numbers::pi_v<Extended> / 1296000;

const char* const PictureModePrompt =
    "◆画像モード◆　画像をﾏｳｽ指示（複数選択は CTRL+）　移動・サイズ変更ができます";
const char* const kNoOle = "このシステムではOLEオブジェクトの挿入・編集はできません";

// Strips digits from the right until one is left, ignoring the sign: 31411 and -31 both give 3.
int LeadingDigit(int32_t Index) {
  int V = std::abs(Index);
  while (V >= 10) V /= 10;
  return V;
}

}  // namespace picture_steps

using namespace picture_steps;

// Scales a picture by Zoom and keeps the frame between the smallest size and Widest. With a Zoom
// of 0.18 and a Widest of 1000, 4000 by 3000 becomes 720 by 540; with a Widest of 600 the scale
// drops to 0.15 and gives 600 by 450, provided the short side is not under MinFrameSize.
QSize NewPictureFrame(QSize Picture, Extended Zoom, int Widest) {
  const int Short = std::min(Picture.width(), Picture.height());
  const int Long = std::max(Picture.width(), Picture.height());
  // A picture without a size gets the smallest square; the divisions below need sides above zero.
  if (Short <= 0) return {TMvkImage::MinFrameSize, TMvkImage::MinFrameSize};
  Extended Scale = Zoom;
  // The scale is raised for both sides together, so a small picture keeps its proportions.
  if (Short * Zoom < TMvkImage::MinFrameSize) Scale = Extended(TMvkImage::MinFrameSize) / Short;
  // However large or long the picture, its frame stays within the widest
  // frame the canvas shows whole: a sliver that would run past it gets the
  // smallest frame across.
  if (Long * Scale > Widest) Scale = Extended(std::max(Widest, TMvkImage::MinFrameSize)) / Long;
  // The lower limit is applied to each side again, because the cut to Widest may have made the
  // short side too small; only then are the proportions lost.
  const auto Side = [Scale](int Pixels) { return std::max(TMvkImage::MinFrameSize, RoundHalfEven(Pixels * Scale)); };
  return {Side(Picture.width()), Side(Picture.height())};
}

// The paint handler is borrowed and the picture host is owned. Either may be null, so their uses
// are guarded.
TCmdPicture::TCmdPicture(TCommandHandler* PaintHandler, std::unique_ptr<TPictureHost> PictureHost)
    : Paint(PaintHandler), Host(std::move(PictureHost)) {}

void TCmdPicture::CategoryChosen(TCommandContext& Context, bool Again) {
  AspectOption = 0;
  Corrected = nullptr;
  Marks = 0;
  if (Paint != nullptr) Paint->CategoryChosen(Context, Again);
}

// The dispatcher resets the paint handler itself: it is one of its handlers.
void TCmdPicture::ResetRememberedValues() { AspectOption = 0; }

std::vector<TCommandMenu> TCmdPicture::Menus() const {
  // The item's text names the current setting, so the menu has to be shown again after
  // AspectOption changes.
  const char* Aspect = AspectOption == 0 ? "サイズ縦横比率【固定】" : "サイズ縦横比率【自由】";
  return {
      {3, {"画像変形(L)", "画像読込(R)"}, true, "◆ピクチャ◆", NoInputValues},
      {31, {"", "", Aspect, "角度補正", "矩形補正", "角度→矩形補正", "４点補正"}, true, PictureModePrompt,
       NoInputValues},
      {314, {"", ""}, true, "◆画像角度補正◆　画像をﾏｳｽ指示", NoInputValues},
      {315, {"", ""}, true, "◆画像矩形補正◆　画像をﾏｳｽ指示", NoInputValues},
      {317, {"", ""}, true, "◆画像４点補正◆　画像をﾏｳｽ指示", NoInputValues},
      {31411, {"画像角度補正実行"}, true, "◆画像角度補正◆", NoInputValues},
      {31511, {"画像矩形補正実行"}, true, "◆画像矩形補正◆", NoInputValues},
      {31711, {"画像４点補正実行"}, true, "◆画像４点補正◆", NoInputValues},
      {4, {"", "", "オブジェクト挿入"}, true, "◆オブジェクトモード◆", NoInputValues},
  };
}

void TCmdPicture::ShowLevel(TCommandContext& Context, int32_t Level) {
  ShowCommandMenu(Context.MenuP, Menus(), Level);
}

// Clicks whose number does not begin with 3 or 4 belong to the paint handler, and so do all clicks
// when there is no command host.
void TCmdPicture::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  const int Lead = LeadingDigit(Click.Index);
  if (Context.Host == nullptr || (Lead != 3 && Lead != 4)) {
    if (Paint != nullptr) Paint->ItemClick(Context, Click);
    return;
  }
  // The picture being corrected is remembered between clicks and may have been deleted meanwhile.
  // It is checked through a TMvkData copy before any step can use it.
  if (Corrected != nullptr) {
    TMvkData* Held = Corrected;
    ForgetIfGone(Context, Held);
    if (Held == nullptr) Corrected = nullptr;
  }
  if (!PictureStep(Context, Click.Index) && !CorrectionStep(Context, Click.Index)) ObjectStep(Context, Click.Index);
}

bool TCmdPicture::PictureStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 3: ShowLevel(Context, 3); return true;
    case -3:
      // Esc right after pictures were read takes them back.
      if (Context.State.CmdStep == kJustCreatedStep) {
        TakeBackCommittedStep(Context);
        // Cleared so that the next Esc goes to the top menu and does not take back a second step.
        Context.State.CmdStep = 0;
        Context.Host->Canvas().Invalidate();
        return true;
      }
      ShowTopMenu(Context, Category, false);
      return true;
    case 31: EnterPictureMode(Context); return true;
    case 32: InsertPictures(Context); return true;
    case -31: LeavePictureMode(Context); return true;
    case 311: SelectPicture(Context); return true;
    case 312: FitToLine(Context); return true;
    case 313:
      // The option is the category's, which the window's sizing reads.
      Context.State.CmdOption = (Context.State.CmdOption + 1) % 2;
      AspectOption = Context.State.CmdOption;
      ShowLevel(Context, 31);
      return true;
    default: return false;
  }
}

bool TCmdPicture::ObjectStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 4:
      Context.State.CmdMode = ObjectMode;
      ShowLevel(Context, 4);
      return true;
    // Inserting an object only tells the user that it is not available; the mode and menu stay.
    case 43:
      mvk::Beep();
      mvk::ShowMessage(QString::fromUtf8(kNoOle));
      return true;
    case -4:
      Context.State.CmdMode = 0;
      ShowTopMenu(Context, Category, false);
      return true;
    default: return false;
  }
}

void TCmdPicture::EnterPictureMode(TCommandContext& Context) {
  // Takes over the setting the category holds now, so the menu text agrees with it on entry.
  AspectOption = Context.State.CmdOption;
  Context.State.CmdMode = PictureMode;
  Context.State.CmdStep = 0;
  ShowLevel(Context, 31);
}

void TCmdPicture::LeavePictureMode(TCommandContext& Context) {
  HideGrips(Context);
  Context.State.CmdMode = 0;
  Context.State.CmdStep = 0;
  Context.Host->Canvas().Invalidate();
  ShowLevel(Context, 3);
}

// Deselects the pictures whose State is 1 and leaves other states alone. It does not repaint;
// SelectPicture and LeavePictureMode do that afterwards.
void TCmdPicture::HideGrips(TCommandContext& Context) {
  TMvkList* Pictures = DocListOf(Context, lkImages);
  if (Pictures == nullptr) return;
  for (int i = 0; i < Pictures->Count(); ++i) {
    TMvkData* Picture = Pictures->Item(i);
    if (Picture->State != 1) continue;
    Picture->State = 0;
    Picture->ShowGrips(false);
  }
}

// Finds the frontmost picture under the pointer, tested in screen pixels against its control.
// Where pictures overlap the highest ZOrder wins, and on a tie the one earlier in the list.
TMvkImage* TCmdPicture::PictureAt(TCommandContext& Context) const {
  TMvkList* Pictures = DocListOf(Context, lkImages);
  if (Pictures == nullptr) return nullptr;
  TMvkImage* Front = nullptr;
  for (int i = 0; i < Pictures->Count(); ++i) {
    auto* Picture = dynamic_cast<TMvkImage*>(Pictures->Item(i));
    if (Picture == nullptr || !Picture->ControlContains(Context.State.MousePixel)) continue;
    if (Front == nullptr || Picture->Control.ZOrder > Front->Control.ZOrder) Front = Picture;
  }
  return Front;
}

// Gives the first picture in list order with State 1, or null when none is selected.
TMvkImage* TCmdPicture::SelectedPicture(TCommandContext& Context) const {
  TMvkList* Pictures = DocListOf(Context, lkImages);
  if (Pictures == nullptr) return nullptr;
  for (int i = 0; i < Pictures->Count(); ++i) {
    auto* Picture = dynamic_cast<TMvkImage*>(Pictures->Item(i));
    if (Picture != nullptr && Picture->State == 1) return Picture;
  }
  return nullptr;
}

// A click in picture mode makes the picture under it the only selected one.
void TCmdPicture::SelectPicture(TCommandContext& Context) {
  // The old selection is dropped before the search, so a click beside the pictures leaves none
  // selected.
  HideGrips(Context);
  if (TMvkImage* Picture = PictureAt(Context)) {
    Picture->State = 1;
    Picture->ShowGrips(true);
    Picture->BringGripsToFront();
    Context.State.PickedEntity2 = Picture;
  }
  Context.Host->Canvas().Invalidate();
}

// Runs Change on the picture in Corrected and closes it as one undoable step. The caller sets
// Corrected first; when it is null nothing is done and the result is false.
bool TCmdPicture::ChangePicture(TCommandContext& Context, const std::function<void(TMvkImage&)>& Change) {
  if (Corrected == nullptr) return false;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // Logged before Change runs, since afterwards the log would be given the picture already
  // altered.
  Canvas.LogChange(Corrected, ckModified, lkImages);
  Change(*Corrected);
  Canvas.Invalidate();
  Context.State.CmdStep = 0;
  const bool Closed = CloseCommandStep(Context, QStringLiteral("画像補正"));
  return Closed;
}

// Fits the selected picture to the width of the line under the pointer, keeping its proportions.
// Without both a line and a selected picture the click does nothing.
void TCmdPicture::FitToLine(TCommandContext& Context) {
  const TPicked Line = PickNearest(Context, Context.State.MousePixel, lkLines);
  auto* L = dynamic_cast<TMvkLine*>(Line.Data);
  TMvkImage* Picture = SelectedPicture(Context);
  if (L == nullptr || Picture == nullptr) return;
  const Extended Theta = L->GetAngle();
  // A line drawn from right to left has an angle near plus or minus pi, so both directions count
  // as horizontal.
  if (!(std::abs(Theta) < kHorizontal || std::abs(std::abs(Theta) - std::numbers::pi_v<Extended>) < kHorizontal)) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("ほぼ水平線を選択してください"));
    return;
  }
  TFPoint A = L->GetPos(), B = EndPosOf(*L);
  // Puts the left end in A, whichever way the line was drawn.
  if (B.X < A.X) std::swap(A, B);
  const Extended Length = std::hypot(Extended(B.X) - A.X, Extended(B.Y) - A.Y);
  Picture->ShowGrips(false);
  // ChangePicture works on Corrected, so it is lent the picture for this call and cleared
  // afterwards.
  Corrected = Picture;
  ChangePicture(Context, [&](TMvkImage& P) {
    const TFPoint C1 = P.GetPos();
    TFPoint C2;
    P.GetEndPos(C2);
    // Height divided by width, or 0 for a picture of no width to avoid dividing by zero. Corners
    // (0, 30) and (40, 0) give 0.75; on a line of length 100 from (10, 50) the new corners are
    // (10, 50) and (110, -25).
    const Extended Ratio = (C1.X != C2.X) ? (Extended(C1.Y) - C2.Y) / (Extended(C2.X) - C1.X) : 0;
    P.SetCorners(A, {static_cast<float>(A.X + Length), static_cast<float>(A.Y - Length * Ratio)});
  });
  Corrected = nullptr;
}

void TCmdPicture::InsertPictures(TCommandContext& Context) {
  const QStringList Files = Host ? Host->ChoosePictureFiles() : QStringList();
  // An absent host gives an empty list too, so Host can be used below without another check.
  if (Files.isEmpty()) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkList* Pictures = DocListOf(Context, lkImages);
  if (Pictures == nullptr) return;
  // Sizes and places in widget pixels, set in the canvas's own.
  const Extended Zoom = 180.0 / std::max(1, Host->CanvasWidth());
  const int Step = Canvas.ScaledPixels(InsertStep);
  QPoint Pixel(Canvas.ScaledPixels(100), Canvas.ScaledPixels(100));
  int Made = 0;
  QStringList Refused, TooLarge;
  for (const QString& File : Files) {
    // The picture is owned here until it goes into the list, so a file refused below is discarded
    // by the continue and leaves nothing in the drawing.
    auto Picture = std::make_unique<TMvkImage>(Canvas.ScreenToWorld(Pixel), 0.0f, mvk::QStringToCp932(File), 0,
                                               Canvas.CurLayer, Canvas.CurGroup);
    // A file that cannot be shown is not made into a picture.
    if (!Picture->CreateControl(Pixel, Zoom)) {
      const QSize Size = Picture->PictureSize();
      if (Picture->TooLarge()) {
        TooLarge << QStringLiteral("%1（%2×%3）").arg(File).arg(Size.width()).arg(Size.height());
      } else {
        Refused << File + QStringLiteral("：") + Picture->LoadError();
      }
      continue;
    }
    const QSize Widget = NewPictureFrame(Picture->PictureSize(), Zoom, Host->CanvasWidth());
    const QSize Frame(Canvas.ScaledPixels(Widget.width()), Canvas.ScaledPixels(Widget.height()));
    Picture->Control.Width = Frame.width();
    Picture->Control.Height = Frame.height();
    const QPoint Corner = Pixel + QPoint(Frame.width(), Frame.height());
    // The paper corners come from the same pixel frame as the control's size, so the two agree.
    Picture->SetCorners(Canvas.ScreenToWorld(Pixel), Canvas.ScreenToWorld(Corner));
    Picture->Control.Visible = true;
    // The list takes ownership in the next line and leaves Picture null, so the pointer for the
    // log is fetched first.
    TMvkImage* Placed = Picture.get();
    Pictures->InsertInLayer(Canvas.CurGroup, Canvas.CurLayer, std::move(Picture));
    Canvas.LogChange(Placed, ckAdded, lkImages);
    // Each picture is offset from the last so that they do not hide each other; a refused file
    // does not use up a place.
    Pixel += QPoint(Step, Step);
    ++Made;
  }
  Canvas.Invalidate();
  Context.State.CmdStep = 0;
  // All pictures of one choice form a single step and are taken back together; when every file was
  // refused, no step is committed.
  if (Made > 0 && CommitCommandStep(Context, QStringLiteral("画像読込"))) Context.Host->UpdateCounters(Made, lkImages);
  // Refusals are gathered and shown in one message after the loop, so a bad file does not
  // interrupt the others.
  if (!Refused.isEmpty() || !TooLarge.isEmpty()) {
    QStringList Text;
    if (!Refused.isEmpty()) Text << QStringLiteral("画像を読み込めません") << Refused;
    if (!TooLarge.isEmpty()) Text << QStringLiteral("画像が大きすぎるため読み込めません") << TooLarge;
    mvk::Beep();
    mvk::ShowMessage(Text.join(QLatin1Char('\n')));
  }
}
