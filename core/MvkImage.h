#pragma once
// A linked picture file shown on the drawing in the rectangle of its two
// corners. JPEG files are decoded with libjpeg, bitmaps and icons with Qt's
// image readers; Windows metafiles cannot be shown on this platform, so they
// stay a picture without pixels (drawn as a placeholder frame) whose path is
// kept and written back.
//
// The picture's pixels are always its file's pixels turned by `Rotation`
// in one go, whether the turn was applied just now or read with the drawing,
// so a drawing shows the same pixels after saving and reopening, and its
// rectangle grows only when a free turn is newly applied.

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <string>

#include "core/MvkFramedData.h"

// Degrees brought into (-180, 180]; values within a ten-thousandth of a
// degree of a multiple of 90 become that multiple. Anything not finite is 0.
float NormalizePictureRotation(Extended Degrees);

class TMvkImage : public TMvkFramedData {
 public:
  // Angle in degrees; the second corner is set afterwards (SetCorners,
  // SetEndCoord or SetEndPos). No pixels are loaded yet.
  TMvkImage(TFPoint P, float Angle, std::string FileName, uint8_t State, uint8_t Layer,
            uint8_t Group);

  // Size given to the frame of a picture whose size is unknown.
  static constexpr int PlaceholderSize = 100;
  // The least width and height of a new frame, in pixels, so that a tiny
  // picture can still be seen and picked.
  static constexpr int MinFrameSize = 4;

  std::string FileName;     // CP932 bytes of the linked file's full path
  uint8_t PictureFlag = 1;  // stored with the picture by the native writer
  float Rotation = 0.0f;    // degrees, clockwise on the screen, in (-180, 180]

  // Loads the file and makes the frame at pixel Pos, hidden, sized to the
  // turned picture times Zoom and sent to the back; the rotation is applied
  // without changing Rotation or the corners. Nothing happens for an empty
  // file name (false). A file that cannot be shown still gets its frame and
  // gives false (see LoadError).
  bool CreateControl(QPoint Pos, Extended Zoom);
  // (Re)reads the file into the pixels, turned by Rotation; the frame and
  // the corners stay. False when it cannot be shown.
  bool LoadPicture();
  // Lets go of the pixels (the frame and the corners stay); LoadError
  // becomes Why.
  void UnloadPicture(const QString& Why);

  // Kind 1 a quarter turn clockwise, 2 a half turn, 3 counter-clockwise;
  // others do nothing. Unless Apply, Rotation turns by 90, 180 or -90 and,
  // for quarter turns, the second corner swings round the first so that
  // width and height exchange. With Apply the turn is taken to be in
  // Rotation already and only the pixels follow it.
  void RotateQuarter(int Kind, bool Apply);
  // A turn by Angle radians. Unless Relative, Rotation grows by Angle in
  // degrees and the rectangle grows about its centre as the turned picture
  // does; with Relative the turn is taken to be in Rotation already and
  // only the pixels follow it. Angle 0 does nothing.
  void RotateFree(bool Relative, Extended Angle);

  // The pixels to show (the file's pixels turned by Rotation); null when the
  // picture is not loaded or cannot be shown.
  const QImage& Picture() const { return Shown; }
  bool HasPicture() const { return !Shown.isNull(); }
  // The file's pixels, unturned (shared with every picture of the file).
  const QImage& FilePicture() const { return FilePixels; }
  // Size in pixels of the turned picture; for a metafile its frame at
  // 96 pixels per inch when its header tells it; empty when unknown.
  QSize PictureSize() const;
  bool IsMetafile() const { return Metafile; }
  // Why the last load gave no pixels (empty after a successful load).
  const QString& LoadError() const { return LoadErrorText; }
  // Whether the last load refused the picture for its size alone.
  bool TooLarge() const { return TooLargeFlag; }

  std::unique_ptr<TMvkData> Clone() const override;
  void Assign(const TMvkData& Source) override;

 private:
  QImage FilePixels;   // the file's pixels, 32-bit, unturned
  QImage Shown;        // FilePixels turned by Rotation
  QSize NaturalSize;   // of the file, unturned; empty when unknown
  bool Metafile = false;
  bool TooLargeFlag = false;
  QString LoadErrorText;

  void RebuildShown();
  QSize TurnedSize(float Degrees) const;
  void GrowAboutCentre(QSize Before, QSize After);
};

class TMvkList;

// Loads the pixels of the pictures of Images in list order while they hold
// at most MaxPixels together, pixels shared between pictures counted once;
// the pictures beyond keep their frames without pixels. Returns how many
// were left without pixels because of the bound.
int LoadDrawingPictures(TMvkList& Images, int64_t MaxPixels);
