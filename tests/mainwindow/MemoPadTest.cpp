// The memo pad: its files of lines (open and save of .txt and .csv), its
// alignment, wrap and edit menu, and the service through which the text
// commands run it and read its lines.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "mainwindow/dialogs/EditForm.h"
#include "mainwindow/dialogs/TextEntryWindows.h"
#include "mainwindow/dialogs/TextLinesFile.h"
#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"

namespace {

// Drives a real TEditForm by calling its click handlers, with a scripted UI standing in for the
// user. A test queues its dialog answers first, then calls the handler that opens the dialog, then
// compares lines, file bytes or the modal result. Expected file contents are spelled out as CP932
// bytes, so reading and writing are checked against the code page and not only against each other.
// The service test runs a form that TTextEntryWindows brings up itself, and reaches it only inside
// the scripted answer.
QByteArray FileBytes(const QString& Path) {
  QFile F(Path);
  // The marker keeps a file that was never written from passing for an empty one.
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString& Path, const QByteArray& Bytes) {
  QFile F(Path);
  // A fatal assertion returns from this helper only, which is why it must return void; the calling
  // test carries on.
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(Bytes);
}

QByteArray Cp932(const char* Utf8) { return QByteArray::fromStdString(mvk::Utf8ToCp932(Utf8)); }

// Whether the dialog's name filters offer FileName.
bool FiltersOffer(const QFileDialog& Dialog, const QString& FileName) {
  // Takes the text between the parentheses: a filter such as "Table (*.csv *.txt)" yields "*.csv
  // *.txt", which is split at the blank and matched as wildcards.
  static const QRegularExpression Patterns(QStringLiteral("\\(([^)]*)\\)"));
  for (const QString& Filter : Dialog.nameFilters()) {
    const QRegularExpressionMatch M = Patterns.match(Filter);
    if (M.hasMatch() && QDir::match(M.captured(1).split(QLatin1Char(' ')), FileName)) return true;
  }
  return false;
}

class MemoPadTest : public ::testing::Test {
 protected:
  // Answers the next file dialog with Path, checking what it offers.
  void ChooseFile(const QString& Path, bool* OffersCsv = nullptr, bool* OffersOther = nullptr) {
    // The answer runs later, when the dialog opens, so Path is captured by copy. The two flags are
    // captured as pointers and must still exist at that time.
    Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [=](QFileDialog& D) {
      if (OffersCsv) *OffersCsv = FiltersOffer(D, QStringLiteral("table.csv"));
      if (OffersOther) *OffersOther = FiltersOffer(D, QStringLiteral("plan.mvk"));
      D.selectFile(Path);
    });
  }

  // Declared before Form, so the script is in place before the form is built and outlives it.
  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Dir;
  TEditForm Form;
};

TEST(TextLinesFileTest, EveryLineEndingEndsALineAndWritingEndsEachWithCrLf) {
  // One input mixes CR LF, LF and CR; the CR LF pair must count as one ending, or an empty line
  // would follow the first.
  EXPECT_EQ(DecodeTextLines(Cp932("和室\r\n洋間\na\rb")), QStringList({"和室", "洋間", "a", "b"}));
  // The empty line in the middle is kept, but the final CR LF opens no fourth line.
  EXPECT_EQ(DecodeTextLines("a\r\n\r\nb\r\n"), QStringList({"a", "", "b"}));
  EXPECT_TRUE(DecodeTextLines("").isEmpty());
  // After a UTF-8 byte order mark the bytes are read as UTF-8 instead of CP932, and the mark is
  // not part of the line.
  EXPECT_EQ(DecodeTextLines("\xEF\xBB\xBF" "\xE5\x92\x8C\r\n"), QStringList{"和"});
  EXPECT_EQ(EncodeTextLines({"a", "b"}), QByteArray("a\r\nb\r\n"));
  EXPECT_EQ(EncodeTextLines({"①㎡"}), Cp932("①㎡\r\n"));
  EXPECT_TRUE(EncodeTextLines({}).isEmpty());
}

