// Every reader of drawings, symbols, shapes and copies looks at the size of
// its file before it reads a byte: a file larger than its format ever is is
// refused with its size named; a file the system will not map is read into
// memory only when small, never whole; and block expansion is bounded by
// the reader itself, whoever calls it.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "DxfTestSupport.h"
#include "core/MvkCanvasBase.h"
#include "core/MvkWorkData.h"
#include "files/MvkCopyFile.h"
#include "files/MvkDxfReader.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkFileFormats.h"
#include "files/MvkFileMerge.h"
#include "files/MvkJwcFormat.h"
#include "files/MvkNativeFormat.h"
#include "files/MvkShapeFilePreview.h"
#include "platform/BoundedRead.h"
#include "platform/MappedFile.h"
#include "tests/support/ScriptedUi.h"
#include "tools/mvkdump/ToolFormats.h"

namespace {

// A file of Size bytes that takes no room: Head, then nothing.
QString SparseFile(const QTemporaryDir& Dir, const QString& Name, qint64 Size, const QByteArray& Head = {}) {
  const QString Path = Dir.filePath(Name);
  QFile File(Path);
  EXPECT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(Head);
  EXPECT_TRUE(File.resize(Size));
  return Path;
}

// Reads Path as the file component does for the window (a box for every
// refusal, which the scripted user answers) and tells what was said.
QString Refusal(const QString& Path) {
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  TMvkFileCtrl Ctrl;
  TMvkWorkData Doc("", "");
  QString Folder;
  EXPECT_FALSE(Ctrl.ReadFile(Path, rmOpen, Folder, Doc));
  EXPECT_TRUE(Folder.isEmpty());
  EXPECT_EQ(Doc.Lists[lkLines]->Count(), 0);
  EXPECT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages().value(0).contains(Path)) << Ui.Messages().value(0).toStdString();
  return Ui.Messages().value(0);
}

TEST(ReaderBounds, AFileLargerThanItsFormatIsRefusedWithItsSizeBeforeItIsRead) {
  RegisterToolFormats();
  QTemporaryDir Dir;
  const qint64 TenGb = qint64{10} << 30;
  const struct {
    const char* Name;
    qint64 Bound;
  } Cases[] = {{"plan.mvk", NativeMaxFileBytes}, {"plan.$vk", NativeMaxFileBytes}, {"plan.jwc", JwcMaxFileBytes},
               {"plan.dxf", DxfMaxFileBytes},    {"plan.sfc", qint64{1} << 30},     {"plan.p21", qint64{1} << 30}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The header of its format before the nothing: the size decides alone.
    const QString Path = SparseFile(Dir, QString::fromUtf8(Case.Name), TenGb, "jw_cad(c)data morvek(c)dataMVK");
    EXPECT_TRUE(Refusal(Path).contains(mvk::FileTooLargeText(TenGb, Case.Bound))) << Refusal(Path).toStdString();
  }
  // A file just past a bound is refused, one at it is read as far as it goes.
  const QString Past = SparseFile(Dir, QStringLiteral("past.jwc"), JwcMaxFileBytes + 1);
  EXPECT_TRUE(Refusal(Past).contains(mvk::FileTooLargeText(JwcMaxFileBytes + 1, JwcMaxFileBytes)));
}

TEST(ReaderBounds, SymbolShapeAndCopyFilesAreBoundedToo) {
  QTemporaryDir Dir;
  const qint64 TenGb = qint64{10} << 30;
  const QString Expected = mvk::FileTooLargeText(TenGb, JwcMaxFileBytes);
  for (const char* Name : {"door.jwk", "door.mvz"}) {
    SCOPED_TRACE(Name);
    SparseFile(Dir, QString::fromUtf8(Name), TenGb);
    TMvkCanvasBase Canvas;
    Canvas.Caption = QStringLiteral("door");
    QString Path, Error;
    const TPreviewCharSets Kinds{};
    const int Result = QByteArray(Name).endsWith(".jwk") ? DrawJwkSymbol(Canvas, Dir.path(), Path, Kinds, &Error)
                                                          : DrawShapeFile(Canvas, Dir.path(), Path, Kinds, &Error);
    EXPECT_EQ(Result, JwcReadRefused);
    EXPECT_EQ(Error, Expected);
    EXPECT_TRUE(Path.isEmpty());
  }
  const QString Copy = SparseFile(Dir, QStringLiteral("MvkTemp.ctp"), TenGb);
  TCopyLists Lists{};
  QString Error;
  EXPECT_EQ(LoadCopyFile(Copy, TPreviewCharSets{}, Lists, Error), CopyFileDamaged);
  EXPECT_TRUE(Error.endsWith(mvk::FileTooLargeText(TenGb, qint64{1} << 30))) << Error.toStdString();
}

