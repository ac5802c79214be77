// Numbers of another program's DXF file that a drawing's singles cannot
// hold: coordinates from just beyond the paper's reach up to the largest a
// double holds, however they come (an entity's own points, a block's
// copies set out 1e300 apart), are named in the read's one box with the
// other entities that make no shape, never left out without a word; and an
// arc of a sweep far below a second is an arc or nothing, never the whole
// circle.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkNewDrawing.h"
#include "files/MvkDxfFile.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkFileMerge.h"
#include "tests/files/DxfTestSupport.h"
#include "tests/files/FileCtrlSupport.h"
#include "tests/support/ScriptedUi.h"

namespace {

// The file read as the window opens it: the drawing and the boxes said.
struct TOpened {
  std::unique_ptr<TMvkWorkData> Doc;
  QStringList Boxes;
};

TOpened Open(const std::string& Text) {
  RegisterDxfDrawingFormat();
  QTemporaryDir Dir;
  const QString File = Dir.filePath(QStringLiteral("far.dxf"));
  PutFileBytes(File, QByteArray::fromStdString(Text));
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  TOpened Opened{NewDrawing("far", ""), {}};
  TMvkFileCtrl Ctrl;
  QString Folder;
  EXPECT_TRUE(Ctrl.ReadFile(File, rmOpen, Folder, *Opened.Doc));
  Opened.Boxes = Ui.Messages();
  return Opened;
}

// A line, a point, a circle, a text and a polyline, each with one number X.
TDxfPairs EveryKindAt(const std::string& X) {
  return {{0, "LINE"},  {8, "0"}, {10, "0"},  {20, "0"},  {11, X},     {21, "0"}, {0, "POINT"}, {8, "0"},
          {10, X},      {20, "0"}, {0, "CIRCLE"}, {8, "0"}, {10, X},    {20, "0"}, {40, "5"},   {0, "TEXT"},
          {8, "0"},     {10, X},  {20, "0"},  {40, "3"},  {1, "far"},  {0, "LWPOLYLINE"}, {8, "0"}, {90, "2"},
          {10, "0"},    {20, "0"}, {10, X},   {20, "5"}};
}

TEST(DxfUnheldNumbers, FarCoordinatesAreNamedAsTheNearOnesAre) {
  // A near one at the drawing's own scale first, which the read names too.
  for (const char* X : {"3e38", "2e40", "5e40", "1e100", "1e300", "1.7e308"}) {
    SCOPED_TRACE(X);
    const TOpened Opened = Open(DxfFile({}, EveryKindAt(X)));
    EXPECT_EQ(Opened.Boxes, QStringList{ShapelessReadMessage(5)});
    for (const auto& List : Opened.Doc->Lists) EXPECT_EQ(List->Count(), 0);
  }
}

TEST(DxfUnheldNumbers, ABlocksCopiesBeyondASingleAreNamed) {
  const TDxfPairs Block = DxfBlock("B", {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}});
  // Three columns and two rows 1e300 apart: the first copy stands on the
  // sheet, the five others are beyond any single.
  const TDxfPairs Insert = {{0, "INSERT"}, {8, "0"},  {2, "B"},     {10, "0"},   {20, "0"},
                            {70, "3"},     {71, "2"}, {44, "1e300"}, {45, "1e300"}};
  const TOpened Opened = Open(DxfFile({}, Insert, {}, Block));
  EXPECT_EQ(Opened.Boxes, QStringList{ShapelessReadMessage(5)});
  EXPECT_EQ(Opened.Doc->Lists[lkLines]->Count(), 1);
}

// Degrees as the file writes them: the arc read, or none. At 5 radians
// (286.47889...) a sweep of 1e-5 degrees is below half the spacing of the
// singles: both ends are one single, and the arc is left out.
std::vector<const TMvkArc*> ArcsOf(const std::string& Start, const std::string& End, TDxfFullSizeRead& Read) {
  const TDxfPairs Arc = {{0, "ARC"}, {8, "0"}, {10, "100"}, {20, "100"}, {40, "10"}, {50, Start}, {51, End}};
  Read = std::move(*ReadDxfAtFullSize(DxfFile({}, Arc)));
  return EntitiesOf<TMvkArc>(*Read.Doc, lkArcs);
}

TEST(DxfUnheldNumbers, ATinySweepIsNoWholeCircle) {
  const struct {
    const char* Start;
    const char* End;
    int Made;     // arcs made
    bool Circle;  // the one made is the whole circle
  } Cases[] = {
      {"0", "360", 1, true},           {"10", "10", 1, true},          {"30", "390", 1, true},
      {"0", "359.99999", 1, true},     {"0", "360.000025", 1, true},   {"30", "30.00001", 1, false},
      {"0", "0.00001", 1, false},      {"286.4788975654116", "286.4789075654116", 0, false}, {"30", "30.5", 1, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Start) + " to " + C.End);
    TDxfFullSizeRead Read;
    const std::vector<const TMvkArc*> Arcs = ArcsOf(C.Start, C.End, Read);
    ASSERT_EQ(static_cast<int>(Arcs.size()), C.Made);
    if (C.Made == 0) continue;
    const TMvkArc& A = *Arcs.front();
    const bool Whole = A.StartAngle == 0 && std::fabs(A.EndAngle - static_cast<float>(TwoPi)) < 1e-6f;
    EXPECT_EQ(Whole, C.Circle) << A.StartAngle << " " << A.EndAngle;
    if (!C.Circle) {
      EXPECT_LT(std::fmod(A.EndAngle - A.StartAngle + 2 * TwoPi, TwoPi), 0.01) << "a small arc";
    }
  }
  // The arc left out is named, as a window opens the file.
  const TDxfPairs Unheld = {{0, "ARC"},  {8, "0"}, {10, "100"}, {20, "100"}, {40, "10"},
                            {50, "286.4788975654116"}, {51, "286.4789075654116"}};
  EXPECT_EQ(Open(DxfFile({}, Unheld)).Boxes, QStringList{ShapelessReadMessage(1)});
}

}  // namespace
