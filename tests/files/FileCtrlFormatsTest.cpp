// The table of formats by extension, and the component's promises to every
// format: a reader that fails part-way changes no document, a writer that
// fails part-way changes no file.

#include <gtest/gtest.h>

#include <algorithm>

#include "FileCtrlSupport.h"
#include "NativeTestDocs.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkFileFormats.h"
#include "tests/support/ScriptedUi.h"

namespace {

// A reader that puts lines into the scratch document and into its
// settings, then fails (or not) as told.
TDrawingFormat PartialFormat(const QString& Extension, bool Fail, int32_t Code) {
  TDrawingFormat F;
  F.Extension = Extension;
  // Fail and Code are captured by value because the registry keeps this function long after
  // PartialFormat has returned.
  F.Read = [Fail, Code](QIODevice&, TDrawingReadJob& Job) {
    Put(Job.Scratch, lkLines, 0, 0, Line({1, 1}, {2, 2}));
    Put(Job.Scratch, lkLines, 3, 0, Line({3, 3}, {4, 4}, 1, 1, 3, 0));
    Job.Scratch.DrawingMemo = "from the reader";
    Job.Scratch.GroupNames[3] = "reader";
    // The code is set whether or not the read fails. With a failing read, 0 raises no event and 77
    // arrives as "readerror 77".
    Job.ReadError = Code;
    return !Fail;
  };
  F.Write = [Fail](QIODevice& File, TDrawingWriteJob&) {
    // Output goes to the device before the result is given, so a failing writer has already
    // produced 5000 bytes when it returns false.
    File.write(QByteArray(5000, 'n'));
    return !Fail;
  };
  return F;
}

// The lookup goes by the last extension of the file name, without regard to case, and both native
// extensions must lead to an entry that can read, write and size.
TEST(FileCtrlFormats, TheNativeFormatIsFoundByEitherExtensionInAnyCase) {
  for (const char* Name : {"a.mvk", "A.MVK", "dir.x/b.Mvk", "c.$vk", "D.$VK"}) {
    const TDrawingFormat* F = FindDrawingFormat(Name);
    ASSERT_NE(F, nullptr) << Name;
    EXPECT_TRUE(F->Read && F->Write && F->Size) << Name;
  }
  // These must find nothing: a native extension followed by another one, a name without a dot, an
  // empty extension, an empty name, a dot that belongs to the folder, and an extension not
  // registered.
  for (const char* Name : {"a.mvk.bak", "mvk", "a.", "", "dir.mvk/file", "a.jww"}) {
    EXPECT_EQ(FindDrawingFormat(Name), nullptr) << Name;
  }
  const std::vector<QString> Known = DrawingFormatExtensions();
  // Only a lower bound is tested, because the table is shared by the whole process and other tests
  // add their own extensions to it. The two native ones must still come first.
  ASSERT_GE(Known.size(), 2u);
  EXPECT_EQ(Known[0], ".mvk");
  EXPECT_EQ(Known[1], ".$vk");
}

// The first registration would fail its read and the second succeeds, so a successful read shows
// which one is in force. Upper and lower case count as one extension, listed once.
TEST(FileCtrlFormats, ALaterRegistrationOfAnExtensionReplacesTheFirst) {
  RegisterDrawingFormat(PartialFormat(".TSTA", true, 0));
  RegisterDrawingFormat(PartialFormat(".tsta", false, 0));
  const auto Known = DrawingFormatExtensions();
  EXPECT_EQ(std::count(Known.begin(), Known.end(), QString(".tsta")), 1);
  TTestFolder Dir;
  PutFileBytes(Dir.Path("X.TSTA"), "anything");
  TMvkFileCtrl Ctrl;
  auto Doc = NewDoc();
  QString Path;
  EXPECT_TRUE(Ctrl.ReadFile(Dir.Path("X.TSTA"), rmAdd, Path, *Doc));
  EXPECT_EQ(Doc->Lists[lkLines]->Count(), 2);
}

// Each test registers extensions of its own, since a registration outlives the test that made it.
TEST(FileCtrlFormats, AReaderThatFailsPartWayChangesNoDocument) {
  RegisterDrawingFormat(PartialFormat(".tstb", true, 0));
  RegisterDrawingFormat(PartialFormat(".tstc", true, 77));
  TTestFolder Dir;
  for (const char* Name : {"x.tstb", "x.tstc"}) {
    PutFileBytes(Dir.Path(Name), "anything");
    for (const int Mode : {rmOpen, rmAdd, rmMerge}) {
      auto Doc = DocWithLines({{0, 9.0f}});
      const std::string Before = Snapshot(*Doc);
      TMvkFileCtrl Ctrl;
      TEventLog Log(Ctrl);
      // The junk value shows that a failed read empties Path rather than leaving it alone.
      QString Path = "junk";
      EXPECT_FALSE(Ctrl.ReadFile(Dir.Path(Name), Mode, Path, *Doc));
      EXPECT_TRUE(Path.isEmpty());
      EXPECT_EQ(Snapshot(*Doc), Before) << Name << " " << Mode;
      const bool Coded = std::string(Name) == "x.tstc";
      EXPECT_EQ(Log.Events, Coded ? std::vector<std::string>{"readerror 77"} : std::vector<std::string>{});
    }
  }
}

TEST(FileCtrlFormats, AReadThatSucceedsTakesTheSettingsOnlyWhenOpening) {
  RegisterDrawingFormat(PartialFormat(".tstd", false, 0));
  TTestFolder Dir;
  PutFileBytes(Dir.Path("x.tstd"), "anything");
  for (const int Mode : {rmOpen, rmAdd}) {
    auto Doc = DocWithLines({{0, 9.0f}});
    // Five is a marker that matches no real count: the document ends with three lines while the
    // stored count must stay at 5.
    Doc->KindCounts.fill(5);
    TMvkFileCtrl Ctrl;
    QString Path;
    ASSERT_TRUE(Ctrl.ReadFile(Dir.Path("x.tstd"), Mode, Path, *Doc));
    // One line of the document plus two from the reader, in both modes: opening through this call
    // does not clear the entities already there.
    EXPECT_EQ(Doc->Lists[lkLines]->Count(), 3);
    EXPECT_EQ(Doc->DrawingMemo, Mode == rmOpen ? "from the reader" : "");
    EXPECT_EQ(Doc->GroupNames[3], Mode == rmOpen ? "reader" : "");
    EXPECT_EQ(Doc->FileName, Mode == rmOpen ? "x.tstd" : "t.mvk");
    // This reader sets no kind counts, so none change.
    EXPECT_EQ(Doc->KindCounts[lkLines], 5);
  }
}

TEST(FileCtrlFormats, AWriterThatFailsPartWayChangesNoFile) {
  RegisterDrawingFormat(PartialFormat(".tste", true, 0));
  TTestFolder Dir;
  const QString File = Dir.Path("x.tste");
  PutFileBytes(File, "old contents");
  TMvkFileCtrl Ctrl;
  TEventLog Log(Ctrl);
  mvk::TScopedScriptedUi Ui;
  // One answer is scripted, for the box of the failed save; the later write to an unknown
  // extension must not need another.
  Ui.AnswerMessage(mvk::mrOk);
  auto Doc = NewDoc();
  EXPECT_FALSE(Ctrl.WriteFile(File, false, *Doc));
  EXPECT_EQ(FileBytes(File), "old contents");
  // The folder listing also shows that no partly written helper file stays behind.
  EXPECT_EQ(Dir.Files(), QStringList{"x.tste"});
  EXPECT_EQ(Log.Events, std::vector<std::string>{"saveerror 2"});
  EXPECT_EQ(Doc->FileName, "t.mvk");
  // A name of no known extension writes nothing and asks nothing.
  EXPECT_FALSE(Ctrl.WriteFile(Dir.Path("x.unknown"), false, *Doc));
  EXPECT_EQ(Dir.Files(), QStringList{"x.tste"});
}

}  // namespace
