/*
 * Opens a serial device for exclusive use, puts it in raw, non-blocking mode and turns its
 * readiness into callbacks. Once Open has succeeded, the notifier calls Readable, which either
 * announces waiting bytes through OnRXCHAR or, when the line has gone, ends the port through Lose.
 * Fd alone marks the port as open, so every path that closes it also sets it to -1. Read and Write
 * work until all bytes are moved or a wait fails. The public settings take effect only at Open.
 */
#include "digitizer/SerialPort.h"

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

namespace {

speed_t SpeedOf(int Bps) {
  switch (Bps) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    // B0 serves as the mark for an unsupported rate. Configure must refuse it, because termios
    // takes B0 as an order to hang up.
    default: return B0;
  }
}

tcflag_t SizeOf(int Bits) {
  switch (Bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    default: return 0;
  }
}

QString OpenErrorText(const QString& Port, int Error) {
  switch (Error) {
    case EACCES:
    case EPERM:
      return QStringLiteral("通信ポート %1 を開く権限がありません。"
                            "ユーザーを dialout グループに加えて（sudo usermod -aG dialout ユーザー名）、"
                            "ログインし直してください。").arg(Port);
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return QStringLiteral("通信ポート %1 がありません。機器の接続を確かめてください。").arg(Port);
    case EBUSY:
      return QStringLiteral("通信ポート %1 は他のプログラムが使用中です。").arg(Port);
    default:
      return QStringLiteral("通信ポート %1 が開けません（%2）。").arg(Port, QString::fromLocal8Bit(strerror(Error)));
  }
}

// Waits until Fd is ready for Events, at most Ms; false on time-out or hang-up.
bool WaitFor(int Fd, short Events, int Ms) {
  pollfd P{Fd, Events, 0};
  // Zero or less becomes one second: poll would return at once on zero and wait forever on a
  // negative time.
  const int R = ::poll(&P, 1, Ms > 0 ? Ms : 1000);
  return R > 0 && (P.revents & Events) != 0;
}

}  // namespace

TRs232c::TRs232c() = default;

TRs232c::~TRs232c() {
  // The owner's handlers may already be gone.
  OnClose = nullptr;
  Close();
}

// The row index is the parity code, so the order of the rows must match the tests in Configure.
// Names must match exactly: "EVEN" and "even" give 2, "Even" gives -1.
int TRs232c::ParityCode(const QString& Name) {
  static const QStringList kNames[] = {
    {QStringLiteral("無し"), QStringLiteral("なし")},
    {QStringLiteral("奇数"), QStringLiteral("きすう"), QStringLiteral("ODD"), QStringLiteral("odd"),
     QStringLiteral("ＯＤＤ"), QStringLiteral("ｏｄｄ")},
    {QStringLiteral("偶数"), QStringLiteral("ぐうすう"), QStringLiteral("EVEN"), QStringLiteral("even"),
     QStringLiteral("ＥＶＥＮ"), QStringLiteral("ｅｖｅｎ")},
    {QStringLiteral("マーク"), QStringLiteral("まーく"), QStringLiteral("MARK"), QStringLiteral("mark"),
     QStringLiteral("ＭＡＲＫ"), QStringLiteral("ｍａｒｋ")},
    {QStringLiteral("スペース"), QStringLiteral("すぺーす"), QStringLiteral("SPACE"), QStringLiteral("space"),
     QStringLiteral("ＳＰＡＣＥ"), QStringLiteral("ｓｐａｃｅ")},
  };
  for (int I = 0; I < 5; ++I) {
    if (kNames[I].contains(Name)) return I;
  }
  return -1;
}

