/*
 * Writes a document as a Jw_cad drawing in one forward pass. MakeJwcRecords first turns the
 * entities into records, because their counts and the size of the text area stand in the parameter
 * records, ahead of the data itself. Head, parameters, auxiliary points, tables, entity blocks and
 * names then follow in a fixed order, and no earlier bytes are corrected afterwards. Dimension
 * settings outside the format's range are replaced in a copy; only NormaliseJwcSettings changes
 * the document. EstimateJwcSize works apart from this and adds up record sizes without making
 * records.
 */
#include "files/MvkJwcWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkBinaryStream.h"
#include "files/MvkJwcDecode.h"
#include "files/MvkJwcDocRecords.h"
#include "files/MvkJwcFormat.h"
#include "files/MvkJwcRecords.h"
#include "files/MvkJwcText.h"
#include "platform/Cp932.h"
#include "platform/NumberText.h"

namespace {

constexpr uint32_t MaxTextArea = 0xFFFFFu;  // what a segment:offset pair of four hex digits reaches

// A text kind outside the format's range becomes the kind nearest in height to character set 11,
// and a pen outside 1 to 6 becomes pen 1.
TDimensionSettings NormalisedDimensions(const TMvkWorkData& Doc) {
  TDimensionSettings D = Doc.DimensionSettings;
  if (D.TextKind == 0 || D.TextKind > JwcTextKinds)
    D.TextKind = NearestJwcTextKind(Doc, Doc.CharSets[11].Height);
  if (D.Pen == 0 || D.Pen > 6) D.Pen = 1;
  if (D.SecondPen == 0 || D.SecondPen > 6) D.SecondPen = 1;
  return D;
}

// The last field gets a comma too, so pieces can be put end to end, as Record1 does with Counts,
// Settings and the defaults.
std::string Join(std::initializer_list<std::string> Fields) {
  std::string S;
  for (const std::string& F : Fields) S += F + ",";
  return S;
}

std::string N(int64_t V) { return std::to_string(V); }

// Five counts and nine settings fill fields 1 to 14. A field added or dropped there would shift
// all that follow. The first count covers plain lines and polyline segments together, since both
// are written as line records.
std::string Record1(const TMvkWorkData& Doc, const TJwcRecords& R, int AuxCount) {
  // Fields 15 to 30 hold Jw_cad's own settings, written as Jw_cad's defaults.
  static constexpr const char* JwCadDefaults = "0,0,5,10,0,1,1,2,2,3,3,5,5,0,0,0,";
  const TDimensionSettings D = NormalisedDimensions(Doc);
  const int Active = Doc.ActiveGroup();
  const int WriteLayer = Doc.WriteLayer(Active);
  // Indexes up to 4 are written as they are, higher ones three up: 5 becomes 8.
  const int Paper = Doc.PaperSizeIndex > 4 ? Doc.PaperSizeIndex + 3 : Doc.PaperSizeIndex;
  const auto Size = [](const auto& V) { return N(static_cast<int64_t>(V.size())); };
  const std::string Counts = Join({N(static_cast<int64_t>(R.Lines.size() + R.Segments.size())),
                                   Size(R.Arcs), Size(R.Texts), Size(R.Points), N(AuxCount)});
  // The sixth of these fields packs group and layer into one number: active group 3 with write
  // layer 5 gives 3 x 16 + 5 = 53.
  const std::string Settings =
      Join({N(Doc.CharTypeIndex + 1), N(D.TextKind), N(D.Pen), N(D.SecondPen),
            JwcShortest(static_cast<double>(Doc.ActiveGroupScale())), N(Active * 16 + WriteLayer),
            N(Paper), N(Doc.CurColorNo), N(Doc.CurLineType)});
  const int32_t Divisor = Doc.RefSize > 0 ? Doc.RefSize : TMvkWorkData::NewRefSize;
  return Counts + Settings + JwCadDefaults + N(Divisor) + ",0";
}

std::string Record2(const TMvkWorkData& Doc) {
  const TDimensionSettings& D = Doc.DimensionSettings;
  // One decimal where it holds the single, as Jw_cad writes them; whole
  // where it does not, so that the reader gets back what was kept.
  const auto Size = [](float V) { return mvk::KeptNumber("%.1f", V); };
  std::string S = Join({Size(D.TextGap), Size(D.ExtensionOver), Size(D.ArrowLength), Size(D.ArrowAngle), N(D.DiameterMark),
                        N(D.ThousandsComma), "0", N(D.EndMark), N(D.Unit), N(D.Decimals)});
  // The offsets are held in tenths, so 15 is written as 1.5.
  for (int16_t Offset : Doc.TextAnchorOffsets) S += JwcFixed(Offset / 10.0, 1) + ",";
  int H = 0, V = 0;
  JwcAnchorPosition(Doc.TextAnchor, H, V);
  S += Join({"0", N(H), N(V)});
  for (int i = 0; i <= 5; ++i) S += JwcFixed(i * 100.0, 3) + ",";
  // The record ends in a comma. TJwcFields sees one more, empty field after it and counts that as
  // missing.
  return S + Join({"0", "-39", "1"});
}

std::string Hex4(uint32_t V) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string S(4, '0');
  // Filled from the right with the low 16 bits only: 0x1A gives 001A.
  for (int i = 3; i >= 0; --i, V >>= 4) S[static_cast<std::size_t>(i)] = Digits[V & 0xF];
  return S;
}

