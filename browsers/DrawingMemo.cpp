#include "browsers/DrawingMemo.h"

#include <QFile>
#include <QFileInfo>
#include <string>

#include "platform/Cp932.h"
#include "platform/RegularFile.h"
#include "platform/StoredLines.h"

namespace {

const char kMvkMagic[] = "morvek(c)dataMVK";
const char kJwcMagic[] = "jw_cad(c)data";
const char kWorkGroupMark[] = "Mvk_Work_Group";

// A text file line is never longer than this for any file the program
// writes; a longer one is cut, so a file without line ends cannot make the
// reader hold it whole.
constexpr qint64 kMaxLine = 4096;
// How much of a batch file the directive search reads at most.
constexpr qint64 kMaxBatchBytes = 1 << 20;

// Bytes up to the first zero, at most Size of them, from Offset of Head.
std::string ZeroEnded(const QByteArray& Head, int Offset, int Size) {
  if (Head.size() <= Offset) return {};
  const QByteArray Field = Head.mid(Offset, Size);
  const int Zero = Field.indexOf('\0');
  return std::string(Field.constData(), static_cast<std::size_t>(Zero < 0 ? Field.size() : Zero));
}

// One line without its line end, at most kMaxLine bytes; false at the end.
bool ReadLine(QFile& File, std::string& Line) {
  if (File.atEnd()) return false;
  QByteArray Bytes = File.readLine(kMaxLine);
  if (Bytes.isEmpty() && File.atEnd()) return false;
  while (Bytes.endsWith('\n') || Bytes.endsWith('\r')) Bytes.chop(1);
  Line.assign(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
  return true;
}

// Blanks and control characters off both ends (CP932 lead bytes are above
// 0x80, so a byte test never cuts a character).
std::string Trimmed(const std::string& S) {
  std::size_t B = 0, E = S.size();
  while (B < E && static_cast<uint8_t>(S[B]) <= 0x20) ++B;
  while (E > B && static_cast<uint8_t>(S[E - 1]) <= 0x20) --E;
  return S.substr(B, E - B);
}

// A directive line: its first '#' at character 1..9 followed by "jw".
bool IsDirectiveLine(const std::string& Line) {
  const std::size_t Hash = Line.find('#');
  return Hash != std::string::npos && Hash < 9 && Line.compare(Hash + 1, 2, "jw") == 0;
}

}  // namespace

void ReadMvkFileMemo(const QString& Path, QString& Memo) {
  Memo.clear();
  QFile File;
  if (!mvk::OpenRegularFile(Path, File)) return;
  const QByteArray Head = File.read(132);
  if (!Head.startsWith(QByteArray(kMvkMagic))) {
    Memo = kBadMvkMemo;
    return;
  }
  Memo = mvk::Cp932ToQString(ZeroEnded(Head, 68, 64));
}

void ReadJwcFileMemo(const QString& Path, QString& Memo) {
  Memo.clear();
  QFile File;
  if (!mvk::OpenRegularFile(Path, File)) return;
  const QByteArray Head = File.read(104);
  if (!Head.startsWith(QByteArray(kJwcMagic))) {
    Memo = kBadJwcMemo;
    return;
  }
  Memo = mvk::Cp932ToQString(ZeroEnded(Head, 40, 32) + ZeroEnded(Head, 72, 32));
}

void ReadWorkGroupMemo(const QString& Path, QString& Memo) {
  Memo.clear();
  mvk::TStoredLines Read;
  QString Unused;
  switch (mvk::ReadStoredLines(Path, mvk::kMaxStoredLinesBytes, Read, Unused)) {
    case mvk::TStoredRead::Missing:
    case mvk::TStoredRead::Failed: return;
    case mvk::TStoredRead::Read: break;
  }
  if (Read.Lines.isEmpty() || Read.Lines.first() != QLatin1String(kWorkGroupMark)) {
    Memo = kBadMvkMemo;
    return;
  }
  if (Read.Lines.size() > 1) Memo = Read.Lines[1];
}

bool IsJwBatchFile(const QString& Path, QString& Memo) {
  Memo.clear();
  QFile File;
  if (!mvk::OpenRegularFile(Path, File)) return false;
  bool First = true;
  std::string Line;
  while (File.pos() < kMaxBatchBytes && ReadLine(File, Line)) {
    Line = Trimmed(Line);
    if (Line.empty()) continue;
    if (First) {
      // The first line names the transform ("REM name"); it is never a
      // directive. It is in the editor's encoding, as the batch file's
      // reader takes it.
      mvk::TStoredLines Named;
      QString Unused;
      if (mvk::DecodeStoredLines(QByteArray::fromStdString(Line), Named, Unused) && !Named.Lines.isEmpty()) {
        Memo = Named.Lines.first().mid(4);
      }
      First = false;
    } else if (IsDirectiveLine(Line)) {
      return true;
    }
  }
  return false;
}

bool MatchesFileKinds(uint8_t Kinds, const QString& Path) {
  if (Kinds == 0) return true;
  const QString Ext = QLatin1Char('.') + QFileInfo(Path).suffix().toLower();
  if ((Kinds & fkMvk) && Ext == QLatin1String(".mvk")) return true;
  if ((Kinds & fkJwc) && Ext == QLatin1String(".jwc")) return true;
  if ((Kinds & fkBackup) && Ext == QLatin1String(".$vk")) return true;
  if ((Kinds & fkWorkGroup) && Ext == QLatin1String(".mvg")) return true;
  if ((Kinds & fkBatch) && Ext == QLatin1String(".bat")) {
    QString Memo;
    return IsJwBatchFile(Path, Memo);
  }
  // Here a batch file is a shell script or any program carrying the
  // directive lines; a Windows .bat file is listed but refused when run.
  if ((Kinds & fkBatch) && Ext != QLatin1String(".bat")) {
    QString Memo;
    return IsJwBatchFile(Path, Memo);
  }
  return false;
}

bool FileMemoOf(const QString& Path, QString& Memo) {
  const QString Ext = QFileInfo(Path).suffix().toLower();
  if (Ext == QLatin1String("mvk") || Ext == QLatin1String("$vk")) {
    ReadMvkFileMemo(Path, Memo);
  } else if (Ext == QLatin1String("jwc")) {
    ReadJwcFileMemo(Path, Memo);
  } else if (Ext == QLatin1String("mvg")) {
    ReadWorkGroupMemo(Path, Memo);
  } else if (Ext == QLatin1String("bat")) {
    IsJwBatchFile(Path, Memo);
  } else {
    Memo.clear();
    return false;
  }
  return true;
}
