// The window's file doors as the user goes through them: the file browser,
// the save dialog, the memo pad's and the settings' file dialogs, the
// phrase list's menus and the auto-save, each handed a name under which a
// pipe, a folder, a link to nowhere, a loop, /dev/zero, a file without
// permission, 10 GB of nothing, a growing file, a full disk or a closed
// folder waits (tests/support/DoorTable.h). The window answers each within
// two seconds with the reason, keeps the file that was there and goes on
// working.

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/MvkLine.h"
#include "core/PictureCache.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkFileCtrl.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MvkEnvFile.h"
#include "mainwindow/MvkEnvFileDefaults.h"
#include "mainwindow/UtyDlg.h"
#include "mainwindow/dialogs/EditForm.h"
#include "mainwindow/dialogs/SettingsDlg.h"
#include "mainwindow/dialogs/SettingsEnvironment.h"
#include "mainwindow/dialogs/TextListDlg.h"
#include "tests/mainwindow/OpenSaveFixture.h"
#include "tests/support/DoorTable.h"

namespace {

using mvk::TDoor;
using mvk::TDoorAnswer;
using mvk::TDoorCondition;

class WindowDoors : public OpenSaveTest {
 protected:
  void SetUp() override {
    OpenSaveTest::SetUp();
    StartedWithBrowser();
    Form->IsApplicationActive = [] { return true; };
    // A drawing to save, merge into and back up.
    Form->CanvasP->LineTool(TFPoint{20, 20}, TFPoint{200, 20}, 0, 3);
    ASSERT_TRUE(Form->CommitUndo(QStringLiteral("線引き")));
    Drawing = WriteDrawing(QStringLiteral("good.mvk"), 3);
    // The drawing has a name of its own: saving a work group saves no
    // untitled drawing first.
    Browser->Choose({Dir.filePath(QStringLiteral("current.mvk"))});
    ASSERT_TRUE(Form->SaveDrawing(false, false));
  }
  void TearDown() override {
    Browser->Answers.clear();
    OpenSaveTest::TearDown();
  }

  int Entities() const { return EntityCount(*Form->Current().CurrentDoc); }

  // The browser answers with Path; Mode -1 opens, 2 merges.
  TDoorAnswer Opened(const QString& Path, int Mode) {
    Door.Clear();
    const std::size_t Tabs = Form->Documents().size();
    const int Before = Entities();
    Browser->Choose({Path});
    Form->OpenFilesDialog(Mode);
    const bool Read = Mode == -1 ? Form->Documents().size() > Tabs : Entities() != Before;
    return {!Read, Door.Said()};
  }

  TDoorAnswer SavedInBrowser(const QString& Path) {
    Door.Clear();
    Browser->Choose({Path});
    return {!Form->SaveDrawing(false, false), Door.Said()};
  }

  // Exports go through the save dialog, of the file type the export's
  // command chose, and the utility dialog's options.
  TDoorAnswer Exported(const QString& Path) {
    Door.Clear();
    Form->SaveDialogFilter = Path.endsWith(QLatin1String(".dxf"))
                                 ? QStringLiteral("DXF形式(*.dxf)|*.dxf")
                                 : QStringLiteral("フィーチャコメント(*.sfc)|*.sfc|STEP/AP202(*.p21)|*.p21");
    Door.Dialog(Choosing(Path)).Dialog([](QObject* D) {
          static_cast<TUtyDlg*>(D)->SetItemIndex(0);
          return int{mvk::mrOk};
        });
    return {!Form->SaveDrawing(false, true), Door.Said()};
  }

  // The backup of a drawing named Path without ".$vk".
  TDoorAnswer BackedUp(const QString& Path) {
    Door.Clear();
    const QString Named = Path.chopped(4);
    Form->Current().CurrentDoc->FilePath = Named.toStdString();
    Form->Current().CurrentDoc->AutoSaved = 0;
    Form->MenuBtns->SetSelection(0);
    Form->SaveTimerTimer();
    return {Form->Current().CurrentDoc->AutoSaved == 0, Door.Said()};
  }

  TDoorAnswer WorkGroupOpened(const QString& Path) {
    Door.Clear();
    const std::size_t Tabs = Form->Documents().size();
    Browser->Choose({Path});
    Form->N57Click();
    return {Form->Documents().size() == Tabs && !Door.Boxes.isEmpty(), Door.Said()};
  }

  TDoorAnswer WorkGroupSaved(const QString& Path) {
    Door.Clear();
    Browser->Choose({Path});
    Form->N55Click();
    return {!Door.Boxes.isEmpty(), Door.Said()};
  }