std::string Record3(const TMvkWorkData& Doc, uint32_t AreaSize) {
  // The end of the area as a segment:offset pair; below 64 KiB the segment is 0.
  const uint32_t End = JwcPointerOf(AreaSize);
  // The end is exclusive, so it equals the size: 0x12345 bytes of text give 0000:0000 and
  // 1234:0005.
  std::string S = "0000:0000," + Hex4(End >> 16) + ":" + Hex4(End & 0xFFFF) + ",";
  for (int i = 0; i < 15; ++i) S += "0,";
  S += Join({JwcGeneral(Doc.ShadowLatitude), JwcGeneral(Doc.ShadowDeclination),
             JwcGeneral(Doc.ShadowPlaneHeight)});
  return S + "0,-1,215,1.0";
}

void WriteHead(TMvkBinaryWriter& W, const TMvkWorkData& Doc) {
  W.Raw(JwcMagic);
  W.Raw(JwcMagicTail);
  W.Raw(JwcScaleMark);
  W.Raw(JwcMagicTail2);
  const std::string Memo = JwcMemoOf(Doc.DrawingMemo);
  // JwcMemoOf has already fitted both parts, so this finds the same cut again and the second field
  // starts with a whole character.
  const std::size_t Cut = mvk::Cp932BoundaryAtOrBefore(Memo, JwcMemoPartSize);
  W.NameField(Memo.substr(0, Cut), JwcMemoPartSize, JwcMemoPartSize);
  W.NameField(Memo.substr(Cut), JwcMemoPartSize, JwcMemoPartSize);
  W.Fill(JwcMemoBlanks, ' ');
  W.U8('\n');
}

void Notify(const std::function<void(int32_t)>& Event, int32_t Value) {
  if (Event) Event(Value);
}

int WriteAuxPoints(TMvkBinaryWriter& W, const TMvkWorkData& Doc, Extended K) {
  // The newest points come first; the format has room for 100.
  std::vector<const TMvkData*> Aux;
  const TMvkList& List = *Doc.Lists[lkAuxPoints];
  // Of 130 points, items 129 down to 30 are written and the 30 oldest are left out.
  for (int i = List.Count() - 1; i >= 0 && static_cast<int>(Aux.size()) < JwcMaxAuxPoints; --i) {
    Aux.push_back(List.Item(i));
  }
  for (int Axis = 1; Axis <= 2; ++Axis) {
    // A zero goes ahead of the 100 values of each axis, and another ahead of the group and layer
    // bytes. Empty slots are filled with zeros, so the block has the same length for any number of
    // points: 2 x 101 x 4 + 101 = 909 bytes.
    W.F32(0.0f);
    for (int i = 0; i < JwcMaxAuxPoints; ++i) {
      const bool Used = i < static_cast<int>(Aux.size());
      W.F32(Used ? static_cast<float>(Aux[static_cast<std::size_t>(i)]->GetCoord(Axis) / K) : 0.0f);
    }
  }
  W.U8(0);
  for (int i = 0; i < JwcMaxAuxPoints; ++i) {
    W.U8(i < static_cast<int>(Aux.size()) ? JwcGroupLayerOf(*Aux[static_cast<std::size_t>(i)]) : 0);
  }
  return static_cast<int>(Aux.size());
}

