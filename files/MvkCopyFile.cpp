/*
 * Turns the copy lists into bytes and such bytes back into lists. WriteCopyFile saves what
 * EncodeCopyFile builds: the header from the extent of the lists, then the counts, then the
 * records. LoadCopyFile empties the caller's lists, opens the file and passes its bytes to
 * DecodeCopyFile, which fills lists of its own and hands them over only once the last byte is
 * used. Both directions follow CountOrder and BlockOrder, and extent, counts and records are all
 * gathered through ForEachStored, so the three agree on which entities are stored.
 */
#include "files/MvkCopyFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkPaint.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkBinaryStream.h"
#include "files/MvkJwcFormat.h"
#include "files/MvkMvzRecords.h"
#include "files/MvkNativeFormat.h"
#include "files/MvkNativeRecordWriter.h"
#include "files/MvkNativeWriter.h"
#include "platform/BoundedRead.h"
#include "platform/MappedFile.h"
#include "platform/SafeSaveFile.h"
#include "platform/RegularFile.h"

namespace {

// The stored lists in the order of the seven counts and, for the records,
// the order of the blocks (texts before dimensions although the counts
// name the dimensions first).
constexpr uint8_t CountOrder[] = {lkDots, lkLines, lkCurves, lkArcs, lkPaints, lkSizes, lkTexts};
constexpr uint8_t BlockOrder[] = {lkDots, lkLines, lkCurves, lkArcs, lkPaints, lkTexts, lkSizes};
constexpr std::size_t CountSlots = std::size(CountOrder);

// The version of the text record layout both magics carry.
constexpr int StoredVersion = 160;
// A larger file is no copy: it is refused before it is read into memory.
constexpr qint64 MaxCopyFileBytes = qint64{1} << 30;
constexpr const char* CopyFileExtraBytesReason = "最後のデータの後にバイトが残っています";

// What one record of each list takes at least, its sub-records included
// (a dimension always ends with its label).
std::size_t MinRecordSize(uint8_t Kind) {
  // These are lower bounds: a value above what a record can really take would make CountsFit and
  // ReadBlocks refuse good files.
  switch (Kind) {
    case lkDots: return PointRecordSize;
    case lkLines: return LineRecordSize;
    case lkCurves: return PolylineRecordSize;
    case lkArcs: return ArcRecordSize;
    case lkPaints: return PaintRecordSize;
    case lkTexts: return TextRecordSize + 1;
    default: return DimensionRecordSize + 1 + TextRecordSize + 1;
  }
}

// The entity as class T, or null.
template <class T>
const T* As(const TMvkData* E) {
  return E ? dynamic_cast<const T*>(E) : nullptr;
}

// ---------------------------------------------------------------- extent

class TExtent {
 public:
  void Add(float X, float Y) {
    // A point with one bad coordinate is dropped whole. Taken first, a NaN would stay in the
    // bounds, since every later comparison with it is false.
    if (!std::isfinite(X) || !std::isfinite(Y)) return;
    // The first point sets all four bounds; otherwise the zero defaults would pull the origin into
    // the extent, and a lone point at (50, 60) would measure 50 by 60.
    if (!Any) {
      MinX = MaxX = X;
      MinY = MaxY = Y;
      Any = true;
      return;
    }
    MinX = std::min(MinX, X);
    MaxX = std::max(MaxX, X);
    MinY = std::min(MinY, Y);
    MaxY = std::max(MaxY, Y);
  }
  void Add(const TMvkData& D) {
    TFRect R;
    D.GetExtent(R);
    Add(R.x1, R.y1);
    Add(R.x2, R.y2);
  }
  // Null, or a part that is neither polyline nor line, adds nothing, so callers pass the lines of
  // a dimension without testing them.
  void AddLines(const TMvkData* D) {
    if (const auto* C = As<TMvkCurve>(D)) {
      for (const auto& S : C->Segments) Add(*S);
    } else if (const auto* L = As<TMvkLine>(D)) {
      Add(*L);
    }
  }

