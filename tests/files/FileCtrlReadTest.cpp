// Reading through the file component: the folder result, the document name,
// the modes, the events, and above all that a refused or broken file leaves
// every open document exactly as it was.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>

#include <sys/stat.h>

#include "FileCtrlSupport.h"
#include "NativeTestDocs.h"
#include "core/MvkPaint.h"
#include "core/MvkText.h"
#include "files/MvkFileCtrl.h"
#include "tests/support/ScriptedUi.h"

namespace {

using mvk::TScopedScriptedUi;

QString WriteDoc(const TTestFolder& Dir, const QString& Name, const TMvkWorkData& Doc) {
  const QString Path = Dir.Path(Name);
  PutFileBytes(Path, ToBytes(WriteBytes(Doc)));
  return Path;
}

// A drawing of lines in groups 0 and 5 with names of their own, and the
// text block last, so that cutting the file short cuts into the texts.
std::unique_ptr<TMvkWorkData> MergeSource() {
  auto Doc = DocWithLines({{0, 1.0f}, {5, 2.0f}, {5, 3.0f}});
  Doc->GroupNames[0] = "FileG0";
  Doc->GroupNames[5] = "FileG5";
  Doc->GroupScales[0] = 5000;
  Doc->GroupScales[5] = 20000;
  Doc->LayerNames[5][3] = "F5L3";
  Put(*Doc, lkTexts, 5, 0,
      std::make_unique<TMvkText>(TFPoint{7, 7}, 0, 2, "a text in the file", 0.0f, TFPoint{20, 7},
                                 stNormal, 0, 5));
  return Doc;
}

// The user's drawing that a file is merged into: groups 0, 1 and 2 in use.
std::unique_ptr<TMvkWorkData> UserDrawing() {
  auto Doc = DocWithLines({{0, 100.0f}, {1, 101.0f}, {2, 102.0f}});
  Doc->FileName = "mine.mvk";
  Doc->DrawingMemo = "my memo";
  for (int g = 0; g < 16; ++g) Doc->GroupNames[g] = "Mine" + std::to_string(g);
  Doc->GroupStates[7] = 3;  // the active group
  return Doc;
}

TEST(FileCtrlRead, OpenReadsEverythingAndNamesTheDocument) {
  TTestFolder Dir;
  const auto Source = EveryKindDoc();
  const QString File = WriteDoc(Dir, "plan.mvk", *Source);
  TMvkFileCtrl Ctrl;
  TEventLog Log(Ctrl);
  Ctrl.OleParent = QSize(800, 600);
  Ctrl.OnPictureMissing = [](TMvkFileCtrl*, const QString&, const QString&) { return int{pcKeepAsStored}; };
  auto Doc = NewDoc();
  QString Path = "junk";
  TScopedScriptedUi Ui;

  ASSERT_TRUE(Ctrl.ReadDrawing(File, rmOpen, Path, *Doc)) << Ctrl.LastError().toStdString();
  EXPECT_EQ(Path, Dir.Folder());
  EXPECT_TRUE(Ctrl.LastError().isEmpty());
  EXPECT_EQ(Doc->FileName, "plan.mvk");
  EXPECT_EQ(EntityCount(*Doc), EntityCount(*Source));
  ExpectStoredSettingsEqual(*Source, *Doc);
  EXPECT_EQ(Doc->SurveyPoints.size(), Source->SurveyPoints.size());
  EXPECT_EQ(Doc->Parcels.size(), Source->Parcels.size());
  for (int i = 0; i < TMvkWorkData::ListCount; ++i) {
    EXPECT_EQ(Doc->KindCounts[i], Source->Lists[i]->Count()) << i;
  }
  // The gauge runs from the file size up to the end of the file.
  const qint64 Size = FileBytes(File).size();
  ASSERT_FALSE(Log.Events.empty());
  EXPECT_EQ(Log.Events.front(), "max " + std::to_string(Size));
  EXPECT_EQ(Log.Events.back(), "progress " + std::to_string(Size));
  EXPECT_TRUE(Log.Only("readerror").empty());
  // The one missing picture, before it was asked about.
  EXPECT_EQ(Ui.Transcript(), QStringList{"beep"});
}

TEST(FileCtrlRead, ExtensionChoosesTheReaderAndABackupIsNamedAsTheDrawing) {
  const struct {
    const char* File;
    const char* DocName;
  } Cases[] = {{"plan.$vk", "plan.mvk"}, {"PLAN.$VK", "PLAN.mvk"}, {"a.b.$Vk", "a.b.mvk"},
               {"plan.MVK", "plan.MVK"}, {"図面.mvk", "図面.mvk"},
               {"plan.mvk.$vk", "plan.mvk"}, {"plan.JWC.$vk", "plan.JWC"}};
  TTestFolder Dir;
  for (const auto& C : Cases) {
    const QString File = WriteDoc(Dir, QString::fromUtf8(C.File), *DocWithLines({{0, 1.0f}}));
    TMvkFileCtrl Ctrl;
    auto Doc = NewDoc();
    QString Path;
    ASSERT_TRUE(Ctrl.ReadFile(File, rmOpen, Path, *Doc)) << C.File;
    EXPECT_EQ(Doc->FileName, C.DocName);
    EXPECT_EQ(Doc->Lists[lkLines]->Count(), 1) << C.File;
    EXPECT_EQ(Path, Dir.Folder());
  }
}

TEST(FileCtrlRead, APathOfARelativeNameIsTheAbsoluteFolder) {
  TTestFolder Dir;
  WriteDoc(Dir, "rel.mvk", *DocWithLines({{0, 1.0f}}));
  const QString Saved = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(Dir.Folder()));
  TMvkFileCtrl Ctrl;
  auto Doc = NewDoc();
  QString Path;
  const bool Ok = Ctrl.ReadDrawing("rel.mvk", rmOpen, Path, *Doc);
  QDir::setCurrent(Saved);
  ASSERT_TRUE(Ok);
  EXPECT_EQ(QDir(Path).canonicalPath(), QDir(Dir.Folder()).canonicalPath());
  EXPECT_TRUE(Path.endsWith('/'));
}

