/*
 * Loads a linked picture, turns its pixels and keeps its drawing rectangle in step with the turn.
 * LoadPicture fills FilePixels, and RebuildShown derives Shown from them and Rotation, so a new
 * turn starts from the file's pixels rather than from already turned ones. The rotate methods
 * therefore settle Rotation first and rebuild last. LoadDrawingPictures runs the same load over a
 * list under a shared pixel budget.
 */
#include "core/MvkImage.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "core/MvkList.h"
#include "core/PictureCache.h"
#include "core/PictureTurns.h"
#include "platform/Cp932.h"

namespace {

constexpr Extended DegreesPerRadian = 180.0L / PiExt;
constexpr Extended RightAngleTolerance = 1e-4L;  // degrees

// Which quarter turn a normalised rotation is: 0 none, 1 clockwise, 2 half,
// 3 counter-clockwise, -1 a free turn.
int QuarterKindOf(float Degrees) {
  // Exact comparison is enough because NormalizePictureRotation snaps near-right angles to these
  // very values; it never returns -180, so 180 alone stands for the half turn.
  if (Degrees == 0.0f) return 0;
  if (Degrees == 90.0f) return 1;
  if (Degrees == 180.0f) return 2;
  if (Degrees == -90.0f) return 3;
  return -1;
}

}  // namespace

float NormalizePictureRotation(Extended Degrees) {
  if (!std::isfinite(Degrees)) return 0.0f;
  // fmod keeps the sign and leaves a value between -360 and 360, so one correction either way
  // suffices: 270 becomes -90, and -270 becomes 90.
  Extended R = std::fmod(Degrees, 360.0L);
  if (R > 180) R -= 360;
  if (R <= -180) R += 360;
  for (Extended Right : {-180.0L, -90.0L, 0.0L, 90.0L, 180.0L}) {
    // A value such as -179.99995 is still in range but snaps to -180, which is stored as 180 to
    // keep the half turn unique.
    if (std::fabs(R - Right) < RightAngleTolerance) R = Right == -180 ? 180 : Right;
  }
  return static_cast<float>(R);
}

TMvkImage::TMvkImage(TFPoint P, float Angle, std::string FileName, uint8_t State, uint8_t Layer,
                     uint8_t Group)
    : TMvkFramedData(P, State, Layer, Group),
      FileName(std::move(FileName)),
      Rotation(NormalizePictureRotation(Angle)) {}

bool TMvkImage::LoadPicture() {
  // Results of an earlier load are cleared first, so a failed reload cannot leave old pixels or an
  // old size behind.
  FilePixels = QImage();
  Shown = QImage();
  NaturalSize = QSize();
  Metafile = false;
  TooLargeFlag = false;
  LoadErrorText.clear();
  if (FileName.empty()) {
    LoadErrorText = QStringLiteral("画像ファイルが指定されていません。");
    return false;
  }
  const TPictureFile File = LoadPictureFile(QFileInfo(mvk::Cp932ToQString(FileName)).absoluteFilePath());
  // These are taken over before the pixel check, so a picture without pixels can still size its
  // frame from NaturalSize.
  Metafile = File.Metafile;
  NaturalSize = File.NaturalSize;
  TooLargeFlag = File.TooLarge;
  LoadErrorText = File.Error;
  if (File.Pixels.isNull()) return false;
  FilePixels = File.Pixels;
  RebuildShown();
  if (Shown.isNull()) {
    TooLargeFlag = true;
    LoadErrorText = QStringLiteral("回転した画像が大きすぎます。");
    return false;
  }
  LoadErrorText.clear();
  return true;
}

void TMvkImage::UnloadPicture(const QString& Why) {
  // NaturalSize stays, so PictureSize falls back to TurnedSize and still answers after the pixels
  // are gone.
  FilePixels = QImage();
  Shown = QImage();
  LoadErrorText = Why;
}

bool TMvkImage::CreateControl(QPoint Pos, Extended Zoom) {
  if (FileName.empty()) return false;
  // A failed load does not stop here: the frame is still made, and the failure is only returned at
  // the end.
  const bool Loaded = LoadPicture();
  Control = TControlFrame{};
  Control.Created = true;
  Control.Cursor = CommonDragCursor;
  Control.Left = Pos.x();
  Control.Top = Pos.y();
  QSize Size = PictureSize();
  if (Size.isEmpty()) Size = QSize(PlaceholderSize, PlaceholderSize);
  // A tiny picture would round to a frame too small to see or pick.
  Control.Width = std::max(MinFrameSize, RoundHalfEven(Size.width() * Zoom));
  // For example, 100 pixels at zoom 0.01 round to 1 and are raised to MinFrameSize, 4.
  Control.Height = std::max(MinFrameSize, RoundHalfEven(Zoom * Size.height()));
  Control.Stretch = true;
  SendToBack();
  return Loaded;
}

QSize TMvkImage::PictureSize() const { return HasPicture() ? Shown.size() : TurnedSize(Rotation); }

QSize TMvkImage::TurnedSize(float Degrees) const {
  if (NaturalSize.isEmpty()) return QSize();
  switch (QuarterKindOf(Degrees)) {
    case 0:
    case 2: return NaturalSize;
    case 1:
    case 3: return NaturalSize.transposed();
    default: return FreeTurnSize(NaturalSize, Degrees / DegreesPerRadian);
  }
}

