#pragma once
// A serial port over POSIX termios. The port's events come from a
// QSocketNotifier on its descriptor in the thread that opened it (the
// user-interface thread), so the handlers may draw, change menus and show
// messages at once, one at a time between the user's own events.
//
// A port that goes away (a USB adapter pulled, the other end of a
// pseudo-terminal closed) is not waited on again: the notifier stops and
// OnLost is raised once; the port then counts as closed.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

class TRs232c {
 public:
  TRs232c();
  ~TRs232c();
  TRs232c(const TRs232c&) = delete;
  TRs232c& operator=(const TRs232c&) = delete;

  int charbit = 8;
  QString stopbit = QStringLiteral("1");  // "1" or "2"; "1.5" is refused at Open
  int bps = 9600;
  QString portname = QStringLiteral("/dev/ttyS0");
  int rxtimeout = 30000;  // ms a Read waits for its bytes; 0: one second
  int txtimeout = 30000;  // ms a Write waits for room; 0: one second
  QString paritymode = QStringLiteral("無し");
  int Tag = 0;

  std::function<void()> OnRXCHAR;
  std::function<void()> OnOpen;
  std::function<void()> OnClose;
  // The port went away while open; it is closed already.
  std::function<void()> OnLost;

  // False when already open or a step failed (ErrorText says why).
  bool Open();
  // False when it was not open.
  bool Close();
  bool Opened() const { return Fd >= 0; }

  bool Read(void* Buffer, int Count);
  bool ReadChar(uint8_t& Value);
  bool Write(const std::string& Bytes);
  // Bytes waiting; -1 when the port is not open.
  int InQueCount() const;
  bool SetRTS(bool Flag);
  bool SetDTR(bool Flag);

  // Why the last Open failed, in Japanese, for the user.
  QString ErrorText() const { return LastError; }

  // Parity code of a parity name (0 none .. 4 space), -1 for an unknown name.
  static int ParityCode(const QString& Name);
  // The serial ports of this system (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*)
  // that have a device behind them.
  static QStringList ListPorts();

 private:
  bool Configure();
  void Readable();
  void Lose();
  bool SetLine(int Bit, bool Flag);

  int Fd = -1;
  std::unique_ptr<QSocketNotifier> Notifier;
  QString LastError;
};
