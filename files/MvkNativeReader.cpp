/*
 * Reads a native drawing from bytes into a document, as a full open, a preview or an addition to
 * an existing drawing. ReadNativeDrawing clears the results in the context and hands over to
 * TNativeReader::Run, which checks the version, reads the fixed part, then the counts and the
 * blocks in file order. The record methods share one binary reader, whose failed state stops the
 * read, and the version, which picks between old and new layouts. Place decides for each record
 * which group and layer it lands on and whether a preview keeps it. Records that are dropped are
 * still read in full, because the next one starts where they end.
 */
#include "files/MvkNativeReader.h"

#include <QDir>
#include <QFileDevice>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkNewDrawing.h"
#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "core/MvkObj.h"
#include "core/MvkPaint.h"
#include "core/MvkServey.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkBinaryStream.h"
#include "platform/BoundedRead.h"
#include "platform/Cp932.h"
#include "platform/MappedFile.h"
#include "platform/MappedPages.h"

namespace {

// Counts in file order of a current file.
enum : std::size_t {
  // ReadCounts fills these slots in a plain loop for current files, so the order must match the
  // file; older files are sorted into the same slots by name.
  ciAux,
  ciDots,
  ciLines,
  ciCurves,
  ciArcs,
  ciPaints,
  ciImages,
  ciTexts,
  ciSizes,
  ciSurvey,
  ciParcels,
  ciObjects,
};

constexpr int HighestBucket = 15;
// The smallest paint boundary item: a tag and a polyline record.
constexpr std::size_t MinBoundaryItem = 1 + PolylineRecordSize;

// Keeps group and layer bytes within the 16 by 16 tables they index: 7 stays 7, 200 becomes 15.
uint8_t Bucket(uint8_t V) { return static_cast<uint8_t>(std::min<int>(V, HighestBucket)); }

bool Blank(char C) { return C == ' ' || C == '\t'; }

// A finite decimal number filling the whole text apart from surrounding
// blanks.
std::optional<double> ParseNumber(const std::string& Text) {
  std::size_t B = 0, E = Text.size();
  while (B < E && Blank(Text[B])) ++B;
  while (E > B && Blank(Text[E - 1])) --E;
  // An empty or all-blank text is no number, and stopping here keeps the next lines from reading
  // past its end.
  if (B == E) return std::nullopt;
  double V = 0.0;
  const char* First = Text.data() + B;
  // std::from_chars does not accept a leading plus sign, so it is stepped over here.
  if (*First == '+') ++First;
  const auto R = std::from_chars(First, Text.data() + E, V);
  // "2.6x" fails because parsing stops before the end; "inf" and "nan" do parse, which is why the
  // value is tested for being finite.
  if (R.ec != std::errc() || R.ptr != Text.data() + E || !std::isfinite(V)) return std::nullopt;
  return V;
}

// A stored path that names no root is relative to the drawing's folder.
bool IsRelativePath(const std::string& P) {
  // "pics\a.bmp" is relative; a leading slash or backslash is not, nor is anything that begins
  // with a drive letter and a colon, such as "C:a.bmp".
  if (P.empty() || P[0] == '/' || P[0] == '\\') return false;
  const bool Drive = P.size() >= 2 && P[1] == ':' &&
                     ((P[0] >= 'A' && P[0] <= 'Z') || (P[0] >= 'a' && P[0] <= 'z'));
  return !Drive;
}

// Serves files before 2.60, which hold a quarter-turn code instead of an angle; a code outside 1
// to 3 means no rotation.
float OldPictureAngle(uint8_t Code) {
  switch (Code) {
    case 1: return 90.0f;
    case 2: return 180.0f;
    case 3: return -90.0f;
    default: return 0.0f;
  }
}

// Gives a part read to its slot of Dim; a dropped dimension's parts are
// read and freed.
template <class Slot, class Part>
void PutPart(TMvkSize* Dim, Slot TMvkSize::*Member, Part P) {
  // Slot and Part are separate types because DimLine1 and DimLine2 take either a line or an arc.
  if (Dim) Dim->*Member = std::move(P);
}

// One sort key for group and layer: group 2, layer 3 gives 35. Clamping the layer to 15 keeps
// neighbouring groups from overlapping.
int BucketKey(const TMvkData& D) { return Bucket(D.LayerGroup) * 16 + Bucket(D.Layer); }

// Puts a block's entities into List as if each had been appended to its
// bucket in reading order, or (InsertFirst) put at the start of its bucket
// in reading order. Either way one pass, so that a block costs linear time
// however its records are ordered.
void CommitBlock(TMvkList& List, TMvkItems Pending, bool InsertFirst) {
  if (!InsertFirst) {
    List.AppendAll(std::move(Pending));
    return;
  }
  // Put first one by one, the last read ends up first: in each bucket the
  // block's entities come reversed, before what the bucket held.
  std::reverse(Pending.begin(), Pending.end());
  // The sort has to keep the reversed order within a bucket and order the buckets as BucketKey
  // does, since std::merge below needs both ranges sorted that way.
  SortByLayer(Pending);
  TMvkItems Existing = List.Reset();
  TMvkItems Merged;
  Merged.reserve(Existing.size() + Pending.size());
  auto Less = [](const std::unique_ptr<TMvkData>& A, const std::unique_ptr<TMvkData>& B) {
    return BucketKey(*A) < BucketKey(*B);
  };
  // On equal keys std::merge takes from the first range, so the new entities come before the old
  // ones: A, B, C read into a bucket that holds X give C, B, A, X. Move iterators are needed
  // because the unique pointers cannot be copied.
  std::merge(std::make_move_iterator(Pending.begin()), std::make_move_iterator(Pending.end()),
             std::make_move_iterator(Existing.begin()), std::make_move_iterator(Existing.end()),
             std::back_inserter(Merged), Less);
  List.AppendAll(std::move(Merged));
}

// Where a record goes. Keep turns false only for a preview's top-level record on a hidden group or
// layer.
struct TPlace {
  uint8_t Group = 0;
  uint8_t Layer = 0;
  bool Keep = true;
};

// The stored fields of a line before Place has mapped its group and layer.
struct TLineRecord {
  TFPoint P1, P2;
  uint8_t Colour = 0, LineType = 0, SubKind = 0, Group = 0, Layer = 0;
};

class TNativeReader {
 public:
  TNativeReader(std::span<const uint8_t> Bytes, TMvkWorkData& Doc, int Mode,
                TNativeReadContext& Ctx, mvk::TMappedPages* Pages = nullptr)
      : In(Bytes), Doc(Doc), Mode(Mode), Ctx(Ctx), Preview(Mode == NativeModePreview), Pages(Pages) {}

