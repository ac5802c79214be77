// DXF files through the file component: ReadFile and WriteFile by the
// ".dxf" extension, and the export with a choice of data.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DxfTestSupport.h"
#include "core/MvkLine.h"
#include "files/MvkDxfFile.h"
#include "files/MvkDxfWriter.h"
#include "files/MvkFileCtrl.h"
#include "tests/support/ScriptedUi.h"

namespace {

// Takes DXF bytes and drawings through real files in a temporary directory, so that the choice of
// format by extension, the path handling and the gauge callbacks run as they do for a user. Each
// test first calls RegisterDxfDrawingFormat, then reads or writes through a TMvkFileCtrl. Reads
// are judged by the document they fill, writes by comparing the file's bytes with what
// DxfDrawingText gives for the same document and options.
QString SaveBytes(const QTemporaryDir& Dir, const QString& Name, const std::string& Bytes) {
  const QString Path = Dir.filePath(Name);
  QFile F(Path);
  EXPECT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
  return Path;
}

// The extents, 84000 wide, make the reader choose 1:300, which the document holds as 30000. The
// start points then divide evenly: (300, 600) becomes (1, 2) and (600, 900) becomes (2, 3).
const std::string TwoLines =
    DxfFile({{9, "$EXTMIN"}, {10, "0"}, {20, "0"}, {9, "$EXTMAX"}, {10, "84000"}, {20, "10"}},
            {{0, "LINE"},
             {8, "WALL"},
             {10, "300"},
             {20, "600"},
             {11, "0"},
             {21, "0"},
             {0, "LINE"},
             {8, "WALL"},
             {10, "600"},
             {20, "900"},
             {11, "0"},
             {21, "0"}},
            {{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "WALL"}, {0, "ENDTAB"}});

TEST(DxfFileFormat, OpensDxfFilesByTheirExtension) {
  RegisterDxfDrawingFormat();
  QTemporaryDir Dir;
  // The capital extension shows that the format is found whatever the case of its letters.
  const QString File = SaveBytes(Dir, "Plan.DXF", TwoLines);
  TMvkFileCtrl Ctrl;
  std::vector<int32_t> Max;
  Ctrl.OnGaugeMaxValKnow = [&](TMvkFileCtrl*, int32_t V) { Max.push_back(V); };
  auto Doc = DxfTestDoc(100);
  // What the bucket already holds stays after the file's entities.
  Doc->Lists[lkLines]->AppendInLayer(
      0, 0, std::make_unique<TMvkLine>(TFPoint{7, 7}, 0, TFPoint{8, 8}, 1, 1, 0, 0, 0));
  QString Path;
  ASSERT_TRUE(Ctrl.ReadFile(File, rmOpen, Path, *Doc));
  EXPECT_EQ(Path, QDir(Dir.path()).absolutePath() + "/");
  EXPECT_EQ(Doc->FileName, "Plan.DXF");
  EXPECT_EQ(Max, std::vector<int32_t>{static_cast<int32_t>(TwoLines.size())})
      << "the gauge counts bytes";
  EXPECT_EQ(Doc->GroupScales[0], 30000);
  EXPECT_EQ(Doc->LayerNames[0][0], "WALL");
  const auto Lines = EntitiesOf<TMvkLine>(*Doc, lkLines);
  ASSERT_EQ(Lines.size(), 3u);
  EXPECT_EQ(Lines[0]->GetPos(), (TFPoint{1, 2})) << "the file's lines in file order";
  EXPECT_EQ(Lines[1]->GetPos(), (TFPoint{2, 3}));
  EXPECT_EQ(Lines[2]->GetPos(), (TFPoint{7, 7})) << "then what the bucket held";
  EXPECT_EQ(Doc->KindCounts[lkLines], 3);
}

TEST(DxfFileFormat, ARefusedFileLeavesTheDocumentAndClearsThePath) {
  RegisterDxfDrawingFormat();
  QTemporaryDir Dir;
  // The length is given because the signature ends in a NUL: 18 letters and blanks, CR, LF, 0x1A
  // and 0 make 22 bytes, and a string built from the bare literal would stop before the last.
  const QString File = SaveBytes(Dir, "bin.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22));
  TMvkFileCtrl Ctrl;
  auto Doc = DxfTestDoc(100);
  mvk::TScopedScriptedUi Ui;
  // One answer is enough for both reads, since only the one that opens the file shows a message.
  Ui.AnswerMessage(mvk::mrOk);
  QString Path = "before";
  EXPECT_FALSE(Ctrl.ReadFile(File, rmOpen, Path, *Doc));
  EXPECT_TRUE(Path.isEmpty());
  EXPECT_EQ(Ui.Messages().size(), 1);
  EXPECT_EQ(DxfEntityTotal(*Doc), 0);
  EXPECT_TRUE(Ctrl.LastError().contains(QString::fromUtf8(DxfBinaryText)));
  // A preview says nothing.
  EXPECT_FALSE(Ctrl.ReadFile(File, rmPreview, Path, *Doc));
  EXPECT_EQ(Ui.Messages().size(), 1);
}

TEST(DxfFileFormat, SavesAndExportsDxfFiles) {
  RegisterDxfDrawingFormat();
  QTemporaryDir Dir;
  auto Doc = DxfEveryKindDoc(100);
  TMvkFileCtrl Ctrl;
  const QString Saved = Dir.filePath("saved.dxf");
  ASSERT_TRUE(Ctrl.WriteFile(Saved, false, *Doc));
  QFile F(Saved);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(F.readAll().toStdString(), DxfDrawingText(*Doc, {}));

  std::vector<int32_t> Progress;
  // Hooked up after the plain save, so the values collected come from the export alone.
  Ctrl.OnGaugeProgress = [&](TMvkFileCtrl*, int32_t V) { Progress.push_back(V); };
  const QString Exported = Dir.filePath("export.dxf");
  ASSERT_TRUE(WriteDxfFile(Ctrl, Exported, dwActiveGroup, *Doc, false));
  QFile E(Exported);
  ASSERT_TRUE(E.open(QIODevice::ReadOnly));
  TDxfWriteOptions O;
  // These options must match the arguments given to WriteDxfFile above, the active group and no
  // auxiliary lines, or the two texts would differ.
  O.Range = dwActiveGroup;
  O.AuxLines = false;
  EXPECT_EQ(E.readAll().toStdString(), DxfDrawingText(*Doc, O));
  ASSERT_FALSE(Progress.empty());
}

}  // namespace
