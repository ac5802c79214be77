#include "digitizer/DegitizerDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "digitizer/DigitizerDef.h"
#include "digitizer/MvkDigitizerService.h"
#include "platform/Cp932.h"
#include "platform/RegistryStore.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogEnterKey.h"

const char* const TDegitizerDlg::RegistryKey = "SOFTWARE\\Ostrevane\\MORVEK_Setings\\PlugIns";

namespace {

const QStringList kSpeeds = {"2400", "9600", "19200", "38400", "57600"};
const QStringList kParities = {QStringLiteral("無し"), QStringLiteral("奇数"), QStringLiteral("偶数"),
                               QStringLiteral("ﾏｰｸ"), QStringLiteral("ｽﾍﾟｰｽ")};
// The names the port takes for the parities shown above.
const QStringList kParityNames = {QStringLiteral("無し"), QStringLiteral("奇数"), QStringLiteral("偶数"),
                                  QStringLiteral("マーク"), QStringLiteral("スペース")};

bool OpenKey(mvk::TRegistry& Reg) { return Reg.OpenKey(QString::fromLatin1(TDegitizerDlg::RegistryKey), true); }

QString DevName(int N) { return QStringLiteral("DegiDev%1").arg(N); }
QString DevPath(int N) { return QStringLiteral("DegiDevPath%1").arg(N); }

int IndexOr(const mvk::TRegistry& Reg, const char* Name, int Default, int Count) {
  const int V = Reg.ReadInteger(QString::fromLatin1(Name)).value_or(Default);
  return V >= 0 && V < Count ? V : Default;
}

}  // namespace

