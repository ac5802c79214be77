/*
 * Turns an embedded object into its stream form and back, and keeps the values derived from its
 * bytes in step with them. Both loaders check the signature and the length first and then hand the
 * body to SetObject, which replaces the bytes, works out the extent again and drops the cached
 * picture. Preview decodes that picture on demand, and FitSize takes the frame's proportions from
 * the extent, so an object has to be set before its frame is fitted.
 */
#include "core/MvkObj.h"

#include <algorithm>

#include "core/OleCompoundFile.h"
#include "core/OlePreview.h"

namespace {

// Read in pieces, so that a length read from a damaged file allocates no
// more than the bytes that are really there.
constexpr qint64 ReadPiece = 64 * 1024;

QString BadFormatMessage() { return QString::fromUtf8("不正なストリーム フォーマット"); }
QString ReadErrorMessage() { return QString::fromUtf8("ストリームの読み込みエラー"); }

uint32_t LeWord(const uint8_t* P) {
  // Each byte is widened before its shift, because a fourth byte of 0x80 or more would not fit a
  // signed int. The bytes 42 44 4F 43 give 0x434F4442 whatever the host's byte order.
  return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8) |
         (static_cast<uint32_t>(P[2]) << 16) | (static_cast<uint32_t>(P[3]) << 24);
}

void PutLeWord(std::vector<uint8_t>& Out, uint32_t V) {
  for (int I = 0; I < 4; ++I) Out.push_back(static_cast<uint8_t>(V >> (8 * I)));
}

}  // namespace

TMvkObj::TMvkObj(TFPoint P, uint8_t State, uint8_t Layer, uint8_t Group)
    : TMvkFramedData(P, State, Layer, Group) {}

void TMvkObj::CreateControl(int PanelWidth, int PanelHeight) {
  Control = TControlFrame{};
  Control.Created = true;
  Control.Width = PanelWidth - 16;
  Control.Height = PanelHeight - 16;
  Control.Cursor = CommonDragCursor;
  Control.Stretch = true;
}

void TMvkObj::FitSize(int Width, int Height) {
  Extended Cx = ExtentCx;
  Extended Cy = ExtentCy;
  if (Cx <= 0 || Cy <= 0) {  // no usable extent: size it as the default one
    Cx = DefaultOleExtentX;
    Cy = DefaultOleExtentY;
  }
  // With the default 4000 by 3000 extent and a Width of 800, the frame becomes 200 wide and 3000 /
  // 4000 * 200 = 150 high. A square object takes the other branch.
  if (Cy < Cx) {
    Control.Width = Width / 4;
    Control.Height = RoundHalfEven(Cy / Cx * (Width / 4));
  } else {
    Control.Height = Height / 2;
    Control.Width = RoundHalfEven(Cx / Cy * (Height / 2));
  }
}

void TMvkObj::SetObject(uint32_t NewAspect, std::vector<uint8_t> Bytes) {
  Aspect = NewAspect;
  Data = std::move(Bytes);
  int32_t Cx = 0;
  int32_t Cy = 0;
  FromPresentation = OlePresentationExtent(Data, Cx, Cy);
  ExtentCx = FromPresentation ? Cx : DefaultOleExtentX;
  ExtentCy = FromPresentation ? Cy : DefaultOleExtentY;
  PreviewImage = QImage();
  // The picture belongs to the old bytes; without this reset Preview would go on returning it.
  PreviewRead = false;
}

const QImage& TMvkObj::Preview() const {
  if (!PreviewRead) {
    PreviewImage = OlePreviewImage(Data);
    // Set even when no picture was found, so a null result is remembered and the bytes are not
    // searched at each call.
    PreviewRead = true;
  }
  return PreviewImage;
}