  int Run();

 private:
  TMvkBinaryReader In;
  TMvkWorkData& Doc;
  const int Mode;
  TNativeReadContext& Ctx;
  const bool Preview;
  // Set by Run before the first field is read; the layout branches in the record methods depend on
  // it.
  int V = 0;
  // Groups of the target that held no entity before the read; MapGroup takes them one by one.
  std::array<bool, 16> FreeGroups{};
  uint8_t ActiveGroup = 0;
  bool OleRefused = false;
  // The file's mapping when it is read from one: the records are copied out,
  // so the pages passed can be given back.
  mvk::TMappedPages* Pages;

  void Progress(int64_t Value) const {
    // Value must not lie beyond what has been read, as the pages before it are given back. Passing
    // the file size is right only when nothing more will be read.
    if (Pages) Pages->ReleaseBefore(static_cast<std::size_t>(Value));
    if (Ctx.OnGaugeProgress) Ctx.OnGaugeProgress(static_cast<int32_t>(Value));
  }
  // Tells a refused OLE stream from other damage, since both reach Run only as a failed read.
  int Damaged() const { return OleRefused ? NativeReadOleRefused : NativeReadDamaged; }

  void PrepareGroups();
  uint8_t MapGroup(uint8_t Stored);
  TPlace Place(uint8_t Group, uint8_t Layer, bool TopLevel);

  bool ReadHeader(TMvkWorkData& T);
  bool ReadTail(TMvkWorkData& T);
  bool ReadCounts(std::array<int32_t, NativeCountSlots>& C);

  template <class F>
  bool ReadBlock(int ListIndex, int32_t Count, std::size_t MinSize, bool InsertFirst, F ReadOne);
  bool ReadListBlocks(const std::array<int32_t, NativeCountSlots>& C);

  std::unique_ptr<TMvkDot> ReadPoint(bool TopLevel);
  TLineRecord ReadLineRecord();
  std::unique_ptr<TMvkLine> ReadLine(bool TopLevel);
  std::unique_ptr<TMvkCurve> ReadPolyline(bool TopLevel);
  std::unique_ptr<TMvkArc> ReadArc(bool TopLevel, bool WithReversed);
  std::unique_ptr<TMvkPaint> ReadPaint();
  std::unique_ptr<TMvkImage> ReadPicture();
  std::unique_ptr<TMvkText> ReadText(bool TopLevel);
  std::unique_ptr<TMvkSize> ReadDimension();
  bool ReadDimensionPart(TMvkSize* Dim, uint8_t Tag);

  bool ReadSurveyPoints(int32_t Count);
  std::unique_ptr<TMvkServey> ReadSurveyPoint();
  bool ReadParcels(int32_t Count);
  bool ReadOleObjects(int32_t Count);
  std::unique_ptr<TMvkObj> ReadOleObject();
  bool ReadLayerStates();