// Every way a read can fail, in every mode that reads into an open drawing:
// the event carries the code (or, for damage, the component says so in a
// message of its own), Path is empty, and the document has not changed.
TEST(FileCtrlRead, AFailedReadRaisesItsCodeAndLeavesTheDocumentUnchanged) {
  const std::vector<uint8_t> Valid = WriteBytes(*MergeSource());
  std::vector<uint8_t> Newer = Valid;
  std::memcpy(Newer.data() + 16, "2.61", 4);
  const std::size_t TextStart = Valid.size() - 2 - (72 + std::strlen("a text in the file"));
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
    int32_t Code;  // 0: no event
  } Cases[] = {
      {"another format", std::vector<uint8_t>(300, 'x'), 10},
      {"newer version", Newer, 10261},
      {"cut inside the text block", {Valid.begin(), Valid.begin() + static_cast<long>(TextStart + 40)}, 0},
      {"cut inside the header", {Valid.begin(), Valid.begin() + 100}, 0},
  };
  TTestFolder Dir;
  for (const auto& C : Cases) {
    const QString File = Dir.Path("bad.mvk");
    PutFileBytes(File, ToBytes(C.Bytes));
    for (const int Mode : {rmOpen, rmAdd, rmActiveGroup, rmMerge}) {
      SCOPED_TRACE(std::string(C.Name) + ", mode " + std::to_string(Mode));
      auto Doc = UserDrawing();
      const std::string Before = Snapshot(*Doc);
      TMvkFileCtrl Ctrl;
      TEventLog Log(Ctrl);
      QString Path = "junk";
      TScopedScriptedUi Ui;
      if (C.Code == 0) Ui.AnswerMessage(mvk::mrOk);
      EXPECT_FALSE(Ctrl.ReadDrawing(File, Mode, Path, *Doc));
      EXPECT_TRUE(Path.isEmpty());
      EXPECT_FALSE(Ctrl.LastError().isEmpty());
      const std::vector<std::string> Expected =
          C.Code ? std::vector<std::string>{"readerror " + std::to_string(C.Code)}
                 : std::vector<std::string>{};
      EXPECT_EQ(Log.Only("readerror"), Expected);
      EXPECT_EQ(Snapshot(*Doc), Before);
      if (C.Code == 0) {
        ASSERT_EQ(Ui.Messages().size(), 1);
        EXPECT_TRUE(Ui.Messages()[0].contains(File));
      } else {
        EXPECT_TRUE(Ui.Calls().empty());
      }
    }
  }
}

