// The file commands against a host that records which window operation
// runs with which arguments: the menus of each level, the operation of
// each item and the menu it ends on, and the codes that must do nothing.

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "commands/CmdFile.h"
#include "tests/commands/CommandTestSupport.h"

namespace {

// Gives the spelling the expected strings use, as in SaveDrawing(false,true); another wording
// would break each table row that holds a flag.
QString Flag(bool Value) { return Value ? QStringLiteral("true") : QStringLiteral("false"); }

// Turns each window call into one string, name first and arguments in brackets, and appends it to
// a list owned by the test. Comparing that list checks the arguments, the number of calls and
// their order in one step.
class TRecordingFileHost : public TFileCommandHost {
 public:
  explicit TRecordingFileHost(QStringList& Calls) : Calls(Calls) {}

  void SaveDocumentState() override { Calls << QStringLiteral("SaveDocumentState"); }
  void SaveDrawing(bool Overwrite, bool UseSaveDialog) override {
    Calls << QStringLiteral("SaveDrawing(%1,%2)").arg(Flag(Overwrite), Flag(UseSaveDialog));
  }
  void SetSaveDialogFilter(const QString& Filter) override {
    Calls << QStringLiteral("SetSaveDialogFilter(%1)").arg(Filter);
  }
  void OpenFilesDialog(int Mode) override { Calls << QStringLiteral("OpenFilesDialog(%1)").arg(Mode); }
  void CloseDrawing() override { Calls << QStringLiteral("CloseDrawing"); }
  void CloseAll() override { Calls << QStringLiteral("CloseAll"); }
  void SaveAll(bool Overwrite) override { Calls << QStringLiteral("SaveAll(%1)").arg(Flag(Overwrite)); }
  void RunUtilityDialog(int Mode) override { Calls << QStringLiteral("RunUtilityDialog(%1)").arg(Mode); }
  void LoadRecentFiles(bool Load) override { Calls << QStringLiteral("LoadRecentFiles(%1)").arg(Flag(Load)); }
  void PopupRecentFiles() override { Calls << QStringLiteral("PopupRecentFiles"); }
  void OpenInNewInstance() override { Calls << QStringLiteral("OpenInNewInstance"); }
  void OpenDxfSxfDialog(int Kind) override { Calls << QStringLiteral("OpenDxfSxfDialog(%1)").arg(Kind); }
  void NewDrawing() override { Calls << QStringLiteral("NewDrawing"); }
  void CloseMainWindow() override { Calls << QStringLiteral("CloseMainWindow"); }
  void ShowVersionBox(const std::string& Version) override {
    Calls << QStringLiteral("ShowVersionBox(%1)").arg(QString::fromStdString(Version));
  }
  void ShowHelpTopics() override { Calls << QStringLiteral("ShowHelpTopics"); }

 private:
  // A reference, because the host is handed over to the command and the test keeps no pointer to
  // it. The list must outlive the host.
  QStringList& Calls;
};

class CmdFileTest : public CommandContextTest {
 protected:
  // Goes straight to the command's ItemClick with no dispatcher in between, so whatever changes
  // afterwards was done by the command itself.
  void Press(int32_t Index) { File.ItemClick(Context, PlainClick(Index)); }

  // Reaches LEVEL (0, 1, 11, 13, 17 or 18) through the menus as the user
  // does, then forgets the calls made on the way; the mode is left at 1 so
  // that a step which resets it shows.
  void GoTo(int32_t Level) {
    MenuP.SetCommandMenu(TCmdFile::Category);
    if (Level >= 1) Press(1);
    // The deeper levels carry the code of the file menu item that opens them, so pressing Level
    // itself gets there: 17 opens level 17.
    if (Level >= 10) Press(Level);
    // A failed ASSERT returns from GoTo only. The calling test runs on, with the calls of the way
    // still in the list.
    ASSERT_EQ(MenuP.MenuLevel, Level);
    Calls.clear();
    State.CmdMode = 1;
  }

