// What every read makes of lines just above, at and just below the size
// the native file keeps (|dx| + |dy| above 0.001 mm of paper): a drawing
// read from any format holds only what the native file keeps, the read
// counts what it left out in its box, and the drawing saved natively and
// opened again is the same drawing, nothing left out then.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/MvkCurve.h"
#include "core/MvkLine.h"
#include "core/MvkNewDrawing.h"
#include "core/MvkPaint.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkDxfFile.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkFileMerge.h"
#include "files/MvkJwcFile.h"
#include "files/MvkNativeWriter.h"
#include "files/MvkSxfFile.h"
#include "platform/UiServices.h"
#include "tests/support/ScriptedUi.h"
#include "tests/files/DxfTestSupport.h"

namespace {

std::unique_ptr<TMvkLine> RuleLine(TFPoint A, TFPoint B) {
  return std::make_unique<TMvkLine>(A, 0, B, 1, 1, stNormal, 0, 0);
}

// Lines of their own and as parts, at sizes about the one the file keeps.
// Built straight into the lists: no door would make the short ones.
std::unique_ptr<TMvkWorkData> BoundaryDrawing() {
  auto Doc = NewDrawing("rule.mvk", "");
  const float Up = std::nextafter(0.001f, 1.0f);
  // At X = 0, where the singles hold each size exactly.
  for (const float D : {0.002f, Up, 0.001f, 0.0005f, 0.0f}) {
    Doc->Lists[lkLines]->InsertInLayer(0, 0, RuleLine({0, 20 + 1000 * D}, {D, 20 + 1000 * D}));
  }
  auto Curve = std::make_unique<TMvkCurve>(TFPoint{30, 30}, 0, 1, 1, stNormal, 0, 0);
  Curve->Add(RuleLine({30, 30}, {40, 30}));
  Curve->Add(RuleLine({40, 30}, {40.0004f, 30}));
  Curve->Add(RuleLine({40.0004f, 30}, {40.0004f, 40}));
  Doc->Lists[lkCurves]->InsertInLayer(0, 0, std::move(Curve));
  auto Dim = std::make_unique<TMvkSize>(TFPoint{50, 50}, 0, 0, 0, TFPoint{70, 50}, 7, stNormal, 0, 0);
  Dim->ExtLine1 = RuleLine({50, 50}, {50, 50.0002f});
  Dim->ExtLine2 = RuleLine({70, 50}, {70, 55});
  Dim->DimLine1 = RuleLine({50, 50.0002f}, {70, 50.0002f});
  Dim->Label = std::make_unique<TMvkText>(TFPoint{58, 51}, 0, 11, "2000", 0.0f, TFPoint{62, 51}, stNormal, 0, 0);
  Doc->Lists[lkSizes]->InsertInLayer(0, 0, std::move(Dim));
  return Doc;
}

// Every entity with its line parts, at full single precision.
std::string ReadGeometry(const TMvkWorkData& Doc) {
  std::string Text;
  char Line[160];
  auto Put = [&](const TMvkData& E) {
    TFPoint End;
    E.GetEndPos(End);
    std::snprintf(Line, sizeof Line, "[%.9g,%.9g %.9g,%.9g]", static_cast<double>(E.Pos.X),
                  static_cast<double>(E.Pos.Y), static_cast<double>(End.X), static_cast<double>(End.Y));
    Text += Line;
  };
  for (int Kind = lkAuxPoints; Kind <= lkSizes; ++Kind) {
    const TMvkList& List = *Doc.Lists[static_cast<std::size_t>(Kind)];
    for (int i = 0; i < List.Count(); ++i) {
      Text += std::to_string(Kind) + ":";
      Put(*List.Item(i));
      if (const auto* C = dynamic_cast<const TMvkCurve*>(List.Item(i))) {
        for (const auto& S : C->Segments) Put(*S);
      } else if (const auto* D = dynamic_cast<const TMvkSize*>(List.Item(i))) {
        for (const TMvkData* P : D->Parts()) {
          if (P != nullptr) Put(*P);
        }
      }
      Text += '\n';
    }
  }
  return Text;
}

int UnkeptIn(const TMvkWorkData& Doc) {
  int N = 0;
  for (const auto& List : Doc.Lists) N += CountUnkept(*List);
  return N;
}

struct TReadOutcome {
  std::unique_ptr<TMvkWorkData> Doc;
  QStringList Boxes;
};

// Read by the file component, which shows its box of what the read left
// out when Counted says it will.
TReadOutcome ReadThrough(const QString& File, bool Counted) {
  mvk::TScopedScriptedUi Ui;
  if (Counted) Ui.AnswerMessage(mvk::mrOk);
  TReadOutcome Out{NewDrawing("read", ""), {}};
  TMvkFileCtrl Ctrl;
  QString Folder;
  EXPECT_TRUE(Ctrl.ReadFile(File, rmOpen, Folder, *Out.Doc)) << File.toStdString();
  Out.Boxes = Ui.Messages();
  return Out;
}

// Saved natively and opened again: the same drawing, and no box.
void ExpectNativeTripKeepsAll(TMvkWorkData& Doc, const QString& File) {
  EXPECT_EQ(UnkeptIn(Doc), 0);
  EXPECT_TRUE(NativeLossLines(Doc).isEmpty()) << NativeLossLines(Doc).join(QLatin1Char('|')).toStdString();
  TMvkFileCtrl Ctrl;
  ASSERT_TRUE(Ctrl.WriteFile(File, false, Doc));
  const TReadOutcome Back = ReadThrough(File, false);
  EXPECT_EQ(Back.Boxes, QStringList{});
  EXPECT_EQ(ReadGeometry(*Back.Doc), ReadGeometry(Doc));
}

}  // namespace

