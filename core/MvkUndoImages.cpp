/*
 * Packs the fields of a drawing entity into a byte image and exchanges them with the entity again,
 * which is how one undo step is both undone and redone. Takes says whether an entity can be kept,
 * Add encodes its present fields and files an entry, and Swap trades image and entity. Encode,
 * Decode and ImageSize each spell out the same byte layout, so a change to one must be made in all
 * three. An entry finds its image by block number and offset; Swap and Compact rewrite that
 * position when the image moves.
 */
#include "core/MvkUndoImages.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkText.h"

// Named rather than anonymous: the unity build puts other files' helpers
// into the same translation unit.
namespace undo_images {

// The value is held in the three-bit Shape of an entry, so it must stay below 8.
enum TShape : uint8_t { shNone, shLine, shArc, shDot, shText, shCurve };

#if defined(__x86_64__) && defined(__GLIBCXX__)
// A field added to one of these classes (and to its Assign) must be added to
// its image below too, or undo would stop giving it back.
static_assert(sizeof(TMvkData) == 32 && sizeof(TMvkLine) == 40 && sizeof(TMvkArc) == 56 &&
                  sizeof(TMvkDot) == 32 && sizeof(TMvkText) == 136 && sizeof(TMvkCurve) == 56,
              "an entity class changed: keep its undo image in step");
#endif

// Compares exact types, so a class derived from one of these gives shNone instead of being cut
// down to its base's fields. A polyline qualifies only if each segment exists and is exactly a
// TMvkLine; an empty one qualifies too.
TShape ShapeOf(const TMvkData& Data) {
  const std::type_info& Type = typeid(Data);
  if (Type == typeid(TMvkLine)) return shLine;
  if (Type == typeid(TMvkArc)) return shArc;
  if (Type == typeid(TMvkDot)) return shDot;
  if (Type == typeid(TMvkText)) return shText;
  if (Type != typeid(TMvkCurve)) return shNone;
  for (const auto& Segment : static_cast<const TMvkCurve&>(Data).Segments) {
    if (!Segment) return shNone;
    const TMvkData& Part = *Segment;
    if (typeid(Part) != typeid(TMvkLine)) return shNone;
  }
  return shCurve;
}

// Values go out back to back without padding. Constructing a writer empties the buffer, so it
// holds one image at a time while its room is reused.
class TWriter {
 public:
  explicit TWriter(std::vector<uint8_t>& Bytes) : Out(Bytes) { Out.clear(); }

  // The width written is that of T, so the matching Get must name a type of the same size.
  template <class T>
  void Put(const T& Value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* Bytes = reinterpret_cast<const uint8_t*>(&Value);
    Out.insert(Out.end(), Bytes, Bytes + sizeof(T));
  }
  // Seven bits per byte, lowest first, the top bit meaning that more follow: 300 becomes AC 02.
  // The loop body runs before the test, so 0 still writes one byte.
  void PutSize(std::size_t N) {
    do {
      const auto Low = static_cast<uint8_t>(N & 0x7F);
      N >>= 7;
      Out.push_back(N != 0 ? static_cast<uint8_t>(Low | 0x80) : Low);
    } while (N != 0);
  }
  void PutString(const std::string& S) {
    PutSize(S.size());
    Out.insert(Out.end(), S.begin(), S.end());
  }

 private:
  std::vector<uint8_t>& Out;
};

// Carries no end of its own: the reads must follow the order and widths of the writes exactly.
class TReader {
 public:
  explicit TReader(const uint8_t* Start) : P(Start) {}

  template <class T>
  T Get() {
    T Value;
    // Copied rather than cast, since a value in the packed bytes may lie at an unaligned address.
    std::memcpy(&Value, P, sizeof(T));
    P += sizeof(T);
    return Value;
  }
  std::size_t GetSize() {
    std::size_t N = 0;
    for (unsigned Shift = 0;; Shift += 7) {
      const uint8_t B = *P++;
      N |= static_cast<std::size_t>(B & 0x7F) << Shift;
      if ((B & 0x80) == 0) return N;
    }
  }
  std::string GetString() {
    const std::size_t N = GetSize();
    std::string S(reinterpret_cast<const char*>(P), N);
    P += N;
    return S;
  }
  void Skip(std::size_t N) { P += N; }
  void SkipString() { Skip(GetSize()); }
  const uint8_t* At() const { return P; }