  bool Any = false;
  float MinX = 0.0f, MinY = 0.0f, MaxX = 0.0f, MaxY = 0.0f;
};

// A null list counts as empty, and an item that is not a T is passed over. RecordCount and
// WriteRecords must use the same T for a kind, or the stored count would differ from the records
// that follow.
template <class T, class F>
void ForEachStored(const TCopyLists& Lists, uint8_t Kind, F Each) {
  const TMvkList* L = Lists[Kind].get();
  if (!L) return;
  for (int i = L->Count() - 1; i >= 0; --i) {
    if (const T* E = As<T>(L->Item(i))) Each(*E);
  }
}

TExtent ExtentOf(const TCopyLists& Lists) {
  TExtent X;
  ForEachStored<TMvkDot>(Lists, lkDots, [&](const TMvkDot& D) {
    X.Add(D.GetCoord(1), D.GetCoord(2));
  });
  ForEachStored<TMvkLine>(Lists, lkLines, [&](const TMvkLine& L) { X.Add(L); });
  ForEachStored<TMvkCurve>(Lists, lkCurves, [&](const TMvkCurve& C) { X.AddLines(&C); });
  ForEachStored<TMvkArc>(Lists, lkArcs, [&](const TMvkArc& A) { X.Add(A); });
  ForEachStored<TMvkPaint>(Lists, lkPaints, [&](const TMvkPaint& P) {
    for (const auto& Part : P.Boundary) X.AddLines(Part.get());
  });
  ForEachStored<TMvkText>(Lists, lkTexts, [&](const TMvkText& T) {
    X.Add(T.GetCoord(1), T.GetCoord(2));
    X.Add(T.GetEndCoord(1), T.GetEndCoord(2));
  });
  ForEachStored<TMvkSize>(Lists, lkSizes, [&](const TMvkSize& S) {
    X.AddLines(S.ExtLine1.get());
    X.AddLines(S.ExtLine2.get());
    X.AddLines(S.DimLine1.get());
    X.AddLines(S.DimLine2.get());
  });
  return X;
}

// ---------------------------------------------------------------- writing

int32_t RecordCount(const TCopyLists& Lists, uint8_t Kind) {
  int64_t N = 0;
  switch (Kind) {
    case lkDots: ForEachStored<TMvkDot>(Lists, Kind, [&](const TMvkDot&) { ++N; }); break;
    case lkLines: ForEachStored<TMvkLine>(Lists, Kind, [&](const TMvkLine&) { ++N; }); break;
    case lkCurves:
      ForEachStored<TMvkCurve>(Lists, Kind, [&](const TMvkCurve& C) {
        // One polyline may take several records, so the count is the sum of what the writer
        // reports for each, not the number of curves.
        N += static_cast<int64_t>(TNativeRecordWriter::PolylineRecords(C));
      });
      break;
    case lkArcs: ForEachStored<TMvkArc>(Lists, Kind, [&](const TMvkArc&) { ++N; }); break;
    case lkPaints: ForEachStored<TMvkPaint>(Lists, Kind, [&](const TMvkPaint&) { ++N; }); break;
    case lkTexts: ForEachStored<TMvkText>(Lists, Kind, [&](const TMvkText&) { ++N; }); break;
    case lkSizes: ForEachStored<TMvkSize>(Lists, Kind, [&](const TMvkSize&) { ++N; }); break;
    default: break;
  }
  // Summed in 64 bits and capped, so that the cast cannot yield a negative count, which the reader
  // refuses.
  return static_cast<int32_t>(std::min<int64_t>(N, INT32_MAX));
}

void WriteRecords(TNativeRecordWriter& R, const TCopyLists& Lists, uint8_t Kind) {
  switch (Kind) {
    case lkDots:
      ForEachStored<TMvkDot>(Lists, Kind, [&](const TMvkDot& D) { R.Point(D, false); });
      break;
    case lkLines:
      ForEachStored<TMvkLine>(Lists, Kind, [&](const TMvkLine& L) { R.Line(L); });
      break;
    case lkCurves:
      ForEachStored<TMvkCurve>(Lists, Kind, [&](const TMvkCurve& C) { R.Polyline(C); });
      break;
    case lkArcs: ForEachStored<TMvkArc>(Lists, Kind, [&](const TMvkArc& A) { R.Arc(A); }); break;
    case lkPaints:
      ForEachStored<TMvkPaint>(Lists, Kind, [&](const TMvkPaint& P) { R.Paint(P); });
      break;
    case lkTexts:
      ForEachStored<TMvkText>(Lists, Kind, [&](const TMvkText& T) { R.Text(T); });
      break;
    case lkSizes:
      ForEachStored<TMvkSize>(Lists, Kind, [&](const TMvkSize& S) { R.Dimension(S); });
      break;
    default: break;
  }
}

// A paint whose boundary items do not fit the 16-bit count.
bool FindOversizedPaint(const TCopyLists& Lists, QString& Error) {
  bool Found = false;
  ForEachStored<TMvkPaint>(Lists, lkPaints, [&](const TMvkPaint& P) {
    const std::size_t N = TNativeRecordWriter::BoundaryItems(P);
    // ForEachStored cannot be stopped, so Found keeps the message of the first oversized paint
    // met, the one nearest the end of the list. A boundary of exactly MaxStoredItems still passes.
    if (!Found && N > MaxStoredItems) {
      Error = NativePaintTooLargeMessage() + QString::number(N);
      Found = true;
    }
  });
  return Found;
}

// ---------------------------------------------------------------- reading

// Reads the blocks into Lists, each entity first in its own bucket in state 1.
bool ReadBlocks(TMvkBinaryReader& In, TMvzRecordReader& R, const int32_t (&Counts)[CountSlots],
                TCopyLists& Lists) {
  for (uint8_t Kind : BlockOrder) {
    const auto Slot = std::find(std::begin(CountOrder), std::end(CountOrder), Kind);
    // The block's place is not the count's place: texts are block 5 (from 0) but their count is
    // slot 6, because dimensions are counted before them.
    const int32_t Count = Counts[Slot - std::begin(CountOrder)];
    // Checked again for each block although CountsFit has passed: earlier records longer than
    // their minimum, such as long texts, have used up bytes that the first check still counted as
    // free.
    if (!In.Fits(Count, MinRecordSize(Kind))) return false;
    for (int32_t i = 0; i < Count; ++i) {
      std::unique_ptr<TMvkData> E;
      switch (Kind) {
        case lkDots: E = R.Point(); break;
        case lkLines: E = R.Line(); break;
        case lkCurves: E = R.Polyline(); break;
        case lkArcs: E = R.Arc(); break;
        case lkPaints: E = R.Paint(); break;
        case lkTexts: E = R.Text(); break;
        default: E = R.Dimension(); break;
      }
      if (In.Failed()) return false;
      // No entity without a failure is not damage: the record is passed over and still counts as
      // one of Count.
      if (!E) continue;
      E->SetState(stSelected);
      Lists[Kind]->InsertData(std::move(E));
    }
  }
  return true;
}

// Whether the counts' smallest records fit in what remains: a count that
// cannot be true is refused before any record is read.
bool CountsFit(const TMvkBinaryReader& In, const int32_t (&Counts)[CountSlots]) {
  // 64 bits, because a count near 2^31 times a record size could wrap in 32 bits and look small
  // enough to fit.
  uint64_t Need = 0;
  for (std::size_t i = 0; i < CountSlots; ++i) {
    if (Counts[i] < 0) return false;
    Need += static_cast<uint64_t>(Counts[i]) * MinRecordSize(CountOrder[i]);
  }
  return Need <= In.Remaining();
}

void EmptyStoredLists(TCopyLists& Lists) {
  // Starts at lkDots, so slot 0 is left alone. Rotation goes back to 0 with the entities, or the
  // next contents would take over the value of the former ones.
  for (std::size_t Kind = lkDots; Kind < Lists.size(); ++Kind) {
    if (!Lists[Kind]) continue;
    Lists[Kind]->FreeAll();
    Lists[Kind]->Rotation = 0.0f;
  }
}

}  // namespace

