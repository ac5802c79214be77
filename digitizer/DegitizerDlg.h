#pragma once
// "外部読取機器から入力": the device and port set-up of the digitizer. The first
// OK opens the port and shows the device's messages; the second loads the
// device's definition, sends its start commands and ends the modal phase. The
// dialog then stays open without waiting while the first two readings
// calibrate the device.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TMvkDigitizerService;

class TDegitizerDlg : public QDialog {
 public:
  // Where the device list and the port choice are kept.
  static const char* const RegistryKey;
  static constexpr int MaxDevices = 8;

  TDegitizerDlg(TMvkDigitizerService& Service, QWidget* Parent);

  // The modeless phase: Cancel also closes the dialog.
  void SetModeless() { Modeless = true; }
  // Line Line of the messages becomes Text.
  void SetMessageLine(int Line, const QString& Text);
  int ReadAs() const;
  QString NamePrefix() const;
  bool Connect() const;
  // Installs the definition file Path as a device; false when it has no NAME.
  bool InstallDevice(const QString& Path);

 private:
  void BuildDeviceBox();
  void BuildPortBox();
  void LoadSettings();
  void OkClicked();
  void CancelClicked();
  void InstallClicked();
  void UninstallClicked();
  void OpenPortPhase();
  void StartPhase();

  TMvkDigitizerService& Service;
  QPlainTextEdit* Memo1 = nullptr;
  QButtonGroup* RadioGroup1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QComboBox* DeviceCB = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  QComboBox* ComboBox4 = nullptr;
  QComboBox* ComboBox5 = nullptr;
  QPushButton* OKBtn = nullptr;
  bool Modeless = false;
};