TDegitizerDlg::TDegitizerDlg(TMvkDigitizerService& Service, QWidget* Parent) : QDialog(Parent), Service(Service) {
  setWindowTitle(QStringLiteral("外部読取機器から入力"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* Layout = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Layout->addWidget(Memo1);

  auto* ReadBox = new QGroupBox(QStringLiteral("読取設定"), this);
  auto* ReadLayout = new QFormLayout(ReadBox);
  RadioGroup1 = new QButtonGroup(this);
  auto* Survey = new QRadioButton(QStringLiteral("測点データとして読取　　測点名："), ReadBox);
  auto* Aux = new QRadioButton(QStringLiteral("仮点データとして読取"), ReadBox);
  RadioGroup1->addButton(Survey, 0);
  RadioGroup1->addButton(Aux, 1);
  Survey->setObjectName(QStringLiteral("SurveyRB"));
  Aux->setObjectName(QStringLiteral("AuxRB"));
  Survey->setChecked(true);
  Edit1 = new QLineEdit(QStringLiteral("Y-"), ReadBox);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  ReadLayout->addRow(Survey, Edit1);
  ReadLayout->addRow(Aux);
  CheckBox1 = new QCheckBox(QStringLiteral("結線する"), ReadBox);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  ReadLayout->addRow(CheckBox1);
  Layout->addWidget(ReadBox);

  BuildDeviceBox();
  BuildPortBox();
  Layout->addWidget(GroupBox1);
  Layout->addWidget(GroupBox2);

  auto* Buttons = new QDialogButtonBox(this);
  OKBtn = Buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  mvk::MakeEnterButton(*OKBtn);
  QPushButton* CancelBtn = Buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OkClicked(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelClicked(); });
  Layout->addWidget(Buttons);
  LoadSettings();
  // How the readings are taken is what the dialog asks first.
  if (QAbstractButton* Chosen = RadioGroup1->checkedButton()) Chosen->setFocus(Qt::OtherFocusReason);
}

void TDegitizerDlg::BuildDeviceBox() {
  GroupBox1 = new QGroupBox(QStringLiteral("機器設定"), this);
  auto* L = new QHBoxLayout(GroupBox1);
  L->addWidget(new QLabel(QStringLiteral("使用機器："), GroupBox1));
  DeviceCB = new QComboBox(GroupBox1);
  DeviceCB->setObjectName(QStringLiteral("DeviceCB"));
  L->addWidget(DeviceCB, 1);
  auto* Install = new QPushButton(QStringLiteral("ｲﾝｽﾄｰﾙ"), GroupBox1);
  auto* Uninstall = new QPushButton(QStringLiteral("ｱﾝｲﾝｽﾄｰﾙ"), GroupBox1);
  Install->setObjectName(QStringLiteral("Button1"));
  Uninstall->setObjectName(QStringLiteral("Button2"));
  L->addWidget(Install);
  L->addWidget(Uninstall);
  connect(Install, &QPushButton::clicked, this, [this] { InstallClicked(); });
  connect(Uninstall, &QPushButton::clicked, this, [this] { UninstallClicked(); });
}

void TDegitizerDlg::BuildPortBox() {
  GroupBox2 = new QGroupBox(QStringLiteral("通信設定"), this);
  auto* L = new QFormLayout(GroupBox2);
  ComboBox1 = new QComboBox(GroupBox2);
  // The ports this system has; a port not found (a pseudo-terminal, an
  // adapter named otherwise) can be typed.
  ComboBox1->setEditable(true);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems(TRs232c::ListPorts());
  ComboBox2 = new QComboBox(GroupBox2);
  ComboBox2->addItems(kSpeeds);
  ComboBox3 = new QComboBox(GroupBox2);
  ComboBox3->addItems({"5", "6", "7", "8"});
  ComboBox4 = new QComboBox(GroupBox2);
  ComboBox4->addItems({"1", "1.5", "2"});
  ComboBox5 = new QComboBox(GroupBox2);
  ComboBox5->addItems(kParities);
  L->addRow(QStringLiteral("通信ポート"), ComboBox1);
  L->addRow(QStringLiteral("ボーレート"), ComboBox2);
  L->addRow(QStringLiteral("ﾃﾞｰﾀﾋﾞｯﾄ"), ComboBox3);
  L->addRow(QStringLiteral("ｽﾄｯﾌﾟﾋﾞｯﾄ"), ComboBox4);
  L->addRow(QStringLiteral("パリティ"), ComboBox5);
}

void TDegitizerDlg::LoadSettings() {
  mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
  if (!OpenKey(Reg)) return;
  if (const auto Port = Reg.ReadString(QStringLiteral("DegiPort")); Port && !Port->isEmpty()) {
    ComboBox1->setCurrentText(*Port);
  }
  const bool Stored = Reg.ValueExists(QStringLiteral("DegiCom"));
  ComboBox2->setCurrentIndex(Stored ? IndexOr(Reg, "DegiBps", 1, 5) : 1);
  ComboBox3->setCurrentIndex(Stored ? IndexOr(Reg, "DegiCharbit", 3, 4) : 3);
  ComboBox4->setCurrentIndex(Stored ? IndexOr(Reg, "DegiStopbit", 0, 3) : 0);
  ComboBox5->setCurrentIndex(Stored ? IndexOr(Reg, "DegiParity", 0, 5) : 0);
  for (int N = 0; N < MaxDevices; ++N) {
    if (const auto Name = Reg.ReadString(DevName(N))) DeviceCB->addItem(*Name);
  }
  if (DeviceCB->count() > 0) {
    DeviceCB->setCurrentIndex(IndexOr(Reg, "DefaultDegi", 0, DeviceCB->count()));
  }
  OKBtn->setEnabled(DeviceCB->count() > 0);
}

void TDegitizerDlg::SetMessageLine(int Line, const QString& Text) {
  QStringList Lines = Memo1->toPlainText().split(QLatin1Char('\n'));
  while (Lines.size() <= Line) Lines << QString();
  Lines[Line] = Text;
  Memo1->setPlainText(Lines.join(QLatin1Char('\n')));
}

int TDegitizerDlg::ReadAs() const { return RadioGroup1->checkedId() < 0 ? 1 : RadioGroup1->checkedId(); }
QString TDegitizerDlg::NamePrefix() const { return Edit1->text(); }
bool TDegitizerDlg::Connect() const { return CheckBox1->isChecked(); }

void TDegitizerDlg::OkClicked() {
  if (!GroupBox1->isHidden()) {
    OpenPortPhase();
  } else {
    StartPhase();
  }
}

void TDegitizerDlg::OpenPortPhase() {
  TDigitizerPortSettings S;
  S.Port = ComboBox1->currentText().trimmed();
  S.Bps = ComboBox2->currentText().toInt();
  if (S.Bps <= 0) S.Bps = 9600;
  S.CharBits = ComboBox3->currentIndex() + 5;
  S.StopBits = ComboBox4->currentText();
  S.Parity = kParityNames.value(ComboBox5->currentIndex(), kParityNames[0]);
  QString Error;
  if (!Service.OpenPort(S, Error)) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("通信ポートが開けません") + (Error.isEmpty() ? QString() : "\n" + Error));
    return;
  }
  mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
  QString Path;
  if (OpenKey(Reg)) {
    Reg.WriteInteger(QStringLiteral("DefaultDegi"), DeviceCB->currentIndex());
    Reg.WriteInteger(QStringLiteral("DegiCom"), ComboBox1->currentIndex());
    Reg.WriteString(QStringLiteral("DegiPort"), S.Port);
    Reg.WriteInteger(QStringLiteral("DegiBps"), ComboBox2->currentIndex());
    Reg.WriteInteger(QStringLiteral("DegiCharbit"), ComboBox3->currentIndex());
    Reg.WriteInteger(QStringLiteral("DegiStopbit"), ComboBox4->currentIndex());
    Reg.WriteInteger(QStringLiteral("DegiParity"), ComboBox5->currentIndex());
    Path = Reg.ReadString(DevPath(DeviceCB->currentIndex())).value_or(QString());
  }
  std::vector<std::string> Messages;
  if (!Service.LoadDevice(Path, Messages, Error)) {
    // An open port nobody reads is of no use.
    Service.ClosePort();
    mvk::ShowMessage(Error);
    return;
  }
  for (const std::string& M : Messages) Memo1->appendPlainText(mvk::Cp932ToQString(M));
  GroupBox1->hide();
  GroupBox2->hide();
}

