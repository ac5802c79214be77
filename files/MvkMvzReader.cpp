/*
 * Turns the bytes of a shape file into preview lists. The magic, version and counts are checked
 * first, then ReadBlock pulls seven blocks of records through one binary reader that
 * TMvzRecordReader shares. Because the position in the data is shared, the calls must follow the
 * stored block order. Entities gather in a staged preview, lines of unkept size are taken out, and
 * only then do the lists move to the caller.
 */
#include "files/MvkMvzReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/MvkShapeCheck.h"
#include "files/MvkBinaryStream.h"
#include "files/MvkJwcFormat.h"
#include "files/MvkMvzRecords.h"

namespace {

// What each record takes at least, checked against the rest of the file
// before a block is read.
constexpr std::size_t PointMin = 13;
constexpr std::size_t LineMin = 22;
constexpr std::size_t PolylineMin = 18;
constexpr std::size_t ArcMin = 35;
constexpr std::size_t PaintMin = 37;
constexpr std::size_t TextMin = 72;
constexpr std::size_t DimensionMin = 22;

// H.Counts is filled by a plain loop, so these names must keep the order of the stored counts;
// CountSlots comes out as 7.
enum { cPoints, cLines, cPolylines, cArcs, cPaints, cDimensions, cTexts, CountSlots };

struct THead {
  int Version = 0;
  TFPoint Origin;
  float Scale = 1.0f;
  float DrawScale = 1.0f;
  int32_t Counts[CountSlots] = {};
};

// "160" gives 160, while "16x" fails because parsing stops before End, and "-10" parses but is
// below zero.
bool ParseVersion(const std::string& Text, int& Version) {
  if (Text == "dat") {
    Version = 0;
    return true;
  }
  const char* End = Text.data() + Text.size();
  const auto [Ptr, Ec] = std::from_chars(Text.data(), End, Version);
  return Ec == std::errc() && Ptr == End && Version >= 0;
}

// A block of Count records of the list Kind, each made by Make.
template <class TMake>
bool ReadBlock(TMvkBinaryReader& In, int32_t Count, std::size_t Min, uint8_t Kind, float Scale,
               TShapePreview& Out, TMake Make) {
  if (!In.Fits(Count, Min)) return false;
  for (int32_t i = 0; i < Count && !In.Failed(); ++i) {
    auto Data = Make();
    // A record cut short by the end of the data comes back half filled, so it must not reach Out.
    if (!In.Failed()) Out.Insert(Kind, std::move(Data), Scale);
  }
  return !In.Failed();
}

}  // namespace

int ReadMvzPreview(std::span<const uint8_t> Bytes, const TPreviewCharSets& CharSets,
                   TShapePreview& Out, QString& Error) {
  const auto Refuse = [&](int Code, const char* Message) {
    Error = QString::fromUtf8(Message);
    return Code;
  };
  TMvkBinaryReader In(Bytes);
  if (In.Chars(MvzMagic.size()) != MvzMagic) return Refuse(JwcReadNotJwc, "");
  THead H;
  if (!ParseVersion(In.Chars(3), H.Version)) {
    // A short read also fails ParseVersion, so the reader's state tells truncated data from a bad
    // version text.
    return In.Failed() ? Refuse(JwcReadTruncated, JwcMsgTruncated)
                       : Refuse(JwcReadBadValue, JwcMsgBadParameter);
  }
  H.Origin.X = In.F32();
  H.Origin.Y = In.F32();
  H.Scale = In.F32();
  H.DrawScale = In.F32();
  In.Skip(16);
  for (int32_t& C : H.Counts) C = In.I32();
  if (In.Failed()) return Refuse(JwcReadTruncated, JwcMsgTruncated);
  if (std::any_of(std::begin(H.Counts), std::end(H.Counts), [](int32_t C) { return C < 0; })) {
    return Refuse(JwcReadBadValue, JwcMsgBadCount);
  }

  // The blocks go here so that a failure in a later one leaves Out untouched.
  TShapePreview Staged;
  Staged.AddBasePoint();
  TMvzRecordReader R(In, H.Version, CharSets);
  const float S = H.Scale;
  const bool Ok =
      ReadBlock(In, H.Counts[cPoints], PointMin, lkDots, S, Staged, [&] { return R.Point(); }) &&
      ReadBlock(In, H.Counts[cLines], LineMin, lkLines, S, Staged, [&] { return R.Line(); }) &&
      ReadBlock(In, H.Counts[cPolylines], PolylineMin, lkCurves, S, Staged,
                [&] { return R.Polyline(); }) &&
      ReadBlock(In, H.Counts[cArcs], ArcMin, lkArcs, S, Staged, [&] { return R.Arc(); }) &&
      ReadBlock(In, H.Counts[cPaints], PaintMin, lkPaints, S, Staged, [&] { return R.Paint(); }) &&
      ReadBlock(In, H.Counts[cTexts], TextMin, lkTexts, S, Staged, [&] { return R.Text(); }) &&
      ReadBlock(In, H.Counts[cDimensions], DimensionMin, lkSizes, S, Staged,
                [&] { return R.Dimension(); });
  if (!Ok) {
    // A null Refusal means that no record named a bad value, so the failure is put down to counts
    // larger than the data.
    return R.Refusal() ? Refuse(JwcReadBadValue, R.Refusal())
                       : Refuse(JwcReadTruncated, JwcMsgCountTooLarge);
  }
  Error.clear();
  // The file's rule of lines holds for the preview as for a placement of
  // the shape (DropShapeless): a line it does not keep is not shown.
  for (const auto& List : Staged.Lists) {
    // Runs backwards so that DeleteAt shifts only items already visited; a null list starts at -1
    // and skips the loop.
    for (int i = List ? List->Count() - 1 : -1; i >= 0; --i) {
      TMvkData& Data = *List->Item(i);
      const auto* Line = dynamic_cast<const TMvkLine*>(&Data);
      if (Line != nullptr && !KeepsLineSize(Line->Pos, Line->EndPos)) {
        List->DeleteAt(i);
      } else {
        TrimUnkeptParts(Data);
      }
    }
  }
  for (std::size_t i = 0; i < Out.Lists.size(); ++i) Out.Lists[i] = std::move(Staged.Lists[i]);
  // An origin that is no number leaves the view at the symbol's own origin.
  const auto Round = [](float V) {
    // The sign turns as well: 12.6 becomes -13.
    return std::isfinite(V) ? static_cast<float>(std::nearbyint(-static_cast<double>(V))) : 0.0f;
  };
  Out.ViewOrigin = {Round(H.Origin.X), Round(H.Origin.Y)};
  Out.DrawScale = H.DrawScale;
  return JwcReadOk;
}
