/*
 * Feeds the SXF tests with input and turns what was read into values that compare with ==. Input
 * comes from fixture files or from feature lines wrapped into a whole file, and is read into an
 * sxf::TDrawing. The kind counts and the dump then walk its curves, figures and sheets in that
 * order, so two drawings can be matched position by position. Failures are raised with EXPECT, as
 * ASSERT cannot be used in functions that return a value, and the caller goes on with what it
 * gets.
 */
#include "SxfTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "files/sxf/SxfFeatureComment.h"
#include "files/sxf/SxfFields.h"
#include "files/sxf/SxfNames.h"
#include "platform/Cp932.h"
#include "tests/support/Fixtures.h"

// A file that cannot be opened fails the test and gives an empty array.
QByteArray SxfFixture(const char* Name) {
  QFile F(QString::fromStdString(FixturePath(std::string("sxf/") + Name)));
  EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Name;
  return F.readAll();
}

std::unique_ptr<TMvkWorkData> SxfTestDoc() {
  auto Doc = std::make_unique<TMvkWorkData>("test.mvk", "/tmp/test.mvk");
  Doc->PaperSizeIndex = 3;
  Doc->GroupStates.fill(1);
  // Must follow the fill, which would overwrite it.
  Doc->GroupStates[0] = 3;
  Doc->GroupScales.fill(100);
  for (auto& Row : Doc->LayerStates) Row.fill(1);
  // Starts at 1: entry 0 keeps what the constructor gave it.
  for (std::size_t k = 1; k < Doc->CharSets.size(); ++k) {
    Doc->CharSets[k].Height = 35;
    Doc->CharSets[k].Width = 35;
  }
  return Doc;
}

std::array<int, 10> SxfListCounts(const TMvkWorkData& Doc) {
  std::array<int, 10> Out{};
  for (int i = 0; i < 10; ++i) Out[i] = Doc.Lists[i]->Count();
  return Out;
}

sxf::TDrawing ParseSfc(const std::string& Text) {
  sxf::TDrawing D;
  QString Error;
  EXPECT_TRUE(sxf::ReadFeatureCommentFile(Text, D, Error)) << Error.toStdString();
  return D;
}

std::string SfcFile(const std::vector<std::string>& Features) {
  std::string S =
      "ISO-10303-21;\r\nHEADER;\r\nFILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\r\n"
      "FILE_NAME('t.sfc','2026-1-1T00:00:00',(''),(''),'x','OTHER','');\r\n"
      "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\nDATA;\r\n";
  for (const std::string& F : Features) S += "\r\n/*SXF\r\n" + F + "\r\nSXF*/\r\n";
  return S + "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
}

std::map<std::string, int> SxfFeatureKindCounts(const sxf::TDrawing& D) {
  std::map<std::string, int> Out;
  auto Count = [&](const std::vector<sxf::TFeature>& List) {
    for (const auto& F : List) ++Out[sxf::FeatureTypeName(F)];
  };
  for (const auto& C : D.Curves) Count(C.Features);
  for (const auto& F : D.Figures) Count(F.Features);
  for (const auto& S : D.Sheets) Count(S.Features);
  return Out;
}

namespace {

class TDumper {
 public:
  std::vector<std::string> Lines;
  std::string Line;
  void Int(const int32_t& V) { Line += " " + std::to_string(V); }
  void Real(const double& V) {
    char B[64];
    // An exact minus zero becomes 0.0 here; a tiny negative such as -0.0000001 still prints as
    // -0.000000 and is caught below.
    std::snprintf(B, sizeof B, " %.6f", V == 0 ? 0.0 : V);
    // -0.000000 and 0.000000 are the same value.
    Line += std::string(B) == " -0.000000" ? " 0.000000" : B;
  }
  void Str(const std::string& V) { Line += " '" + mvk::Cp932ToUtf8(V) + "'"; }
  void Points(const std::vector<sxf::TPoint2>& P) {
    for (const auto& Q : P) Real(Q.X), Real(Q.Y);
  }
  void Ids(const std::vector<int32_t>& I) {
    for (int32_t V : I) Int(V);
  }
  // Taken by value, so sorting leaves the drawing's own sets in place.
  void HatchSets(std::vector<sxf::THatchSet> S) {
    // The sets of one hatching are drawn alike in any order.
    std::sort(S.begin(), S.end(), [](const auto& A, const auto& B) { return A.X < B.X; });
    for (const auto& H : S) {
      Int(H.Colour), Int(H.LineType), Real(H.X), Real(H.Y), Real(H.Spacing), Real(H.Angle);
    }
  }
  // Adds nothing, so features that differ just in these values dump alike.
  void Pitches(const std::vector<double>&) {}
  void Features(const std::string& Where, const std::vector<sxf::TFeature>& List) {
    for (const auto& F : List) {
      Line = Where + " " + sxf::FeatureTypeName(F);
      // R is a copy, so clearing fields does not touch the drawing. The requires tests let one
      // lambda serve feature types with and without these members.
      sxf::VisitFeature([&](auto R) {
        if constexpr (requires { R.Style.Width; }) R.Style.Width = 0;
        if constexpr (requires { R.Ext1; }) {
          for (sxf::TExtensionLine* E : {&R.Ext1, &R.Ext2}) {
            if (E->Flag == 0) *E = {};
          }
        }
        sxf::Visit(*this, R);
      }, F);
      Lines.push_back(Line);
    }
  }
};

}  // namespace

std::vector<std::string> SxfFeatureDump(const sxf::TDrawing& D) {
  TDumper Out;
  // The curve's id is part of each line, so equal dumps need equal curve ids.
  for (const auto& C : D.Curves) Out.Features("curve " + std::to_string(C.Id), C.Features);
  for (const auto& F : D.Figures) Out.Features("figure " + mvk::Cp932ToUtf8(F.Name), F.Features);
  for (const auto& S : D.Sheets) Out.Features("sheet", S.Features);
  return Out.Lines;
}