TEST(FileCtrlRead, AFileThatCannotBeOpenedSaysSoExceptForAPreview) {
  TTestFolder Dir;
  for (const int Mode : {rmOpen, rmMerge, rmPreview}) {
    TMvkFileCtrl Ctrl;
    TEventLog Log(Ctrl);
    auto Doc = UserDrawing();
    const std::string Before = Snapshot(*Doc);
    QString Path = "junk";
    TScopedScriptedUi Ui;
    if (Mode != rmPreview) Ui.AnswerMessage(mvk::mrOk);
    EXPECT_FALSE(Ctrl.ReadDrawing(Dir.Path("missing.mvk"), Mode, Path, *Doc));
    EXPECT_TRUE(Path.isEmpty());
    EXPECT_TRUE(Log.Events.empty());
    EXPECT_EQ(Snapshot(*Doc), Before);
    if (Mode != rmPreview) {
      ASSERT_EQ(Ui.Messages().size(), 1);
      EXPECT_TRUE(Ui.Messages()[0].startsWith(QString::fromUtf8("ファイルを開けませんでした。")));
    }
  }
}

// A named pipe under a drawing's name is refused at its open instead of
// holding the window until some program writes into it; the box says why.
TEST(FileCtrlRead, ANamedPipeIsRefusedAtItsOpenWithTheReason) {
  TTestFolder Dir;
  const QString Pipe = Dir.Path("pipe.mvk");
  ASSERT_EQ(mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0);
  TMvkFileCtrl Ctrl;
  auto Doc = UserDrawing();
  const std::string Before = Snapshot(*Doc);
  QString Path = "junk";
  TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_FALSE(Ctrl.ReadFile(Pipe, rmOpen, Path, *Doc));
  EXPECT_TRUE(Path.isEmpty());
  EXPECT_EQ(Snapshot(*Doc), Before);
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_EQ(Ui.Messages()[0], QStringLiteral("ファイルを開けませんでした。\n") + Pipe + QStringLiteral("\n通常のファイルではありません"));
  EXPECT_TRUE(Ctrl.LastError().endsWith(QStringLiteral("通常のファイルではありません")));
}

TEST(FileCtrlRead, ANameOfNoKnownExtensionReadsNothing) {
  TTestFolder Dir;
  const QString File = WriteDoc(Dir, "plan.xyz", *DocWithLines({{0, 1.0f}}));
  TMvkFileCtrl Ctrl;
  auto Doc = UserDrawing();
  const std::string Before = Snapshot(*Doc);
  QString Path = "junk";
  TScopedScriptedUi Ui;
  EXPECT_FALSE(Ctrl.ReadFile(File, rmOpen, Path, *Doc));
  EXPECT_TRUE(Path.isEmpty());
  EXPECT_EQ(Snapshot(*Doc), Before);
  // The native reader by name still reads it.
  EXPECT_TRUE(Ctrl.ReadDrawing(File, rmAdd, Path, *Doc));
}

// The modes that add to the user's drawing: which groups the file's
// entities land in, and whose names the drawing then carries.
TEST(FileCtrlRead, AddModesPlaceTheGroupsAndMergeCopiesTheirNames) {
  TTestFolder Dir;
  const QString File = WriteDoc(Dir, "src.mvk", *MergeSource());
  const struct {
    int Mode;
    std::vector<int> LineGroups;  // of the file's three lines, in list order
    int TextGroup;
    bool NamesCopied;
  } Cases[] = {
      {rmAdd, {0, 5, 5}, 5, false},
      {rmActiveGroup, {7, 7, 7}, 7, false},
      {rmMerge, {3, 4, 4}, 4, true},  // group 0 is met first and takes the lowest free group
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Mode);
    auto Doc = UserDrawing();
    TMvkFileCtrl Ctrl;
    QString Path;
    ASSERT_TRUE(Ctrl.ReadDrawing(File, C.Mode, Path, *Doc));
    EXPECT_EQ(Doc->FileName, "mine.mvk");
    EXPECT_EQ(Doc->DrawingMemo, "my memo");
    std::vector<int> Groups;
    const TMvkList& Lines = *Doc->Lists[lkLines];
    for (int i = 0; i < Lines.Count(); ++i) {
      if (Lines[i]->Pos.X < 50) Groups.push_back(Lines[i]->LayerGroup);
    }
    std::sort(Groups.begin(), Groups.end());
    EXPECT_EQ(Groups, C.LineGroups);
    ASSERT_EQ(Doc->Lists[lkTexts]->Count(), 1);
    EXPECT_EQ(Doc->Lists[lkTexts]->Item(0)->LayerGroup, C.TextGroup);
    EXPECT_EQ(Doc->KindCounts[lkLines], 6);
    EXPECT_EQ(Doc->GroupNames[0], "Mine0");
    if (C.NamesCopied) {
      EXPECT_EQ(Doc->GroupNames[3], "FileG0");
      EXPECT_EQ(Doc->GroupScales[3], 5000);
      EXPECT_EQ(Doc->GroupNames[4], "FileG5");
      EXPECT_EQ(Doc->GroupScales[4], 20000);
      EXPECT_EQ(Doc->LayerNames[4][3], "F5L3");
    } else {
      EXPECT_EQ(Doc->GroupNames[3], "Mine3");
      EXPECT_EQ(Doc->GroupNames[5], "Mine5");
    }
  }
}

