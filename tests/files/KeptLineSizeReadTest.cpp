// The one rule of what the drawing file keeps of a line, asked of the file
// itself: a line at each end of the boundary is written by the native
// writer as it stands and read back by the native reader, and the read
// keeps it exactly when every door would make it (MakesLine and its kin).

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <memory>

#include "core/MvkLine.h"
#include "core/MvkNewDrawing.h"
#include "core/MvkShapeCheck.h"
#include "files/MvkFileCtrl.h"
#include "platform/UiServices.h"

namespace {

std::unique_ptr<TMvkLine> KeptRuleLine(TFPoint A, TFPoint B) {
  return std::make_unique<TMvkLine>(A, 0, B, 1, 1, stNormal, 0, 0);
}

// Whether the native file gives a line from A to B back: written into a
// drawing of its own (straight into the list: no door would make the
// short ones), saved and opened again.
bool FileKeeps(TFPoint A, TFPoint B) {
  QTemporaryDir Dir;
  const QString File = Dir.filePath(QStringLiteral("kept.mvk"));
  auto Doc = NewDrawing("kept.mvk", "");
  Doc->Lists[lkLines]->InsertInLayer(0, 0, KeptRuleLine(A, B));
  // The read's box naming a line it left out is answered unseen.
  mvk::TQuietUiHandler Quiet;
  const mvk::TUiHandlerGuard Guard(Quiet);
  TMvkFileCtrl Writer;
  EXPECT_TRUE(Writer.WriteFile(File, false, *Doc));
  auto Back = NewDrawing("read", "");
  TMvkFileCtrl Reader;
  QString Folder;
  EXPECT_TRUE(Reader.ReadFile(File, rmOpen, Folder, *Back));
  return Back->Lists[lkLines]->Count() == 1;
}

// Ends d apart along X, along Y and on both axes, at the origin, at 10 mm
// and far out: just above, at and just below the size the file keeps, as
// the singles come out there.
struct TKeptCase {
  const char* Where;
  TFPoint A;
  TFPoint D;
  bool Kept;
};

}  // namespace

TEST(KeptLineSize, TheDoorsRuleIsTheReadersRuleAtTheBoundary) {
  const float Up = std::nextafter(0.001f, 1.0f), Down = std::nextafter(0.001f, 0.0f);
  const TKeptCase Cases[] = {
      {"origin, above", {0, 0}, {Up, 0}, true},
      {"origin, at", {0, 0}, {0.001f, 0}, false},
      {"origin, below", {0, 0}, {Down, 0}, false},
      {"origin, across, above", {0, 0}, {0, 0.0011f}, true},
      {"origin, half each way", {0, 0}, {0.0005f, 0.0005f}, false},
      {"origin, a little more each way", {0, 0}, {0.00051f, 0.00051f}, true},
      {"10 mm, typed 0.05 at 1:100", {10, 10}, {0.0005f, 0}, false},
      // At 10 mm the singles lie a millionth apart: 0.001 comes out a
      // little above the size, 0.000999 a little below.
      {"10 mm, typed 0.1 at 1:100", {10, 10}, {0.001f, 0}, true},
      {"10 mm, typed 0.0999 at 1:100", {10, 10}, {0.000999f, 0}, false},
      {"10 mm, typed 0.11 at 1:100", {10, 10}, {0.0011f, 0}, true},
      {"far, one single step", {1e6f, 0}, {0.0625f, 0}, true},
      {"no length", {3, 3}, {0, 0}, false},
  };
  for (const TKeptCase& C : Cases) {
    SCOPED_TRACE(C.Where);
    const TFPoint B{C.A.X + C.D.X, C.A.Y + C.D.Y};
    EXPECT_EQ(KeepsLineSize(C.A, B), C.Kept);
    EXPECT_EQ(FileKeeps(C.A, B), C.Kept);
    EXPECT_EQ(MakesLine(C.A, B), C.Kept);
    EXPECT_EQ(MakesShape(*KeptRuleLine(C.A, B)), C.Kept);
    EXPECT_EQ(KeepsShape(*KeptRuleLine(C.A, B)), C.Kept);
  }
  // Ends that are no number: no door makes the line, and no read keeps it.
  const float Nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(KeepsLineSize({Nan, 0}, {1, 0}));
  EXPECT_FALSE(FileKeeps({Nan, 0}, {1, 0}));
}
