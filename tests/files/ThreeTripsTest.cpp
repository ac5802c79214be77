// A drawing written and read back three times through the file component
// as DXF and as both SXF forms: from the first trip on, every trip gives
// the same drawing, with the layer names and groups and the colours of the
// original.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <sstream>
#include <string>

#include "FileCtrlSupport.h"
#include "SxfTestSupport.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkDxfFile.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkSxfFile.h"
#include "tests/support/ScriptedUi.h"

namespace {
namespace three_trips {

// Lines of six pens on three groups with named layers, and a dimension
// without extension lines.
std::unique_ptr<TMvkWorkData> Original() {
  auto Doc = SxfTestDoc();
  const char* Names[3] = {"D-STR-HT", "KABE", "SUNPOU"};
  for (int g = 0; g < 3; ++g) Doc->LayerNames[g * 2][g + 1] = Names[g];
  for (int i = 0; i < 6; ++i) {
    const int g = (i % 3) * 2;
    Doc->Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(
        TFPoint{10.0f, 10.0f + 10 * i}, 0, TFPoint{60.5f, 10.0f + 10 * i}, 1, static_cast<uint8_t>(i + 1), 0,
        static_cast<uint8_t>(g / 2 + 1), static_cast<uint8_t>(g)));
  }
  auto Dim = std::make_unique<TMvkSize>(TFPoint{100, 50}, 0, 0, 0, TFPoint{140, 50}, 7, 0, 3, 4);
  Dim->DimLine1 = std::make_unique<TMvkLine>(TFPoint{100, 50}, 0, TFPoint{140, 50}, 1, 7, 0, 3, 4);
  Dim->Mark1 = std::make_unique<TMvkArrow>(TFPoint{100, 50}, 1.5707964f, 0.2617994f, 2.5f, 7, 0, 3, 4);
  Dim->Mark2 = std::make_unique<TMvkArrow>(TFPoint{140, 50}, 4.712389f, 0.2617994f, 2.5f, 7, 0, 3, 4);
  Dim->Label = std::make_unique<TMvkText>(TFPoint{116, 51}, 0, 11, "40", 0.0f, TFPoint{124, 51}, 0, 3, 4);
  Doc->Lists[lkSizes]->InsertData(std::move(Dim));
  return Doc;
}

// Names of the used layers, then every line and dimension: bucket, pen, points.
std::string Dump(const TMvkWorkData& D) {
  std::ostringstream O;
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      if (!D.LayerNames[g][l].empty()) O << "layer " << g << "," << l << " " << D.LayerNames[g][l] << "\n";
    }
  }
  std::vector<std::string> Lines;
  for (int i = 0; i < D.Lists[lkLines]->Count(); ++i) {
    const auto& L = static_cast<const TMvkLine&>(*D.Lists[lkLines]->Item(i));
    std::ostringstream S;
    S << "line " << int{L.LayerGroup} << "," << int{L.Layer} << " c" << int{L.Color} << " " << L.GetPos().X << ","
      << L.GetPos().Y << " " << L.GetEndPos().X << "," << L.GetEndPos().Y;
    Lines.push_back(S.str());
  }
  std::sort(Lines.begin(), Lines.end());
  for (const std::string& L : Lines) O << L << "\n";
  for (int i = 0; i < D.Lists[lkSizes]->Count(); ++i) {
    const auto& S = static_cast<const TMvkSize&>(*D.Lists[lkSizes]->Item(i));
    O << "dim " << int{S.LayerGroup} << "," << int{S.Layer} << " " << S.GetPos().X << "," << S.GetPos().Y << " "
      << S.GetEndPos().X << "," << S.GetEndPos().Y << "\n";
  }
  return O.str();
}

TEST(ThreeTrips, EveryFormGivesTheSameDrawingTripAfterTrip) {
  RegisterDxfDrawingFormat();
  RegisterSxfDrawingFormats();
  QTemporaryDir Dir;
  mvk::TScopedScriptedUi Ui;
  for (const char* Ext : {"dxf", "sfc", "p21"}) {
    auto Doc = Original();
    std::string First;
    for (int Trip = 1; Trip <= 3; ++Trip) {
      const QString Path = Dir.filePath(QStringLiteral("trip%1.%2").arg(Trip).arg(QString::fromLatin1(Ext)));
      TMvkFileCtrl Ctrl;
      ASSERT_TRUE(Ctrl.WriteFile(Path, true, *Doc)) << Ext;
      auto Back = SxfTestDoc();
      QString Folder;
      ASSERT_TRUE(Ctrl.ReadFile(Path, rmOpen, Folder, *Back)) << Ext << " " << Trip;
      const std::string Text = Dump(*Back);
      if (Trip == 1) {
        First = Text;
        for (const char* Want : {"layer 0,1 D-STR-HT\n", "layer 2,2 KABE\n", "layer 4,3 SUNPOU\n",
                                 "line 0,1 c1 10,10 60.5,10\n", "line 2,2 c2 10,20 60.5,20\n",
                                 "line 4,3 c3 10,30 60.5,30\n", "line 0,1 c4 10,40 60.5,40\n",
                                 "line 2,2 c5 10,50 60.5,50\n", "line 4,3 c6 10,60 60.5,60\n"}) {
          EXPECT_NE(Text.find(Want), std::string::npos) << Ext << ": " << Want << Text;
        }
        // SXF keeps the dimension with its measured points.
        if (std::string(Ext) != "dxf") {
          EXPECT_NE(Text.find("dim 4,3 100,50 140,50\n"), std::string::npos) << Text;
        }
      } else {
        EXPECT_EQ(Text, First) << Ext << " trip " << Trip;
      }
      Doc = std::move(Back);
    }
  }
}

}  // namespace three_trips
}  // namespace