// Entities read are appended to their buckets, except paints, which go
// first: the same order as reading straight into the drawing.
TEST(FileCtrlRead, AddedEntitiesTakeTheReadersPlaceInTheirBuckets) {
  const auto PaintAt = [](float X) {
    auto P = std::make_unique<TMvkPaint>(TFPoint{X, 0}, 0, TFPoint{X + 1, 1}, 0, 0x00FF0000u, stNormal, 0, 0);
    P->AppendBoundary(Line({X, 0}, {X + 1, 0}));
    return P;
  };
  auto Source = DocWithLines({{0, 1.0f}, {0, 2.0f}});
  Put(*Source, lkPaints, 0, 0, PaintAt(1));
  Put(*Source, lkPaints, 0, 0, PaintAt(2));
  TTestFolder Dir;
  const QString File = WriteDoc(Dir, "src.mvk", *Source);

  auto Doc = DocWithLines({{0, 100.0f}});
  Put(*Doc, lkPaints, 0, 0, PaintAt(100));
  TMvkFileCtrl Ctrl;
  QString Path;
  ASSERT_TRUE(Ctrl.ReadDrawing(File, rmAdd, Path, *Doc));
  const auto Xs = [&](int Kind) {
    std::vector<float> R;
    for (int i = 0; i < Doc->Lists[Kind]->Count(); ++i) R.push_back(Doc->Lists[Kind]->Item(i)->Pos.X);
    return R;
  };
  EXPECT_EQ(Xs(lkLines), (std::vector<float>{100, 1, 2}));
  EXPECT_EQ(Xs(lkPaints), (std::vector<float>{1, 2, 100}));
}

TEST(FileCtrlRead, OleObjectsAreKeptOnlyWithAParentPanel) {
  TTestFolder Dir;
  const QString File = WriteDoc(Dir, "ole.mvk", *EveryKindDoc());
  for (const bool WithParent : {false, true}) {
    TMvkFileCtrl Ctrl;
    if (WithParent) Ctrl.OleParent = QSize(640, 480);
    auto Doc = NewDoc();
    QString Path;
    ASSERT_TRUE(Ctrl.ReadDrawing(File, rmOpen, Path, *Doc));
    EXPECT_EQ(Doc->Lists[lkObjects]->Count(), WithParent ? 1 : 0);
    // The read went on past the objects to the registered layer states.
    EXPECT_FALSE(Doc->LayerPatterns[0].Caption.empty());
  }
}

TEST(FileCtrlRead, AComponentWithoutHandlersReadsAsOneWithThem) {
  TTestFolder Dir;
  const QString File = WriteDoc(Dir, "plan.mvk", *EveryKindDoc());
  TMvkFileCtrl Bare;
  TMvkFileCtrl Handled;
  TEventLog Log(Handled);
  auto A = NewDoc();
  auto B = NewDoc();
  QString PathA, PathB;
  ASSERT_TRUE(Bare.ReadDrawing(File, rmOpen, PathA, *A));
  ASSERT_TRUE(Handled.ReadDrawing(File, rmOpen, PathB, *B));
  EXPECT_EQ(PathA, PathB);
  EXPECT_EQ(Snapshot(*A), Snapshot(*B));
  EXPECT_FALSE(Log.Events.empty());
}

}  // namespace
