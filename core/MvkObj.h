#pragma once
// An OLE object embedded in the drawing, in the rectangle of its two
// corners. There is no OLE container on this platform: the object is kept
// as the stream the drawing file holds ("BDOC", the draw aspect, the length
// and the bytes of its compound file), exactly as read so that it is written
// back unchanged, and shown by the picture its compound file caches (its
// content as its server last drew it), else as a framed placeholder. Its
// natural extent comes from that presentation, else a default.

#include <QIODevice>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/MvkFramedData.h"

// Extent, in HIMETRIC (0.01 mm), of an object without a readable cached
// presentation.
inline constexpr int32_t DefaultOleExtentX = 4000;
inline constexpr int32_t DefaultOleExtentY = 3000;

class TMvkObj : public TMvkFramedData {
 public:
  using TObjectChangeEvent = std::function<void(TMvkData* Sender)>;

  // The four bytes "BDOC" that open an object's stream, read as a 32-bit
  // little-endian word.
  static constexpr uint32_t StreamSignature = 0x434F4442;
  // Signature, draw aspect and length before the compound file's bytes.
  static constexpr std::size_t StreamHeaderSize = 12;

  // Corners and object are set afterwards.
  TMvkObj(TFPoint P, uint8_t State, uint8_t Layer, uint8_t Group);

  TObjectChangeEvent OnObjectChange;

  // Makes the frame in a panel of that size: hidden, at (0, 0) and 16
  // pixels smaller than the panel each way, stretched.
  void CreateControl(int PanelWidth, int PanelHeight);
  // Sizes the frame to the object's aspect within the canvas size: a wide
  // object a quarter of Width wide, any other half of Height high. Left and
  // top stay.
  void FitSize(int Width, int Height);

  // Reads the object's stream from the start of Bytes; Used receives its
  // length. False with Error (a message for the user) when the signature is
  // not "BDOC" or the bytes end early; the object is then unchanged.
  bool LoadFromBytes(std::span<const uint8_t> Bytes, std::size_t& Used, QString& Error);
  // The same from a device at its position; the length read is checked
  // against what the device still holds before anything is allocated.
  bool LoadFromStream(QIODevice& Device, QString& Error);
  // The stream as read (or an object's own), for the writer.
  std::vector<uint8_t> SaveToBytes() const;
  bool SaveToStream(QIODevice& Device) const;
  std::size_t StreamSize() const { return StreamHeaderSize + Data.size(); }

  // Keeps Bytes as the object's compound file and reads its extent.
  void SetObject(uint32_t Aspect, std::vector<uint8_t> Bytes);
  bool HasObject() const { return !Data.empty(); }
  uint32_t DrawAspect() const { return Aspect; }
  const std::vector<uint8_t>& ObjectData() const { return Data; }
  // Natural extent in HIMETRIC: the cached presentation's, else the default.
  int32_t ExtentX() const { return ExtentCx; }
  int32_t ExtentY() const { return ExtentCy; }
  bool HasPresentationExtent() const { return FromPresentation; }
  // The content as the compound file caches it (a device-independent
  // bitmap), read once when first asked; null when it keeps none that can
  // be read.
  const QImage& Preview() const;

  // Editing needs an OLE server, which this platform does not have: false,
  // with the message to show.
  bool OpenForEditing(QString& Message) const;
  // The frame reports a change of its object.
  void ObjectChanged();

  std::unique_ptr<TMvkData> Clone() const override;
  void Assign(const TMvkData& Source) override;

 private:
  uint32_t Aspect = 1;  // DVASPECT_CONTENT
  std::vector<uint8_t> Data;
  int32_t ExtentCx = DefaultOleExtentX;
  int32_t ExtentCy = DefaultOleExtentY;
  bool FromPresentation = false;
  mutable QImage PreviewImage;
  mutable bool PreviewRead = false;
};
