// Saving through the file component: what is written and reported, the
// free-space check, and that every failure leaves the previous file intact
// with nothing else left behind in its folder.

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "FileCtrlSupport.h"
#include "NativeTestDocs.h"
#include "core/MvkImage.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkNativeWriter.h"
#include "tests/support/ScriptedUi.h"

namespace {

using mvk::TScopedScriptedUi;

const char* const NoSpaceText = "空きデスク容量が足りないため保存できませんでした。";
const char* const CannotSaveText = "ファイルを保存できませんでした。";

// Acts out a drive with Free bytes available for the guard's lifetime.
class TFreeSpaceGuard {
 public:
  explicit TFreeSpaceGuard(int64_t Free)
      : Previous(SetFreeSpaceProbe([Free](const QString&) { return Free; })) {}
  ~TFreeSpaceGuard() { SetFreeSpaceProbe(std::move(Previous)); }

 private:
  TFreeSpaceProbe Previous;
};

// Files may grow to Limit bytes while the guard lives; a write beyond fails
// (EFBIG) instead of raising the signal that would end the test program.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t Limit) {
    OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &Old);
    rlimit New = Old;
    New.rlim_cur = Limit;
    setrlimit(RLIMIT_FSIZE, &New);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);
  }

 private:
  rlimit Old{};
  void (*OldHandler)(int) = nullptr;
};

TEST(FileCtrlSave, WritesTheDrawingAndNamesTheDocumentUnlessAutoSaving) {
  TTestFolder Dir;
  for (const bool AutoSave : {false, true}) {
    const auto Doc = EveryKindDoc();
    const QString File = Dir.Path(AutoSave ? "plan.$vk" : "copy.mvk");
    TMvkFileCtrl Ctrl;
    TEventLog Log(Ctrl);
    TScopedScriptedUi Ui;
    ASSERT_TRUE(Ctrl.WriteFile(File, AutoSave, *Doc)) << Ctrl.LastError().toStdString();
    EXPECT_EQ(FileBytes(File), ToBytes(WriteBytes(*Doc)));
    EXPECT_EQ(Doc->FileName, AutoSave ? "t.mvk" : "copy.mvk");
    std::vector<std::string> Expected{"max 12"};
    for (int i = 1; i <= 12; ++i) Expected.push_back("progress " + std::to_string(i));
    EXPECT_EQ(Log.Events, Expected);
    EXPECT_TRUE(Ui.Calls().empty());
  }
  EXPECT_EQ(Dir.Files(), (QStringList{"copy.mvk", "plan.$vk"}));
}

// The file being replaced stays until the new one is complete beside it,
// so it gives no room; one byte short writes nothing and says so.
TEST(FileCtrlSave, TheFreeSpaceCheckStopsASaveThatWouldNotFit) {
  const int64_t Needed = 7164;  // a drawing without entities
  const QByteArray Old(100, 'o');
  const struct {
    int64_t Free;
    bool OldFile;
    bool Written;
  } Cases[] = {{Needed, false, true},   {Needed - 1, false, false},
               {Needed, true, true},    {Needed - 1, true, false},
               {Needed - 100, true, false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Free) + (C.OldFile ? " over an old file" : ""));
    TTestFolder Dir;
    const QString File = Dir.Path("plan.mvk");
    if (C.OldFile) PutFileBytes(File, Old);
    TFreeSpaceGuard Drive(C.Free);
    const auto Doc = NewDoc();
    TMvkFileCtrl Ctrl;
    TEventLog Log(Ctrl);
    TScopedScriptedUi Ui;
    if (!C.Written) Ui.AnswerMessage(mvk::mrOk);
    EXPECT_EQ(Ctrl.WriteDrawing(File, false, *Doc), C.Written);
    if (C.Written) {
      EXPECT_EQ(FileBytes(File).size(), Needed);
      EXPECT_EQ(Doc->FileName, "plan.mvk");
      continue;
    }
    EXPECT_EQ(Ui.Messages(), QStringList{QString::fromUtf8(NoSpaceText)});
    EXPECT_EQ(Log.Events, std::vector<std::string>{"saveerror 4"});
    EXPECT_EQ(Dir.Files(), C.OldFile ? QStringList{"plan.mvk"} : QStringList{});
    if (C.OldFile) {
      EXPECT_EQ(FileBytes(File), Old);
    }
    EXPECT_EQ(Doc->FileName, "t.mvk");
  }
}