// With every guarded mapping taken (as under a memory limit that refuses
// the mappings), a small drawing is still read, and a large one is refused
// with the memory it would take instead of being read whole.
TEST(ReaderBounds, WithoutAMappingOnlyASmallFileIsReadIntoMemory) {
  RegisterToolFormats();
  QTemporaryDir Dir;
  const QString Small = Dir.filePath(QStringLiteral("small.dxf"));
  {
    QFile File(Small);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    const std::string Text = DxfFile({}, {{0, "LINE"}, {8, "0"}, {10, "1"}, {20, "1"}, {11, "5"}, {21, "5"}});
    File.write(Text.data(), static_cast<qint64>(Text.size()));
  }
  const QString Large = SparseFile(Dir, QStringLiteral("large.mvk"), mvk::kUnmappedReadBytes + 1);
  QFile Holder(Small);
  ASSERT_TRUE(Holder.open(QIODevice::ReadOnly));
  std::vector<std::unique_ptr<mvk::TMappedFile>> Taken;
  for (;;) {
    auto Map = std::make_unique<mvk::TMappedFile>(Holder, 0, Holder.size());
    if (!Map->Data()) break;
    Taken.push_back(std::move(Map));
  }
  mvk::TScopedScriptedUi Ui;
  TMvkFileCtrl Ctrl;
  TMvkWorkData Doc("", "");
  QString Folder;
  ASSERT_TRUE(Ctrl.ReadFile(Small, rmOpen, Folder, Doc)) << Ctrl.LastError().toStdString();
  EXPECT_EQ(Doc.Lists[lkLines]->Count(), 1);
  EXPECT_TRUE(Refusal(Large).contains(QStringLiteral("メモリが足りないため読み込めません")));
}

// A few kilobytes of blocks inserting each other, read by every reader of
// the format table in the modes the window reads in, with the readers'
// own bounds: expansion stops at a few tens of thousands, with its note.
TEST(ReaderBounds, BlockExpansionIsBoundedByTheReaderWhoeverCallsIt) {
  RegisterToolFormats();
  TDxfPairs Blocks;
  for (int Level = 0; Level <= 8; ++Level) {
    TDxfPairs Body;
    for (int i = 0; i < 10; ++i) {
      const std::string X = std::to_string(i);
      if (Level == 0) {
        Body.insert(Body.end(), {{0, "LINE"}, {8, "0"}, {10, X}, {20, "0"}, {11, X}, {21, "1"}});
      } else {
        Body.insert(Body.end(), {{0, "INSERT"}, {8, "0"}, {2, "B" + std::to_string(Level - 1)}, {10, X}, {20, "0"}});
      }
    }
    const std::string Name = "B" + std::to_string(Level);
    Blocks.insert(Blocks.end(), {{0, "BLOCK"}, {8, "0"}, {2, Name}, {70, "0"}, {10, "0"}, {20, "0"}, {3, Name}});
    Blocks.insert(Blocks.end(), Body.begin(), Body.end());
    Blocks.insert(Blocks.end(), {{0, "ENDBLK"}, {8, "0"}});
  }
  const std::string Text = DxfFile({}, {{0, "INSERT"}, {8, "0"}, {2, "B8"}, {10, "0"}, {20, "0"}}, {}, Blocks);
  QByteArray Bytes = QByteArray::fromStdString(Text);
  const TDrawingFormat* Format = FindDrawingFormat(QStringLiteral("bomb.dxf"));
  ASSERT_NE(Format, nullptr);
  for (const int Mode : {rmOpen, rmMerge}) {
    SCOPED_TRACE(Mode);
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerMessage(mvk::mrOk);
    QBuffer Device(&Bytes);
    ASSERT_TRUE(Device.open(QIODevice::ReadOnly));
    TMvkFileCtrl Ctrl;
    TMvkWorkData Target("", "");
    const auto Scratch = MakeReadScratch(Target);
    TDrawingReadJob Job(Ctrl, QStringLiteral("/tmp/bomb.dxf"), QStringLiteral("/tmp/"), Mode, *Scratch, Target);
    ASSERT_TRUE(Format->Read(Device, Job));
    const int Lines = Scratch->Lists[lkLines]->Count();
    const int64_t Budget = DxfExpansionBudget(TDxfReadContext{});
    EXPECT_LE(Lines, Budget + 1);
    EXPECT_GT(Lines, Budget * 3 / 4);
    ASSERT_EQ(Ui.Messages().size(), 1);
    EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("展開を途中で打ち切りました"))) << Ui.Messages()[0].toStdString();
  }
}

}  // namespace