TEST_F(MemoPadTest, OpensTextAndCsvFilesOfTheCodePage) {
  const QString Txt = Dir.filePath("memo.txt");
  const QString Csv = Dir.filePath("表.csv");
  WriteBytes(Txt, Cp932("一階平面図\r\n縮尺 1/100\n髙橋邸"));
  WriteBytes(Csv, Cp932("No,X,Y\r\n1,10.5,20\r\n"));
  // Old text that opening must replace, not add to.
  Form.SetLines({"消える"});
  // Both flags start opposite to the expected result, so an answer that never ran fails the test.
  bool OffersCsv = false;
  bool OffersOther = true;
  ChooseFile(Txt, &OffersCsv, &OffersOther);
  Form.Open1Click();
  EXPECT_TRUE(OffersCsv);
  EXPECT_FALSE(OffersOther);
  EXPECT_EQ(Form.MemoLines(), QStringList({"一階平面図", "縮尺 1/100", "髙橋邸"}));
  EXPECT_EQ(Form.Editor->textCursor().position(), 0);
  EXPECT_FALSE(Form.Editor->document()->isModified());

  ChooseFile(Csv);
  Form.Open1Click();
  EXPECT_EQ(Form.MemoLines(), QStringList({"No,X,Y", "1,10.5,20"}));
  EXPECT_TRUE(Ui.Messages().isEmpty());
}

TEST_F(MemoPadTest, SavesEveryLineWithCrLfUnderTheNameAsGiven) {
  Form.SetLines({"a", "b"});
  ChooseFile(Dir.filePath("plain"));
  Form.Saveas1Click();
  EXPECT_EQ(FileBytes(Dir.filePath("plain")), QByteArray("a\r\nb\r\n"));
  // No suffix is added to a name given without one.
  EXPECT_FALSE(QFile::exists(Dir.filePath("plain.txt")));

  Form.SetLines({"名称,面積㎡", "居間,20.5"});
  // Set by hand so that the check after saving shows that the save cleared it.
  Form.Editor->document()->setModified(true);
  ChooseFile(Dir.filePath("面積.csv"));
  Form.Saveas1Click();
  EXPECT_EQ(FileBytes(Dir.filePath("面積.csv")), Cp932("名称,面積㎡\r\n居間,20.5\r\n"));
  EXPECT_FALSE(Form.Editor->document()->isModified());

  // Opened again, the same lines come back.
  TEditForm Other;
  ChooseFile(Dir.filePath("面積.csv"));
  Other.Open1Click();
  EXPECT_EQ(Other.MemoLines(), Form.MemoLines());
}

TEST_F(MemoPadTest, CancelledAndFailedFileDialogsChangeNothing) {
  Form.SetLines({"残る"});
  Form.Editor->document()->setModified(true);
  // One cancel for the open dialog and one for the save dialog, used up in that order.
  Ui.AnswerModal(mvk::mrCancel).AnswerModal(mvk::mrCancel);
  Form.Open1Click();
  Form.Saveas1Click();
  // A name longer than the system allows cannot be written.
  ChooseFile(Dir.filePath(QString(300, QLatin1Char('x')) + QStringLiteral(".txt")));
  Ui.AnswerMessage(mvk::mrOk);
  Form.Saveas1Click();
  // Exactly one message: the failed save reports itself, the two cancelled dialogs stay silent.
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages().first().contains(QStringLiteral("を保存できません。")));
  EXPECT_EQ(Form.MemoLines(), QStringList{"残る"});
  EXPECT_TRUE(Form.Editor->document()->isModified());
}

TEST_F(MemoPadTest, AlignmentItemsGiveTheTextAnchor) {
  EXPECT_EQ(Form.GetAlignment(), 1);
  struct {
    QAction* Item;
    int Anchor;
  } const Cases[] = {{Form.Right1, 3}, {Form.Center1, 2}, {Form.Left1, 1}, {Form.Center1, 2}};
  for (const auto& C : Cases) {
    Form.AlignClick(C.Item);
    EXPECT_EQ(Form.GetAlignment(), C.Anchor);
    for (QAction* Each : {Form.Left1, Form.Right1, Form.Center1}) EXPECT_EQ(Each->isChecked(), Each == C.Item);
  }
  // Lines set later are shown in the chosen alignment too.
  Form.SetLines({"a", "b"});
  // The last block is checked, since aligning the first line alone would not be enough.
  EXPECT_EQ(Form.Editor->document()->lastBlock().blockFormat().alignment(), Qt::AlignHCenter);
}

