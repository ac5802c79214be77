/*
 * Runs a digitizing session: bytes from the serial port go to Reader, which calls back through the
 * sink methods here, and the points it reports are drawn into the current canvas. StartDigitizing
 * opens the set-up dialog, whose steps are OpenPort, LoadDevice and StartReading; then OriginRead,
 * AxisRead and PointRead follow as readings arrive. LinkState and Reader.Counter together decide
 * whether a point is joined to the one before. Points remembers what each reading drew, so that
 * TakeBackPoint can remove the newest.
 */
#include "digitizer/MvkDigitizerService.h"

#include "core/canvas/MvkCanvas.h"
#include "digitizer/DegitizerDlg.h"
#include "mainwindow/MorvekMain.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "survey/SurveyWindowPlacement.h"

const char* const TMvkDigitizerService::ReadingPrompt = "◆デジタイズ◆　読取機器を操作してください";

namespace {

constexpr int kFileCategory = 28;
constexpr int kReadingLevel = 41;
constexpr uint8_t kAuxPointColour = 9;
constexpr int kCommit = 3;
const QString kPenUp = QStringLiteral("ペンアップ");
const QString kReadLabel = QStringLiteral("デジタイズ");
const QString kTakeBackLabel = QStringLiteral("１点戻る");

// The waiting bytes of the port, one at a time.
class TPortBytes : public TByteSource {
 public:
  explicit TPortBytes(TRs232c& Port) : Port(Port) {}
  // The queue is asked first because ReadChar on an empty port would wait, holding up the user
  // interface. A closed port answers -1, which also ends the reading.
  bool Next(uint8_t& Byte) override { return Port.InQueCount() > 0 && Port.ReadChar(Byte); }

 private:
  TRs232c& Port;
};

}  // namespace

TMvkDigitizerService::TMvkDigitizerService(TMainForm& Form) : Form(Form) {
  // Zero is not endless here: the port turns it into one second for each wait.
  SerialPort.rxtimeout = 0;
  SerialPort.txtimeout = 0;
  SerialPort.OnOpen = [this] {
    // Hardware flow control is off, so both lines are raised by hand. OnOpen runs when the port is
    // already configured.
    SerialPort.SetDTR(true);
    SerialPort.SetRTS(true);
    Reader.ClearBuffer();
  };
  SerialPort.OnClose = [this] {
    SerialPort.SetDTR(false);
    SerialPort.SetRTS(false);
  };
  SerialPort.OnRXCHAR = [this] { Received(); };
  SerialPort.OnLost = [this] { Lost(); };
}

TMvkDigitizerService::~TMvkDigitizerService() {
  // Reader is destroyed before SerialPort, so the port is closed here, while the members its
  // handlers use still exist. The close handler is dropped first and does not run.
  SerialPort.OnClose = nullptr;
  SerialPort.Close();
}

void TMvkDigitizerService::Close() {
  SerialPort.Close();
  CloseDialog();
}

void TMvkDigitizerService::CloseDialog() {
  if (!Dialog) return;
  Dialog->hide();
  // The dialog may still be running its modal loop, so Qt deletes it later. Dialog is null at
  // once, which is what StartDigitizing tests after ShowModal returns.
  Dialog.release()->deleteLater();
}

bool TMvkDigitizerService::StartDigitizing(TFPoint Origin) {
  Close();
  Form.Command().StartPoint = Origin;
  Dialog = std::make_unique<TDegitizerDlg>(*this, &Form);
  const int Result = mvk::Ui().ShowModal(Dialog.get());
  // A device lost during the set-up takes the dialog with it.
  if (Result != mvk::mrOk || !Dialog || !SerialPort.Opened()) {
    Close();
    return false;
  }
  // The accepted dialog stays on screen without blocking, to show the calibration prompt until
  // AxisRead takes its choices and closes it.
  Dialog->SetModeless();
  Dialog->show();
  return true;
}

bool TMvkDigitizerService::OpenPort(const TDigitizerPortSettings& Settings, QString& Error) {
  // Open refuses a port that is already open, and it reads the settings only once, so the old port
  // closes before the fields change.
  SerialPort.Close();
  SerialPort.portname = Settings.Port;
  SerialPort.bps = Settings.Bps;
  SerialPort.charbit = Settings.CharBits;
  SerialPort.stopbit = Settings.StopBits;
  SerialPort.paritymode = Settings.Parity;
  if (SerialPort.Open()) return true;
  Error = SerialPort.ErrorText();
  return false;
}