 private:
  const uint8_t* P;
};

// What TMvkData::Assign copies: the first point read through the factor,
// which Assign then sets to 1.
void PutBase(TWriter& W, const TMvkData& E) {
  W.Put(E.GetPos());
  W.Put(E.Color);
  W.Put(E.LineType);
  W.Put(E.Layer);
  W.Put(E.LayerGroup);
  // Converted to a single byte whatever the member's type, which keeps the fields after it at
  // fixed offsets.
  W.Put<uint8_t>(E.State);
  W.Put(E.SubKind);
  W.Put(E.Mark);
  W.Put(E.DataTag);
}

void GetBase(TReader& R, TMvkData& E) {
  E.Pos = R.Get<TFPoint>();
  E.Color = R.Get<uint8_t>();
  E.LineType = R.Get<uint8_t>();
  E.Layer = R.Get<uint8_t>();
  E.LayerGroup = R.Get<uint8_t>();
  E.State = R.Get<uint8_t>();
  E.SubKind = R.Get<uint8_t>();
  E.Mark = R.Get<uint8_t>();
  // The kept coordinates already have the factor applied; leaving another factor here would scale
  // them a second time.
  E.ScaleFactor = 1.0f;
  E.DataTag = R.Get<int16_t>();
}

// 8 + 7 + 2 = 17 bytes, so a line's image, with its end point, takes 25.
constexpr std::size_t BaseBytes = sizeof(TFPoint) + 7 + sizeof(int16_t);
// Where PutBase puts the state: after the point and four bytes.
constexpr std::size_t StateOffset = sizeof(TFPoint) + 4;

// A polyline's segment as its Clone makes it: the constructor's arguments.
constexpr std::size_t SegmentBytes = 2 * sizeof(TFPoint) + sizeof(int16_t) + 5;

// Follows the order of the constructor's arguments, not that of PutBase. SubKind and Mark are not
// kept for a segment. Each takes 23 bytes.
void PutSegment(TWriter& W, const TMvkLine& S) {
  W.Put(S.GetPos());
  W.Put(S.DataTag);
  W.Put(S.GetEndPos());
  W.Put(S.LineType);
  W.Put(S.Color);
  W.Put<uint8_t>(S.State);
  W.Put(S.Layer);
  W.Put(S.LayerGroup);
}

std::unique_ptr<TMvkLine> GetSegment(TReader& R) {
  // Read into locals one by one because C++ leaves the order in which call arguments are evaluated
  // open, and the bytes must be taken in sequence.
  const auto P1 = R.Get<TFPoint>();
  const auto Tag = R.Get<int16_t>();
  const auto P2 = R.Get<TFPoint>();
  const auto Type = R.Get<uint8_t>();
  const auto Colour = R.Get<uint8_t>();
  const auto State = R.Get<uint8_t>();
  const auto Layer = R.Get<uint8_t>();
  const auto Group = R.Get<uint8_t>();
  return std::make_unique<TMvkLine>(P1, Tag, P2, Type, Colour, State, Layer, Group);
}

// Shape must be the entity's real class, as the casts below are unchecked. Lengths, end points and
// radii are read through the getters, to match the factor of 1 that GetBase sets.
void Encode(const TMvkData& E, uint8_t Shape, std::vector<uint8_t>& Bytes) {
  TWriter W(Bytes);
  PutBase(W, E);
  switch (Shape) {
    case shLine: W.Put(static_cast<const TMvkLine&>(E).GetEndPos()); break;
    case shArc: {
      const auto& A = static_cast<const TMvkArc&>(E);
      W.Put(A.GetRadius());
      W.Put(A.Flatness);
      W.Put(A.StartAngle);
      W.Put(A.EndAngle);
      W.Put(A.Tilt);
      W.Put(A.Reversed);
      break;
    }
    case shText: {
      const auto& T = static_cast<const TMvkText&>(E);
      TFPoint End;
      T.GetEndPos(End);
      W.Put(End);
      W.Put(T.Angle);
      W.Put(T.Kind);
      W.Put(T.CharHeight);
      W.Put(T.CharWidth);
      W.Put(T.CharSpacing);
      W.Put(T.FontStyle);
      W.Put(T.FillBack);
      W.Put(T.Anchor);
      W.PutString(T.Text);
      W.PutString(T.FontName);
      break;
    }
    case shCurve: {
      const auto& C = static_cast<const TMvkCurve&>(E);
      W.PutSize(C.Segments.size());
      for (const auto& S : C.Segments) PutSegment(W, *S);
      break;
    }
    default: break;
  }
}

// Writes the image at P into E; the bytes it took.
std::size_t Decode(TMvkData& E, uint8_t Shape, const uint8_t* P) {
  TReader R(P);
  if (Shape == shCurve) {
    // The segments are made before anything is written, as Assign does.
    TReader Ahead(P);
    Ahead.Skip(BaseBytes);
    std::vector<std::unique_ptr<TMvkLine>> Segments(Ahead.GetSize());
    for (auto& S : Segments) S = GetSegment(Ahead);
    GetBase(R, E);
    static_cast<TMvkCurve&>(E).Segments = std::move(Segments);
    // Ahead has gone past the segments while R stopped after the base fields, so the length comes
    // from Ahead.
    return static_cast<std::size_t>(Ahead.At() - P);
  }
  GetBase(R, E);
  switch (Shape) {
    case shLine: static_cast<TMvkLine&>(E).EndPos = R.Get<TFPoint>(); break;
    case shArc: {
      auto& A = static_cast<TMvkArc&>(E);
      A.Radius = R.Get<float>();
      A.Flatness = R.Get<float>();
      A.StartAngle = R.Get<float>();
      A.EndAngle = R.Get<float>();
      A.Tilt = R.Get<float>();
      A.Reversed = R.Get<uint8_t>();
      break;
    }
    case shText: {
      auto& T = static_cast<TMvkText&>(E);
      T.EndPos = R.Get<TFPoint>();
      T.Angle = R.Get<float>();
      T.Kind = R.Get<uint8_t>();
      T.CharHeight = R.Get<int32_t>();
      T.CharWidth = R.Get<int32_t>();
      T.CharSpacing = R.Get<int32_t>();
      T.FontStyle = R.Get<uint8_t>();
      T.FillBack = R.Get<uint8_t>();
      T.Anchor = R.Get<uint8_t>();
      T.Text = R.GetString();
      T.FontName = R.GetString();
      break;
    }
    default: break;
  }
  return static_cast<std::size_t>(R.At() - P);
}

// Finds the length from the bytes alone, without the entity, which may no longer exist when the
// blocks are packed. A text "AB" with a five-letter font name takes 17 + 28 + 3 + 6 = 54 bytes.
std::size_t ImageSize(uint8_t Shape, const uint8_t* P) {
  TReader R(P);
  R.Skip(BaseBytes);
  switch (Shape) {
    case shLine: R.Skip(sizeof(TFPoint)); break;
    case shArc: R.Skip(5 * sizeof(float) + 1); break;
    case shText:
      R.Skip(sizeof(TFPoint) + sizeof(float) + 1 + 3 * sizeof(int32_t) + 3);
      R.SkipString();
      R.SkipString();
      break;
    // The count is read before the skip moves on: three segments give 17 + 1 + 69 = 87 bytes.
    case shCurve: R.Skip(R.GetSize() * SegmentBytes); break;
    default: break;
  }
  return static_cast<std::size_t>(R.At() - P);
}

// One image at a time is packed here before it is stored.
std::vector<uint8_t>& Scratch() {
  thread_local std::vector<uint8_t> Bytes;
  return Bytes;
}

// Values above 15 share the last bucket, so that the result fits the entry's four bits.
uint64_t Bucket(uint8_t Value) { return std::min<uint8_t>(Value, 15); }

}  // namespace undo_images

