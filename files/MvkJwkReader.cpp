/*
 * Turns the bytes of a symbol file into preview entities in two passes. Decode first checks the
 * magic, reads the parameter record and the record blocks, and attaches the strings to the texts;
 * a refusal ends the work there with a code and a message. MakeEntities then converts the records
 * held in TJwkSymbol, a pass that has no failure path of its own.
 */
#include "files/MvkJwkReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkText.h"
#include "files/MvkBinaryStream.h"
#include "files/MvkJwcFormat.h"
#include "files/MvkJwcRecords.h"
#include "files/MvkJwcText.h"

namespace {

// Counts gives the lengths of the four vectors below, in the same order.
struct TJwkSymbol {
  int32_t Counts[4] = {};  // lines, arcs, points, texts
  double OriginX = 0.0;
  double OriginY = 0.0;
  float Scale = 1.0f;
  int64_t AreaSize = 0;
  std::vector<TJwcLineRecord> Lines;
  std::vector<TJwcArcRecord> Arcs;
  std::vector<TJwcPointRecord> Points;
  std::vector<TJwcTextRecord> Texts;
};

struct TRefusal {
  int Code = JwcReadOk;
  const char* Message = "";
};

TRefusal ReadParameters(std::span<const uint8_t> Record, TJwkSymbol& S) {
  const TJwcFields F(Record);
  for (int i = 0; i < 4; ++i) {
    int64_t N = 0;
    const TJwcField State = F.Integer(i + 1, N);
    // Only a Bad field is refused. The upper bound keeps the cast to int32_t from changing the
    // value.
    if (State == TJwcField::Bad || N < 0 || N > std::numeric_limits<int32_t>::max()) {
      return {JwcReadBadValue, JwcMsgBadCount};
    }
    S.Counts[i] = static_cast<int32_t>(N);
  }
  double Scale = 1.0;
  if (F.Number(5, S.OriginX) == TJwcField::Bad || F.Number(6, S.OriginY) == TJwcField::Bad ||
      F.Number(7, Scale) == TJwcField::Bad ||
      std::fabs(Scale) > std::numeric_limits<float>::max() || std::fabs(S.OriginX) > 1e9 ||
      std::fabs(S.OriginY) > 1e9) {
    return {JwcReadBadValue, JwcMsgBadParameter};
  }
  S.Scale = static_cast<float>(Scale);
  if (F.Integer(8, S.AreaSize) == TJwcField::Bad || S.AreaSize < 0) {
    return {JwcReadBadValue, JwcMsgBadTextArea};
  }
  return {};
}

// Symbol files give no address for their text area: the strings follow one
// another from its start, so the lowest pointer marks it unless every
// pointer already is a plain offset into the area.
int64_t AreaStartOf(const std::vector<TJwcTextRecord>& Texts, int64_t AreaSize) {
  // With an area of 100 bytes, pointers 5000 and 5012 give 5000, while 10 and 22 lie inside and
  // give 0, not 10. One pointer outside is enough to choose the lowest.
  if (Texts.empty()) return 0;
  int64_t Lowest = std::numeric_limits<int64_t>::max();
  bool AllInside = true;
  for (const TJwcTextRecord& T : Texts) {
    const int64_t At = JwcLinearPointer(T.Pointer);
    Lowest = std::min(Lowest, At);
    AllInside = AllInside && At < AreaSize;
  }
  return AllInside ? 0 : Lowest;
}

template <class TRecord, class TRead>
bool ReadBlock(TMvkBinaryReader& In, int32_t Count, std::size_t Size, std::vector<TRecord>& Out,
               TRead Read) {
  // Asked before the reserve, so that a count the remaining bytes cannot hold is refused instead
  // of becoming a huge allocation.
  if (!In.Fits(Count, Size)) return false;
  Out.reserve(static_cast<std::size_t>(Count));
  for (int32_t i = 0; i < Count; ++i) Out.push_back(Read(In));
  return !In.Failed();
}

TRefusal Decode(std::span<const uint8_t> Bytes, TJwkSymbol& S) {
  if (Bytes.size() < JwkMagic.size() ||
      !std::equal(JwkMagic.begin(), JwkMagic.end(), Bytes.begin(),
                  [](char C, uint8_t B) { return static_cast<uint8_t>(C) == B; })) {
    return {JwcReadNotJwc, ""};
  }
  // subspan does not check its range, so the length has to be known before the parameter record
  // and the rest are cut out.
  if (Bytes.size() < JwkRecordsAt) return {JwcReadTruncated, JwcMsgTruncated};
  const TRefusal Why = ReadParameters(Bytes.subspan(JwkParamAt, JwcParamSize), S);
  if (Why.Code != JwcReadOk) return Why;
  TMvkBinaryReader In(Bytes.subspan(JwkRecordsAt));
  // The blocks carry no addresses: each starts where the one before ended, so this order is the
  // file's layout. The last test makes sure the text area fits, which first() below relies on.
  if (!ReadBlock(In, S.Counts[0], JwcLineSize, S.Lines, ReadJwcLine) ||
      !ReadBlock(In, S.Counts[1], JwcArcSize, S.Arcs, ReadJwcArc) ||
      !ReadBlock(In, S.Counts[2], JwcPointSize, S.Points, ReadJwcPoint) ||
      !ReadBlock(In, S.Counts[3], JwcTextSize, S.Texts, ReadJwcText) || !In.Fits(S.AreaSize, 1)) {
    return {JwcReadTruncated, JwcMsgCountTooLarge};
  }
  const auto Area = In.Rest().first(static_cast<std::size_t>(S.AreaSize));
  // MakeEntities uses the kind as an index into CharSets, so it must be in range before then.
  for (const TJwcTextRecord& T : S.Texts) {
    if (T.Kind < 1 || T.Kind > JwcTextKinds) return {JwcReadBadValue, JwcMsgBadTextKind};
  }
  if (!LocateJwcStrings(S.Texts, Area, AreaStartOf(S.Texts, S.AreaSize))) {
    return {JwcReadBadValue, JwcMsgBadTextPointer};
  }
  return {};
}

void MakeEntities(const TJwkSymbol& S, const TPreviewCharSets& CharSets, TShapePreview& Out) {
  // Group and layer share a byte: 0x3A is group 3, layer 10.
  const auto Group = [](uint8_t GL) { return static_cast<uint8_t>(GL >> 4); };
  const auto Layer = [](uint8_t GL) { return static_cast<uint8_t>(GL & 0x0F); };
  TJwcPolylineGrouper Grouper(
      [&](std::unique_ptr<TMvkLine> L) { Out.Insert(lkLines, std::move(L), S.Scale); },
      [&](std::unique_ptr<TMvkCurve> C) { Out.Insert(lkCurves, std::move(C), S.Scale); });
  for (const TJwcLineRecord& R : S.Lines) {
    if (auto L = MakeJwcLine(R, 1.0L, Layer(R.GroupLayer), Group(R.GroupLayer))) {
      Grouper.Add(std::move(L), R.Flags, R.Color);
    }
  }
  Grouper.Finish();
  for (const TJwcArcRecord& R : S.Arcs) {
    Out.Insert(lkArcs, MakeJwcArc(R, 1.0L, false, Layer(R.GroupLayer), Group(R.GroupLayer)),
               S.Scale);
  }
  for (const TJwcPointRecord& R : S.Points) {
    Out.Insert(
        lkDots,
        std::make_unique<TMvkDot>(R.P, 0, R.Color, 0, Layer(R.GroupLayer), Group(R.GroupLayer)),
        S.Scale);
  }
  for (const TJwcTextRecord& R : S.Texts) {
    const uint8_t Kind = R.Kind + (JwcIsVertical(R.Vertical) ? TMvkText::VerticalFlag : 0);
    const auto Angle = static_cast<float>(FPointAngle(R.P1, R.P2, 2));
    auto Text = std::make_unique<TMvkText>(R.P1, 0, Kind, R.Text, Angle, R.P2, 0,
                                           Layer(R.GroupLayer), Group(R.GroupLayer));
    // The colour comes from the caller's text kinds, looked up by the plain kind without the
    // vertical flag.
    Text->SetAttr(1, CharSets[R.Kind].Color);
    Out.Insert(lkTexts, std::move(Text), S.Scale);
  }
}

}  // namespace

int ReadJwkPreview(std::span<const uint8_t> Bytes, const TPreviewCharSets& CharSets,
                   TShapePreview& Out, QString& Error) {
  TJwkSymbol Symbol;
  const TRefusal Why = Decode(Bytes, Symbol);
  if (Why.Code != JwcReadOk) {
    // A wrong magic leaves Error empty, just as success does, so callers must go by the returned
    // code.
    Error = QString::fromUtf8(Why.Message);
    return Why.Code;
  }
  Error.clear();
  // The origin is negated and rounded to whole units: 12.6 becomes -13.
  Out.ViewOrigin = {static_cast<float>(std::nearbyint(-Symbol.OriginX)),
                    static_cast<float>(std::nearbyint(-Symbol.OriginY))};
  Out.AddBasePoint();
  MakeEntities(Symbol, CharSets, Out);
  return JwcReadOk;
}
