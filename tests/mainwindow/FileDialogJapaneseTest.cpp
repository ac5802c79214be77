// The standard file dialogs as a Japanese user sees them: Qt's words in
// Japanese, the kinds, sizes and dates of the detail view in Japanese, and
// every column wide enough for what it shows.

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>

#include "mainwindow/FileDialogBrowser.h"
#include "mainwindow/QtTranslations.h"
#include "tests/support/ScriptedUi.h"

namespace {

bool HasLatinWord(QString Text) {
  // "ファイル名(&N):" keeps its keyboard letter.
  static const QRegularExpression Mnemonic(QStringLiteral("\\(&[A-Za-z]\\)|&"));
  static const QRegularExpression Latin(QStringLiteral("[A-Za-z]"));
  return Text.remove(Mnemonic).contains(Latin);
}

class FileDialogJapanese : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance()))
        << "Qt's Japanese translations (qt6-translations-l10n) are not installed";
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("図面")));
    MakeFile(QStringLiteral("plan.mvk"), 100, QDateTime(QDate(2024, 5, 1), QTime(9, 5)));
    MakeFile(QStringLiteral("site.mvk"), 3 * 1024 * 1024, QDateTime(QDate(2023, 12, 28), QTime(23, 58)));
  }
  // The translators and the locale go again, for the tests that follow in
  // this program.
  void TearDown() override {
    for (QTranslator* T : QCoreApplication::instance()->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(T);
      delete T;
    }
    QLocale::setDefault(LocaleBefore);
  }

  void MakeFile(const QString& Name, qint64 Size, const QDateTime& Modified) {
    QFile File(Dir.filePath(Name));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    ASSERT_TRUE(File.resize(Size));
    ASSERT_TRUE(File.setFileTime(Modified, QFileDevice::FileModificationTime));
  }

  // The dialog's detail view once the file system model has listed the
  // folder (it lists in a thread of its own).
  static QTreeView* ListedDetailView(QFileDialog& D, int Rows) {
    D.show();
    auto* View = D.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (View == nullptr) return nullptr;
    for (int Round = 0; Round < 500 && View->model()->rowCount(View->rootIndex()) < Rows; ++Round) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
    QCoreApplication::processEvents();
    return View;
  }

  QLocale LocaleBefore;
  QTemporaryDir Dir;
  mvk::TScopedScriptedUi Ui;
};

TEST_F(FileDialogJapanese, WordsKindsSizesAndDatesAreJapaneseAndShownWhole) {
  QStringList Words;
  QStringList Rows;
  QList<int> Widths;
  QList<int> Needed;
  int PlacesWidth = -1;
  int PlacesNeeded = 0;
  Ui.AnswerModalAs<QFileDialog>(mvk::mrCancel, [&](QFileDialog& D) {
    QTreeView* View = ListedDetailView(D, 3);
    ASSERT_NE(View, nullptr);
    for (const QLabel* L : D.findChildren<QLabel*>()) {
      if (L->isVisible()) Words << L->text();
    }
    for (const QAbstractButton* B : D.findChildren<QAbstractButton*>()) {
      if (B->isVisible()) Words << B->text() << B->toolTip();
    }
    // The places on the left.
    if (auto* Places = D.findChild<QListView*>(QStringLiteral("sidebar"))) {
      PlacesWidth = Places->viewport()->width();
      PlacesNeeded = static_cast<QAbstractItemView*>(Places)->sizeHintForColumn(0);
      // A folder keeps its own name ("root", "taro").
      for (int Row = 0; Row < Places->model()->rowCount(); ++Row) {
        const QString Place = Places->model()->index(Row, 0).data().toString();
        if (Place != QDir::home().dirName()) Words << Place;
      }
    }
    const QAbstractItemModel* Model = View->model();
    for (int Column = 0; Column < 4; ++Column) {
      Words << Model->headerData(Column, Qt::Horizontal).toString();
      Widths << View->columnWidth(Column);
      Needed << static_cast<QAbstractItemView*>(View)->sizeHintForColumn(Column);
    }
    for (int Row = 0; Row < Model->rowCount(View->rootIndex()); ++Row) {
      QStringList Cells;
      for (int Column = 0; Column < 4; ++Column) {
        Cells << Model->index(Row, Column, View->rootIndex()).data().toString();
      }
      Rows << Cells.join(QStringLiteral(" | "));
    }
  });
  TFileDialogRequest Request;
  Request.Filter = QStringLiteral("Mvk形式|*.mvk");
  Request.Folder = Dir.path();
  EXPECT_TRUE(RunFileDialog(Request).isEmpty());

  for (const QString& W : Words) EXPECT_FALSE(HasLatinWord(W)) << W.toStdString();
  // Folders first, then files by name; the kind of a file is the system's
  // name for its type, whatever it is here.
  ASSERT_EQ(Rows.size(), 3) << Rows.join('\n').toStdString();
  EXPECT_TRUE(Rows[0].contains(QRegularExpression(QStringLiteral("^図面 \\|  \\| フォルダ \\| \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d$"))))
      << Rows[0].toStdString();
  EXPECT_TRUE(Rows[1].startsWith(QStringLiteral("plan.mvk | 100 バイト | "))) << Rows[1].toStdString();
  EXPECT_TRUE(Rows[1].endsWith(QStringLiteral(" | 2024/05/01 09:05"))) << Rows[1].toStdString();
  EXPECT_TRUE(Rows[2].startsWith(QStringLiteral("site.mvk | 3.0 MB | "))) << Rows[2].toStdString();
  EXPECT_TRUE(Rows[2].endsWith(QStringLiteral(" | 2023/12/28 23:58"))) << Rows[2].toStdString();
  for (int Column = 1; Column < 4; ++Column) {
    EXPECT_GE(Widths[Column], Needed[Column]) << "column " << Column;
  }
  EXPECT_GE(PlacesWidth, PlacesNeeded) << "the places on the left";
}

}  // namespace
