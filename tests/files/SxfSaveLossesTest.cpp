// The drawing of every kind (ExchangeTrips.h) taken three times through
// each SXF form: every difference between the first and the last dump is
// named among the lines the save box shows, and what SXF holds comes back.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ExchangeTrips.h"
#include "SxfTestSupport.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkTextLayout.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkSxfFile.h"
#include "files/MvkSxfLosses.h"
#include "tests/support/ScriptedUi.h"

namespace {
namespace sxf_save_losses {

std::unique_ptr<TMvkWorkData> Trip(TMvkWorkData& Doc, const QString& Path) {
  TMvkFileCtrl Ctrl;
  EXPECT_TRUE(Ctrl.WriteFile(Path, true, Doc)) << Path.toStdString();
  auto Back = SxfTestDoc();
  QString Folder;
  EXPECT_TRUE(Ctrl.ReadFile(Path, rmOpen, Folder, *Back)) << Path.toStdString();
  return Back;
}

TEST(SxfSaveLosses, EveryDifferenceAfterThreeTripsIsNamedInTheSaveBox) {
  RegisterSxfDrawingFormats();
  QTemporaryDir Dir;
  mvk::TScopedScriptedUi Ui;
  const auto Original = ExchangeTripDrawing();  // the pointer, not the drawing: writing marks nothing
  for (const char* Ext : {"sfc", "p21"}) {
    SCOPED_TRACE(Ext);
    const QString Box = SxfLossLines(*Original, SxfFormOf(QStringLiteral(".") + QLatin1String(Ext))).join(QLatin1Char('\n'));
    std::unique_ptr<TMvkWorkData> Doc = Trip(*Original, Dir.filePath(QStringLiteral("t1.") + QLatin1String(Ext)));
    for (int Trip2 = 2; Trip2 <= 3; ++Trip2) {
      Doc = Trip(*Doc, Dir.filePath(QStringLiteral("t%1.%2").arg(Trip2).arg(QLatin1String(Ext))));
    }
    const std::set<std::string> Found = DumpDifferences(*Original, *Doc);
    for (const std::string& D : UnnamedDifferences(Found, Box)) {
      ADD_FAILURE() << D << " is not named; the box says:\n" << Box.toStdString();
    }
    // What SXF holds comes back: base points, spacing, line types,
    // ellipses, horizontal and vertical dimensions, outside placements.
    for (const char* Kept : {"text.anchor", "text.pos1", "text.angle", "arc.flat", "arc.tilt", "arc.pos1",
                             "size.pos2", "size.arrow.len", "size.text.pos1", "size.text.anchor"}) {
      EXPECT_EQ(Found.count(Kept), 0u) << Kept;
    }
    // The angle dimension with its extension lines keeps its second point.
    const TMvkList& Sizes = *Doc->Lists[lkSizes];
    for (int i = 0; i < Sizes.Count(); ++i) {
      const TMvkData& Z = *Sizes.Item(i);
      if (Z.Layer == 8) {
        EXPECT_NEAR(Z.GetEndCoord(1), 230, 1e-3);
        EXPECT_NEAR(Z.GetEndCoord(2), 10, 1e-3);
      }
    }
    // Texts of their own sizes keep them, spacing too; italics stay.
    const TMvkList& Texts = *Doc->Lists[lkTexts];
    int Own = 0;
    for (int i = 0; i < Texts.Count(); ++i) {
      const auto& T = static_cast<const TMvkText&>(*Texts.Item(i));
      if (T.Layer == 12 || T.Text == "15.7") continue;  // the text kind, the arc length's value
      ++Own;
      EXPECT_EQ(T.CharHeight, 35) << T.Text;
      EXPECT_EQ(T.CharWidth, 35) << T.Text;
      EXPECT_EQ(T.CharSpacing, T.Text == "SP" ? 10 : 0) << T.Text;
      EXPECT_EQ((T.FontStyle & tfItalic) != 0, T.Text == "IT") << T.Text;
    }
    EXPECT_EQ(Own, 2 * 13);
    const TMvkList& Lines = *Doc->Lists[lkLines];
    for (int i = 0; i < Lines.Count(); ++i) {
      const TMvkData& L = *Lines.Item(i);
      // Layer 10 holds the parts of the arc-length dimension.
      if (L.Layer < 10) {
        EXPECT_EQ(L.LineType, std::min(L.Layer + 1, 9)) << int{L.LayerGroup};
      }
    }
  }
  // The box names each loss the drawing has, and nothing it does not have;
  // the feature-comment form keeps the angle's second point.
  const QString Box = SxfLossLines(*Original, TSxfForm::Step21).join(QLatin1Char('\n'));
  EXPECT_FALSE(SxfLossLines(*Original, TSxfForm::FeatureComment).join(QLatin1Char('\n')).contains(QStringLiteral(".p21")));
  for (const char* Start : {"弧長寸法など（線・円弧・矢印・文字として保存されます）：2個",
                            "寸法の矢印の開き角（9.5°になります）：20個", "半径寸法の中心の記号（点になります）：2個",
                            "補助線の無い角度寸法の第2点（.p21では保存されません）：2個",
                            "文字の下線（保存されません）：2個", "文字の背景の塗りつぶし（保存されません）：2個"}) {
    EXPECT_TRUE(Box.contains(QString::fromUtf8(Start))) << Start << "\nbox:\n" << Box.toStdString();
  }
  EXPECT_FALSE(Box.contains(QStringLiteral("水平・垂直寸法"))) << Box.toStdString();
  EXPECT_FALSE(Box.contains(QStringLiteral("寸法値の配置"))) << Box.toStdString();
}

// Drawings made at random (RandomExchangeDrawing): every difference after
// a trip is named in the box, and a second trip changes nothing more.
TEST(SxfSaveLosses, RandomDrawingsOverManySeedsChangeOnlyWhatTheBoxNames) {
  RegisterSxfDrawingFormats();
  QTemporaryDir Dir;
  mvk::TScopedScriptedUi Ui;
  for (uint32_t Seed = 1; Seed <= 24; ++Seed) {
    const auto Original = RandomExchangeDrawing(Seed);
    for (const char* Ext : {"sfc", "p21"}) {
      SCOPED_TRACE("seed " + std::to_string(Seed) + " " + Ext);
      const QString Box = SxfSaveLossLines(*Original, SxfFormOf(QStringLiteral(".") + QLatin1String(Ext))).join(QLatin1Char('\n'));
      auto Once = Trip(*Original, Dir.filePath(QStringLiteral("r1.") + QLatin1String(Ext)));
      auto Twice = Trip(*Once, Dir.filePath(QStringLiteral("r2.") + QLatin1String(Ext)));
      for (const std::string& D : UnnamedDifferences(DumpDifferences(*Original, *Once), Box)) {
        ADD_FAILURE() << D << " is not named; the box says:\n" << Box.toStdString();
      }
      for (const std::string& D : DumpDifferences(*Once, *Twice)) ADD_FAILURE() << D << " changes again";
    }
  }
}

}  // namespace sxf_save_losses
}  // namespace