TEST_F(MemoPadTest, WrapShowsOnlyTheVerticalScrollBar) {
  EXPECT_TRUE(Form.WordWrap());
  EXPECT_TRUE(Form.Wordwrap1->isChecked());
  EXPECT_EQ(Form.Editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(Form.Editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // The handler is called without triggering the action, so it must switch the wrap, the check
  // mark and the scroll bar policy itself.
  Form.Wordwrap1Click();
  EXPECT_FALSE(Form.WordWrap());
  EXPECT_FALSE(Form.Wordwrap1->isChecked());
  EXPECT_EQ(Form.Editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  Form.Wordwrap1Click();
  EXPECT_TRUE(Form.WordWrap());
  EXPECT_EQ(Form.Editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(MemoPadTest, EditMenuOffersWhatTheSelectionAndClipboardAllow) {
  Form.SetLines({"和室", "洋間"});
  QApplication::clipboard()->setText(QStringLiteral("貼る"));
  // Edit1Click brings the items' enabled state up to date, so it is called again after each change
  // of clipboard or selection.
  Form.Edit1Click();
  EXPECT_TRUE(Form.Paste1->isEnabled());
  EXPECT_TRUE(Form.Selectall1->isEnabled());
  EXPECT_FALSE(Form.Cut1->isEnabled());
  EXPECT_FALSE(Form.Copy1->isEnabled());
  EXPECT_FALSE(Form.Delete1->isEnabled());
  QApplication::clipboard()->clear();
  Form.Edit1Click();
  EXPECT_FALSE(Form.Paste1->isEnabled());

  Form.Selectall1Click();
  Form.Edit1Click();
  EXPECT_TRUE(Form.Cut1->isEnabled());
  EXPECT_TRUE(Form.Delete1->isEnabled());
  Form.Copy1Click();
  Form.Delete1Click();
  // An emptied editor gives no lines at all, not a single empty one.
  EXPECT_TRUE(Form.MemoLines().isEmpty());
  Form.Paste1Click();
  EXPECT_EQ(Form.MemoLines(), QStringList({"和室", "洋間"}));
  // Closed again, the menu leaves every shortcut working.
  Form.Edit1->aboutToHide();
  EXPECT_TRUE(Form.Cut1->isEnabled());
}

TEST_F(MemoPadTest, TheServiceRunsTheMemoPadAndGivesItsLines) {
  TTextEntryWindows Windows{TTextEntryHost{}};
  EXPECT_TRUE(Windows.MemoLines().empty());
  Windows.AddMemoLines({mvk::Utf8ToCp932("一行目"), mvk::Utf8ToCp932("二行目")});
  // Runs while the memo pad is open: the lines added beforehand must already be in the form, and
  // what is changed here must come back through the service.
  Ui.AnswerModalAs<TEditForm>(mvk::mrOk, [](TEditForm& F) {
    EXPECT_EQ(F.windowTitle(), QStringLiteral("MORVEK　メモ帳モード"));
    EXPECT_EQ(F.MemoLines(), QStringList({"一行目", "二行目"}));
    F.SetLines(F.MemoLines() + QStringList{"①追加"});
    F.AlignClick(F.Right1);
    F.N1Click();
  });
  EXPECT_TRUE(Windows.RunMemoPad());
  // The service hands its lines out in CP932, while the form works with QString.
  EXPECT_EQ(Windows.MemoLines(),
            (std::vector<std::string>{mvk::Utf8ToCp932("一行目"), mvk::Utf8ToCp932("二行目"), mvk::Utf8ToCp932("①追加")}));
  EXPECT_EQ(Windows.MemoAlignment(), 3);

  // Cancelled, the text stays for the next use until it is cleared.
  Ui.AnswerModalAs<TEditForm>(mvk::mrCancel, [](TEditForm& F) { F.Close1Click(); });
  EXPECT_FALSE(Windows.RunMemoPad());
  EXPECT_EQ(Windows.MemoLines().size(), 3u);
  Windows.ClearMemoPad();
  EXPECT_TRUE(Windows.MemoLines().empty());
  // Clearing drops the lines but keeps the alignment chosen in the earlier run.
  EXPECT_EQ(Windows.MemoAlignment(), 3);
}

TEST_F(MemoPadTest, ModalResultsOfTheTwoEndItemsAndEscEndsNothing) {
  // The form has to be visible first, or the check after Esc could not tell whether the key closed
  // it.
  Form.show();
  QTest::keyClick(Form.Editor, Qt::Key_Escape);
  EXPECT_TRUE(Form.isVisible());
  Form.N1Click();
  EXPECT_EQ(Form.result(), mvk::mrOk);
  Form.Close1Click();
  EXPECT_EQ(Form.result(), mvk::mrCancel);
}

}  // namespace