bool TMvkDigitizerService::LoadDevice(const QString& DefinitionPath, std::vector<std::string>& Messages,
                                      QString& Error) {
  TDefinitionFile File;
  if (!ReadDefinitionFile(DefinitionPath, File, Error)) return false;
  // Reached only after a successful read: a file that fails leaves the earlier definition in
  // place.
  DefLines = std::move(File.Lines);
  Messages = std::move(File.Messages);
  return true;
}

bool TMvkDigitizerService::StartReading(QString& Error) {
  std::vector<std::string> Inits;
  if (!LoadDefinition(DefLines, Reader.Def, Inits, Error)) {
    ClosePort();
    return false;
  }
  if (Reader.Def.Term.size() != 1) {
    Error = QStringLiteral("機器定義ファイルの TERM は１文字にしてください。");
    ClosePort();
    return false;
  }
  Points.clear();
  // The INIT commands go out before Reader.StartReading, which may itself send the first status
  // request.
  for (const std::string& Init : Inits) SerialPort.Write(Init);
  Reader.StartReading();
  return true;
}

void TMvkDigitizerService::Send(const std::string& Command) { SerialPort.Write(Command); }

void TMvkDigitizerService::Received() {
  TPortBytes Bytes(SerialPort);
  Reader.Receive(Bytes);
}

void TMvkDigitizerService::RecordRefused(const std::string& Record) {
  mvk::Beep();
  mvk::ShowMessage(mvk::Cp932ToQString(Record) +
                   QStringLiteral("座標の取得に失敗しました。この点はもう一度読みとってください。"));
}

void TMvkDigitizerService::OriginRead() {
  if (Dialog) Dialog->SetMessageLine(2, QStringLiteral("　Ｘ軸上の任意点を指示してください。"));
}

void TMvkDigitizerService::AxisRead() {
  // The choices are copied now because CloseDialog below gives the dialog up. A preset wins over
  // the dialog; with neither, the defaults stand.
  Options = HasPreset ? Preset : TDigitizerReadOptions{};
  if (Dialog && !HasPreset) {
    Options.ReadAs = Dialog->ReadAs();
    Options.NamePrefix = mvk::QStringToCp932(Dialog->NamePrefix());
    Options.Connect = Dialog->Connect();
  }
  LinkState = Options.Connect ? 1 : 2;
  CloseDialog();
  Form.MenuP->SetMenu({QString(), QString(), QStringLiteral("１点戻る"), QStringLiteral("結線ﾍﾟﾝｱｯﾌﾟ")}, false,
                      QString::fromUtf8(ReadingPrompt), {0, 0, 0}, kReadingLevel);
}

void TMvkDigitizerService::PointRead(TDPoint Offset) {
  TCommandState& State = Form.Command();
  // The offset is added to the drawing position given for the origin: a start of (100, 50) and an
  // offset of (12.5, -3) give (112.5, 47).
  State.CurrentPoint = TFPoint{static_cast<float>(State.StartPoint.X + Offset.X),
                               static_cast<float>(State.StartPoint.Y + Offset.Y)};
  TMvkCanvas& Canvas = *Form.CanvasP;
  TReadPoint Read{State.CurrentPoint, false, -1};
  if (Options.ReadAs == 0) {
    Read.SurveyNumber = MakeSurveyPoint(State.CurrentPoint);
    // A negative number means no survey point was made; the reading then leaves no line, no undo
    // step and no entry in Points.
    if (Read.SurveyNumber < 0) return;
  } else {
    Canvas.PointTool(State.CurrentPoint, kAuxPointColour, 0, kCommit);
  }
  if (LinkState == 1 && Reader.Counter > 2) {
    Canvas.LineTool(State.CurrentPoint, State.SecondEndPoint, 0, kCommit);
    Read.Joined = true;
  }
  Form.CommitUndo(kReadLabel);
  if (Read.Joined) Form.UpdateCounters(1, lkLines);
  // A lifted pen suppresses just one line. Points A and B, a pen-up, then C and D give the lines
  // A-B and C-D.
  if (LinkState == 0) {
    LinkState = 1;
    ShowPenUp(false);
  }
  Points.push_back(Read);
  // Set only after the line is drawn, since the line needs the previous point as its other end.
  State.SecondEndPoint = State.CurrentPoint;
  // A reading comes from the serial port, not from an event of the window:
  // what it drew goes to the screen now.
  Canvas.ScreenChanged();
}

