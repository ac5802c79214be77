/*
 * Builds a MIME package and a desktop entry from one table of types, writes them under the user's
 * data folder and has the desktop's tools read them in. Registering and unregistering each fill a
 * result that the helpers share: Write records files and the error, Run records tools that gave no
 * exit code. Files are changed before the databases are refreshed, since the tools read what lies
 * on disk. Every tool call goes through RunTool, which prefers a runner set from outside to the
 * system's tools.
 */
#include "platform/DesktopRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <utility>

#include "platform/SafeSaveFile.h"

namespace mvk {

namespace {

// Names the file on disk and is also what xdg-mime gets as the default program, so both uses must
// stay the same.
const char* const kDesktopFileName = "morvek.desktop";
const char* const kMimeFileName = "morvek.xml";
// A tool that does not answer within this time is left running no longer.
constexpr int kToolTimeoutMs = 30000;

struct TMimeType {
  const char* Name;
  const char* Glob;
  const char* Comment;
};

// Comment is UTF-8 and decoded as such, while Name and Glob are read as Latin-1. All three go into
// the XML unescaped, so they must hold no markup characters.
const TMimeType kMimeTypes[] = {
    {"application/x-morvek-drawing", "*.mvk", "MORVEK図面ファイル"},
    {"application/x-jwc-drawing", "*.jwc", "JW_CADデータファイル"},
    {"application/x-morvek-workgroup", "*.mvg", "MORVEKワークグループファイル"},
};

int RunSystemTool(const QString& Tool, const QStringList& Arguments) {
  const QString Program = QStandardPaths::findExecutable(Tool);
  if (Program.isEmpty()) return -1;
  QProcess Process;
  Process.start(Program, Arguments);
  if (!Process.waitForFinished(kToolTimeoutMs)) {
    Process.kill();
    // Reaps the killed process before QProcess is destroyed.
    Process.waitForFinished();
    return -1;
  }
  // After a crash the exit code means nothing, so it counts as -1 too.
  return Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
}

// Returned by reference so that SetDesktopToolRunner can exchange it in place; empty until one is
// set.
TDesktopToolRunner& Runner() {
  static TDesktopToolRunner Current;
  return Current;
}

int RunTool(const QString& Tool, const QStringList& Arguments) {
  return Runner() ? Runner()(Tool, Arguments) : RunSystemTool(Tool, Arguments);
}

QString DataHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }
QString ApplicationsDir() { return DataHome() + QStringLiteral("/applications"); }
QString MimeDir() { return DataHome() + QStringLiteral("/mime"); }
QString DesktopFile() { return ApplicationsDir() + QLatin1Char('/') + QLatin1String(kDesktopFileName); }
QString MimeFile() { return MimeDir() + QStringLiteral("/packages/") + QLatin1String(kMimeFileName); }

// The program as the Exec key's first word: quoted, with the characters
// the desktop entry format reserves inside quotes escaped.
QString ExecWord(const QString& Program) {
  QString Escaped;
  for (const QChar C : Program) {
    // A desktop entry's string is unescaped once before the quoting of Exec is read, hence two
    // backslashes: a$b is written as a\\$b.
    if (C == u'"' || C == u'`' || C == u'$' || C == u'\\') Escaped += QStringLiteral("\\\\");
    Escaped += C;
  }
  return QLatin1Char('"') + Escaped + QLatin1Char('"');
}

QByteArray DesktopEntry(const QString& Program) {
  QString Types;
  for (const TMimeType& T : kMimeTypes) Types += QLatin1String(T.Name) + QLatin1Char(';');
  // Both values go in with a single arg call, so a %2 within the program's path is not taken for a
  // place to fill; %f is no numbered place and stays for the desktop to replace with the file.
  const QString Text = QStringLiteral(
                           "[Desktop Entry]\n"
                           "Type=Application\n"
                           "Name=MORVEK\n"
                           "Comment=建築・測量用2次元CAD\n"
                           "Exec=%1 %f\n"
                           "Terminal=false\n"
                           "Categories=Graphics;Engineering;\n"
                           "MimeType=%2\n")
                           .arg(ExecWord(Program), Types);
  return Text.toUtf8();
}

QByteArray MimePackage() {
  QString Text = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
  for (const TMimeType& T : kMimeTypes) {
    Text += QStringLiteral("  <mime-type type=\"%1\">\n    <comment>%2</comment>\n"
                           "    <glob pattern=\"%3\"/>\n  </mime-type>\n")
                .arg(QLatin1String(T.Name), QString::fromUtf8(T.Comment), QLatin1String(T.Glob));
  }
  Text += QStringLiteral("</mime-info>\n");
  return Text.toUtf8();
}

// Runs Tool and notes it when it is not installed.
void Run(TDesktopRegistration& Result, const QString& Tool, const QStringList& Arguments) {
  // Only a negative result is noted: a tool that ran and returned 1 is not listed.
  if (RunTool(Tool, Arguments) < 0 && !Result.MissingTools.contains(Tool)) Result.MissingTools << Tool;
}

void RefreshDatabases(TDesktopRegistration& Result) {
  // This tool takes the folder above packages, not the one the XML file lies in.
  Run(Result, QStringLiteral("update-mime-database"), {MimeDir()});
  Run(Result, QStringLiteral("update-desktop-database"), {ApplicationsDir()});
}

bool Write(TDesktopRegistration& Result, const QString& File, const QByteArray& Data) {
  QDir().mkpath(QFileInfo(File).absolutePath());
  QString Error;
  if (SaveFileContents(File, Data, &Error)) {
    Result.Files << File;
    return true;
  }
  Result.Ok = false;
  Result.Error = File + QLatin1Char('\n') + Error;
  return false;
}

}  // namespace

QStringList DesktopMimeTypes() {
  QStringList Types;
  for (const TMimeType& T : kMimeTypes) Types << QLatin1String(T.Name);
  return Types;
}

TDesktopToolRunner SetDesktopToolRunner(TDesktopToolRunner NewRunner) {
  return std::exchange(Runner(), std::move(NewRunner));
}

TDesktopRegistration RegisterDesktopAssociation(const QString& Program) {
  TDesktopRegistration Result;
  // The MIME types come first; if either file fails, no tool runs, and a MIME file already written
  // stays and is listed in Files.
  if (!Write(Result, MimeFile(), MimePackage()) || !Write(Result, DesktopFile(), DesktopEntry(Program))) {
    return Result;
  }
  RefreshDatabases(Result);
  Run(Result, QStringLiteral("xdg-mime"),
      QStringList{QStringLiteral("default"), QLatin1String(kDesktopFileName)} + DesktopMimeTypes());
  return Result;
}

TDesktopRegistration UnregisterDesktopAssociation() {
  TDesktopRegistration Result;
  for (const QString& File : {DesktopFile(), MimeFile()}) {
    if (QFile::exists(File) && QFile::remove(File)) Result.Files << File;
  }
  RefreshDatabases(Result);
  return Result;
}

}  // namespace mvk