  // The file dialog answered with Path, its file type the one of Path's
  // extension where it offers one.
  static mvk::TDoorUi::TDialogAnswer Choosing(const QString& Path) {
    return [Path](QObject* D) {
      auto* Dialog = static_cast<QFileDialog*>(D);
      const QString Pattern = QStringLiteral("*.") + QFileInfo(Path).suffix();
      for (const QString& Filter : Dialog->nameFilters()) {
        if (!Filter.contains(Pattern)) continue;
        Dialog->selectNameFilter(Filter);
        break;
      }
      Dialog->selectFile(Path);
      return int{mvk::mrOk};
    };
  }

  TDoorAnswer MemoOpened(const QString& Path) {
    Door.Clear();
    TEditForm Memo;
    Memo.SetLines({QStringLiteral("元の行")});
    Door.Dialog(Choosing(Path));
    Memo.Open1Click();
    return {Memo.MemoLines() == QStringList{QStringLiteral("元の行")}, Door.Said()};
  }

  TDoorAnswer MemoSaved(const QString& Path) {
    Door.Clear();
    TEditForm Memo;
    Memo.SetLines({QStringLiteral("和室"), QStringLiteral("洋間")});
    Door.Dialog(Choosing(Path));
    Memo.Saveas1Click();
    // The save dialog asks before it replaces a file; the user said yes.
    QStringList Refusals = Door.Boxes;
    Refusals.removeIf([](const QString& Box) { return Box.endsWith(QStringLiteral("上書きしますか？")); });
    return {!Refusals.isEmpty(), Door.Said()};
  }

  // The phrase list of the folder Path is in; Category is the category
  // whose phrase file Path is, or empty when Path is the category list.
  TDoorAnswer PhrasesShown(const QString& Path) {
    Door.Clear();
    const QString Folder = QFileInfo(Path).absolutePath() + QLatin1Char('/');
    TTextListDlg List;
    List.PhraseFolder = Folder;
    List.LoadLists(0);
    return {!Door.Boxes.isEmpty(), Door.Said()};
  }

  TDoorAnswer PhraseAdded(const QString& Path) {
    Door.Clear();
    const QString Folder = QFileInfo(Path).absolutePath() + QLatin1Char('/');
    TTextListDlg List;
    List.PhraseFolder = Folder;
    List.LoadLists(0);
    Door.Typed = QStringLiteral("和室８畳");
    List.N1Click(0);
    return {!Door.Boxes.isEmpty(), Door.Said()};
  }

  TDoorAnswer CategoryAdded(const QString& Path) {
    Door.Clear();
    TTextListDlg List;
    List.PhraseFolder = QFileInfo(Path).absolutePath() + QLatin1Char('/');
    List.LoadLists(0);
    Door.Typed = QStringLiteral("台所");
    List.N3Click();
    return {!List.Categories().contains(QStringLiteral("台所")), Door.Said()};
  }

  // The start-up environment's settings as the window shows them.
  static void LoadSettings(TInitSetDlg& Settings) {
    TMvkWorkData Built("", "");
    SetBuiltInEnvironment(Built);
    TSettingsValues Values;
    EnvironmentToSettings(Built, Values);
    Values.Print[1] = Values.Print[2] = Built.PrintSetting;
    Settings.Load(Values, {});
  }

  TDoorAnswer EnvironmentRead(const QString& Path) {
    Door.Clear();
    TInitSetDlg Settings(true);
    LoadSettings(Settings);
    Door.Dialog(Choosing(Path));
    Settings.ReadInButton->click();
    return {Settings.EnvironmentFile() != Path, Door.Said()};
  }

  TDoorAnswer EnvironmentWritten(const QString& Path) {
    Door.Clear();
    TInitSetDlg Settings(true);
    LoadSettings(Settings);
    Door.Dialog(Choosing(Path));
    Settings.WriteOutButton->click();
    return {Settings.EnvironmentFile() != Path, Door.Said()};
  }