  // Must stay declared before File: the host inside File keeps a reference to this list, and
  // members are destroyed in reverse order.
  QStringList Calls;
  TCmdFile File{std::make_unique<TRecordingFileHost>(Calls)};
};

// Expected each time the file menu opens, from the top menu or by [ESC] from a deeper level. The
// list is loaded before it is popped up, and the comparison is sensitive to that order.
const QStringList kFileMenuCalls = {QStringLiteral("LoadRecentFiles(true)"), QStringLiteral("PopupRecentFiles")};

struct TMenuCase {
  int32_t From;
  int32_t Index;
  int32_t Level;
  std::vector<QString> Items;  // tags 1..9, empty for a hidden item
  bool Esc;
  QString Prompt;
};

// Nine entries, one for each tag, so comparing the whole vector also proves that the ninth item is
// hidden.
const std::vector<QString> kFileMenuItems = {"保存(L)", "開く(R)", "閉じる", "ﾌｧｲﾙ合成", "ﾌｧｲﾙ履歴ｸﾘｱ",
                                             "別に開く", "DXF", "SXF", ""};

TEST_F(CmdFileTest, EachLevelShowsItsItemsEscAndPromptWithoutAField) {
  // [ESC] is sent as the negative of the level shown: -11 at level 11 leads back to level 1. The
  // last three columns are the same kind of expectation for forward and backward steps.
  const std::vector<TMenuCase> Cases = {
    {0, 1, 1, kFileMenuItems, true, "◆ファイル◆"},
    {11, -11, 1, kFileMenuItems, true, "◆ファイル◆"},
    {13, -13, 1, kFileMenuItems, true, "◆ファイル◆"},
    {17, -17, 1, kFileMenuItems, true, "◆ファイル◆"},
    {18, -18, 1, kFileMenuItems, true, "◆ファイル◆"},
    {1, 11, 11, {"新規保存(L)", "上書保存(R)", "全てを新規保存", "全てを上書保存", "", "", "", "", ""}, true,
     "◆ファイル保存◆"},
    {1, 13, 13, {"閉じる(L)", "全て閉じる(R)", "", "", "", "", "", "", ""}, true, "◆ファイルを閉じる◆"},
    {1, 17, 17, {"保存(L)", "開く(R)", "", "", "", "", "", "", ""}, true, "◆ＤＸＦファイル◆"},
    {1, 18, 18, {"保存(L)", "開く(R)", "", "", "", "", "", "", ""}, true, "◆ＳＸＦファイル◆"},
  };
  for (const TMenuCase& C : Cases) {
    SCOPED_TRACE(C.Index);
    GoTo(C.From);
    Press(C.Index);
    EXPECT_EQ(MenuP.MenuLevel, C.Level);
    EXPECT_EQ(Captions(), C.Items);
    EXPECT_EQ(MenuP.IsEscVisible(), C.Esc);
    EXPECT_EQ(MenuP.Prompt(), C.Prompt);
    EXPECT_FALSE(MenuP.IsEditVisible());
    EXPECT_FALSE(MenuP.IsComboVisible());
  }
}

// One press of Index at level From, with the calls, level and mode expected after it. Below the
// top menu a code is the level times ten plus the item's tag: item 2 of level 11 is 112.
struct TStepCase {
  int32_t From;
  int32_t Index;
  QStringList Calls;
  int32_t EndLevel;
  bool TopMenu;  // ends on the category's top menu with mode 0
};

TEST_F(CmdFileTest, EachItemRunsItsOperationAndEndsOnItsMenu) {
  // The filter has to be set before the save dialog opens, so it stands first in its rows. DXF and
  // SXF saving differ only in this call.
  const QString DxfFilter = QStringLiteral("SetSaveDialogFilter(DXF形式(*.dxf)|*.dxf)");
  const QString SxfFilter =
      QStringLiteral("SetSaveDialogFilter(フィーチャコメント(*.sfc)|*.sfc|STEP/AP202(*.p21)|*.p21)");
  // Level 0 occurs with both values of TopMenu. Items of the top menu run their operation and
  // leave the mode at 1, while steps from deeper levels put the top menu up again and reset the
  // mode to 0.
  const std::vector<TStepCase> Cases = {
    {0, 1, kFileMenuCalls, 1, false},
    {0, 3, {"NewDrawing"}, 0, false},
    {0, 5, {"ShowVersionBox(2.70)"}, 0, false},
    {0, 6, {"ShowHelpTopics"}, 0, false},
    {0, 7, {"CloseMainWindow"}, 0, false},
    {1, 11, {}, 11, false},
    {1, 12, {"OpenFilesDialog(-1)"}, 0, true},
    {1, 13, {}, 13, false},
    {1, 14, {"RunUtilityDialog(7)"}, 0, true},
    {1, 15, {"LoadRecentFiles(false)"}, 1, false},
    {1, 16, {"OpenInNewInstance"}, 1, false},
    {1, 17, {}, 17, false},
    {1, 18, {}, 18, false},
    {11, 111, {"SaveDocumentState", "SaveDrawing(false,false)"}, 0, true},
    {11, 112, {"SaveDocumentState", "SaveDrawing(true,false)"}, 0, true},
    {11, 113, {"SaveAll(false)"}, 11, false},
    {11, 114, {"SaveAll(true)"}, 11, false},
    {13, 131, {"CloseDrawing"}, 13, false},
    {13, 132, {"CloseAll"}, 13, false},
    {17, 171, {DxfFilter, "SaveDrawing(false,true)"}, 0, true},
    {17, 172, {"OpenDxfSxfDialog(1)"}, 0, true},
    {11, -11, kFileMenuCalls, 1, false},
    {13, -13, kFileMenuCalls, 1, false},
    {17, -17, kFileMenuCalls, 1, false},
    {18, -18, kFileMenuCalls, 1, false},
    {18, 181, {SxfFilter, "SaveDrawing(false,true)"}, 0, true},
    {18, 182, {"OpenDxfSxfDialog(2)"}, 0, true},
    // The file menu's [ESC] leads back to the top menu.
    {1, -1, {}, 0, true},
  };
  for (const TStepCase& C : Cases) {
    SCOPED_TRACE(C.Index);
    GoTo(C.From);
    Press(C.Index);
    EXPECT_EQ(Calls, C.Calls);
    EXPECT_EQ(MenuP.MenuLevel, C.EndLevel);
    // GoTo left the mode at 1, so 0 can only come from the step under test.
    EXPECT_EQ(State.CmdMode, C.TopMenu ? 0 : 1);
    // The level alone would not show that the items were replaced too, so the first caption is
    // checked as well.
    if (C.TopMenu) {
      EXPECT_EQ(Caption(1), "ファイル(L)");
    }
  }
}

// Printing is not here, and codes no shown menu offers are no step: the
// shown menu stays.
TEST_F(CmdFileTest, CodesWithoutAStepLeaveTheMenuAndTheWindowAlone) {
  // Pairs of level and code. Many lie just outside the valid range: the file menu answers 11 to
  // 18, so 10 and 19 are tried, and level 11 answers 111 to 114, so 110 and 115 are.
  const std::vector<std::pair<int32_t, int32_t>> Cases = {
    {0, 0}, {0, 2}, {0, 8}, {0, 21}, {0, 41}, {0, -2},
    {1, 10}, {1, 19}, {11, 110}, {11, 115}, {13, 133},
    {17, 173}, {18, 183},
  };
  for (const auto& [From, Index] : Cases) {
    SCOPED_TRACE(Index);
    GoTo(From);
    // Taken after GoTo and before the press, so the menu is compared with what was really shown
    // and needs no expected texts here.
    const std::vector<QString> Before = Captions();
    const QString Prompt = MenuP.Prompt();
    Press(Index);
    EXPECT_TRUE(Calls.isEmpty()) << Calls.join(", ").toStdString();
    EXPECT_EQ(MenuP.MenuLevel, From);
    EXPECT_EQ(Captions(), Before);
    EXPECT_EQ(MenuP.Prompt(), Prompt);
    EXPECT_EQ(State.CmdMode, 1);
  }
}

}  // namespace
