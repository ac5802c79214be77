#include "SxfTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include "files/sxf/SxfFeatureComment.h"
#include "files/sxf/SxfNames.h"
#include "tests/support/Fixtures.h"

QByteArray SxfFixture(const char* Name) {
  QFile F(QString::fromStdString(FixturePath(std::string("sxf/") + Name)));
  EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Name;
  return F.readAll();
}

std::unique_ptr<TMvkWorkData> SxfTestDoc() {
  auto Doc = std::make_unique<TMvkWorkData>("test.mvk", "/tmp/test.mvk");
  Doc->PaperSizeIndex = 3;
  Doc->GroupStates.fill(1);
  Doc->GroupStates[0] = 3;
  Doc->GroupScales.fill(100);
  for (auto& Row : Doc->LayerStates) Row.fill(1);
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