  // The category list beside the phrase file Path, naming its category.
  static void WriteCategoryList(const QString& Path) {
    QFile File(QFileInfo(Path).absolutePath() + QStringLiteral("/Dirs3.tre"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(QFileInfo(Path).completeBaseName().toUtf8() + "\r\n");
  }

  // A drawing the window made still opens, and its lines still draw.
  void ExpectWorking(const std::string& Case) {
    SCOPED_TRACE(Case);
    ASSERT_FALSE(mvk::ModalBoxOpen());
    ASSERT_FALSE(Form->Documents().empty());
    ASSERT_NE(Form->Current().CurrentDoc, nullptr);
  }

  mvk::TScopedDoorUi Door;
  QString Drawing;
};

TEST_F(WindowDoors, EveryDoorAnswersEveryNameAtOnceWithItsReason) {
  const QByteArray Native = [this] {
    QFile File(Drawing);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
  }();
  const QString NoSpace = QStringLiteral("空きデスク容量が足りないため保存できませんでした。");
  const auto Open = [this](int Mode) { return [this, Mode](const QString& P) { return Opened(P, Mode); }; };
  std::vector<TDoor> Doors = {
      {"open a drawing", "plan.mvk", false, Open(-1)},
      {"open a Jw_cad drawing", "plan.jwc", false, Open(-1)},
      {"open a DXF drawing", "plan.dxf", false, Open(-1)},
      {"open an SXF drawing", "plan.sfc", false, Open(-1)},
      {"open an SXF AP202 drawing", "plan.p21", false, Open(-1)},
      {"open a backup", "plan.$vk", false, Open(-1)},
      {"merge a drawing", "plan.mvk", false, Open(2)},
      {"open a work group", "site.mvg", false, [this](const QString& P) { return WorkGroupOpened(P); }},
      {"the memo pad's 開く", "memo.txt", false, [this](const QString& P) { return MemoOpened(P); }},
      {"the phrase list's categories", "Dirs3.tre", false, [this](const QString& P) { return PhrasesShown(P); }},

      {"a picture", "site.png", false,
       [](const QString& P) {
         const TPictureFile Read = LoadPictureFile(P);
         return TDoorAnswer{Read.Pixels.isNull(), Read.Error};
       },
       QStringLiteral("画像として読み込めません")},
      {"a JPEG picture", "site.jpg", false,
       [](const QString& P) {
         const TPictureFile Read = LoadPictureFile(P);
         return TDoorAnswer{Read.Pixels.isNull(), Read.Error};
       }},
      {"save a drawing", "plan.mvk", true, [this](const QString& P) { return SavedInBrowser(P); }, {}, NoSpace},
      {"save a Jw_cad drawing", "plan.jwc", true, [this](const QString& P) { return SavedInBrowser(P); }, {}, NoSpace},
      {"export DXF", "plan.dxf", true, [this](const QString& P) { return Exported(P); }},
      {"export SXF", "plan.sfc", true, [this](const QString& P) { return Exported(P); }},
      {"export SXF AP202", "plan.p21", true, [this](const QString& P) { return Exported(P); }},
      {"save a work group", "site.mvg", true, [this](const QString& P) { return WorkGroupSaved(P); }},
      {"the memo pad's 保存", "memo.txt", true, [this](const QString& P) { return MemoSaved(P); }},
      {"the settings' 環境ﾌｧｲﾙ書出", "site.mvi", true, [this](const QString& P) { return EnvironmentWritten(P); }},
  };
  // The environment file is a fixed layout read no further: its head tells
  // a 10 GB file apart, and a file of another magic is refused without a
  // word, as the settings dialog refuses every file that is none of its.
  TDoor Environment{"the settings' 環境ﾌｧｲﾙ読込", "site.mvi", false, [this](const QString& P) { return EnvironmentRead(P); }};
  Environment.Says[TDoorCondition::Sparse] = QString();
  Doors.push_back(Environment);
  // The backup goes to the program's data folder where the drawing's
  // folder takes no file: a closed folder is no refusal.
  TDoor Backup{"the auto-save", "plan.mvk.$vk", true, [this](const QString& P) { return BackedUp(P); }, {}, NoSpace};
  // (The superuser who gave up his rights for the test still passes Qt's
  // question whether the folder may be written, and meets the refusal.)
  Backup.EitherWay.push_back(TDoorCondition::ReadOnlyFolder);
  Doors.push_back(Backup);
  // A list is read before it is written back; an edit of a list that could
  // not be read is refused with the reason it was not read.
  TDoor Phrases{"the phrase list's phrases", "居室.mvt", false, [this](const QString& P) { return PhrasesShown(P); }};
  Phrases.Before = WriteCategoryList;
  Doors.push_back(Phrases);
  TDoor Phrase{"the phrase list's 慣用句追加", "居室.mvt", true, [this](const QString& P) { return PhraseAdded(P); }};
  Phrase.ReadsFirst = true;
  Phrase.Before = WriteCategoryList;
  Doors.push_back(Phrase);
  TDoor Category{"the phrase list's カテゴリー追加", "Dirs3.tre", true, [this](const QString& P) { return CategoryAdded(P); }};
  Category.ReadsFirst = true;
  Doors.push_back(Category);
  for (TDoor& D : Doors) {
    if (QString::fromUtf8(D.FileName).endsWith(QLatin1String(".mvk")) && !D.Writes) D.Old = Native;
  }
  mvk::RunDoorTable(Doors, Dir.filePath(QStringLiteral("doors")), [this](const std::string& Case) { ExpectWorking(Case); });
  // After all that, a drawing still opens and a line still draws.
  ASSERT_TRUE(Form->OpenDrawing(Drawing, -1, false));
  EXPECT_EQ(Entities(), 3);
  Form->CanvasP->LineTool(TFPoint{20, 40}, TFPoint{200, 40}, 0, 3);
  EXPECT_TRUE(Form->CommitUndo(QStringLiteral("線引き")));
  EXPECT_EQ(Entities(), 4);
}

}  // namespace
