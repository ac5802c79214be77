#pragma once
// The window's digitizer: the serial port, the device set-up dialog and the
// reading of the device's records into the current drawing. Records are read
// in the user-interface thread (the port's notifier), so points, lines, menus
// and messages change between the user's own events, never during a command
// step.

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "digitizer/DigitizerInput.h"
#include "digitizer/SerialPort.h"
#include "mainwindow/MvkServices.h"

class TMainForm;
class TDegitizerDlg;
namespace survey {
struct TSurveyPlacement;
}

// The port settings of the set-up dialog.
struct TDigitizerPortSettings {
  QString Port;
  int Bps = 9600;
  int CharBits = 8;
  QString StopBits = QStringLiteral("1");
  QString Parity = QStringLiteral("無し");
};

// How readings become drawing entities.
struct TDigitizerReadOptions {
  int ReadAs = 0;  // 0 survey points, 1 auxiliary points
  std::string NamePrefix = "Y-";
  bool Connect = false;
};

class TMvkDigitizerService : public TDigitizerService, private TDigitizerSink {
 public:
  // The menus of the reading (the category's levels 40 and 41).
  static const char* const ReadingPrompt;

  explicit TMvkDigitizerService(TMainForm& Form);
  ~TMvkDigitizerService() override;

  void Close() override;
  bool StartDigitizing(TFPoint Origin) override;
  void TakeBackPoint() override;
  void LiftPen() override;

  // The set-up's steps, used by the dialog (and by tests without one).
  bool OpenPort(const TDigitizerPortSettings& Settings, QString& Error);
  // The device's definition lines kept and its messages returned.
  bool LoadDevice(const QString& DefinitionPath, std::vector<std::string>& Messages, QString& Error);
  // The definition applied and the device's INIT commands sent; calibration
  // starts. False (port closed) when the definition is not usable.
  bool StartReading(QString& Error);
  // Calibration is done with Options instead of the dialog's choices.
  void SetReadOptions(const TDigitizerReadOptions& Options) { Preset = Options; HasPreset = true; }

  // The dialog's Cancel: the port closes, the dialog closes itself.
  void ClosePort() { SerialPort.Close(); }
  TRs232c& Port() { return SerialPort; }
  const TDigitizerInput& Input() const { return Reader; }

 private:
  // TDigitizerSink
  void Send(const std::string& Command) override;
  void RecordRefused(const std::string& Record) override;
  void OriginRead() override;
  void AxisRead() override;
  void PointRead(TDPoint Offset) override;
  void PenUp() override;

  void Received();
  void Lost();
  void ShowPenUp(bool Shown);
  void CloseDialog();
  // Survey points of the current drawing: one named by the set-up's prefix
  // and its number, drawn (its number; -1 when the drawing has no list),
  // and one taken away again, its number freed when it was the last.
  bool Placement(std::unique_ptr<survey::TSurveyPlacement>& Place) const;
  int MakeSurveyPoint(TFPoint P);
  void RemoveSurveyPoint(int Number);

  TMainForm& Form;
  TRs232c SerialPort;
  TDigitizerInput Reader{*this};
  std::vector<std::string> DefLines;
  std::unique_ptr<TDegitizerDlg> Dialog;
  TDigitizerReadOptions Options;
  TDigitizerReadOptions Preset;
  bool HasPreset = false;
  int LinkState = 2;  // 1 connect, 2 never connect, 0 pen up
  // A point read: where, whether a line ends at it, its survey point
  // number (-1 an auxiliary point), for "１点戻る".
  struct TReadPoint {
    TFPoint P;
    bool Joined = false;
    int SurveyNumber = -1;
  };
  std::vector<TReadPoint> Points;
};
