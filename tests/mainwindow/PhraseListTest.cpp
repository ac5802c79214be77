// The phrase list: its files in the phrase folder, the refusal of category
// names that are no file of the folder or duplicates, and the window's side
// that hands a clicked phrase to the text entry.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <vector>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "mainwindow/dialogs/PhraseFolder.h"
#include "mainwindow/dialogs/TextEntryWindows.h"
#include "mainwindow/dialogs/TextLinesFile.h"
#include "mainwindow/dialogs/TextListDlg.h"
#include "platform/Cp932.h"
#include "platform/StoredLines.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MorvekMain.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/mainwindow/MenuPanelFixture.h"
#include "tests/support/ScriptedUi.h"

namespace {

const QString kNoCategory = QStringLiteral("先にカテゴリーを作成又は選択してください。");

QByteArray FileBytes(const QString& Path) {
  QFile F(Path);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
}

QByteArray Cp932Lines(const QStringList& Lines) {
  std::string Bytes;
  for (const QString& L : Lines) Bytes += mvk::QStringToCp932(L) + "\r\n";
  return QByteArray::fromStdString(Bytes);
}

// Every file under Dir, relative to it.
QStringList FilesUnder(const QString& Dir) {
  QStringList Found;
  QDirIterator It(Dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (It.hasNext()) Found << QDir(Dir).relativeFilePath(It.next());
  Found.sort();
  return Found;
}

class PhraseListTest : public ::testing::Test {
 protected:
  PhraseListTest() {
    Folder = Root.path() + QStringLiteral("/data/");
    Dlg.PhraseFolder = Folder;
  }
  void WriteFile(const QString& Name, const QStringList& Lines) {
    QDir().mkpath(Folder);
    QFile F(Folder + Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Cp932Lines(Lines));
  }
  // Adds a category through its menu item, as typed into the input box.
  void AddCategory(const QString& Name) {
    Ui.AnswerInput(Name);
    Dlg.N3Click();
  }
  // The same for a name that is refused with a message.
  void AddRefusedCategory(const QString& Name) {
    Ui.AnswerInput(Name).AnswerMessage(mvk::mrOk);
    Dlg.N3Click();
  }
  void RenameRefused(const QString& Name) {
    Ui.AnswerInput(Name).AnswerMessage(mvk::mrOk);
    Dlg.N4Click(1);
  }
  void AddPhrase(const QString& Text) {
    Ui.AnswerInput(Text);
    Dlg.N1Click(0);
  }

  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Root;
  QString Folder;
  TTextListDlg Dlg;
};

TEST_F(PhraseListTest, WithoutCategoryFileTheSampleListsStay) {
  Dlg.LoadLists(0);
  EXPECT_EQ(Dlg.Categories(), QStringList{QStringLiteral("リスト例")});
  EXPECT_EQ(Dlg.Phrases().size(), 9);
  EXPECT_EQ(Dlg.Phrases().first(), QStringLiteral("和室６畳"));
  EXPECT_EQ(Dlg.CategoryIndex(), -1);
  // Without a chosen category no edit is made and nothing is asked.
  Ui.AnswerMessage(mvk::mrOk).AnswerMessage(mvk::mrOk);
  Dlg.N1Click(0);
  Dlg.N4Click(1);
  EXPECT_EQ(Ui.Transcript(), QStringList({"beep", "message: " + kNoCategory, "beep", "message: " + kNoCategory}));
  EXPECT_TRUE(FilesUnder(Root.path()).isEmpty());
}

// Names that would leave the folder or name no file of their own are
// refused with a message, by add and by rename, and nothing is written
// anywhere.
TEST_F(PhraseListTest, CategoryNamesThatAreNoFileOfTheFolderAreRefused) {
  const QString Names[] = {"../x", "..", ".", "a/b", "sub\\x", "/tmp/x", "tab\there"};
  AddCategory(QStringLiteral("居室"));
  const QStringList Before = FilesUnder(Root.path());
  for (const QString& Name : Names) {
    SCOPED_TRACE(Name.toStdString());
    EXPECT_FALSE(PhraseCategoryNameProblem(Name, {}).isEmpty());
    EXPECT_TRUE(PhraseFilePath(Folder, Name).isEmpty());
    Ui.ClearCalls();
    AddRefusedCategory(Name);
    ASSERT_EQ(Ui.Calls().size(), 3u);
    EXPECT_EQ(Ui.Calls()[1].Kind, mvk::TUiCallKind::Beep);
    EXPECT_EQ(Ui.Calls()[2].Kind, mvk::TUiCallKind::MessageBox);
    RenameRefused(Name);
    EXPECT_EQ(Dlg.Categories(), QStringList({"居室", "リスト例"}));
    EXPECT_EQ(FilesUnder(Root.path()), Before);
  }
  EXPECT_EQ(Before, QStringList({"data/Dirs3.tre", "data/居室.mvt"}));
  EXPECT_TRUE(PhraseCategoryNameProblem(QStringLiteral("a..b"), {}).isEmpty());

  // Such a name put into the category file by hand reads and writes nothing.
  WriteFile(QStringLiteral("Dirs3.tre"), {QStringLiteral("../evil")});
  WriteFile(QStringLiteral("../evil.mvt"), {QStringLiteral("外")});
  TTextListDlg Other;
  Other.PhraseFolder = Folder;
  Other.LoadLists(0);
  EXPECT_EQ(Other.CategoryIndex(), 0);
  EXPECT_TRUE(Other.Phrases().isEmpty());
  Ui.AnswerInput(QStringLiteral("内")).AnswerMessage(mvk::mrOk);
  Other.N1Click(0);
  EXPECT_EQ(FileBytes(Root.path() + "/evil.mvt"), Cp932Lines({"外"}));
}

TEST_F(PhraseListTest, DuplicateCategoriesAreRefusedAndKeepTheirPhrases) {
  AddCategory(QStringLiteral("設備"));
  AddPhrase(QStringLiteral("洗面台"));
  AddCategory(QStringLiteral("Room"));
  Ui.ClearCalls();
  AddRefusedCategory(QStringLiteral("設備"));
  AddRefusedCategory(QStringLiteral("ROOM"));
  RenameRefused(QStringLiteral("設備"));  // "Room" renamed onto "設備"
  EXPECT_EQ(Ui.Messages(), QStringList({"「設備」と同じ名前のカテゴリーが既にあります。",
                                        "「ROOM」と同じ名前のカテゴリーが既にあります。",
                                        "「設備」と同じ名前のカテゴリーが既にあります。"}));
  EXPECT_EQ(Dlg.Categories(), QStringList({"Room", "設備", "リスト例"}));
  EXPECT_EQ(FileBytes(Folder + "設備.mvt"), Cp932Lines({"洗面台"}));
  EXPECT_EQ(FileBytes(Folder + "Dirs3.tre"), Cp932Lines({"Room", "設備", "リスト例"}));
  // Another file of the new name (a deleted category's) is never replaced.
  WriteFile(QStringLiteral("old.mvt"), {QStringLiteral("残す")});
  Ui.ClearCalls();
  RenameRefused(QStringLiteral("old"));
  EXPECT_EQ(Ui.Messages(), QStringList{"「old」の慣用句ファイルが既にあります。"});
  EXPECT_EQ(FileBytes(Folder + "old.mvt"), Cp932Lines({"残す"}));
  EXPECT_EQ(Dlg.Categories(), QStringList({"Room", "設備", "リスト例"}));
}

// A category whose file is missing shows no phrases, not the ones of the
// category shown before (an edit would write them into its file).
TEST_F(PhraseListTest, MissingPhraseFileShowsAnEmptyList) {
  WriteFile(QStringLiteral("Dirs3.tre"), {QStringLiteral("A"), QStringLiteral("B")});
  WriteFile(QStringLiteral("A.mvt"), {QStringLiteral("玄関")});
  Dlg.LoadLists(1);
  EXPECT_EQ(Dlg.CategoryIndex(), 1);
  EXPECT_TRUE(Dlg.Phrases().isEmpty());
  Dlg.KategLB->setCurrentRow(0);
  EXPECT_EQ(Dlg.Phrases(), QStringList{"玄関"});
  Dlg.KategLB->setCurrentRow(1);
  EXPECT_TRUE(Dlg.Phrases().isEmpty());
  EXPECT_TRUE(Ui.Calls().empty());
  // An index outside the list chooses none and keeps the samples.
  TTextListDlg Other;
  Other.PhraseFolder = Folder;
  Other.LoadLists(2);
  EXPECT_EQ(Other.CategoryIndex(), -1);
  EXPECT_EQ(Other.Phrases().size(), 9);
}

// A category list or phrase file far beyond any list kept by hand, or a
// name that is no regular file, is refused at once with the reason; the
// lists stay as they were (a refused phrase file shows none).
TEST_F(PhraseListTest, FilesTooLargeOrNotRegularAreRefusedWithTheirReason) {
  const QString Big = QString(QStringLiteral("慣用句")).repeated(40);
  const int Lines = static_cast<int>(kMaxPhraseFileBytes / (Big.size() * 2 + 2)) + 1;
  WriteFile(QStringLiteral("Dirs3.tre"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
  WriteFile(QStringLiteral("A.mvt"), QStringList(Lines, Big));
  ASSERT_TRUE(QFile::exists(Folder + "A.mvt"));
  ASSERT_EQ(mkfifo(QFile::encodeName(Folder + "B.mvt").constData(), 0600), 0);
  WriteFile(QStringLiteral("C.mvt"), {QStringLiteral("玄関")});
  Dlg.LoadLists(2);
  EXPECT_EQ(Dlg.Phrases(), QStringList{"玄関"});
  const struct {
    int Row;
    const char* Reason;
  } Cases[] = {{0, "読み込めるのは 1 MB までです）。"}, {1, "通常のファイルではありません"}};
  for (const auto& Case : Cases) {
    Ui.AnswerMessage(mvk::mrOk);
    Dlg.KategLB->setCurrentRow(Case.Row);
    EXPECT_TRUE(Dlg.Phrases().isEmpty());
    ASSERT_FALSE(Ui.Messages().isEmpty());
    EXPECT_TRUE(Ui.Messages().last().endsWith(QString::fromUtf8(Case.Reason))) << Ui.Messages().last().toStdString();
  }
  // The category list itself: the samples stay.
  WriteFile(QStringLiteral("Dirs3.tre"), QStringList(static_cast<int>(kMaxPhraseCategoryBytes / 8) + 1, QStringLiteral("Cat1234")));
  TTextListDlg Other;
  Other.PhraseFolder = Folder;
  Ui.AnswerMessage(mvk::mrOk);
  Other.LoadLists(0);
  EXPECT_EQ(Other.Phrases().size(), 9);
  EXPECT_EQ(Other.Categories().size(), 1);
  EXPECT_TRUE(Ui.Messages().last().endsWith(QStringLiteral("読み込めるのは 256 KB までです）。")));
}

// A list whose file was refused shows less than the file holds: every edit
// of it is refused with the same message and the file stays as it was
// (adding a phrase to 60,000 of them once wrote the one phrase over them).
TEST_F(PhraseListTest, ARefusedListIsNeverWrittenBack) {
  const QStringList Many(60000, QStringLiteral("和室６畳の押入れ"));
  WriteFile(QStringLiteral("Dirs3.tre"), {QStringLiteral("A"), QStringLiteral("B")});
  WriteFile(QStringLiteral("A.mvt"), Many);
  WriteFile(QStringLiteral("B.mvt"), {QStringLiteral("玄関")});
  const QByteArray Phrases = FileBytes(Folder + "A.mvt");
  ASSERT_GT(Phrases.size(), kMaxPhraseFileBytes);
  Ui.AnswerMessage(mvk::mrOk);
  Dlg.LoadLists(0);
  EXPECT_TRUE(Dlg.Phrases().isEmpty());
  // Each edit is refused with the message of the read; the file stays.
  const auto ExpectRefused = [this](const std::vector<std::function<void()>>& Edits, const QString& File) {
    const QString Said = Ui.Messages().last();
    const QByteArray Kept = FileBytes(File);
    for (const auto& Edit : Edits) {
      Ui.AnswerMessage(mvk::mrOk);
      Edit();
      EXPECT_EQ(Ui.Messages().last(), Said);
      EXPECT_EQ(FileBytes(File), Kept);
    }
  };
  ExpectRefused({[&] { Dlg.N1Click(0); }, [&] { Dlg.N1Click(1); }, [&] { Dlg.N1Click(2); }}, Folder + "A.mvt");
  EXPECT_EQ(FileBytes(Folder + "A.mvt"), Phrases);
  // Another category's phrases are read and edited as before.
  Dlg.KategLB->setCurrentRow(1);
  AddPhrase(QStringLiteral("洋間"));
  EXPECT_EQ(FileBytes(Folder + "B.mvt"), Cp932Lines({QStringLiteral("洋間"), QStringLiteral("玄関")}));

  // The category list: neither added to, renamed in nor deleted from.
  WriteFile(QStringLiteral("Dirs3.tre"), QStringList(40000, QStringLiteral("Cat1234")));
  TTextListDlg Other;
  Other.PhraseFolder = Folder;
  Ui.AnswerMessage(mvk::mrOk);
  Other.LoadLists(0);
  Other.KategLB->setCurrentRow(0);  // the sample category
  ExpectRefused({[&] { Other.N3Click(); }, [&] { Other.N4Click(1); }, [&] { Other.N4Click(2); }},
                Folder + "Dirs3.tre");
  EXPECT_EQ(Other.Categories().size(), 1);
}

TEST_F(PhraseListTest, CategoriesAndPhrasesRoundTripThroughTheirFiles) {
  // The sample category goes first; it has no file to leave behind.
  Dlg.KategLB->setCurrentRow(0);
  EXPECT_TRUE(Dlg.Phrases().isEmpty());
  Dlg.N4Click(2);
  EXPECT_TRUE(Dlg.Categories().isEmpty());
  AddCategory(QStringLiteral("設備"));
  AddCategory(QStringLiteral("間取り"));
  for (const QString& P : {QStringLiteral("洋間"), QStringLiteral(" 前後に空白 "), QStringLiteral("①㎡髙")}) AddPhrase(P);
  AddPhrase(QStringLiteral("   "));  // blank: nothing added, the file still written
  EXPECT_EQ(FileBytes(Folder + "間取り.mvt"), Cp932Lines({"①㎡髙", " 前後に空白 ", "洋間"}));
  EXPECT_EQ(FileBytes(Folder + "Dirs3.tre"), Cp932Lines({"間取り", "設備"}));

  // Changed and deleted phrases rewrite the file.
  Dlg.TextLB->setCurrentRow(2);
  Ui.AnswerInput(QStringLiteral("和室８畳"));
  Dlg.N1Click(1);
  Dlg.TextLB->setCurrentRow(0);
  Dlg.N1Click(2);
  EXPECT_EQ(FileBytes(Folder + "間取り.mvt"), Cp932Lines({" 前後に空白 ", "和室８畳"}));

  TTextListDlg Again;
  Again.PhraseFolder = Folder;
  Again.LoadLists(0);
  EXPECT_EQ(Again.Categories(), QStringList({"間取り", "設備"}));
  EXPECT_EQ(Again.Phrases(), QStringList({" 前後に空白 ", "和室８畳"}));

  // A renamed category takes its file along.
  Ui.AnswerInput(QStringLiteral("部屋"));
  Dlg.N4Click(1);
  EXPECT_EQ(FileBytes(Folder + "部屋.mvt"), Cp932Lines({" 前後に空白 ", "和室８畳"}));
  EXPECT_FALSE(QFile::exists(Folder + "間取り.mvt"));
  EXPECT_EQ(FileBytes(Folder + "Dirs3.tre"), Cp932Lines({"部屋", "設備"}));

  // Deleting leaves the phrase files; the first category is shown; the
  // last one deleted takes the category file with it.
  Dlg.N4Click(2);
  EXPECT_EQ(Dlg.Categories(), QStringList{"設備"});
  EXPECT_EQ(Dlg.CategoryIndex(), 0);
  EXPECT_TRUE(Dlg.Phrases().isEmpty());
  EXPECT_EQ(FileBytes(Folder + "Dirs3.tre"), Cp932Lines({"設備"}));
  Dlg.N4Click(2);
  EXPECT_FALSE(QFile::exists(Folder + "Dirs3.tre"));
  EXPECT_EQ(FilesUnder(Folder), QStringList({"設備.mvt", "部屋.mvt"}));
  // A category added again takes back the phrases its file kept.
  AddCategory(QStringLiteral("部屋"));
  EXPECT_EQ(Dlg.Phrases(), QStringList({" 前後に空白 ", "和室８畳"}));
  EXPECT_TRUE(Ui.Messages().isEmpty());
}

// Every edit writes its list back with every letter it holds: Shift-JIS
// while each line fits it, else the whole file in UTF-8 behind the byte
// order mark, never a letter turned into "?". Each category is read from a
// file in the other form than the one its edit needs, then given phrases
// and renamed; the categories' own names are kept the same way.
TEST_F(PhraseListTest, EditsKeepEveryLetterTheListsHold) {
  const struct {
    QString Category;
    QStringList Added;
  } Cases[] = {
      {QStringLiteral("Café"), {QStringLiteral("é"), QStringLiteral("洋間")}},
      {QStringLiteral("한글"), {QStringLiteral("한"), QStringLiteral("😀")}},
      {QStringLiteral("居室"), {QStringLiteral("①㎡髙"), QStringLiteral("和室８畳")}},
      {QStringLiteral("Ñandú"), {QStringLiteral("台所")}},
  };
  QStringList Categories;
  for (const auto& Case : Cases) Categories << Case.Category;
  QDir().mkpath(Folder);
  ASSERT_TRUE(WriteTextLinesFile(Folder + "Dirs3.tre", Categories));
  ASSERT_TRUE(FileBytes(Folder + "Dirs3.tre").startsWith(mvk::kUtf8Mark));
  // The phrase files start in UTF-8 whatever their letters.
  for (const auto& Case : Cases) {
    QFile F(Folder + Case.Category + ".mvt");
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(QByteArray(mvk::kUtf8Mark) + (Case.Category + "\r\n").toUtf8());
  }
  Dlg.LoadLists(0);
  ASSERT_EQ(Dlg.Categories(), Categories);
  for (int Row = 0; Row < static_cast<int>(std::size(Cases)); ++Row) {
    const auto& Case = Cases[Row];
    SCOPED_TRACE(Case.Category.toStdString());
    Dlg.KategLB->setCurrentRow(Row);
    ASSERT_EQ(Dlg.Phrases(), QStringList{Case.Category});
    QStringList Expected{Case.Category};
    for (const QString& Phrase : Case.Added) {
      AddPhrase(Phrase);
      Expected.prepend(Phrase);
    }
    QStringList Read;
    ASSERT_EQ(ReadTextLinesFile(Folder + Case.Category + ".mvt", Read), TTextFileRead::Read);
    EXPECT_EQ(Read, Expected);
    // The file stays in the encoding it was written in, whatever letters
    // its lines have.
    EXPECT_EQ(FileBytes(Folder + Case.Category + ".mvt"),
              QByteArray(mvk::kUtf8Mark) + (Expected.join("\r\n") + "\r\n").toUtf8());
  }
  // A category renamed and one added: the list keeps every name, and each
  // name leads to its own phrase file.
  Dlg.KategLB->setCurrentRow(0);
  Ui.AnswerInput(QStringLiteral("Crème"));
  Dlg.N4Click(1);
  AddCategory(QStringLiteral("Öl"));
  QStringList Names;
  ASSERT_EQ(ReadTextLinesFile(Folder + "Dirs3.tre", Names), TTextFileRead::Read);
  EXPECT_EQ(Names, QStringList({"Öl", "Crème", "한글", "居室", "Ñandú"}));
  EXPECT_TRUE(QFile::exists(Folder + "Crème.mvt"));
  EXPECT_TRUE(QFile::exists(Folder + "Öl.mvt"));
  EXPECT_FALSE(QFile::exists(Folder + "Café.mvt"));
  TTextListDlg Again;
  Again.PhraseFolder = Folder;
  Again.LoadLists(1);
  EXPECT_EQ(Again.Phrases(), QStringList({"洋間", "é", "Café"}));
  EXPECT_TRUE(Ui.Messages().isEmpty());
  // Only Shift-JIS letters: the list stays in UTF-8, as it was written.
  for (int i = 0; i < 4; ++i) {
    Dlg.KategLB->setCurrentRow(0);
    Dlg.N4Click(2);
  }
  EXPECT_EQ(Dlg.Categories(), QStringList{"Ñandú"});
  Ui.AnswerInput(QStringLiteral("台所"));
  Dlg.N4Click(1);
  EXPECT_EQ(FileBytes(Folder + "Dirs3.tre"), QByteArray(mvk::kUtf8Mark) + QStringLiteral("台所\r\n").toUtf8());
}

// A list written by another program is kept as it was written: a phrase
// added through the menu goes in first in the file's own encoding and line
// ending, every other byte stays, and a phrase the encoding cannot hold is
// refused before anything is written, the list unchanged. Nothing changed,
// nothing changes, byte for byte.
TEST_F(PhraseListTest, AListIsWrittenBackInTheFormItWasWrittenIn) {
  const struct {
    const char* Name;
    QByteArray Bytes;  // the phrase file as another program wrote it
    QString Added;
    QByteArray AddedAs;  // empty: refused
  } Cases[] = {
      {"UTF-8 without a mark, LF", QStringLiteral("和室\n洋間").toUtf8(), QStringLiteral("台所"),
       QStringLiteral("台所\n").toUtf8()},
      {"UTF-8 with a mark that fits Shift-JIS", QByteArray(mvk::kUtf8Mark) + QStringLiteral("和室\r\n").toUtf8(),
       QStringLiteral("台所"), QStringLiteral("台所\r\n").toUtf8()},
      {"Latin-1", QByteArray("caf\xE9\r\nna\xEFve\r\n"), QStringLiteral("Été"), QByteArray("\xC9t\xE9\r\n")},
      {"Shift-JIS with a phrase it cannot hold", QByteArray::fromStdString(mvk::Utf8ToCp932("和室\r\n")),
       QStringLiteral("Café"), QByteArray()},
      {"Latin-1 with a phrase it cannot hold", QByteArray("caf\xE9\r\n"), QStringLiteral("和室"), QByteArray()},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QTemporaryDir Own;
    Dlg.PhraseFolder = Own.path() + QLatin1Char('/');
    {
      QFile List(Dlg.PhraseFolder + "Dirs3.tre");
      ASSERT_TRUE(List.open(QIODevice::WriteOnly));
      List.write("A\r\n");
      QFile Phrases(Dlg.PhraseFolder + "A.mvt");
      ASSERT_TRUE(Phrases.open(QIODevice::WriteOnly));
      Phrases.write(Case.Bytes);
    }
    Dlg.LoadLists(0);
    const QStringList Shown = Dlg.Phrases();
    // A blank input writes the list again: nothing changes.
    AddPhrase(QStringLiteral("  "));
    EXPECT_EQ(FileBytes(Dlg.PhraseFolder + "A.mvt"), Case.Bytes);
    Ui.AnswerInput(Case.Added);
    if (Case.AddedAs.isEmpty()) Ui.AnswerMessage(mvk::mrOk);
    Dlg.N1Click(0);
    if (Case.AddedAs.isEmpty()) {
      EXPECT_EQ(FileBytes(Dlg.PhraseFolder + "A.mvt"), Case.Bytes);
      EXPECT_EQ(Dlg.Phrases(), Shown);
      ASSERT_FALSE(Ui.Messages().isEmpty());
      EXPECT_TRUE(Ui.Messages().last().contains(QStringLiteral("「") + Case.Added + QStringLiteral("」には")))
          << Ui.Messages().last().toStdString();
      continue;
    }
    const bool Marked = Case.Bytes.startsWith(mvk::kUtf8Mark);
    EXPECT_EQ(FileBytes(Dlg.PhraseFolder + "A.mvt"),
              (Marked ? QByteArray(mvk::kUtf8Mark) : QByteArray()) + Case.AddedAs + Case.Bytes.mid(Marked ? 3 : 0));
    EXPECT_EQ(Dlg.Phrases(), QStringList{Case.Added} + Shown);
  }
}

TEST_F(PhraseListTest, RightButtonSelectsTheEntryAndTheMenusFollowTheSelection) {
  WriteFile(QStringLiteral("Dirs3.tre"), {QStringLiteral("A")});
  WriteFile(QStringLiteral("A.mvt"), {QStringLiteral("台所"), QStringLiteral("居間")});
  Dlg.LoadLists(-1);
  Dlg.PopupMenu1Popup();
  Dlg.PopupMenu2Popup();
  EXPECT_FALSE(Dlg.N1Change->isEnabled());
  EXPECT_FALSE(Dlg.N4Delete->isEnabled());
  EXPECT_TRUE(Dlg.N1Add->isEnabled());
  Dlg.show();
  const QPoint OnFirst = Dlg.KategLB->visualItemRect(Dlg.KategLB->item(0)).center();
  QTest::mousePress(Dlg.KategLB->viewport(), Qt::RightButton, {}, OnFirst);
  if (QWidget* Popup = QApplication::activePopupWidget()) Popup->close();
  EXPECT_EQ(Dlg.CategoryIndex(), 0);
  EXPECT_EQ(Dlg.Phrases(), QStringList({"台所", "居間"}));
  Dlg.TextLBMouseDown(Dlg.TextLB, Qt::RightButton, Dlg.TextLB->visualItemRect(Dlg.TextLB->item(1)).center());
  EXPECT_EQ(Dlg.SelectedPhrase(), QStringLiteral("居間"));
  Dlg.PopupMenu1Popup();
  Dlg.PopupMenu2Popup();
  EXPECT_TRUE(Dlg.N1Change->isEnabled());
  EXPECT_TRUE(Dlg.N1Delete->isEnabled());
  EXPECT_TRUE(Dlg.N4Change->isEnabled());
}

TEST_F(PhraseListTest, AFolderThatCannotBeMadeIsReportedAndNothingIsAdded) {
  QFile Blocker(Root.path() + QStringLiteral("/data"));
  ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
  Blocker.close();
  AddRefusedCategory(QStringLiteral("設備"));
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages().first().startsWith(QStringLiteral("文字リストのフォルダー")));
  EXPECT_EQ(Dlg.Categories(), QStringList{"リスト例"});
}

TEST(PhraseListPositionTest, TheListStaysOnTheScreen) {
  const QRect Screen(0, 0, 800, 600);
  const QSize Size(193, 164);
  EXPECT_EQ(PhraseListPosition({100, 200}, Size, Screen), QPoint(100, 160));
  EXPECT_EQ(PhraseListPosition({790, 200}, Size, Screen), QPoint(800 - 193, 160));
  EXPECT_EQ(PhraseListPosition({100, 590}, Size, Screen), QPoint(100, 600 - 164));
  EXPECT_EQ(PhraseListPosition({5, 10}, Size, Screen), QPoint(5, 0));
}

// The window's side: the list opens with the category kept in the
// settings, and a phrase clicked in the real list goes to the menu panel's
// text entry, entered at once while "ｸﾘｯｸと同" is on.
class PhraseListGlueTest : public MenuPanelFixture {
 protected:
  PhraseListGlueTest() {
    Folder = Root.path() + QStringLiteral("/data");
    QDir().mkpath(Folder);
    WriteLines("Dirs3.tre", {"間取り", "設備"});
    WriteLines("間取り.mvt", {"和室６畳", "洋間"});
    WriteLines("設備.mvt", {"洗面台", "浴室"});
    TTextEntryHost Host;
    Host.MenuP = &Panel;
    Host.PhraseFolder = [this] { return Folder; };
    Host.MousePosition = [] { return QPoint(300, 300); };
    Host.PhraseCategory = &Category;
    Windows = std::make_unique<TTextEntryWindows>(Host);
    // The text entry: the combo shown at level 1.
    Panel.SetMenu({}, true, QStringLiteral("文字入力"), {0, 0, TMenuPanel::kComboMarker}, 1);
  }
  void WriteLines(const QString& Name, const QStringList& Lines) {
    ASSERT_TRUE(WriteTextLinesFile(Folder + "/" + Name, Lines));
  }
  void ClickPhrase(const QString& Text, Qt::MouseButton Button = Qt::LeftButton) {
    TTextListDlg* List = Windows->PhraseList();
    const QList<QListWidgetItem*> Items = List->TextLB->findItems(Text, Qt::MatchExactly);
    ASSERT_EQ(Items.size(), 1);
    QTest::mouseClick(List->TextLB->viewport(), Button, {}, List->TextLB->visualItemRect(Items.first()).center());
  }

  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Root;
  QString Folder;
  std::optional<int32_t> Category = 1;
  std::unique_ptr<TTextEntryWindows> Windows;
};

TEST_F(PhraseListGlueTest, ACheckedClickEntersThePhraseAtOnce) {
  Windows->ShowPhraseList(true);
  TTextListDlg* List = Windows->PhraseList();
  ASSERT_NE(List, nullptr);
  EXPECT_TRUE(List->isVisible());
  EXPECT_EQ(List->pos(), QPoint(300, 260));
  EXPECT_EQ(List->size(), QSize(TTextListDlg::kDesignWidth, TTextListDlg::kDesignHeight));
  EXPECT_EQ(List->CategoryIndex(), 1);
  EXPECT_EQ(List->Phrases(), QStringList({"洗面台", "浴室"}));
  EXPECT_FALSE(List->InputModeCB->isChecked());  // clear at the first opening
  QTest::mouseClick(List->InputModeCB, Qt::LeftButton);
  ASSERT_TRUE(List->InputModeCB->isChecked());
  List->resize(240, 200);
  List->KategLB->setCurrentRow(0);

  ClickPhrase(QStringLiteral("洋間"));
  ASSERT_EQ(Clicks.size(), 1u);
  EXPECT_EQ(Clicks[0], (TRecordedClick{10, 0, 0, 0, mvk::Utf8ToCp932("洋間")}));
  EXPECT_FALSE(List->isVisible());
  EXPECT_EQ(Windows->PhraseList(), List);  // hidden, not freed
  EXPECT_EQ(Category, std::optional<int32_t>(0));
  EXPECT_TRUE(Windows->PhraseInputMode);

  // The list made again keeps the size, the box and the category.
  Windows->ShowPhraseList(false);
  EXPECT_EQ(Windows->PhraseList(), nullptr);
  Windows->ShowPhraseList(true);
  EXPECT_EQ(Windows->PhraseList()->size(), QSize(240, 200));
  EXPECT_TRUE(Windows->PhraseList()->InputModeCB->isChecked());
  EXPECT_EQ(Windows->PhraseList()->Phrases(), QStringList({"和室６畳", "洋間"}));
}

TEST_F(PhraseListGlueTest, AnUncheckedClickOnlyFillsTheTextEntry) {
  Windows->PhraseInputMode = true;
  Windows->ShowPhraseList(true);
  // The right button opens the menu; it takes no phrase.
  ClickPhrase(QStringLiteral("洗面台"), Qt::RightButton);
  if (QWidget* Popup = QApplication::activePopupWidget()) Popup->close();
  EXPECT_TRUE(Clicks.empty());
  EXPECT_TRUE(Panel.ComboText().empty());
  EXPECT_TRUE(Windows->PhraseList()->isVisible());
  QTest::mouseClick(Windows->PhraseList()->InputModeCB, Qt::LeftButton);
  ClickPhrase(QStringLiteral("浴室"));
  EXPECT_TRUE(Clicks.empty());
  EXPECT_EQ(Panel.ComboText(), mvk::Utf8ToCp932("浴室"));
  EXPECT_FALSE(Windows->PhraseList()->isVisible());
  EXPECT_FALSE(Windows->PhraseInputMode);
}

// Placing the phrase may end the text entry, which closes the list while
// its own click is still running.
TEST_F(PhraseListGlueTest, TheEntryMayCloseTheListFromThePhraseItEnters) {
  Panel.OnItemClick = [this](TMenuPanel*, int32_t Index, int32_t, Extended, Extended, const std::string& S) {
    Clicks.push_back({Index, 0, 0, 0, S});
    Windows->ShowPhraseList(false);
  };
  Windows->PhraseInputMode = true;
  Windows->ShowPhraseList(true);
  QPointer<TTextListDlg> List = Windows->PhraseList();
  ClickPhrase(QStringLiteral("洗面台"));
  ASSERT_EQ(Clicks.size(), 1u);
  EXPECT_EQ(Windows->PhraseList(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(List.isNull());
}

}  // namespace

namespace {

// The window's own host: the files lie in the per-user data folder, a
// phrase goes to the window's menu panel, the category into the settings,
// and the category switch closes the list.
class PhraseListWindowTest : public MainFormTest {};

TEST_F(PhraseListWindowTest, TheWindowKeepsPhrasesInItsDataFolderAndClosesTheListOnSwitch) {
  TMainForm& F = Started();
  F.Services().TextEntry = std::make_unique<TTextEntryWindows>(MainFormTextEntryHost(F));
  auto& Windows = static_cast<TTextEntryWindows&>(*F.Services().TextEntry);
  F.SettingsRecord().TextListIndex = 5;
  Windows.ShowPhraseList(true);
  TTextListDlg* List = Windows.PhraseList();
  ASSERT_NE(List, nullptr);
  EXPECT_EQ(List->PhraseFolder, DataDir + QLatin1Char('/'));
  Ui.AnswerInput(QStringLiteral("外構"));
  List->N3Click();
  Ui.AnswerInput(QStringLiteral("門扉"));
  List->N1Click(0);
  EXPECT_EQ(FileBytes(DataDir + "/外構.mvt"), Cp932Lines({"門扉"}));
  EXPECT_TRUE(QFile::exists(DataDir + "/Dirs3.tre"));

  List->TextLB->setCurrentRow(0);
  Windows.PhraseListClick();
  EXPECT_EQ(F.MenuP->ComboText(), mvk::Utf8ToCp932("門扉"));
  EXPECT_EQ(F.SettingsRecord().TextListIndex, std::optional<int32_t>(0));

  Windows.ShowPhraseList(true);
  F.CommandHost().CloseCommandWindows();
  EXPECT_EQ(Windows.PhraseList(), nullptr);
}

}  // namespace