void TMvkImage::RebuildShown() {
  const int Kind = QuarterKindOf(Rotation);
  if (FilePixels.isNull()) {
    Shown = QImage();
  } else if (Kind >= 0) {
    Shown = TurnPictureQuarter(FilePixels, Kind);
  } else {
    Shown = TurnPictureFree(FilePixels, Rotation / DegreesPerRadian);
  }
}

void TMvkImage::RotateQuarter(int Kind, bool Apply) {
  if (Kind < 1 || Kind > 3) return;
  if (!Apply) {
    static constexpr float Turns[4] = {0.0f, 90.0f, 180.0f, -90.0f};
    Rotation = NormalizePictureRotation(static_cast<Extended>(Rotation) + Turns[Kind]);
    if (Kind != 2) {
      // The old X is saved because the next line overwrites it. With Pos (0, 10) and EndPos (20,
      // 0) the end becomes (10, -10): 20 by 10 turns into 10 by 20, and Pos stays put.
      const float OldEndX = EndPos.X;
      EndPos.X = Pos.X + (Pos.Y - EndPos.Y);
      EndPos.Y = Pos.Y - (OldEndX - Pos.X);
    }
  }
  RebuildShown();
}

void TMvkImage::RotateFree(bool Relative, Extended Angle) {
  if (Angle == 0) return;
  if (!Relative) {
    // Must be read before Rotation changes, since the growth is the ratio of the two turned sizes.
    const QSize Before = TurnedSize(Rotation);
    Rotation = NormalizePictureRotation(Rotation + Angle * DegreesPerRadian);
    GrowAboutCentre(Before, TurnedSize(Rotation));
  }
  RebuildShown();
}

// The rectangle keeps its world size per pixel, so it grows (or shrinks)
// about its centre as the turned picture's pixel size does.
void TMvkImage::GrowAboutCentre(QSize Before, QSize After) {
  if (Before.isEmpty() || After.isEmpty()) return;
  const Extended W = static_cast<Extended>(EndPos.X) - Pos.X;
  const Extended H = static_cast<Extended>(Pos.Y) - EndPos.Y;
  // A width of 10 whose picture goes from 100 to 200 pixels becomes 20, and Left moves back by 5,
  // which keeps the centre.
  const Extended NewW = W / Before.width() * After.width();
  const Extended NewH = H / Before.height() * After.height();
  const Extended Left = Pos.X - (NewW - W) / 2;
  const Extended Top = Pos.Y + (NewH - H) / 2;
  Pos = TFPoint{static_cast<float>(Left), static_cast<float>(Top)};
  EndPos = TFPoint{static_cast<float>(Left + NewW), static_cast<float>(Top - NewH)};
}

// The copy shares the pixels (Qt copies them only when one side changes
// them) and gets a hidden frame of the same place and size.
std::unique_ptr<TMvkData> TMvkImage::Clone() const {
  auto Copy = std::make_unique<TMvkImage>(GetPos(), Rotation, FileName, State, Layer, LayerGroup);
  Copy->Assign(*this);
  CopyFrameTo(*Copy);
  return Copy;
}

void TMvkImage::Assign(const TMvkData& Source) {
  TMvkFramedData::Assign(Source);
  const auto* S = dynamic_cast<const TMvkImage*>(&Source);
  // A source of another kind passes on only what the base class copies; the picture here stays as
  // it was.
  if (!S || S == this) return;
  FileName = S->FileName;
  PictureFlag = S->PictureFlag;
  Rotation = S->Rotation;
  FilePixels = S->FilePixels;
  Shown = S->Shown;
  NaturalSize = S->NaturalSize;
  Metafile = S->Metafile;
  TooLargeFlag = S->TooLargeFlag;
  LoadErrorText = S->LoadErrorText;
}

int LoadDrawingPictures(TMvkList& Images, int64_t MaxPixels) {
  std::set<qint64> Counted;
  int64_t Total = 0;
  int Refused = 0;
  for (int i = 0; i < Images.Count(); ++i) {
    auto* Image = dynamic_cast<TMvkImage*>(Images.Item(i));
    if (!Image || !Image->LoadPicture()) continue;
    // Keys are gathered apart from Counted until the picture is accepted, so a refused one leaves
    // no trace in the budget.
    std::set<qint64> New;
    int64_t Added = 0;
    for (const QImage* Pixels : {&Image->FilePicture(), &Image->Picture()}) {
      if (Pixels->isNull() || Counted.contains(Pixels->cacheKey())) continue;
      if (New.insert(Pixels->cacheKey()).second) Added += static_cast<int64_t>(Pixels->width()) * Pixels->height();
    }
    // A refusal does not end the loop: with a bound of 100 and 60 used, a picture of 50 is
    // refused, yet a later one of 40 still fits.
    if (Total + Added > MaxPixels) {
      Image->UnloadPicture(QStringLiteral("図面の画像が合計で大きすぎます。"));
      ++Refused;
      continue;
    }
    Total += Added;
    Counted.merge(New);
  }
  return Refused;
}