bool TMvkObj::LoadFromBytes(std::span<const uint8_t> Bytes, std::size_t& Used, QString& Error) {
  Used = 0;
  if (Bytes.size() < StreamHeaderSize) {
    Error = ReadErrorMessage();
    return false;
  }
  if (LeWord(Bytes.data()) != StreamSignature) {
    Error = BadFormatMessage();
    return false;
  }
  const uint32_t Length = LeWord(Bytes.data() + 8);
  // The size check above keeps this subtraction from wrapping below zero.
  if (Bytes.size() - StreamHeaderSize < Length) {
    Error = ReadErrorMessage();
    return false;
  }
  const auto Body = Bytes.subspan(StreamHeaderSize, Length);
  SetObject(LeWord(Bytes.data() + 4), std::vector<uint8_t>(Body.begin(), Body.end()));
  Used = StreamHeaderSize + Length;
  return true;
}

bool TMvkObj::LoadFromStream(QIODevice& Device, QString& Error) {
  uint8_t Header[StreamHeaderSize];
  if (Device.read(reinterpret_cast<char*>(Header), StreamHeaderSize) !=
      static_cast<qint64>(StreamHeaderSize)) {
    Error = ReadErrorMessage();
    return false;
  }
  if (LeWord(Header) != StreamSignature) {
    Error = BadFormatMessage();
    return false;
  }
  const qint64 Length = LeWord(Header + 8);
  std::vector<uint8_t> Bytes;
  // A length of 150000 is read as 65536, 65536 and 18928 bytes. A short read or an error ends the
  // load with the object untouched, though the device has moved on.
  while (static_cast<qint64>(Bytes.size()) < Length) {
    const qint64 Want = std::min(ReadPiece, Length - static_cast<qint64>(Bytes.size()));
    const std::size_t At = Bytes.size();
    Bytes.resize(At + static_cast<std::size_t>(Want));
    const qint64 Got = Device.read(reinterpret_cast<char*>(Bytes.data() + At), Want);
    if (Got != Want) {
      Error = ReadErrorMessage();
      return false;
    }
  }
  SetObject(LeWord(Header + 4), std::move(Bytes));
  return true;
}

std::vector<uint8_t> TMvkObj::SaveToBytes() const {
  std::vector<uint8_t> Out;
  Out.reserve(StreamSize());
  PutLeWord(Out, StreamSignature);
  PutLeWord(Out, Aspect);
  // An object without data still writes the full header with length 0, which both loaders accept.
  PutLeWord(Out, static_cast<uint32_t>(Data.size()));
  Out.insert(Out.end(), Data.begin(), Data.end());
  return Out;
}

bool TMvkObj::SaveToStream(QIODevice& Device) const {
  const std::vector<uint8_t> Bytes = SaveToBytes();
  return Device.write(reinterpret_cast<const char*>(Bytes.data()),
                      static_cast<qint64>(Bytes.size())) == static_cast<qint64>(Bytes.size());
}

bool TMvkObj::OpenForEditing(QString& Message) const {
  Message = QString::fromUtf8("このプラットフォームではOLEオブジェクトを編集できません");
  return false;
}

void TMvkObj::ObjectChanged() {
  if (!OnObjectChange) return;
  // The call goes through a copy, so a handler may replace or clear OnObjectChange while it runs.
  const TObjectChangeEvent Handler = OnObjectChange;
  Handler(this);
}

std::unique_ptr<TMvkData> TMvkObj::Clone() const {
  auto Copy = std::make_unique<TMvkObj>(GetPos(), State, Layer, LayerGroup);
  Copy->Assign(*this);
  CopyFrameTo(*Copy);
  return Copy;
}

void TMvkObj::Assign(const TMvkData& Source) {
  TMvkFramedData::Assign(Source);
  const auto* S = dynamic_cast<const TMvkObj*>(&Source);
  // A source of another kind passes on only what the base class takes from it.
  if (!S || S == this) return;
  Aspect = S->Aspect;
  Data = S->Data;
  ExtentCx = S->ExtentCx;
  ExtentCy = S->ExtentCy;
  FromPresentation = S->FromPresentation;
  // The picture travels with its flag, so a copy does not decode the same bytes again.
  PreviewImage = S->PreviewImage;
  PreviewRead = S->PreviewRead;
}