TCopyLists NewCopyLists() {
  TCopyLists Lists;
  for (uint8_t k = 0; k < Lists.size(); ++k) Lists[k] = std::make_unique<TMvkList>(k);
  return Lists;
}

// An extent from (0, 0) to (40, 20) has Side 40, so k is 80 / 40 = 2. It then measures 80 by 40,
// and half the free sheet gives the offsets (100 - 80) / 2 = 10 and (100 - 40) / 2 = 30. With no
// extent the bounds stay 0, k is 1 and both offsets are 50.
TCopyFileHeader CopyFilePreviewHeader(const TCopyLists& Lists, float RegistrationScale) {
  const TExtent X = ExtentOf(Lists);
  const float W = X.MaxX - X.MinX;
  const float H = X.MaxY - X.MinY;
  // One scale for both axes keeps the proportions. A tiny Side can make the division overflow to
  // infinity, which is why the quotient is tested as well as Side.
  const float Side = std::max(W, H);
  TCopyFileHeader Head;
  // Nothing to fit (no extent, a single point, coincident items): unit scale.
  Head.PreviewScale = Side > 0.0f && std::isfinite(CopyPreviewFit / Side) ? CopyPreviewFit / Side
                                                                           : 1.0f;
  const float K = Head.PreviewScale;
  Head.OffsetX = std::fabs(X.MinX * K) + (CopyPreviewSheet - W * K) / 2.0f;
  Head.OffsetY = std::fabs(X.MinY * K) + (CopyPreviewSheet - H * K) / 2.0f;
  Head.RegistrationScale = RegistrationScale;
  return Head;
}