void WriteTables(TMvkBinaryWriter& W, const TMvkWorkData& Doc) {
  // Text kinds count from 1, so each of the four tables starts with a zero in place of kind 0.
  W.U16(0);
  for (int i = 1; i <= JwcTextKinds; ++i) W.U16(Doc.CharSets[static_cast<std::size_t>(i)].Color);
  W.U16(0);
  for (int i = 1; i <= JwcTextKinds; ++i) W.I16(Doc.CharSets[static_cast<std::size_t>(i)].Width);
  W.U16(0);
  for (int i = 1; i <= JwcTextKinds; ++i) W.I16(Doc.CharSets[static_cast<std::size_t>(i)].Height);
  W.U16(0);
  for (int i = 1; i <= JwcTextKinds; ++i) W.I16(Doc.CharSets[static_cast<std::size_t>(i)].Spacing);
  for (int32_t Scale : Doc.GroupScales) W.F32(JwcSingleOfScale(Scale));
  // Two flags are stored for each state, this one and the non-zero test further down. State 0
  // gives 0 and 0, state 1 gives 0 and 1, and states 2 and 3 both give 1 and 1, so the file needs
  // the write layers as separate bytes at the end.
  const auto Editable = [](uint8_t State) { return State == 2 || State == 3 ? 1 : 0; };
  for (uint8_t S : Doc.GroupStates) W.U8(static_cast<uint8_t>(Editable(S)));
  for (const auto& G : Doc.LayerStates)
    for (uint8_t S : G) W.U8(static_cast<uint8_t>(Editable(S)));
  for (uint8_t S : Doc.GroupStates) W.U8(S != 0 ? 1 : 0);
  for (const auto& G : Doc.LayerStates)
    for (uint8_t S : G) W.U8(S != 0 ? 1 : 0);
  for (int g = 0; g < 16; ++g) W.U8(static_cast<uint8_t>(g * 16 + Doc.WriteLayer(g)));
}

void WriteNames(TMvkBinaryWriter& W, const TMvkWorkData& Doc) {
  // The layer names of all groups come before the first group name.
  for (const auto& Group : Doc.LayerNames) {
    for (const std::string& Name : Group) W.NameField(JwcFieldOf(Name, JwcLayerNameSize), JwcLayerNameSize, JwcLayerNameSize);
  }
  for (const std::string& Name : Doc.GroupNames)
    W.NameField(JwcFieldOf(Name, JwcGroupNameSize), JwcGroupNameSize, JwcGroupNameSize);
}

}  // namespace

uint8_t NearestJwcTextKind(const TMvkWorkData& Doc, int Height) {
  uint8_t Best = 1;
  int BestDistance = std::abs(Doc.CharSets[1].Height - Height);
  for (int i = 2; i <= JwcTextKinds; ++i) {
    const int Distance = std::abs(Doc.CharSets[static_cast<std::size_t>(i)].Height - Height);
    // The strict comparison lets the lower kind win a tie: with heights 20 and 40 for kinds 1 and
    // 2, a height of 30 gives kind 1.
    if (Distance < BestDistance) {
      Best = static_cast<uint8_t>(i);
      BestDistance = Distance;
    }
  }
  return Best;
}

// Puts the same replacements into Doc that Record1 writes, so that document and file agree on text
// kind and pens.
void NormaliseJwcSettings(TMvkWorkData& Doc) { Doc.DimensionSettings = NormalisedDimensions(Doc); }