bool TMvkDigitizerService::Placement(std::unique_ptr<survey::TSurveyPlacement>& Place) const {
  TMvkCanvas* Canvas = Form.CanvasP;
  if (Canvas == nullptr || Canvas->SurveyPoints == nullptr) return false;
  // The header only declares TSurveyPlacement, so the object is handed back through a pointer.
  Place = std::make_unique<survey::TSurveyPlacement>(
      survey::WindowSurveyPlacement(Form, *Canvas->SurveyPoints, Canvas->UndoList));
  return true;
}

int TMvkDigitizerService::MakeSurveyPoint(TFPoint P) {
  std::unique_ptr<survey::TSurveyPlacement> Place;
  if (!Placement(Place)) return -1;
  const int Number = survey::MakeSurveyPoint(*Place, P, Options.NamePrefix);
  if (TMvkServey* Point = survey::SurveyPointAt(Place->Points, Number)) Form.CanvasP->DrawSurveyPoint(*Point, dmNormal);
  return Number;
}

void TMvkDigitizerService::RemoveSurveyPoint(int Number) {
  std::unique_ptr<survey::TSurveyPlacement> Place;
  if (!Placement(Place)) return;
  TMvkServey* Point = survey::SurveyPointAt(Place->Points, Number);
  if (Point == nullptr) return;
  // Erased while the entry is still intact; the removal and the resize below may change or free
  // what Point refers to.
  Form.CanvasP->DrawSurveyPoint(*Point, dmErase);
  survey::RemoveSurveyPoint(*Place, Number);
  // The point read again takes the number back.
  if (Number == static_cast<int>(Place->Points.size()) - 1) {
    // The count is logged before the list shrinks. With eight entries and Number 7 the list
    // becomes seven long and 7 is free again; with Number 5 it is not shortened, so later numbers
    // keep their places.
    if (Place->Log != nullptr) Place->Log->LogSurveyCount(Place->Points);
    Place->Points.resize(static_cast<std::size_t>(Number));
  }
  Form.CanvasP->Invalidate();
}

void TMvkDigitizerService::PenUp() {
  // Only state 1 has a line to suppress: 0 is already lifted and 2 never connects.
  if (LinkState != 1) return;
  LinkState = 0;
  ShowPenUp(true);
}

void TMvkDigitizerService::LiftPen() {
  if (LinkState == 2) return;
  LinkState = 0;
  ShowPenUp(true);
}

void TMvkDigitizerService::ShowPenUp(bool Shown) {
  Form.CounterMessages[0] = Shown ? kPenUp : QString();
  Form.ShowCounterMessages();
}

void TMvkDigitizerService::TakeBackPoint() {
  if (Reader.Counter <= 2 || Points.empty()) return;
  TMvkCanvas& Canvas = *Form.CanvasP;
  const TReadPoint Last = Points.back();
  // The line goes before the point, the reverse of the order in which PointRead drew them.
  if (Last.Joined) {
    Canvas.RemoveLast(lkLines);
    Form.UpdateCounters(-1, lkLines);
  }
  if (Last.SurveyNumber >= 0) {
    RemoveSurveyPoint(Last.SurveyNumber);
  } else {
    Canvas.RemoveLast(lkAuxPoints);
  }
  Form.CommitUndo(kTakeBackLabel);
  Points.pop_back();
  Canvas.Invalidate();
  Reader.TakeBack();
  // The next line must start from the point that is now last. When none is left, Counter is back
  // at 2 and no line will be drawn, so the old value does no harm.
  if (Reader.Counter > 2 && !Points.empty()) Form.Command().SecondEndPoint = Points.back().P;
}

void TMvkDigitizerService::Lost() {
  // The port has already closed itself. Closing the dialog here makes a StartDigitizing still
  // waiting in ShowModal return false.
  CloseDialog();
  Form.MenuP->SetCommandMenu(kFileCategory);
  Form.Command().CmdMode = 0;
  mvk::ShowMessage(QStringLiteral("読取機器との接続が切れました（%1）。機器をつなぎ直してから、"
                                  "もう一度「デジタイズ」を選んでください。").arg(SerialPort.portname));
}