QStringList TRs232c::ListPorts() {
  QStringList Ports;
  const QDir Dev(QStringLiteral("/dev"));
  // Device nodes are neither files nor directories to Qt; without QDir::System they would not be
  // listed.
  const QStringList Names =
      Dev.entryList({QStringLiteral("ttyS*"), QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")}, QDir::System);
  for (const QString& Name : Names) {
    // Every ttyS node exists whether a UART is fitted or not; only those
    // with a device behind them are ports.
    if (!QFileInfo::exists(QStringLiteral("/sys/class/tty/%1/device").arg(Name))) continue;
    Ports << Dev.filePath(Name);
  }
  // Shorter names come first, so ttyS2 precedes ttyS10, which plain text order would reverse.
  std::sort(Ports.begin(), Ports.end(), [](const QString& A, const QString& B) {
    return A.size() != B.size() ? A.size() < B.size() : A < B;
  });
  return Ports;
}

bool TRs232c::Open() {
  if (Opened()) return false;
  LastError.clear();
  const QByteArray Path = portname.toLocal8Bit();
  // O_NONBLOCK keeps the open from waiting for a carrier and gives Read and Write the EAGAIN they
  // rely on. O_NOCTTY keeps the port from becoming the controlling terminal, and O_CLOEXEC keeps
  // child processes from inheriting the descriptor and with it the lock.
  Fd = ::open(Path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (Fd < 0) {
    LastError = OpenErrorText(portname, errno);
    return false;
  }
  // No sharing: a second opener is refused while we hold it (the lock also
  // for the superuser, whom TIOCEXCL lets through).
  if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
    LastError = OpenErrorText(portname, EBUSY);
    ::close(Fd);
    Fd = -1;
    return false;
  }
  if (::ioctl(Fd, TIOCEXCL) != 0 || !Configure()) {
    // Configure leaves its own text when the settings are refused; otherwise errno of the failed
    // call gives the reason.
    if (LastError.isEmpty()) LastError = OpenErrorText(portname, errno);
    ::close(Fd);
    Fd = -1;
    return false;
  }
  ::tcflush(Fd, TCIOFLUSH);
  // Created only after the settings and the flush, so bytes received earlier are not announced.
  Notifier = std::make_unique<QSocketNotifier>(Fd, QSocketNotifier::Read);
  QObject::connect(Notifier.get(), &QSocketNotifier::activated, [this] { Readable(); });
  if (OnOpen) OnOpen();
  return true;
}

bool TRs232c::Configure() {
  termios T{};
  if (::tcgetattr(Fd, &T) != 0) return false;
  ::cfmakeraw(&T);
  const speed_t Speed = SpeedOf(bps);
  const tcflag_t Size = SizeOf(charbit);
  // Refused before anything is written to the device. The stop bit flag can only choose between
  // one and two.
  if (Speed == B0 || Size == 0 || stopbit == QStringLiteral("1.5")) {
    LastError = QStringLiteral("通信ポート %1 はこの通信設定では使えません。").arg(portname);
    return false;
  }
  ::cfsetispeed(&T, Speed);
  ::cfsetospeed(&T, Speed);
  // CLOCAL ignores the modem status lines, so a device that raises no carrier can still be used;
  // CREAD turns the receiver on.
  T.c_cflag = (T.c_cflag & ~CSIZE) | Size | CREAD | CLOCAL;
  if (stopbit == QStringLiteral("1")) T.c_cflag &= ~CSTOPB;
  if (stopbit == QStringLiteral("2")) T.c_cflag |= CSTOPB;
  const int Parity = ParityCode(paritymode);
  if (Parity >= 0) {
    // All three flags are cleared first, since each code sets just those it needs. CMSPAR fixes
    // the parity bit: at one with PARODD (mark), at zero without it (space).
    T.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    if (Parity == 1) T.c_cflag |= PARENB | PARODD;
    if (Parity == 2) T.c_cflag |= PARENB;
    if (Parity == 3) T.c_cflag |= PARENB | PARODD | CMSPAR;
    if (Parity == 4) T.c_cflag |= PARENB | CMSPAR;
  }
  // With flow control off, RTS is left to SetRTS, and the XON and XOFF byte values arrive as
  // ordinary data.
  T.c_cflag &= ~CRTSCTS;
  T.c_iflag &= ~(IXON | IXOFF | IXANY);
  return ::tcsetattr(Fd, TCSANOW, &T) == 0;
}

bool TRs232c::Close() {
  if (!Opened()) return false;
  // The notifier goes first so that it never watches a closed descriptor. OnClose runs while Fd is
  // still open, which lets the handler lower DTR and RTS.
  Notifier.reset();
  if (OnClose) OnClose();
  const bool Ok = ::close(Fd) == 0;
  Fd = -1;
  return Ok;
}

void TRs232c::Lose() {
  // Called from the notifier's own signal: it may not be deleted there.
  Notifier->setEnabled(false);
  Notifier.release()->deleteLater();
  ::close(Fd);
  Fd = -1;
  // Raised last, when Opened is already false. OnClose is not called on this path.
  if (OnLost) OnLost();
}

void TRs232c::Readable() {
  if (InQueCount() > 0) {
    // Bytes the handler leaves unread wake the notifier again. The handler may also close the
    // port, so nothing here touches Fd afterwards.
    if (OnRXCHAR) OnRXCHAR();
    return;
  }
  // Readable with nothing to read: the other end hung up or the device went
  // away. Waiting again would wake at once, forever.
  pollfd P{Fd, POLLIN, 0};
  if (::poll(&P, 1, 0) >= 0 && (P.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0) {
    char Probe = 0;
    // Asking for zero bytes consumes nothing. A result of 0 or EAGAIN counts as a false wake-up
    // and the port stays open.
    const ssize_t R = ::read(Fd, &Probe, 0);
    if (R == 0 || errno == EAGAIN) return;
  }
  Lose();
}

int TRs232c::InQueCount() const {
  if (!Opened()) return -1;
  int N = 0;
  // A failed query counts as an empty queue, which sends Readable on to its hang-up check.
  if (::ioctl(Fd, FIONREAD, &N) != 0) return 0;
  return N;
}

bool TRs232c::Read(void* Buffer, int Count) {
  if (!Opened() || Count < 0) return false;
  auto* Out = static_cast<char*>(Buffer);
  int Done = 0;
  while (Done < Count) {
    const ssize_t R = ::read(Fd, Out + Done, static_cast<std::size_t>(Count - Done));
    if (R > 0) {
      Done += static_cast<int>(R);
    } else if (R < 0 && errno == EAGAIN) {
      // The time-out covers one wait, not the whole call: with 30000 ms, three bytes arriving 20
      // seconds apart are all read. On failure, bytes already taken stay in Buffer and are gone
      // from the port.
      if (!WaitFor(Fd, POLLIN, rxtimeout)) return false;
    } else if (R < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

bool TRs232c::ReadChar(uint8_t& Value) { return Read(&Value, 1); }

bool TRs232c::Write(const std::string& Bytes) {
  if (!Opened()) return false;
  std::size_t Done = 0;
  while (Done < Bytes.size()) {
    const ssize_t R = ::write(Fd, Bytes.data() + Done, Bytes.size() - Done);
    if (R > 0) {
      // The device may take only part: if 4 of 10 bytes went out, the next write starts at the
      // fifth. A later failure does not call those 4 back.
      Done += static_cast<std::size_t>(R);
    } else if (R < 0 && errno == EAGAIN) {
      if (!WaitFor(Fd, POLLOUT, txtimeout)) return false;
    } else if (R < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

bool TRs232c::SetLine(int Bit, bool Flag) {
  if (!Opened()) return false;
  // These requests set or clear only the given bit, so DTR and RTS do not disturb each other.
  return ::ioctl(Fd, Flag ? TIOCMBIS : TIOCMBIC, &Bit) == 0;
}

bool TRs232c::SetRTS(bool Flag) { return SetLine(TIOCM_RTS, Flag); }
bool TRs232c::SetDTR(bool Flag) { return SetLine(TIOCM_DTR, Flag); }