  void CopyMergedNames();
  void SetKindCounts(int Lists);
};

// ---------------------------------------------------------------- groups

void TNativeReader::PrepareGroups() {
  // -1 marks a stored group that has no target yet; MapGroup fills the entry when the group first
  // turns up.
  Ctx.GroupTargets.fill(-1);
  // A merge may go into another drawing than Doc, and it is that drawing's groups that must be
  // found empty.
  const TMvkWorkData& Target = Ctx.MergeTarget ? *Ctx.MergeTarget : Doc;
  for (int g = 0; g < 16; ++g) {
    int Used = 0;
    // Counted over all lists, so a group with a single entity of whatever kind is not free.
    for (const auto& List : Target.Lists) Used += List->GroupCount(g);
    FreeGroups[static_cast<std::size_t>(g)] = Used == 0;
  }
  ActiveGroup = static_cast<uint8_t>(Target.ActiveGroup());
}

// Expects a group already limited to 0 to 15 by Place, because it indexes GroupTargets.
uint8_t TNativeReader::MapGroup(uint8_t Stored) {
  if (Mode == NativeModeActiveGroup) return ActiveGroup;
  if (Mode != NativeModeMerge) return Stored;
  // A reference, so that the assignment below is remembered and later records of the same stored
  // group follow the first.
  int8_t& Target = Ctx.GroupTargets[Stored];
  if (Target >= 0) return static_cast<uint8_t>(Target);
  // With groups 0 and 2 in use, the first stored group to arrive, say 5, goes to 1, the next new
  // one to 3, and a further record of 5 goes to 1 again.
  const auto Free = std::find(FreeGroups.begin(), FreeGroups.end(), true);
  // With no group free the stored group is kept, and its names stay the
  // target's own.
  if (Free == FreeGroups.end()) return Stored;
  *Free = false;
  Target = static_cast<int8_t>(Free - FreeGroups.begin());
  return static_cast<uint8_t>(Target);
}

// Called for parts as well as whole entities, so parts are mapped through the same table as their
// owner.
TPlace TNativeReader::Place(uint8_t Group, uint8_t Layer, bool TopLevel) {
  TPlace P{Bucket(Group), Bucket(Layer), true};
  if (Preview) {
    // Tested with the stored layer, before it is set to 0 below. Parts are not tested: whether
    // they are kept follows from their owner.
    if (TopLevel) P.Keep = Doc.GroupStates[P.Group] != 0 && Doc.LayerStates[P.Group][P.Layer] != 0;
    P.Layer = 0;
    return P;
  }
  // Modes from 0 up add to an existing drawing; a plain open keeps the stored group.
  if (Mode >= 0) P.Group = MapGroup(P.Group);
  return P;
}

// ---------------------------------------------------------------- fixed part

bool TNativeReader::ReadHeader(TMvkWorkData& T) {
  // 195 - 16 - 4 = 175 bytes, as Run has already passed the magic and the version.
  if (!In.Need(NativeHeaderSize - NativeMagicSize - NativeVersionSize)) return false;
  In.Skip(43);
  T.PaperSizeIndex = In.U8();
  T.CurColorNo = In.U8();
  T.CurLineType = In.U8();
  T.CharTypeIndex = In.U8();
  In.Skip(1);
  T.DrawingMemo = In.NameField(64);
  if (V >= NvPrintFrame) {
    T.PrintFrameOrigin.X = In.F32();
    T.PrintFrameOrigin.Y = In.F32();
    T.PrintFrameSize = In.U8();
    const double OriginX = In.F64(), OriginY = In.F64();
    // One coordinate that is not finite resets both, so that the origin is never half taken from
    // the file.
    const bool Usable = std::isfinite(OriginX) && std::isfinite(OriginY);
    T.DxfOriginX = Usable ? OriginX : 0.0;
    T.DxfOriginY = Usable ? OriginY : 0.0;
    // Both branches take 63 bytes, here 8 + 1 + 16 + 38, so the layer table starts at the same
    // place in old and new files.
    In.Skip(54 - 16);
  } else {
    In.Skip(63);
  }
  return !In.Failed();
}

bool TNativeReader::ReadTail(TMvkWorkData& T) {
  // 85 bytes for newer files and 97 for older ones. With the twelve counts of 4 bytes that follow,
  // 85 makes the 133 of NativeTailSize.
  if (!In.Need(V >= NvPrintFrame ? 24 + 4 + 57 : 24 + 73)) return false;
  T.ShadowLatitude = In.F64();
  T.ShadowDeclination = In.F64();
  T.ShadowPlaneHeight = In.F64();
  // The declination is replaced together with the latitude: a stored latitude of 0 gives 36.0 and
  // -23.45, whatever declination the file held.
  if (T.ShadowLatitude < MinShadowLatitude) {
    T.ShadowLatitude = DefaultShadowLatitude;
    T.ShadowDeclination = DefaultShadowDeclination;
  }
  if (V >= NvPrintFrame) {
    T.SurveyAxisAngle = In.F32();
    In.Skip(57);
  } else {
    In.Skip(73);
  }
  return !In.Failed();
}

bool TNativeReader::ReadCounts(std::array<int32_t, NativeCountSlots>& C) {
  // A count that an older file lacks stays 0, so its block is read as empty.
  C.fill(0);
  if (V >= NvDimensions) {
    for (auto& N : C) N = In.I32();
    return !In.Failed();
  }
  // Older files: the OLE count first, no dimensions, parcels from 1.50.
  C[ciObjects] = In.I32();
  // Eight counts, from auxiliary points to texts. ciSizes is passed over and stays 0.
  for (std::size_t i = ciAux; i <= ciTexts; ++i) C[i] = In.I32();
  C[ciSurvey] = In.I32();
  if (V >= NvPrintFrame) C[ciParcels] = In.I32();
  return !In.Failed();
}

// ---------------------------------------------------------------- blocks

template <class F>
bool TNativeReader::ReadBlock(int ListIndex, int32_t Count, std::size_t MinSize, bool InsertFirst,
                              F ReadOne) {
  // Must come before the reserve below, so that memory is set aside only for a count the remaining
  // bytes can hold: 1000 lines need 22000 bytes.
  if (!In.Fits(Count, MinSize)) return false;
  TMvkItems Pending;
  Pending.reserve(static_cast<std::size_t>(Count));
  for (int32_t i = 0; i < Count; ++i) {
    std::unique_ptr<TMvkData> D = ReadOne();
    // Returning here drops the whole pending block, so its list gets nothing from it; blocks
    // committed earlier stay in Doc.
    if (In.Failed()) return false;
    // Null without a failure is a record left out on purpose, for example on a hidden layer or a
    // picture that was not resolved.
    if (D) Pending.push_back(std::move(D));
  }
  CommitBlock(*Doc.Lists[static_cast<std::size_t>(ListIndex)], std::move(Pending), InsertFirst);
  return true;
}

bool TNativeReader::ReadListBlocks(const std::array<int32_t, NativeCountSlots>& C) {
  // Called between blocks, when the records before the position have been copied out and their
  // pages may go.
  const auto Report = [this] { Progress(static_cast<int64_t>(In.Pos())); };
  // A preview shows no auxiliary points: the block is read and dropped.
  if (!ReadBlock(lkAuxPoints, C[ciAux], PointRecordSize, false,
                 [this]() -> std::unique_ptr<TMvkData> {
                   // Read even for a preview, because the block that follows starts only after its
                   // last record.
                   auto D = ReadPoint(true);
                   if (Preview) return nullptr;
                   return D;
                 }))
    return false;
  Report();
  if (!ReadBlock(lkDots, C[ciDots], PointRecordSize, false, [this] { return ReadPoint(true); }))
    return false;
  Report();
  if (!ReadBlock(lkLines, C[ciLines], LineRecordSize, false, [this] { return ReadLine(true); }))
    return false;
  Report();
  if (!ReadBlock(lkCurves, C[ciCurves], PolylineRecordSize, false,
                 [this] { return ReadPolyline(true); }))
    return false;
  Report();
  // The false means that the stored Reversed byte is not taken over for arcs of this block; arcs
  // in a paint boundary do take it.
  if (!ReadBlock(lkArcs, C[ciArcs], ArcRecordSize, false, [this] { return ReadArc(true, false); }))
    return false;
  // The paint block is written from the last paint to the first; putting
  // each at the start of its bucket restores the order.
  if (!ReadBlock(lkPaints, C[ciPaints], PaintRecordSize, true, [this] { return ReadPaint(); }))
    return false;
  Report();
  if (!ReadBlock(lkImages, C[ciImages], PictureRecordSize, false, [this] { return ReadPicture(); }))
    return false;
  Report();
  if (!ReadBlock(lkTexts, C[ciTexts], TextRecordSize, false, [this] { return ReadText(true); }))
    return false;
  Report();
  if (!ReadBlock(lkSizes, C[ciSizes], DimensionRecordSize, false,
                 [this] { return ReadDimension(); }))
    return false;
  Report();
  return true;
}

// ---------------------------------------------------------------- records

std::unique_ptr<TMvkDot> TNativeReader::ReadPoint(bool TopLevel) {
  TFPoint P;
  P.X = In.F32();
  P.Y = In.F32();
  const uint8_t Colour = In.U8(), SubKind = In.U8(), Marker = In.U8();
  const uint8_t Group = In.U8(), Layer = In.U8();
  float Length = 0, Spread = 0, Direction = 0;
  // Marker 10 adds 28 bytes to the 13 of a point. They must be read before the record can be
  // dropped below.
  if (Marker == ArrowMarker) {
    Length = In.F32();
    Spread = In.F32();
    Direction = In.F32();
    In.Skip(16);  // the heads follow from the three values
  }
  const TPlace At = Place(Group, Layer, TopLevel);
  // The test comes after the last field, so that a dropped point leaves the reader at the next
  // record.
  if (In.Failed() || !At.Keep) return nullptr;
  std::unique_ptr<TMvkDot> D;
  if (Marker == ArrowMarker) {
    D = std::make_unique<TMvkArrow>(P, Direction, Spread, Length, Colour, stNormal, At.Layer,
                                    At.Group);
  } else {
    D = std::make_unique<TMvkDot>(P, 0, Colour, stNormal, At.Layer, At.Group);
  }
  D->SetSubKind(SubKind);
  return D;
}

// Shared layout of lines that stand alone and lines that are parts: 16 bytes of coordinates and
// six single bytes.
TLineRecord TNativeReader::ReadLineRecord() {
  TLineRecord R;
  R.P1.X = In.F32();
  R.P1.Y = In.F32();
  R.P2.X = In.F32();
  R.P2.Y = In.F32();
  R.Colour = In.U8();
  R.LineType = In.U8();
  R.SubKind = In.U8();
  In.Skip(1);
  R.Group = In.U8();
  R.Layer = In.U8();
  return R;
}

// With TopLevel false the result is null only when the read failed; with true it is also null for
// a line that a preview hides.
std::unique_ptr<TMvkLine> TNativeReader::ReadLine(bool TopLevel) {
  const TLineRecord R = ReadLineRecord();
  const TPlace At = Place(R.Group, R.Layer, TopLevel);
  if (In.Failed() || !At.Keep) return nullptr;
  auto L =
      std::make_unique<TMvkLine>(R.P1, 0, R.P2, R.LineType, R.Colour, stNormal, At.Layer, At.Group);
  L->SetSubKind(R.SubKind);
  return L;
}

std::unique_ptr<TMvkCurve> TNativeReader::ReadPolyline(bool TopLevel) {
  TFPoint P;
  P.X = In.F32();
  P.Y = In.F32();
  const uint8_t Colour = In.U8(), LineType = In.U8();
  const uint16_t Segments = In.U16();
  const uint8_t SubKind = In.U8();
  In.Skip(1);
  const uint8_t Group = In.U8(), Layer = In.U8();
  In.Skip(2);
  // Tested before SetCapacity and the loop: 65535 segments would need 1441770 bytes after this
  // point.
  if (!In.Fits(Segments, LineRecordSize)) return nullptr;
  const TPlace At = Place(Group, Layer, TopLevel);
  std::unique_ptr<TMvkCurve> C;
  if (At.Keep) {
    C = std::make_unique<TMvkCurve>(P, 0, LineType, Colour, stNormal, At.Layer, At.Group);
    C->SetSubKind(SubKind);
    C->SetCapacity(Segments);
  }
  // Runs also when the polyline is dropped and C is null, because its segments still lie between
  // here and the next record.
  for (int i = 0; i < Segments; ++i) {
    auto Segment = ReadLine(false);
    // Segments pass through Place on their own, so their groups are mapped like that of the
    // polyline.
    if (C && Segment) C->Add(std::move(Segment));
  }
  return In.Failed() ? nullptr : std::move(C);
}

// WithReversed is set only for paint boundaries; elsewhere the byte is read to keep the position
// and then ignored.
std::unique_ptr<TMvkArc> TNativeReader::ReadArc(bool TopLevel, bool WithReversed) {
  TFPoint Centre;
  Centre.X = In.F32();
  Centre.Y = In.F32();
  const float Radius = In.F32(), Flatness = In.F32();
  const float StartAngle = In.F32(), EndAngle = In.F32(), Tilt = In.F32();
  const uint8_t Colour = In.U8(), LineType = In.U8(), Reversed = In.U8(), SubKind = In.U8();
  In.Skip(1);
  const uint8_t Group = In.U8(), Layer = In.U8();
  const TPlace At = Place(Group, Layer, TopLevel);
  if (In.Failed() || !At.Keep) return nullptr;
  // The constructor takes the end angle before the start angle, the reverse of the file.
  auto A = std::make_unique<TMvkArc>(Centre, 0, Tilt, EndAngle, StartAngle, Flatness, Radius,
                                     LineType, Colour, stNormal, At.Layer, At.Group);
  A->SetSubKind(SubKind);
  if (WithReversed) A->Reversed = Reversed;
  return A;
}

std::unique_ptr<TMvkPaint> TNativeReader::ReadPaint() {
  TFPoint P1, P2;
  P1.X = In.F32();
  P1.Y = In.F32();
  P2.X = In.F32();
  P2.Y = In.F32();
  const TColor Fill = In.U32();
  const uint8_t Brush = In.U8();
  In.Skip(1);
  const uint16_t Items = In.U16();
  const uint8_t SubKind = In.U8();
  In.Skip(1);
  const uint8_t Group = In.U8(), Layer = In.U8();
  In.Skip(9);
  // The smallest item is 19 bytes, a tag and a polyline without segments, so 10 items need at
  // least 190 bytes.
  if (!In.Fits(Items, MinBoundaryItem)) return nullptr;
  const TPlace At = Place(Group, Layer, true);
  std::unique_ptr<TMvkPaint> Paint;
  if (At.Keep) {
    Paint = std::make_unique<TMvkPaint>(P1, 0, P2, Brush, Fill, stNormal, At.Layer, At.Group);
    Paint->SetSubKind(SubKind);
  }
  // Items are read for a dropped paint too. The failure test ends the loop early, as Items can be
  // up to 65535.
  for (int i = 0; i < Items && !In.Failed(); ++i) {
    std::unique_ptr<TMvkData> Part;
    switch (In.U8()) {
      case BoundaryLineTag: Part = ReadLine(false); break;
      case BoundaryPolylineTag: Part = ReadPolyline(false); break;
      case BoundaryArcTag: Part = ReadArc(false, true); break;
      default: In.Fail(); break;  // the item's size is unknown: nothing after it can be trusted
    }
    // Appended in file order; Part is freed here when the paint itself is not kept.
    if (Paint && Part) Paint->AppendBoundary(std::move(Part));
  }
  return In.Failed() ? nullptr : std::move(Paint);
}

// The fixed part is 32 bytes, followed by the path and one more byte. The path belongs to the
// record and is read before anything is decided.
std::unique_ptr<TMvkImage> TNativeReader::ReadPicture() {
  TFPoint P1, P2;
  P1.X = In.F32();
  P1.Y = In.F32();
  P2.X = In.F32();
  P2.Y = In.F32();
  In.Skip(2);  // the picture flag is not read back
  const uint8_t Code = In.U8(), Group = In.U8(), Layer = In.U8(), Length = In.U8();
  In.Skip(2);
  const float Rotation = In.F32();
  In.Skip(4);
  std::string Path = In.Chars(Length);
  In.Skip(1);
  const TPlace At = Place(Group, Layer, true);
  if (In.Failed() || !At.Keep) return nullptr;
  // From 2.60 on the single holds the angle; before that the code does, so that code 3 gives -90
  // degrees.
  const float Angle = V >= NvPictureAngle ? Rotation : OldPictureAngle(Code);
  std::unique_ptr<TMvkImage> Image;
  if (Preview) {
    // A thumbnail shows an empty frame and never looks for the file.
    Image = std::make_unique<TMvkImage>(P1, Angle, std::string(), stNormal, 0, 0);
  } else {
    // Joined with the folder as Unicode text and turned back into CP932, the form in which the
    // entity keeps its path. Without a known folder the path stays as stored.
    if (IsRelativePath(Path) && !Ctx.DrawingFolder.isEmpty()) {
      const QString Full = QDir(Ctx.DrawingFolder).filePath(mvk::Cp932ToQString(Path));
      Path = mvk::QStringToCp932(QDir::cleanPath(Full));
    }
    // A false answer leaves the picture out but does not fail the read, so the pictures after it
    // still load.
    if (Ctx.ResolvePicture && !Ctx.ResolvePicture(Path)) return nullptr;
    Image = std::make_unique<TMvkImage>(P1, Angle, Path, stJustInserted, At.Layer, At.Group);
  }
  Image->SetEndPos(P2);
  return Image;
}

std::unique_ptr<TMvkText> TNativeReader::ReadText(bool TopLevel) {
  // After the swap below, F holds the start point in 0 and 1, the end point in 2 and 3 and the
  // angle in 4, whatever the version.
  float F[5];
  for (float& Value : F) Value = In.F32();
  // Older files keep the angle before the end point's Y.
  if (V < NvPrintFrame) std::swap(F[3], F[4]);
  const uint8_t Length = In.U8(), Kind = In.U8(), Vertical = In.U8(), StoredColour = In.U8();
  const int16_t Height = In.I16(), Width = In.I16(), Spacing = In.I16();
  const std::string Font = In.NameField(33);
  uint8_t Style[4];
  for (uint8_t& B : Style) B = In.U8();
  const uint8_t SubKind = In.U8();
  In.Skip(1);
  const uint8_t Group = In.U8(), Layer = In.U8();
  const std::string Text = In.Chars(Length);
  In.Skip(1);
  const TPlace At = Place(Group, Layer, TopLevel);
  // From here on nothing is read, so leaving early no longer disturbs the position.
  if (In.Failed() || !At.Keep) return nullptr;

  const TFPoint P1{F[0], F[1]}, P2{F[2], F[3]};
  // Only kinds 1 to 11 may index the character sets. Kind 0 and kinds above 11 are kept, with the
  // look stored in their own record.
  const bool KindOfDoc = Kind >= 1 && Kind <= 11;
  std::unique_ptr<TMvkText> T;
  if (SubKind == skElevationLabel) {
    auto H = std::make_unique<TMvkHeight>(P1, Kind, Text, F[4], P2, stNormal, At.Layer, At.Group);
    H->InsertPos = P2;
    // Index 0 only gives the reference something valid to bind to; Look is not used when the kind
    // is out of range.
    const TCharSet& Look = Doc.CharSets[KindOfDoc ? Kind : 0];
    H->FitToString(KindOfDoc ? Look.Width : Width, KindOfDoc ? Look.Spacing : Spacing);
    T = std::move(H);
  } else {
    T = std::make_unique<TMvkText>(P1, 0, Kind, Text, F[4], P2, stNormal, At.Layer, At.Group);
  }
  uint8_t Colour = StoredColour;
  // Files before 1.16 do not store a colour per text, so it comes from the document's character
  // set. Kind 0 has no set to follow and keeps the stored byte.
  if (V < NvTextColour && Kind != 0 && KindOfDoc) Colour = Doc.CharSets[Kind].Color;
  T->SetAttr(1, Colour);
  T->SetAttr(2, Height);
  T->SetAttr(3, Width);
  T->SetAttr(4, Spacing);
  T->SetVertical(Vertical == 1);
  T->SetFontName(Font);
  uint8_t Flags = 0;
  if (V >= NvPrintFrame) {
    // The flags sit in the upper four bits: 0x30 gives 3. A second byte of 17 means anchor 7 with
    // FillBack 1.
    Flags = static_cast<uint8_t>(Style[0] >> 4);
    T->Anchor = Style[1] % 10;
    T->FillBack = Style[1] > 9 ? 1 : 0;
  } else {
    if (Style[0] == 1) Flags |= fsBold;
    if (Style[1] == 1) Flags |= fsItalic;
    if (Style[2] == 1) Flags |= fsUnderline;
    // The last byte holds two things: 1 is struck out, 10 is filled behind, 11 is both.
    if (Style[3] % 10 == 1) Flags |= fsStrikeOut;
    T->FillBack = Style[3] > 9 ? 1 : 0;
  }
  T->SetFontStyle(Flags);
  T->SetSubKind(SubKind);
  return T;
}

// A fixed part of 22 bytes, then tagged parts up to the label or the seventh tag.
std::unique_ptr<TMvkSize> TNativeReader::ReadDimension() {
  TFPoint P1, P2;
  P1.X = In.F32();
  P1.Y = In.F32();
  P2.X = In.F32();
  P2.Y = In.F32();
  const uint8_t SubKind = In.U8();
  In.Skip(1);
  const uint8_t Group = In.U8(), Layer = In.U8(), Kind = In.U8(), Option = In.U8();
  const TPlace At = Place(Group, Layer, true);
  std::unique_ptr<TMvkSize> Dim;
  // Dim stays null when a preview hides the dimension; ReadDimensionPart then reads the parts and
  // throws them away.
  if (!In.Failed() && At.Keep) {
    Dim = std::make_unique<TMvkSize>(P1, 0, Option, Kind, P2, 7, stNormal, At.Layer, At.Group);
    Dim->SetSubKind(SubKind);
  }
  // Tags without a part count here too, so a dimension that has no label still ends after seven
  // tags.
  for (int i = 0; i < DimMaxParts && !In.Failed(); ++i) {
    const uint8_t Tag = In.U8();
    if (!ReadDimensionPart(Dim.get(), Tag)) break;
  }
  return In.Failed() ? nullptr : std::move(Dim);
}

// Reads one part into Dim (null: read and dropped); false after the label,
// which completes the dimension.
bool TNativeReader::ReadDimensionPart(TMvkSize* Dim, uint8_t Tag) {
  // The arc tags fill the same slots as the tags of the dimension lines; if both occur for one
  // slot, the later part replaces the earlier.
  switch (Tag) {
    case DimExtLine1Tag: PutPart(Dim, &TMvkSize::ExtLine1, ReadLine(false)); return true;
    case DimExtLine2Tag: PutPart(Dim, &TMvkSize::ExtLine2, ReadLine(false)); return true;
    case DimLine1Tag: PutPart(Dim, &TMvkSize::DimLine1, ReadLine(false)); return true;
    case DimLine2Tag: PutPart(Dim, &TMvkSize::DimLine2, ReadLine(false)); return true;
    case DimArc1Tag: PutPart(Dim, &TMvkSize::DimLine1, ReadArc(false, false)); return true;
    case DimArc2Tag: PutPart(Dim, &TMvkSize::DimLine2, ReadArc(false, false)); return true;
    case DimMark1Tag: PutPart(Dim, &TMvkSize::Mark1, ReadPoint(false)); return true;
    case DimMark2Tag: PutPart(Dim, &TMvkSize::Mark2, ReadPoint(false)); return true;
    case DimLabelTag: PutPart(Dim, &TMvkSize::Label, ReadText(false)); return false;
    default:
      // Other tags carry no part: the tag byte alone, counted among the
      // seven, as the files of the program's earlier versions hold them.
      return true;
  }
}

// ---------------------------------------------------------------- survey data

bool TNativeReader::ReadSurveyPoints(int32_t Count) {
  // The minimum of 329 equals a 45-byte point record and four text records of 71 bytes.
  if (!In.Fits(Count, SurveyBlockMinimum)) return false;
  auto& Slots = Doc.SurveyPoints;
  // One more than Count, because numbers start at 1 and slot 0 is not used by the file's points.
  if (Slots.size() < static_cast<std::size_t>(Count) + 1)
    Slots.resize(static_cast<std::size_t>(Count) + 1);
  for (int32_t i = 0; i < Count; ++i) {
    auto Point = ReadSurveyPoint();
    // Also stops when a point came back null although the reader has not failed, since Point is
    // used below.
    if (!Point) return false;
    // The point's number is its slot. Numbers that are not whole numbers in
    // range mark a damaged file; a later point of the same number replaces
    // the earlier one.
    const std::optional<int32_t> Number = Point->GetNumber();
    if (!Number || *Number < 1 || *Number > MaxSurveyPointNumber) {
      In.Fail();
      return false;
    }
    const auto Slot = static_cast<std::size_t>(*Number);
    // Numbers may have gaps: a file of three points with one numbered 500 needs 501 slots.
    if (Slots.size() <= Slot) Slots.resize(Slot + 1);
    if (Slots[Slot]) ++Ctx.ReplacedSurveyPoints;
    Slots[Slot] = std::move(Point);
  }
  return true;
}

std::unique_ptr<TMvkServey> TNativeReader::ReadSurveyPoint() {
  TFPoint P;
  double X = 0, Y = 0;
  float Elevation = 0;
  uint8_t LabelType = 0, Symbol = 0, Size = 0, Kind = 0, NameLength = 0;
  P.X = In.F32();
  P.Y = In.F32();
  // Both layouts take 45 bytes with the position read above and differ only in the order of the
  // fields, so the name follows at the same distance.
  if (V >= NvSurveyRecord) {
    X = In.F64();
    Y = In.F64();
    LabelType = In.U8();
    Symbol = In.U8();
    Size = In.U8();
    Kind = In.U8();
    NameLength = In.U8();
    In.Skip(3);
    Elevation = In.F32();
    In.Skip(9);
  } else {
    LabelType = In.U8();
    In.Skip(3);
    X = In.F64();
    Y = In.F64();
    Symbol = In.U8();
    Size = In.U8();
    Kind = In.U8();
    NameLength = In.U8();
    In.Skip(13);
  }
  const std::string Name = In.Chars(NameLength);
  In.Skip(1);
  std::array<std::unique_ptr<TMvkText>, TMvkServey::LabelCount> Labels;
  // The labels always follow the point and must be read before the next one; as parts they are not
  // dropped by a preview.
  for (auto& L : Labels) L = ReadText(false);
  if (In.Failed()) return nullptr;

  // The constructor takes Y before X, the reverse of the file. Survey points are not mapped
  // through Place and go to group 0, layer 0.
  auto Point =
      std::make_unique<TMvkServey>(P, Name, Kind, Size, Symbol, Elevation, Y, X, stNormal, 0, 0);
  Point->Labels = std::move(Labels);
  TMvkText* Third = Point->Labels[2].get();
  if (!Third) return nullptr;
  // The label type of the point is kept in the LineType field of its third label.
  Third->LineType = LabelType;
  // A point without a stored elevation takes the one its third label shows.
  if (Point->Elevation == 0.0f && Third->Text != " ") {
    // A label "12.5" gives 12.5; a text that is no number, or that shows 0, leaves the elevation
    // at 0.
    if (const auto Shown = ParseNumber(Third->Text); Shown && *Shown != 0.0) {
      Point->Elevation = static_cast<float>(*Shown);
    }
  }
  return Point;
}

// A parcel is 32 fixed bytes, its point numbers and four texts. A dropped parcel is read to its
// end like a kept one.
bool TNativeReader::ReadParcels(int32_t Count) {
  if (!In.Fits(Count, ParcelRecordSize)) return false;
  Doc.Parcels.reserve(Doc.Parcels.size() + static_cast<std::size_t>(Count));
  for (int32_t i = 0; i < Count; ++i) {
    In.Skip(8);
    const double Area = In.F64();
    const int32_t N = In.I32();
    In.Skip(12);
    // Tested before the resize: 50 point numbers need 200 bytes.
    if (!In.Fits(N, 4)) return false;
    auto Parcel = std::make_unique<TMvkKakuti>();
    Parcel->Area = Area;
    Parcel->Points.resize(static_cast<std::size_t>(N));
    for (int32_t& Number : Parcel->Points) Number = In.I32();
    Parcel->NameLabel = ReadText(false);
    Parcel->CategoryLabel = ReadText(false);
    Parcel->OwnerLabel = ReadText(false);
    Parcel->AreaLabel = ReadText(false);
    if (In.Failed()) return false;
    // An outline holds each point once and no negative number: a parcel
    // that names one twice or a negative one is dropped. Tested on a sorted
    // copy, so that a long outline costs no quadratic search.
    std::vector<int32_t> Sorted = Parcel->Points;
    std::sort(Sorted.begin(), Sorted.end());
    // Sorting puts the smallest number in front and equal numbers side by side: 4, 7, 4 becomes 4,
    // 4, 7 and is dropped. An outline without points is kept.
    const bool Valid = (Sorted.empty() || Sorted.front() >= 0) &&
                       std::adjacent_find(Sorted.begin(), Sorted.end()) == Sorted.end();
    if (Valid) {
      Doc.Parcels.push_back(std::move(Parcel));
    } else {
      ++Ctx.DroppedParcels;
    }
  }
  return true;
}

// The minimum per object is its record and the stream header, since a stream follows each record.
bool TNativeReader::ReadOleObjects(int32_t Count) {
  return ReadBlock(lkObjects, Count, OleRecordSize + TMvkObj::StreamHeaderSize, false,
                   [this]() -> std::unique_ptr<TMvkData> {
                     auto Obj = ReadOleObject();
                     // The object is loaded even when it is not wanted, because only loading tells
                     // how long its stream is.
                     if (!Ctx.KeepOleObjects) return nullptr;
                     return Obj;
                   });
}

std::unique_ptr<TMvkObj> TNativeReader::ReadOleObject() {
  TFPoint P1, P2;
  P1.X = In.F32();
  P1.Y = In.F32();
  P2.X = In.F32();
  P2.Y = In.F32();
  In.Skip(2);
  const uint8_t Group = In.U8(), Layer = In.U8();
  In.Skip(12);
  if (In.Failed()) return nullptr;
  const TPlace At = Place(Group, Layer, true);
  auto Obj = std::make_unique<TMvkObj>(P1, stNormal, At.Layer, At.Group);
  // LoadFromBytes works on the remaining bytes and does not move In; the Skip of Used below does
  // that.
  const std::span<const uint8_t> Rest = In.Rest();
  std::size_t Used = 0;
  QString Error;
  if (!Obj->LoadFromBytes(Rest, Used, Error)) {
    // With fewer than four bytes left the signature cannot be judged, so this counts as damage and
    // not as a refused stream.
    const bool Signed = Rest.size() < 4 || std::memcmp(Rest.data(), "BDOC", 4) == 0;
    if (!Signed) {
      OleRefused = true;
      Ctx.ErrorText = Error;
    }
    In.Fail();
    return nullptr;
  }
  In.Skip(Used);
  Obj->SetEndPos(P2);
  // A control is made only when the caller gave a panel size with both sides above zero.
  if (Ctx.OlePanelWidth > 0 && Ctx.OlePanelHeight > 0) {
    Obj->CreateControl(Ctx.OlePanelWidth, Ctx.OlePanelHeight);
  }
  return Obj;
}

bool TNativeReader::ReadLayerStates() {
  In.Skip(1);  // separator
  const uint8_t Count = In.U8();
  // An entry takes at least 273 bytes: the caption's length, 16 group states and 256 layer states.
  if (!In.Fits(Count, LayerStateEntrySize)) return false;
  for (int i = 0; i < Count; ++i) {
    TLayerPattern Pattern;
    // The length byte is read first, then as many bytes of caption; a length of 0 gives an empty
    // caption.
    Pattern.Caption = In.Chars(In.U8());
    for (auto& S : Pattern.GroupStates) S = In.U8();
    for (auto& Row : Pattern.LayerStates) {
      for (auto& S : Row) S = In.U8();
    }
    if (In.Failed()) return false;
    // Only ten can be registered; further entries are passed over.
    if (i < MaxLayerPatterns) {
      Doc.LayerPatterns[static_cast<std::size_t>(i)] = std::move(Pattern);
    } else {
      ++Ctx.LayerPatternsOver;
    }
  }
  return true;
}

// ---------------------------------------------------------------- the whole

void TNativeReader::CopyMergedNames() {
  // Must run after the list blocks, because GroupTargets is filled while their records are read.
  // Here s is the group in the file and t the group it went to.
  for (std::size_t s = 0; s < 16; ++s) {
    const int t = Ctx.GroupTargets[s];
    // Nothing was moved from this group, so no names or scale are taken from it.
    if (t < 0) continue;
    const auto T = static_cast<std::size_t>(t);
    Doc.GroupScales[T] = Ctx.Names.GroupScales[s];
    Doc.GroupNames[T] = Ctx.Names.GroupNames[s];
    Doc.LayerNames[T] = Ctx.Names.LayerNames[s];
  }
}

// Takes over the sizes of the first Lists lists only; modes that add to a drawing stop before the
// objects and leave those counts alone.
void TNativeReader::SetKindCounts(int Lists) {
  for (int i = 0; i < Lists; ++i) {
    Doc.KindCounts[static_cast<std::size_t>(i)] = Doc.Lists[static_cast<std::size_t>(i)]->Count();
  }
}

int TNativeReader::Run() {
  const int Version = NativeFileVersion(In.Rest());
  if (Version < 0) return NativeReadNotNative;
  if (Version == 0) return NativeReadDamaged;
  // A version 3.00 file returns 10300, from which the caller can work out the version.
  if (Version > NativeVersion) return NativeReadNewerBase + Version;
  V = Ctx.Version = Version;
  In.Skip(NativeMagicSize + NativeVersionSize);
  const auto FileSize = static_cast<int64_t>(In.Size());
  if (Ctx.OnGaugeMaxValKnow) Ctx.OnGaugeMaxValKnow(static_cast<int32_t>(FileSize));
  // Must come before entities are added to Doc, or groups filled by this very read would count as
  // in use.
  PrepareGroups();

  // Only open and preview take the file's settings; the other modes read
  // them into a scratch document and keep just the names for the merge.
  std::unique_ptr<TMvkWorkData> Scratch;
  if (Mode >= 0) Scratch = std::make_unique<TMvkWorkData>(std::string(), std::string());
  // From here the settings go to Header, so a read that adds to a drawing does not overwrite that
  // drawing's paper, colours or states.
  TMvkWorkData& Header = Scratch ? *Scratch : Doc;
  // The three parts are read in file order, and the first failure skips the rest. The names also
  // go to Ctx.Names, where CopyMergedNames finds them after the scratch document is gone.
  if (!ReadHeader(Header) || !ReadLayerTable(In, true, Header, V, &Ctx.Names) || !ReadTail(Header))
    return NativeReadDamaged;
  Scratch.reset();
  // A preview keeps what the drawing shows, and a drawing without states
  // shows everything, as it does opened.
  if (Preview) GiveStatesToStatelessDrawing(Doc);
  Progress(static_cast<int64_t>(In.Pos()));

  std::array<int32_t, NativeCountSlots> Counts{};
  if (!ReadCounts(Counts) || !ReadListBlocks(Counts)) return Damaged();

  // Adding to a drawing ends with the dimensions: survey points, parcels, OLE objects and layer
  // states of the file are not read.
  if (Mode >= 0) {
    Progress(FileSize);
    if (Mode == NativeModeMerge) CopyMergedNames();
    SetKindCounts(lkObjects);
    return NativeReadOk;
  }
  if (Preview) {
    const uint8_t SurveyGroup = Doc.SurveyGroup;
    // SurveyGroup counts from 1, so 3 looks at GroupStates[2]; 0 names no group and is never
    // hidden. Hidden points can be left unread, because a preview reads nothing after them.
    const bool Hidden = SurveyGroup != 0 && Doc.GroupStates[Bucket(SurveyGroup - 1)] == 0;
    if (!Hidden && !ReadSurveyPoints(Counts[ciSurvey])) return Damaged();
    Progress(FileSize);
    return NativeReadOk;
  }
  // The order of these calls is the order of the blocks in the file.
  if (!ReadSurveyPoints(Counts[ciSurvey]) || !ReadParcels(Counts[ciParcels]) ||
      !ReadOleObjects(Counts[ciObjects]))
    return Damaged();
  if (V >= NvLayerStates && !ReadLayerStates()) return Damaged();
  Progress(static_cast<int64_t>(In.Pos()));
  SetKindCounts(TMvkWorkData::ListCount);
  return NativeReadOk;
}

}  // namespace

