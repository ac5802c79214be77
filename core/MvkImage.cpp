#include "core/MvkImage.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/JpegDecoder.h"
#include "core/PictureTurns.h"
#include "platform/Cp932.h"

namespace {

constexpr Extended DegreesPerRadian = 180.0L / PiExt;
constexpr Extended RightAngleTolerance = 1e-4L;  // degrees
constexpr int MaxMetafileSide = 100000;          // pixels; beyond is a damaged header

// Which quarter turn a normalised rotation is: 0 none, 1 clockwise, 2 half,
// 3 counter-clockwise, -1 a free turn.
int QuarterKindOf(float Degrees) {
  if (Degrees == 0.0f) return 0;
  if (Degrees == 90.0f) return 1;
  if (Degrees == 180.0f) return 2;
  if (Degrees == -90.0f) return 3;
  return -1;
}

int32_t LeInt(const QByteArray& B, int At, int Bytes) {
  uint32_t V = 0;
  for (int I = Bytes - 1; I >= 0; --I) V = (V << 8) | static_cast<uint8_t>(B[At + I]);
  if (Bytes == 2) return static_cast<int16_t>(V);
  return static_cast<int32_t>(V);
}

QSize SaneSize(Extended W, Extended H) {
  const int Wi = static_cast<int>(std::lround(std::fabs(W)));
  const int Hi = static_cast<int>(std::lround(std::fabs(H)));
  if (std::fabs(W) > MaxMetafileSide || std::fabs(H) > MaxMetafileSide || Wi <= 0 || Hi <= 0)
    return QSize();
  return QSize(Wi, Hi);
}

// A metafile's own idea of its size at 96 pixels per inch: the frame of a
// placeable WMF (in its units per inch) or of an EMF (in 0.01 mm). Plain
// WMF files carry none.
QSize MetafileSize(const QString& Path) {
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly)) return QSize();
  const QByteArray Head = File.read(64);
  if (Head.size() >= 16 && static_cast<uint32_t>(LeInt(Head, 0, 4)) == 0x9AC6CDD7u) {
    const int PerInch = LeInt(Head, 14, 2) & 0xFFFF;
    if (PerInch == 0) return QSize();
    return SaneSize((LeInt(Head, 10, 2) - LeInt(Head, 6, 2)) * 96.0L / PerInch,
                    (LeInt(Head, 12, 2) - LeInt(Head, 8, 2)) * 96.0L / PerInch);
  }
  if (Head.size() >= 44 && LeInt(Head, 0, 4) == 1 && LeInt(Head, 40, 4) == 0x464D4520) {
    constexpr Extended PixelsPerHundredthMm = 96.0L / 2540.0L;
    return SaneSize(
        (static_cast<Extended>(LeInt(Head, 32, 4)) - LeInt(Head, 24, 4)) * PixelsPerHundredthMm,
        (static_cast<Extended>(LeInt(Head, 36, 4)) - LeInt(Head, 28, 4)) * PixelsPerHundredthMm);
  }
  return QSize();
}

}  // namespace

float NormalizePictureRotation(Extended Degrees) {
  if (!std::isfinite(Degrees)) return 0.0f;
  Extended R = std::fmod(Degrees, 360.0L);
  if (R > 180) R -= 360;
  if (R <= -180) R += 360;
  for (Extended Right : {-180.0L, -90.0L, 0.0L, 90.0L, 180.0L}) {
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
  FilePixels = QImage();
  Shown = QImage();
  NaturalSize = QSize();
  Metafile = false;
  LoadErrorText.clear();
  if (FileName.empty()) {
    LoadErrorText = QStringLiteral("no picture file");
    return false;
  }
  const QString Path = mvk::Cp932ToQString(FileName);
  const QString Ext = QFileInfo(Path).suffix().toLower();
  if (Ext == u"wmf" || Ext == u"emf") {
    Metafile = true;
    NaturalSize = MetafileSize(Path);
    LoadErrorText = QStringLiteral("metafiles cannot be shown on this platform");
    return false;
  }
  QImage Loaded;
  if (Ext == u"jpg" || Ext == u"jpeg") {
    DecodeJpegFile(Path, Loaded, LoadErrorText);
  } else {
    QImageReader Reader(Path);
    Loaded = Reader.read();
    if (Loaded.isNull()) LoadErrorText = Reader.errorString();
  }
  if (Loaded.isNull()) return false;
  FilePixels = ToPixelStore(Loaded);
  NaturalSize = FilePixels.size();
  RebuildShown();
  if (Shown.isNull()) {
    LoadErrorText = QStringLiteral("the turned picture is too large");
    return false;
  }
  LoadErrorText.clear();
  return true;
}

bool TMvkImage::CreateControl(QPoint Pos, Extended Zoom) {
  if (FileName.empty()) return false;
  const bool Loaded = LoadPicture();
  Control = TControlFrame{};
  Control.Created = true;
  Control.Cursor = CommonDragCursor;
  Control.Left = Pos.x();
  Control.Top = Pos.y();
  QSize Size = PictureSize();
  if (Size.isEmpty()) Size = QSize(PlaceholderSize, PlaceholderSize);
  Control.Width = RoundHalfEven(Size.width() * Zoom);
  Control.Height = RoundHalfEven(Zoom * Size.height());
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
  if (!S || S == this) return;
  FileName = S->FileName;
  PictureFlag = S->PictureFlag;
  Rotation = S->Rotation;
  FilePixels = S->FilePixels;
  Shown = S->Shown;
  NaturalSize = S->NaturalSize;
  Metafile = S->Metafile;
  LoadErrorText = S->LoadErrorText;
}