void TDegitizerDlg::StartPhase() {
  QString Error;
  if (!Service.StartReading(Error)) {
    mvk::ShowMessage(Error);
    reject();
    return;
  }
  Memo1->clear();
  Memo1->appendPlainText(QString());
  Memo1->appendPlainText(QString());
  Memo1->appendPlainText(QStringLiteral("　読取原点を指示してください。"));
  OKBtn->hide();
  accept();
}

void TDegitizerDlg::CancelClicked() {
  Service.ClosePort();
  if (Modeless) {
    close();
  } else {
    reject();
  }
}

void TDegitizerDlg::InstallClicked() {
  if (DeviceCB->count() >= MaxDevices) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("登録可能な機器は８つまでです。不要な機器を削除してください。"));
    return;
  }
  const QString Path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                    QStringLiteral("Mvk用デジタイザ定義ﾌｧｲﾙ (*.mvd *.qvd)"));
  if (!Path.isEmpty()) InstallDevice(Path);
}

bool TDegitizerDlg::InstallDevice(const QString& Path) {
  const auto Name = ReadDeviceName(Path);
  if (!Name) return false;
  DeviceCB->addItem(mvk::Cp932ToQString(*Name));
  const int I = DeviceCB->count() - 1;
  DeviceCB->setCurrentIndex(I);
  mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
  if (OpenKey(Reg)) {
    Reg.WriteString(DevName(I), DeviceCB->itemText(I));
    Reg.WriteString(DevPath(I), Path);
    Reg.WriteInteger(QStringLiteral("DefaultDegi"), I);
  }
  OKBtn->setEnabled(true);
  return true;
}

void TDegitizerDlg::UninstallClicked() {
  const int I = DeviceCB->currentIndex();
  if (I < 0) return;
  mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
  if (OpenKey(Reg)) {
    const int Count = DeviceCB->count();
    Reg.DeleteValue(DevName(I));
    Reg.DeleteValue(DevPath(I));
    for (int N = I + 1; N < Count; ++N) {
      Reg.WriteString(DevName(N - 1), Reg.ReadString(DevName(N)).value_or(QString()));
      Reg.WriteString(DevPath(N - 1), Reg.ReadString(DevPath(N)).value_or(QString()));
      Reg.DeleteValue(DevName(N));
      Reg.DeleteValue(DevPath(N));
    }
  }
  DeviceCB->removeItem(I);
  DeviceCB->setCurrentIndex(DeviceCB->count() > 0 ? 0 : -1);
  if (Reg.HasCurrentKey()) Reg.WriteInteger(QStringLiteral("DefaultDegi"), DeviceCB->currentIndex());
  OKBtn->setEnabled(DeviceCB->count() > 0);
}