// Returns -1 without the magic, 0 for the magic with a missing or unusable version, and otherwise
// the version times 100. Run relies on the three cases being distinct.
int NativeFileVersion(std::span<const uint8_t> Head) {
  if (Head.size() < NativeMagicSize ||
      std::memcmp(Head.data(), NativeMagic.data(), NativeMagicSize) != 0)
    return -1;
  if (Head.size() < NativeMagicSize + NativeVersionSize) return 0;
  const std::string Text(reinterpret_cast<const char*>(Head.data() + NativeMagicSize),
                         NativeVersionSize);
  const std::optional<double> Value = ParseNumber(Text);
  if (!Value || !(*Value > 0.0) || *Value >= 100.0) return 0;
  // Rounded, not cut off: 1.15 times 100 is slightly below 115 in binary and would otherwise
  // become 114.
  return static_cast<int>(std::lround(*Value * 100.0));
}

// The %1 in these texts is replaced by the count in NativeReadNotes.
const char* const NativeDroppedParcelsText = "同じ測量点を二度含むか負の測点番号を含む画地 %1 個は読み込みませんでした";
const char* const NativeReplacedSurveyPointsText = "同じ番号の測量点 %1 個は後に書かれた測量点で置き換えました";
const char* const NativeLayerPatternsOverText = "11番目以降の登録されたレイヤ状態 %1 個は読み込みませんでした";

