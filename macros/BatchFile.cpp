#include "macros/BatchFile.h"

#include <QFile>
#include <QFileInfo>

#include "platform/BoundedRead.h"
#include "platform/RegularFile.h"
#include "platform/StoredLines.h"

namespace {

QString TrimControls(const QString& Line) {
  int From = 0;
  int To = static_cast<int>(Line.size());
  while (From < To && Line.at(From).unicode() <= 0x20) ++From;
  while (To > From && Line.at(To - 1).unicode() <= 0x20) --To;
  return Line.mid(From, To - From);
}

// The index of the directive's "#", or -1 when the line has none in reach.
int DirectiveAt(const QString& Line) {
  const int Hash = static_cast<int>(Line.indexOf(QLatin1Char('#')));
  return Hash >= 0 && Hash <= 8 ? Hash : -1;
}

// A chained file must lie in the same folder: a name with a path in it is
// no batch file of this folder.
QString ChainedPath(const TBatchDefinition& Def, const QString& Name) {
  const QString Trimmed = Name.trimmed();
  if (Trimmed.isEmpty() || Trimmed.contains(QLatin1Char('/')) || Trimmed.contains(QLatin1Char('\\')) ||
      Trimmed == QLatin1String("..") || Trimmed == QLatin1String(".")) {
    return QString();
  }
  return Def.BatchFolder + Trimmed;
}

// False when the line ends the reading.
bool ApplyDirective(const QString& Line, int Hash, TBatchDefinition& Def, int& ModeDigit) {
  const QString Rest = Line.mid(Hash + 1);
  if (Rest.isEmpty()) return true;
  const QChar C = Rest.at(0);
  const QChar Next = Rest.size() > 1 ? Rest.at(1) : QChar();
  if (C.isDigit() && C.unicode() < 0x80) {
    Def.MacroLines.append(Rest);
  } else if (C == QLatin1Char('c') || C == QLatin1Char('f')) {
    Def.MacroLines.append(Rest);
  } else if (C == QLatin1Char('e')) {
    return false;
  } else if (C == QLatin1Char('g')) {
    if (Next == QLatin1Char('1')) {
      Def.TransformMode += 10;
    } else {
      Def.MacroLines.append(Rest);
    }
  } else if (C == QLatin1Char('h')) {
    if (Next == QLatin1Char('/')) {
      Def.NextBatchPath = ChainedPath(Def, Rest.mid(2));
    } else if (Next >= QLatin1Char('0') && Next <= QLatin1Char('5')) {
      ModeDigit = Next.unicode() - '0';
    } else if (Next == QLatin1Char('c')) {
      Def.CommandTitle = Rest.mid(2);
    } else if (Next == QLatin1Char('r')) {
      Def.NextBatchPath = Def.BatchPath;
    }
  }
  return true;
}

}  // namespace

void ParseBatchText(const QString& Text, TBatchDefinition& Def) {
  int ModeDigit = -1;
  const QStringList Lines = Text.split(QLatin1Char('\n'));
  for (const QString& Raw : Lines) {
    const QString Line = TrimControls(Raw);
    if (Line.isEmpty()) continue;
    const int Hash = DirectiveAt(Line);
    if (Hash < 0) continue;
    if (!ApplyDirective(Line, Hash, Def, ModeDigit)) break;
  }
  if (ModeDigit >= 0) {
    Def.HasMode = true;
    Def.TransformMode += ModeDigit;
  }
}

bool TBatchDefinition::AsksNothing() const {
  if (!HasMode || (ModeDigit() != 0 && ModeDigit() != 4)) return false;
  for (const QString& L : MacroLines) {
    if (L.isEmpty()) continue;
    const QChar C = L.at(0);
    if ((C.isDigit() && C.unicode() < 0x80) || C == QLatin1Char('c')) return false;
  }
  return true;
}

bool IsJwBatchText(const QString& Text) {
  const QStringList Lines = Text.split(QLatin1Char('\n'));
  for (int i = 1; i < Lines.size(); ++i) {
    const QString Line = TrimControls(Lines[i]);
    const int Hash = DirectiveAt(Line);
    if (Hash >= 0 && Line.mid(Hash + 1, 2) == QLatin1String("jw")) return true;
  }
  return false;
}

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

// The program the first line names, split as the system splits it: after
// "#!" and any blanks, up to the next space or tab (what follows is the
// program's one argument).
QByteArray InterpreterOf(const QByteArray& Line) {
  qsizetype From = 0;
  while (From < Line.size() && IsBlank(Line[From])) ++From;
  qsizetype To = From;
  while (To < Line.size() && !IsBlank(Line[To])) ++To;
  return Line.mid(From, To - From);
}

}  // namespace

QString BatchRunProblem(const QString& Path) {
  const QFileInfo Info(Path);
  if (!Info.isFile()) return QStringLiteral("ファイルがありません");
  if (!Info.isExecutable()) return QStringLiteral("実行が許可されていません（chmod +x で許可してください）");
  QFile File;
  QString Reason;
  if (!mvk::OpenRegularFile(Path, File, Reason)) return QStringLiteral("ファイルが読めません（%1）").arg(Reason);
  const QByteArray Head = File.read(256);
  // A program of the system itself.
  if (Head.startsWith("\x7f" "ELF")) return QString();
  if (!Head.startsWith("#!")) {
    return QStringLiteral("先頭の行に実行するプログラムの指定（#!/bin/sh など）がありません");
  }
  const int End = static_cast<int>(Head.indexOf('\n'));
  const QByteArray Raw = (End < 0 ? Head : Head.left(End)).mid(2);
  // The system would look for a program whose name ends in the return.
  if (Raw.endsWith('\r')) return QStringLiteral("先頭の行が CR LF で終わっています（改行を LF にしてください）");
  const QString Named = QString::fromLocal8Bit(InterpreterOf(Raw));
  if (Named.isEmpty() || !QFileInfo(Named).isExecutable()) {
    return QStringLiteral("先頭の行が指定するプログラム %1 がありません").arg(Named);
  }
  return QString();
}

bool LoadBatchFile(const QString& Path, TBatchDefinition& Def, QString& Error) {
  Def = TBatchDefinition{};
  if (Path.endsWith(QLatin1String(".bat"), Qt::CaseInsensitive)) {
    Error = QStringLiteral("Windowsのバッチファイル(.bat)は実行できません\n%1").arg(Path);
    return false;
  }
  // Written by hand, in the editor's encoding: Shift-JIS, or UTF-8 where
  // the editor runs on Linux; its prompts are shown as written.
  QByteArray Bytes;
  mvk::TStoredLines Read;
  QString Reason;
  if (!mvk::ReadBoundedFile(Path, kMaxBatchFileBytes, Bytes, Reason) || !mvk::DecodeStoredLines(Bytes, Read, Reason)) {
    Error = QStringLiteral("外部変形ファイル\n%1\nを読み込めません。\n%2").arg(Path, Reason);
    return false;
  }
  Def.BatchPath = QFileInfo(Path).absoluteFilePath();
  Def.BatchFolder = QFileInfo(Def.BatchPath).absolutePath() + QLatin1Char('/');
  ParseBatchText(Read.Lines.join(QLatin1Char('\n')), Def);
  return true;
}
