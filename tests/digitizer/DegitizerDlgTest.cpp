// The device list of the digitizer's set-up dialog: installing and
// uninstalling definition files keeps the list and its registry values
// numbered without gaps, and a new dialog shows what the last one left.

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include "digitizer/DegitizerDlg.h"
#include "digitizer/MvkDigitizerService.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// Drives the set-up dialog against a started main window and checks its device list from two
// sides: the names in the combo box and the values in the registry. A test writes small definition
// files, installs them through a dialog and removes them by selecting a row and pressing a button.
// Dialogs are made afresh from the same service, so what a second one shows must have been kept
// outside the first.
class DegitizerDlgTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Service = std::make_unique<TMvkDigitizerService>(Started());
  }
  void TearDown() override {
    // The service was built on the main form, so it has to go before the fixture takes the form
    // down.
    Service.reset();
    MainFormTest::TearDown();
  }
  // A definition file named Name (no NAME line when Name is empty).
  QString Definition(const QString& File, const QByteArray& Name) {
    const QString Path = Dir.filePath(File);
    // The file is closed when F goes out of scope, so its bytes are written out before a caller
    // hands the path to InstallDevice.
    QFile F(Path);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("# a pad\nMODE=1\n");
    if (!Name.isEmpty()) F.write("NAME=" + Name + "\n");
    return Path;
  }
  std::unique_ptr<TDegitizerDlg> Dialog() { return std::make_unique<TDegitizerDlg>(*Service, Form.get()); }
  static QStringList Devices(TDegitizerDlg& D) {
    auto* Combo = D.findChild<QComboBox*>(QStringLiteral("DeviceCB"));
    QStringList Names;
    for (int i = 0; i < Combo->count(); ++i) Names << Combo->itemText(i);
    return Names;
  }
  static void Uninstall(TDegitizerDlg& D, int Index) {
    // Select first: the button carries no index of its own and works on the current row.
    D.findChild<QComboBox*>(QStringLiteral("DeviceCB"))->setCurrentIndex(Index);
    D.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
  }
  // The registry's device values: "name|path" for DegiDev0.. while present.
  QStringList Stored() {
    auto Reg = OpenStoreKey(QString::fromLatin1(TDegitizerDlg::RegistryKey));
    QStringList Values;
    // The loop runs through the full range of numbers instead of stopping at the first missing
    // one. After an uninstall, a value left behind at the old last number would therefore appear
    // as an extra entry.
    for (int n = 0; Reg && n < TDegitizerDlg::MaxDevices; ++n) {
      const auto Name = Reg->ReadString(QStringLiteral("DegiDev%1").arg(n));
      if (!Name) continue;
      Values << *Name + QLatin1Char('|') + Reg->ReadString(QStringLiteral("DegiDevPath%1").arg(n)).value_or(QString());
    }
    return Values;
  }
  int DefaultDevice() {
    auto Reg = OpenStoreKey(QString::fromLatin1(TDegitizerDlg::RegistryKey));
    // -99 stands for a missing key or value, which keeps it apart from the -1 stored once the list
    // is empty.
    return Reg ? Reg->ReadInteger(QStringLiteral("DefaultDegi")).value_or(-99) : -99;
  }

  std::unique_ptr<TMvkDigitizerService> Service;
};

TEST_F(DegitizerDlgTest, InstalledDevicesStayNumberedWithoutGaps) {
  const QString A = Definition("a.mvd", "Pad A");
  const QString B = Definition("b.mvd", "Pad B");
  const QString C = Definition("c.mvd", "Pad C");
  {
    auto D = Dialog();
    EXPECT_FALSE(D->findChild<QPushButton*>(QStringLiteral("OKBtn"))->isEnabled()) << "no device yet";
    EXPECT_FALSE(D->InstallDevice(Definition("none.mvd", ""))) << "a file without NAME";
    for (const QString& P : {A, B, C}) ASSERT_TRUE(D->InstallDevice(P));
    EXPECT_EQ(Devices(*D), (QStringList{"Pad A", "Pad B", "Pad C"}));
    // The device installed last becomes the default: index 2 of three.
    EXPECT_EQ(DefaultDevice(), 2);
    Uninstall(*D, 1);
    EXPECT_EQ(Devices(*D), (QStringList{"Pad A", "Pad C"}));
    EXPECT_EQ(DefaultDevice(), 0);
  }
  // Read after the dialog is gone, and names are paired with paths, so a path that failed to move
  // along with Pad C would be noticed.
  EXPECT_EQ(Stored(), (QStringList{"Pad A|" + A, "Pad C|" + C}));
  {
    // A new dialog lists what the registry keeps and selects the last choice.
    auto D = Dialog();
    EXPECT_EQ(Devices(*D), (QStringList{"Pad A", "Pad C"}));
    EXPECT_TRUE(D->findChild<QPushButton*>(QStringLiteral("OKBtn"))->isEnabled());
    Uninstall(*D, 0);
    // Index 0 again, because Pad C has moved up into the place of Pad A.
    Uninstall(*D, 0);
    EXPECT_TRUE(Devices(*D).isEmpty());
    EXPECT_EQ(DefaultDevice(), -1);
    EXPECT_FALSE(D->findChild<QPushButton*>(QStringLiteral("OKBtn"))->isEnabled());
  }
  EXPECT_TRUE(Stored().isEmpty());
}

TEST_F(DegitizerDlgTest, ANinthDeviceIsRefusedWithAMessage) {
  auto D = Dialog();
  for (int i = 0; i < TDegitizerDlg::MaxDevices; ++i) {
    ASSERT_TRUE(D->InstallDevice(Definition(QStringLiteral("p%1.mvd").arg(i), "Pad " + QByteArray::number(i))));
  }
  Ui.ClearCalls();
  // The answer must be waiting before the click, since the message is raised while the click is
  // being handled. No file choice is scripted, as the refusal is expected in place of one.
  Ui.AnswerMessage(mvk::mrOk);
  D->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_EQ(Ui.Messages()[0], QStringLiteral("登録可能な機器は８つまでです。不要な機器を削除してください。"));
  EXPECT_EQ(Devices(*D).size(), TDegitizerDlg::MaxDevices);
  // The refusal must leave both the list and the registry at the full count.
  EXPECT_EQ(Stored().size(), TDegitizerDlg::MaxDevices);
}

}  // namespace