namespace {

// Ties a text to the counter in the context that it reports, through a pointer to member.
struct TNativeReadLoss {
  const char* const& Template;
  int32_t TNativeReadContext::*Count;
};
// Clearing, listing and reporting all go through this table, so a new kind of loss needs only a
// counter and a row here. The order of the rows is the order of the notes.
const TNativeReadLoss NativeReadLosses[] = {
    {NativeReplacedSurveyPointsText, &TNativeReadContext::ReplacedSurveyPoints},
    {NativeDroppedParcelsText, &TNativeReadContext::DroppedParcels},
    {NativeLayerPatternsOverText, &TNativeReadContext::LayerPatternsOver},
};

void ClearNativeLosses(TNativeReadContext& Ctx) {
  for (const TNativeReadLoss& Loss : NativeReadLosses) Ctx.*Loss.Count = 0;
}

}  // namespace

// The texts still hold their %1, as no count is put in here.
std::vector<const char*> NativeReadLossTexts() {
  std::vector<const char*> Out;
  for (const TNativeReadLoss& Loss : NativeReadLosses) Out.push_back(Loss.Template);
  return Out;
}

QStringList NativeReadNotes(const TNativeReadContext& Ctx) {
  QStringList Notes;
  for (const TNativeReadLoss& Loss : NativeReadLosses) {
    // A loss that did not happen gives no note, so a complete read returns an empty list.
    if (Ctx.*Loss.Count > 0) Notes << QString::fromUtf8(Loss.Template).arg(Ctx.*Loss.Count);
  }
  return Notes;
}