bool EncodeCopyFile(const TCopyLists& Lists, bool CopyMode, float RegistrationScale,
                    std::vector<uint8_t>& Out, QString& Error) {
  if (FindOversizedPaint(Lists, Error)) return false;
  const TCopyFileHeader Head = CopyFilePreviewHeader(Lists, RegistrationScale);
  std::vector<uint8_t> Bytes;
  {
    // The writer works on Bytes, so it is flushed and its scope closed before Bytes is moved to
    // Out.
    TMvkBinaryWriter W(Bytes);
    // From here to the last count the sizes are 17 + 4 * 4 + 16 + 7 * 4 = 77 bytes, which is
    // CopyFileHeaderSize. DecodeCopyFile reads the same fields in the same order, so a change here
    // needs one there.
    W.Raw(CopyMode ? CopyDataMagic : ShapeFileMagic);
    W.F32(Head.OffsetX);
    W.F32(Head.OffsetY);
    W.F32(Head.PreviewScale);
    W.F32(Head.RegistrationScale);
    W.Fill(16);
    for (uint8_t Kind : CountOrder) W.I32(RecordCount(Lists, Kind));
    TNativeRecordWriter R(W);
    for (uint8_t Kind : BlockOrder) WriteRecords(R, Lists, Kind);
    W.Flush();
  }
  Out = std::move(Bytes);
  Error.clear();
  return true;
}

bool WriteCopyFile(const QString& FileName, const TCopyLists& Lists, bool CopyMode,
                   float RegistrationScale, QString& Error) {
  std::vector<uint8_t> Bytes;
  if (!EncodeCopyFile(Lists, CopyMode, RegistrationScale, Bytes, Error)) return false;
  const QByteArray Data(reinterpret_cast<const char*>(Bytes.data()),
                        static_cast<qsizetype>(Bytes.size()));
  return mvk::SaveFileContents(FileName, Data, &Error);
}