bool TMvkUndoImages::Takes(const TMvkData& Data) {
  return undo_images::ShapeOf(Data) != undo_images::shNone;
}

void TMvkUndoImages::Add(TMvkData& Data, uint8_t ListKind) {
  const undo_images::TShape Shape = undo_images::ShapeOf(Data);
  std::vector<uint8_t>& Image = undo_images::Scratch();
  undo_images::Encode(Data, Shape, Image);
  // The bit fields have no default values, so each one has to be set below.
  TEntry Entry;
  Entry.Entity = &Data;
  Entry.Where = Store(Image);
  Entry.ListKind = ListKind & 0x0F;
  Entry.Group = undo_images::Bucket(Data.LayerGroup);
  Entry.Layer = undo_images::Bucket(Data.Layer);
  Entry.Shape = Shape;
  Entry.Detached = 0;
  // Only the last block may be partly filled, because At finds an entry by division: index 5000 is
  // slot 904 of block 1.
  if (EntryBlocks.empty() || EntryBlocks.back().size() == EntriesPerBlock)
    EntryBlocks.emplace_back();
  EntryBlocks.back().push_back(Entry);
  ++Count;
}

// Also false for a polyline that has since gained a segment of another class. Swap does not check
// this itself, so ask here first.
bool TMvkUndoImages::Fits(std::size_t Index) const {
  const TEntry& Entry = At(Index);
  return undo_images::ShapeOf(*Entry.Entity) == Entry.Shape;
}