TEST(FileCtrlSave, TheSystemCheckPassesWhereThereIsRoomAndFailsForAHugeNeed) {
  TTestFolder Dir;
  TScopedScriptedUi Ui;
  EXPECT_TRUE(CheckFreeDiskSpace(Dir.Path("x.mvk"), 1));
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_FALSE(CheckFreeDiskSpace(Dir.Path("x.mvk"), int64_t{1} << 62));
  EXPECT_EQ(Ui.Messages(), QStringList{QString::fromUtf8(NoSpaceText)});
}

// A full drive discovered part-way through the write: the old drawing
// survives whole and no temporary file is left beside it.
TEST(FileCtrlSave, AWriteThatFailsPartWayKeepsTheOldFile) {
  TTestFolder Dir;
  const QString File = Dir.Path("plan.mvk");
  const QByteArray Old = ToBytes(WriteBytes(*DocWithLines({{0, 1.0f}})));
  PutFileBytes(File, Old);
  auto Doc = EveryKindDoc();
  for (int i = 0; i < 5000; ++i) Put(*Doc, lkLines, 0, 0, Line({float(i), 0}, {float(i), 5}));
  ASSERT_GT(NativeDrawingSize(*Doc, {}), 64 * 1024);

  TMvkFileCtrl Ctrl;
  TEventLog Log(Ctrl);
  TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  bool Written = true;
  {
    TFileSizeLimit Limit(32 * 1024);
    Written = Ctrl.WriteDrawing(File, false, *Doc);
  }
  EXPECT_FALSE(Written);
  EXPECT_EQ(FileBytes(File), Old);
  EXPECT_EQ(Dir.Files(), QStringList{"plan.mvk"});
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].startsWith(QString::fromUtf8(CannotSaveText)));
  EXPECT_EQ(Log.Only("saveerror"), std::vector<std::string>{"saveerror 2"});
  EXPECT_EQ(Doc->FileName, "t.mvk");
  EXPECT_FALSE(Ctrl.LastError().isEmpty());
}

TEST(FileCtrlSave, ATargetThatCannotBeCreatedFailsAndSaysSo) {
  TTestFolder Dir;
  const QString NotAFolder = Dir.Path("file.txt");
  PutFileBytes(NotAFolder, "text");
  TMvkFileCtrl Ctrl;
  TEventLog Log(Ctrl);
  TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  auto Doc = NewDoc();
  EXPECT_FALSE(Ctrl.WriteDrawing(NotAFolder + "/plan.mvk", false, *Doc));
  EXPECT_EQ(FileBytes(NotAFolder), "text");
  EXPECT_EQ(Dir.Files(), QStringList{"file.txt"});
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].startsWith(QString::fromUtf8(CannotSaveText)));
  EXPECT_EQ(Log.Events, std::vector<std::string>{"saveerror 1"});
}

// A document the format cannot hold is refused before the file is touched.
TEST(FileCtrlSave, ADocumentTheFormatCannotHoldIsRefusedUntouched) {
  TTestFolder Dir;
  const QString File = Dir.Path("plan.mvk");
  PutFileBytes(File, "old");
  auto Doc = NewDoc();
  auto Image = std::make_unique<TMvkImage>(TFPoint{0, 0}, 0.0f, "/elsewhere/" + std::string(300, 'p') + ".png",
                                           stNormal, 0, 0);
  Put(*Doc, lkImages, 0, 0, std::move(Image));
  TMvkFileCtrl Ctrl;
  TEventLog Log(Ctrl);
  TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_FALSE(Ctrl.WriteDrawing(File, false, *Doc));
  EXPECT_EQ(FileBytes(File), "old");
  EXPECT_EQ(Dir.Files(), QStringList{"plan.mvk"});
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].startsWith(NativePathTooLongMessage().left(10)));
  EXPECT_EQ(Log.Events, std::vector<std::string>{"saveerror 3"});
}

TEST(FileCtrlSave, AComponentWithoutHandlersWritesTheSameBytes) {
  TTestFolder Dir;
  const auto Doc = EveryKindDoc();
  TMvkFileCtrl Bare;
  TMvkFileCtrl Handled;
  TEventLog Log(Handled);
  ASSERT_TRUE(Bare.WriteDrawing(Dir.Path("a.mvk"), true, *Doc));
  ASSERT_TRUE(Handled.WriteDrawing(Dir.Path("b.mvk"), true, *Doc));
  EXPECT_EQ(FileBytes(Dir.Path("a.mvk")), FileBytes(Dir.Path("b.mvk")));
}

}  // namespace
