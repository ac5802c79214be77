#pragma once
// Helpers of the Jw_cad and shape-file tests: fixtures as bytes, a document
// with every setting the format carries, a text picture of a document that
// two reads can be compared by, and little-endian peeks into written bytes.

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkPaint.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "files/MvkJwcWriter.h"
#include "tests/support/Fixtures.h"

namespace jwtest {

using TBytes = std::vector<uint8_t>;

inline TBytes LoadFixture(const std::string& Name) {
  QFile F(QString::fromStdString(FixturePath("jwc/" + Name)));
  if (!F.open(QIODevice::ReadOnly)) return {};
  const QByteArray A = F.readAll();
  return TBytes(A.begin(), A.end());
}

inline float F32At(const TBytes& B, std::size_t At) {
  uint32_t V = 0;
  for (int i = 3; i >= 0; --i) V = (V << 8) | B.at(At + static_cast<std::size_t>(i));
  float F;
  std::memcpy(&F, &V, 4);
  return F;
}

inline int32_t I32At(const TBytes& B, std::size_t At) {
  uint32_t V = 0;
  for (int i = 3; i >= 0; --i) V = (V << 8) | B.at(At + static_cast<std::size_t>(i));
  return static_cast<int32_t>(V);
}

inline void PutI32(TBytes& B, std::size_t At, int32_t Value) {
  for (int i = 0; i < 4; ++i)
    B.at(At + static_cast<std::size_t>(i)) =
        static_cast<uint8_t>(static_cast<uint32_t>(Value) >> (8 * i));
}

// Parameter record N (1..3) of a drawing, up to its zero byte.
inline std::string ParamText(const TBytes& B, int N) {
  std::string S;
  for (std::size_t i = 200 * static_cast<std::size_t>(N); B.at(i) != 0; ++i)
    S.push_back(static_cast<char>(B[i]));
  return S;
}

// Replaces parameter record N by Text (a zero byte, blanks and the line feed after it).
inline void SetParamText(TBytes& B, int N, const std::string& Text) {
  const std::size_t At = 200 * static_cast<std::size_t>(N);
  for (std::size_t i = 0; i < 199; ++i)
    B.at(At + i) = i < Text.size() ? static_cast<uint8_t>(Text[i]) : i == Text.size() ? 0 : ' ';
}

// Field I (from 1) of a comma list replaced by Value.
inline std::string WithField(const std::string& Text, int I, const std::string& Value) {
  std::vector<std::string> Fields;
  std::stringstream In(Text);
  std::string F;
  while (std::getline(In, F, ',')) Fields.push_back(F);
  if (!Text.empty() && Text.back() == ',') Fields.push_back("");
  Fields.at(static_cast<std::size_t>(I - 1)) = Value;
  std::string Out;
  for (std::size_t i = 0; i < Fields.size(); ++i) Out += (i ? "," : "") + Fields[i];
  return Out;
}

// Appends D to list Kind of Doc, in its own bucket.
inline TMvkData& AddTo(TMvkWorkData& Doc, int Kind, std::unique_ptr<TMvkData> D) {
  TMvkData& Ref = *D;
  const uint8_t Group = D->LayerGroup;
  const uint8_t Layer = D->Layer;
  Doc.Lists[static_cast<std::size_t>(Kind)]->AppendInLayer(Group, Layer, std::move(D));
  return Ref;
}

inline TBytes WriteJwc(const TMvkWorkData& Doc) {
  QByteArray A;
  QBuffer Buf(&A);
  Buf.open(QIODevice::WriteOnly);
  TJwcWriteContext Ctx;
  if (!WriteJwcDrawing(Buf, Doc, Ctx)) return {};
  return TBytes(A.begin(), A.end());
}

// A new A3 drawing with the ten text kinds, group scales of 1/100 and group
// 0, layer 0 as the write layer.
inline std::unique_ptr<TMvkWorkData> MakeDoc() {
  auto Doc = std::make_unique<TMvkWorkData>("plan.mvk", "/tmp/plan.mvk");
  Doc->PaperSizeIndex = 3;
  Doc->RefSize = TMvkWorkData::NewRefSize;
  Doc->TextAnchor = 1;
  for (int i = 1; i <= 11; ++i) {
    TCharSet& K = Doc->CharSets[static_cast<std::size_t>(i)];
    K.Color = static_cast<uint8_t>(i % 6 + 1);
    K.Height = static_cast<int16_t>(20 + 5 * i);
    K.Width = static_cast<int16_t>(20 + 5 * i);
    K.Spacing = static_cast<int16_t>(i % 3);
  }
  Doc->GroupScales.fill(10000);
  Doc->GroupStates.fill(2);
  Doc->GroupStates[0] = 3;
  for (auto& G : Doc->LayerStates) G.fill(2);
  Doc->LayerStates[0][0] = 3;
  Doc->DimensionSettings.TextKind = 3;
  Doc->DimensionSettings.Pen = 2;
  Doc->DimensionSettings.SecondPen = 3;
  Doc->ShadowLatitude = 35.5;
  Doc->ShadowDeclination = -23.45;
  return Doc;
}

inline std::string Num(double V) {
  std::ostringstream S;
  S << std::fixed << std::setprecision(3) << (std::abs(V) < 0.0005 ? 0.0 : V);
  return S.str();
}

inline std::string Pt(TFPoint P) { return "(" + Num(P.X) + " " + Num(P.Y) + ")"; }

// One entity as text: class, group, layer, colour, line type, sub-kind and
// geometry (coordinates to 0.001 mm, angles to 0.001 rad).
inline std::string Describe(const TMvkData& D) {
  std::ostringstream S;
  S << "g" << int(D.LayerGroup) << " l" << int(D.Layer) << " c" << int(D.Color) << " t"
    << int(D.LineType) << " s" << int(D.SubKind) << " ";
  TFPoint E;
  if (const auto* A = dynamic_cast<const TMvkArrow*>(&D)) {
    S << "arrow " << Pt(A->GetPos()) << " " << Num(A->Direction);
  } else if (dynamic_cast<const TMvkDot*>(&D)) {
    S << "dot " << Pt(D.GetPos());
  } else if (const auto* L = dynamic_cast<const TMvkLine*>(&D)) {
    L->GetEndPos(E);
    S << "line " << Pt(L->GetPos()) << Pt(E);
  } else if (const auto* C = dynamic_cast<const TMvkCurve*>(&D)) {
    S << "curve " << Pt(C->GetPos());
    for (int i = 0; i < C->Count(); ++i) S << " [" << Describe(*C->GetItem(i)) << "]";
  } else if (const auto* A = dynamic_cast<const TMvkArc*>(&D)) {
    S << "arc " << Pt(A->GetPos()) << " r" << Num(A->GetRadius()) << " f" << Num(A->Flatness)
      << " a" << Num(A->StartAngle) << ".." << Num(A->EndAngle) << " tilt" << Num(A->Tilt) << " rev"
      << int(A->Reversed);
  } else if (const auto* T = dynamic_cast<const TMvkText*>(&D)) {
    T->GetEndPos(E);
    S << "text " << Pt(T->GetPos()) << Pt(E) << " k" << int(T->Kind) << " a" << Num(T->Angle)
      << " \"" << T->Text << "\"";
  } else if (const auto* P = dynamic_cast<const TMvkPaint*>(&D)) {
    S << "paint " << Pt(P->GetPos()) << " parts " << P->Count();
  } else if (const auto* Z = dynamic_cast<const TMvkSize*>(&D)) {
    S << "size " << Pt(Z->GetPos());
    for (const TMvkData* Part : Z->Parts()) S << " [" << (Part ? Describe(*Part) : "-") << "]";
  } else {
    S << "other";
  }
  return S.str();
}

// The descriptions of list Kind, sorted (the writer reverses each list).
inline std::vector<std::string> Entities(const TMvkWorkData& Doc, int Kind) {
  std::vector<std::string> Out;
  const TMvkList& L = *Doc.Lists[static_cast<std::size_t>(Kind)];
  for (int i = 0; i < L.Count(); ++i) Out.push_back(Describe(*L.Item(i)));
  std::sort(Out.begin(), Out.end());
  return Out;
}

// Every setting a Jw_cad reader may touch and every entity, in list order.
inline std::string JwSnapshot(const TMvkWorkData& Doc) {
  std::ostringstream S;
  S << Doc.FileName << "|" << Doc.DrawingMemo << "|" << int(Doc.PaperSizeIndex) << "|"
    << int(Doc.CharTypeIndex) << "|" << Doc.RefSize << "|" << int(Doc.TextAnchor) << "|"
    << Doc.ShadowLatitude << "|" << Doc.ShadowDeclination << "|" << Doc.ShadowPlaneHeight << "\n";
  for (int g = 0; g < 16; ++g) {
    S << Doc.GroupNames[g] << ":" << int(Doc.GroupStates[g]) << ":" << Doc.GroupScales[g] << ":"
      << int(Doc.GroupWriteLayers[g]) << ":";
    for (int l = 0; l < 16; ++l) S << int(Doc.LayerStates[g][l]) << Doc.LayerNames[g][l] << ",";
    S << "\n";
  }
  for (const TCharSet& K : Doc.CharSets) {
    S << int(K.Color) << "/" << K.Height << "/" << K.Width << "/" << K.Spacing << "/" << K.UseCount
      << " ";
  }
  const TDimensionSettings& D = Doc.DimensionSettings;
  S << "\n"
    << D.TextGap << " " << D.ExtensionOver << " " << D.ArrowLength << " " << D.ArrowAngle << " "
    << int(D.TextKind) << int(D.Pen) << int(D.SecondPen) << int(D.DiameterMark)
    << int(D.ThousandsComma) << int(D.EndMark) << int(D.Unit) << int(D.Decimals) << "\n";
  for (int16_t O : Doc.TextAnchorOffsets) S << O << " ";
  for (int32_t C : Doc.KindCounts) S << C << " ";
  for (const auto& L : Doc.Lists) {
    S << "\nlist " << int(L->ListKind) << ":";
    for (int i = 0; i < L->Count(); ++i) S << "\n  " << Describe(*L->Item(i));
  }
  return S.str();
}

}  // namespace jwtest