int DecodeCopyFile(std::span<const uint8_t> Bytes, const TPreviewCharSets& CharSets,
                   TCopyLists& Lists, QString& Error, TCopyFileHeader* Header) {
  const auto Damaged = [&](const char* Reason) {
    Error = CopyFileDamagedMessage(QString::fromUtf8(Reason));
    return CopyFileDamaged;
  };
  TMvkBinaryReader In(Bytes);
  const std::string Magic = In.Chars(CopyFileMagicSize);
  // Input too short to hold a magic is reported as no copy data, not as damaged. Which of the two
  // magics was found is not passed on.
  if (In.Failed() || (Magic != CopyDataMagic && Magic != ShapeFileMagic)) {
    Error = CopyFileNotCopyDataMessage();
    return CopyFileNotCopyData;
  }
  TCopyFileHeader Head;
  Head.OffsetX = In.F32();
  Head.OffsetY = In.F32();
  Head.PreviewScale = In.F32();
  Head.RegistrationScale = In.F32();
  In.Skip(16);
  int32_t Counts[CountSlots] = {};
  for (int32_t& C : Counts) C = In.I32();
  // The header reads are not tested one by one; this single test stands before the first use of
  // their values.
  if (In.Failed()) return Damaged(JwcMsgTruncated);
  // Tested ahead of CountsFit, which would also refuse a negative count but leave the user with
  // the message for a count too large.
  if (std::any_of(std::begin(Counts), std::end(Counts), [](int32_t C) { return C < 0; })) {
    return Damaged(JwcMsgBadCount);
  }
  if (!CountsFit(In, Counts)) return Damaged(JwcMsgCountTooLarge);

  TCopyLists Read = NewCopyLists();
  TMvzRecordReader R(In, StoredVersion, CharSets);
  R.KeepSubKinds(true);
  if (!ReadBlocks(In, R, Counts, Read)) {
    // A refusal named by the record reader is the more exact reason; without one the failure is
    // reported as truncation.
    return Damaged(R.Refusal() ? R.Refusal() : JwcMsgTruncated);
  }
  if (In.Remaining() != 0) return Damaged(CopyFileExtraBytesReason);

  // Appends to whatever Lists already hold, so a caller wanting only the file's entities empties
  // them first, as LoadCopyFile does. For a slot that is null, the entities read are dropped
  // together with Read.
  for (std::size_t Kind = lkDots; Kind < Lists.size(); ++Kind) {
    if (Lists[Kind]) Lists[Kind]->AppendAll(Read[Kind]->Reset());
  }
  if (Header) *Header = Head;
  Error.clear();
  return CopyFileOk;
}

int LoadCopyFile(const QString& FileName, const TPreviewCharSets& CharSets, TCopyLists& Lists,
                 QString& Error, TCopyFileHeader* Header) {
  // Done before the file is opened, so that the early returns below leave nothing of the former
  // copy to be pasted by mistake.
  EmptyStoredLists(Lists);
  QFile File;
  QString Reason;
  if (!mvk::OpenRegularFile(FileName, File, Reason)) {
    // Nothing under the name is no copy made yet; anything else is named.
    const QFileInfo Named(FileName);
    // exists() follows a symbolic link and is false for one whose target is gone; isSymLink()
    // tells that case from an unused name, so the broken link gets its reason shown.
    const bool Nothing = !Named.exists() && !Named.isSymLink();
    Error = Nothing ? CopyFileMissingMessage() : CopyFileMissingMessage() + QLatin1Char('\n') + Reason;
    return CopyFileMissing;
  }
  const mvk::TFileBytes Bytes(File, MaxCopyFileBytes);
  if (!Bytes.Ok()) {
    Error = QString::fromUtf8("コピーデータを読み込めません：") + Bytes.Refusal();
    return CopyFileDamaged;
  }
  const int Result = DecodeCopyFile(Bytes.Bytes(), CharSets, Lists, Error, Header);
  // Asked only after decoding, so that it covers the whole time the bytes were in use. A change
  // overrides even a successful result and drops the entities just added. Header may be filled by
  // then, so its values count only with CopyFileOk.
  if (!Bytes.Unchanged()) {
    EmptyStoredLists(Lists);
    Error = QString::fromUtf8("コピーデータを読み込めません：") + QString::fromUtf8(mvk::FileChangedWhileReadText);
    return CopyFileDamaged;
  }
  return Result;
}

// A null slot counts as holding no paints.
bool CopyListsHavePaints(const TCopyLists& Lists) {
  return Lists[lkPaints] && !Lists[lkPaints]->Empty();
}

QString CopyFileMissingMessage() { return QString::fromUtf8("データがありません"); }

QString CopyFileNotCopyDataMessage() {
  return QString::fromUtf8("コピーデータのファイルではありません");
}

QString CopyFileDamagedMessage(const QString& Reason) {
  return QString::fromUtf8("コピーデータが壊れています：") + Reason;
}
