// The city list: its latitude check and its file, written and read back in
// the Shift-JIS code page.

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "shadow/HikageIdoDlg.h"
#include "tests/support/ScriptedUi.h"

namespace {

TEST(HikageIdoList, LatitudeCheck) {
  struct TCase {
    const char* Text;
    bool Valid;
  };
  const TCase Cases[] = {{"36\uFF9F00'00\"", true}, {"35\uFF9F41'59\"", true}, {" 0\uFF9F30'00\"", false},
                         {"36\uFF9F60'00\"", false}, {"36\uFF9F00'60\"", false}, {"ab", false}};
  for (const TCase& C : Cases) EXPECT_EQ(CityLatitudeValid(QString::fromUtf8(C.Text)), C.Valid) << C.Text;
}

TEST(HikageIdoList, FileRoundTrip) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("CtyIdo.dat"));
  EXPECT_TRUE(LoadCityList(Path).isEmpty());
  const QStringList Lines{QStringLiteral("東京=35\uFF9F41'00\""), QStringLiteral("札幌=43\uFF9F03'00\"")};
  ASSERT_TRUE(SaveCityList(Path, Lines));
  EXPECT_EQ(LoadCityList(Path), Lines);
  EXPECT_EQ(CityLatitude(Lines, QStringLiteral("札幌")), QStringLiteral("43\uFF9F03'00\""));
  EXPECT_TRUE(CityLatitude(Lines, QStringLiteral("大阪")).isEmpty());
  QFile Raw(Path);
  ASSERT_TRUE(Raw.open(QIODevice::ReadOnly));
  EXPECT_TRUE(Raw.readAll().startsWith("\x93\x8C\x8B\x9E="));  // 東京 in Shift-JIS
}

// The city's latitude is masked as the panel's is, and OK with one that
// cannot be read keeps the dialog open with the reason, once.
TEST(HikageIdoList, OkRefusesALatitudeItCannotRead) {
  QTemporaryDir Dir;
  mvk::TScopedScriptedUi Ui;
  THikageIdoDlg Dialog(nullptr, Dir.filePath(QStringLiteral("CtyIdo.dat")));
  QPushButton* Ok = nullptr;
  for (QPushButton* B : Dialog.findChildren<QPushButton*>()) {
    if (B->text() == QStringLiteral("OK")) Ok = B;
  }
  ASSERT_NE(Ok, nullptr);
  Dialog.IdoME->selectAll();
  QTest::keyClicks(Dialog.IdoME, QStringLiteral("433000"));
  EXPECT_EQ(Dialog.LatitudeText(), QStringLiteral("43\uFF9F30'00\""));
  Dialog.IdoME->setText(QStringLiteral("4"));
  Ui.AnswerMessage(mvk::mrOk);
  Ok->click();
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("緯度の値が不正です")});
  EXPECT_NE(Dialog.result(), QDialog::Accepted);
}

}  // namespace