// The present fields must be encoded before Decode overwrites them. An image of unchanged length
// is replaced in place.
void TMvkUndoImages::Swap(std::size_t Index) {
  TEntry& Entry = At(Index);
  std::vector<uint8_t>& Present = undo_images::Scratch();
  undo_images::Encode(*Entry.Entity, static_cast<uint8_t>(Entry.Shape), Present);
  uint8_t* Kept = ImageAt(Entry.Where);
  const std::size_t Used =
      undo_images::Decode(*Entry.Entity, static_cast<uint8_t>(Entry.Shape), Kept);
  if (Used == Present.size()) {
    std::memcpy(Kept, Present.data(), Used);
    return;
  }
  // A text or a polyline whose length changed: its image moves to the end,
  // and once more is left behind than is used the blocks are packed again.
  Entry.Where = Store(Present);
  // Store has already counted the new image as live. A lone text going from 54 to 64 bytes leaves
  // 64 live and 54 dead; going back gives 54 live and 118 dead, and the blocks are packed.
  // Entry.Where must be updated by then, as Compact copies whatever it points to.
  LiveBytes -= Used;
  DeadBytes += Used;
  if (DeadBytes > LiveBytes) Compact();
}

// Works for each shape alike, since the base fields lead every image and put the state at byte 12.
uint8_t TMvkUndoImages::KeptState(std::size_t Index) {
  return ImageAt(At(Index).Where)[undo_images::StateOffset];
}

void TMvkUndoImages::SetKeptState(std::size_t Index, uint8_t State) {
  ImageAt(At(Index).Where)[undo_images::StateOffset] = State;
}

bool TMvkUndoImages::Names(const TMvkData* Data, std::size_t First, std::size_t Length,
                           bool WithDetached) const {
  // The range may reach past the last entry; the second test cuts it off there.
  for (std::size_t i = First; i < First + Length && i < Count; ++i) {
    const TEntry& Entry = At(i);
    if (Entry.Entity == Data && (WithDetached || !Entry.Detached)) return true;
  }
  return false;
}

// Entries already detached are not counted again, so repeating the call returns 0.
int TMvkUndoImages::Detach(const TMvkData* Data, std::size_t First, std::size_t Length) {
  int Detached = 0;
  for (std::size_t i = First; i < First + Length && i < Count; ++i) {
    TEntry& Entry = At(i);
    if (Entry.Entity != Data || Entry.Detached) continue;
    Entry.Detached = 1;
    ++Detached;
  }
  return Detached;
}

// Images never straddle blocks; one larger than a block gets a block of its
// own.
uint64_t TMvkUndoImages::Store(const std::vector<uint8_t>& Image) {
  const std::size_t N = Image.size();
  if (ByteBlocks.empty() ||
      (!ByteBlocks.back().empty() && ByteBlocks.back().size() + N > BytesPerBlock)) {
    ByteBlocks.emplace_back();
  }
  std::vector<uint8_t>& Block = ByteBlocks.back();
  // Doubles up to the block limit, but always makes room for the image: a full 25-byte block asked
  // for 25 more reserves 50.
  if (Block.size() + N > Block.capacity()) {
    Block.reserve(std::max(Block.size() + N, std::min(BytesPerBlock, 2 * Block.capacity())));
  }
  // The low 24 bits hold the offset and the bits above them the block. Offsets fit because an
  // image is appended to a filled block only while the total stays within 1 MiB.
  const uint64_t Where =
      (static_cast<uint64_t>(ByteBlocks.size() - 1) << OffsetBits) | Block.size();
  Block.insert(Block.end(), Image.begin(), Image.end());
  LiveBytes += N;
  return Where;
}

// The pointer holds only until the next Store or Compact, either of which may move the bytes.
uint8_t* TMvkUndoImages::ImageAt(uint64_t Where) {
  const uint64_t Offset = Where & ((uint64_t{1} << OffsetBits) - 1);
  return ByteBlocks[static_cast<std::size_t>(Where >> OffsetBits)].data() + Offset;
}

void TMvkUndoImages::Compact() {
  // The old blocks stay alive here until the end, as images are copied out of them while Store
  // fills new ones and counts LiveBytes afresh. Detached entries are carried over too, so their
  // positions remain valid.
  std::vector<std::vector<uint8_t>> Old = std::move(ByteBlocks);
  ByteBlocks.clear();
  LiveBytes = 0;
  DeadBytes = 0;
  std::vector<uint8_t> Image;
  for (std::size_t i = 0; i < Count; ++i) {
    TEntry& Entry = At(i);
    const uint64_t Offset = Entry.Where & ((uint64_t{1} << OffsetBits) - 1);
    const uint8_t* P = Old[static_cast<std::size_t>(Entry.Where >> OffsetBits)].data() + Offset;
    Image.assign(P, P + undo_images::ImageSize(static_cast<uint8_t>(Entry.Shape), P));
    Entry.Where = Store(Image);
  }
}