int ReadNativeDrawing(std::span<const uint8_t> Bytes, TMvkWorkData& Doc, int Mode,
                      TNativeReadContext& Ctx) {
  // A context may be used for several reads; without these two lines the notes and error of the
  // last one would show up again.
  Ctx.ErrorText.clear();
  ClearNativeLosses(Ctx);
  TNativeReader Reader(Bytes, Doc, Mode, Ctx);
  return Reader.Run();
}

int ReadNativeDrawing(QIODevice& In, TMvkWorkData& Doc, int Mode, TNativeReadContext& Ctx) {
  Ctx.ErrorText.clear();
  ClearNativeLosses(Ctx);
  // A mapped file costs no copy of its bytes.
  const mvk::TFileBytes File(In, NativeMaxFileBytes);
  if (!File.Ok()) {
    Ctx.ErrorText = File.Refusal();
    return NativeReadRefused;
  }
  mvk::TMappedFile* Mapped = File.Mapped();
  // Pages are passed only for a mapped file; with null, Progress reports the position and releases
  // nothing.
  TNativeReader Reader(File.Bytes(), Doc, Mode, Ctx, Mapped ? &Mapped->Pages() : nullptr);
  const int Result = Reader.Run();
  // Checked after the run and whatever its result: bytes that changed meanwhile make a success as
  // doubtful as a failure. Doc may already hold entities by then.
  if (!File.Unchanged()) {
    Ctx.ErrorText = QString::fromUtf8(mvk::FileChangedWhileReadText);
    return NativeReadChanged;
  }
  return Result;
}