bool WriteJwcDrawing(QIODevice& Out, const TMvkWorkData& Doc, TJwcWriteContext& Ctx) {
  TJwcRecords R;
  MakeJwcRecords(Doc, R);
  // Tested before anything is written, so a refusal here leaves Out untouched. It also keeps the
  // area size within what JwcPointerOf can turn into a pair for Record3.
  if (R.TextArea.size() > MaxTextArea) return false;
  const Extended K = JwcUnitFactor(Doc.PaperSizeIndex, Doc.RefSize);
  // Must equal the number of points WriteAuxPoints puts out, because Record1 states it before they
  // are written.
  const int AuxCount = std::min(Doc.Lists[lkAuxPoints]->Count(), JwcMaxAuxPoints);

  Notify(Ctx.OnGaugeMaxValKnow, 12);
  TMvkBinaryWriter W(Out);
  WriteHead(W, Doc);
  Notify(Ctx.OnGaugeProgress, 1);
  const std::string Records[3] = {Record1(Doc, R, AuxCount), Record2(Doc),
                                  Record3(Doc, static_cast<uint32_t>(R.TextArea.size()))};
  for (int i = 0; i < 3; ++i) {
    const std::vector<uint8_t> Record = JwcParamRecord(Records[i]);
    W.Raw(Record);
    Notify(Ctx.OnGaugeProgress, 2 + i);
  }
  WriteAuxPoints(W, Doc, K);
  Notify(Ctx.OnGaugeProgress, 5);
  WriteTables(W, Doc);
  Notify(Ctx.OnGaugeProgress, 6);
  for (const auto& L : R.Lines) WriteJwcLine(W, L);
  Notify(Ctx.OnGaugeProgress, 7);
  // Segments follow the plain lines without a gap, as one block of line records. Their order in
  // R.Segments matters, since polylines are told apart by how each flag compares with the one
  // before.
  for (const auto& L : R.Segments) WriteJwcLine(W, L);
  Notify(Ctx.OnGaugeProgress, 8);
  for (const auto& A : R.Arcs) WriteJwcArc(W, A);
  Notify(Ctx.OnGaugeProgress, 9);
  for (const auto& T : R.Texts) WriteJwcText(W, T);
  W.Raw(R.TextArea);
  Notify(Ctx.OnGaugeProgress, 10);
  for (const auto& P : R.Points) WriteJwcPoint(W, P);
  Notify(Ctx.OnGaugeProgress, 11);
  WriteNames(W, Doc);
  // Flush comes first, so that an error on the last buffered bytes counts as well. When this gives
  // false, Out may already hold part of the drawing.
  const bool Ok = W.Flush() && !W.Failed();
  Notify(Ctx.OnGaugeProgress, 12);
  return Ok;
}

// The factors are the record sizes: 22 bytes for a line, 32 for an arc, 24 for a text and 12 for a
// point.
int64_t EstimateJwcSize(const TMvkWorkData& Doc) {
  int64_t Size = JwcHeadSize + 2048 + 256;
  Size += 22 * static_cast<int64_t>(Doc.Lists[lkLines]->Count());
  const TMvkList& Dots = *Doc.Lists[lkDots];
  for (int i = 0; i < Dots.Count(); ++i) {
    Size += 12;  // every point, arrows too
    // 44 bytes are two line records. With the 12 above, an arrow in this list counts 56, while an
    // arrow that marks a dimension further down counts 44 alone.
    if (dynamic_cast<const TMvkArrow*>(Dots.Item(i))) Size += 44;
  }
  const TMvkList& Curves = *Doc.Lists[lkCurves];
  for (int i = 0; i < Curves.Count(); ++i) {
    if (const auto* C = dynamic_cast<const TMvkCurve*>(Curves.Item(i)))
      Size += 22 * static_cast<int64_t>(C->Count());
  }
  Size += 32 * static_cast<int64_t>(Doc.Lists[lkArcs]->Count());
  const TMvkList& Texts = *Doc.Lists[lkTexts];
  for (int i = 0; i < Texts.Count(); ++i) {
    if (const auto* T = dynamic_cast<const TMvkText*>(Texts.Item(i)))
      Size += 24 + static_cast<int64_t>(T->Text.size()) + 1;
  }
  const TMvkList& Dims = *Doc.Lists[lkSizes];
  for (int i = 0; i < Dims.Count(); ++i) {
    const auto* S = dynamic_cast<const TMvkSize*>(Dims.Item(i));
    if (!S) continue;
    if (S->ExtLine1) Size += 22;
    if (S->ExtLine2) Size += 22;
    // dynamic_cast gives null for an absent part, so a missing dimension line adds nothing.
    for (const TMvkData* Part : {S->DimLine1.get(), S->DimLine2.get()}) {
      if (dynamic_cast<const TMvkLine*>(Part)) Size += 22;
      if (dynamic_cast<const TMvkArc*>(Part)) Size += 32;
    }
    for (const TMvkDot* Mark : {S->Mark1.get(), S->Mark2.get()}) {
      if (!Mark) continue;
      Size += dynamic_cast<const TMvkArrow*>(Mark) ? 44 : 12;
    }
    // The label is a text record, its string and a zero byte: "120" adds 24 + 3 + 1 = 28.
    if (S->Label) Size += 24 + static_cast<int64_t>(S->Label->Text.size()) + 1;
  }
  return Size;
}