// The drawing written by each format's own writer and read back: the read
// leaves out, and counts, the short lines of their own, the line of no
// length, the short segment and the short extension line, whatever the
// format; what it keeps the native file keeps whole. The native file gives
// the boundary back exactly; the others carry it in their own numbers, so
// the line just above the size may come back at it.
TEST(ShapeRuleReaders, EveryFormatsReadKeepsOnlyWhatTheNativeFileKeepsAndCountsTheRest) {
  RegisterDxfDrawingFormat();
  RegisterSxfDrawingFormats();
  RegisterJwcDrawingFormat();
  QTemporaryDir Dir;
  auto Source = BoundaryDrawing();
  EXPECT_EQ(UnkeptIn(*Source), 5);
  EXPECT_EQ(NativeLossLines(*Source), QStringList{NativeUnkeptLine(5)}) << "the native save names them";
  for (const char* Ext : {"mvk", "dxf", "sfc", "p21", "jwc"}) {
    SCOPED_TRACE(Ext);
    const QString File = Dir.filePath(QStringLiteral("boundary.") + QLatin1String(Ext));
    {
      mvk::TScopedScriptedUi Ui;
      TMvkFileCtrl Ctrl;
      ASSERT_TRUE(Ctrl.WriteFile(File, false, *Source));
    }
    TReadOutcome Read = ReadThrough(File, true);
    const bool Native = std::string(Ext) == "mvk";
    const QStringList Counted = Native ? QStringList{ShapelessReadMessage(5)}
                                       : QStringList{ShapelessReadMessage(5), ShapelessReadMessage(6)};
    ASSERT_EQ(Read.Boxes.size(), 1);
    EXPECT_TRUE(Counted.contains(Read.Boxes.front())) << Read.Boxes.front().toStdString();
    if (Native) {
      EXPECT_EQ(Read.Doc->Lists[lkLines]->Count(), 2);
    }
    ExpectNativeTripKeepsAll(*Read.Doc, Dir.filePath(QStringLiteral("again.mvk")));
  }
}

// Another program's DXF file: lines of real millimetres at 1:100 that
// come out above and below the size on the paper, and a polyline with a
// vertex doubled.
TEST(ShapeRuleReaders, AForeignDxfConvertedToTheNativeFileLosesNothingMore) {
  RegisterDxfDrawingFormat();
  QTemporaryDir Dir;
  const TDxfPairs Entities = {
      {0, "LINE"}, {8, "0"}, {10, "1000"}, {20, "1000"}, {30, "0"}, {11, "1000.5"}, {21, "1000"}, {31, "0"},
      {0, "LINE"}, {8, "0"}, {10, "2000"}, {20, "2000"}, {30, "0"}, {11, "2000.00001"}, {21, "2000"}, {31, "0"},
      {0, "LWPOLYLINE"}, {8, "0"}, {90, "3"}, {70, "0"}, {10, "3000"}, {20, "3000"}, {10, "3000"}, {20, "3000"},
      {10, "3500"}, {20, "3000"},
  };
  const QString File = Dir.filePath(QStringLiteral("foreign.dxf"));
  const std::string Text = DxfFile({}, Entities);
  {
    QFile Out(File);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Text.data(), static_cast<qint64>(Text.size()));
  }
  TReadOutcome Read = ReadThrough(File, true);
  EXPECT_EQ(Read.Boxes, QStringList{ShapelessReadMessage(2)}) << "the short line and the doubled vertex";
  EXPECT_EQ(Read.Doc->Lists[lkLines]->Count(), 1);
  ExpectNativeTripKeepsAll(*Read.Doc, Dir.filePath(QStringLiteral("foreign.mvk")));
}

