#pragma once
// Runs one of the tools as a program and keeps what it printed.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct TRun {
  int Exit = -1;
  QByteArray Out;
  QString Err;
};

inline TRun RunTool(const char* Program, const QStringList& Args) {
  QProcess P;
  P.start(QString::fromUtf8(Program), Args);
  TRun R;
  if (!P.waitForFinished(120000) || P.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << Program << " did not finish normally";
    return R;
  }
  R.Exit = P.exitCode();
  R.Out = P.readAllStandardOutput();
  R.Err = QString::fromUtf8(P.readAllStandardError());
  return R;
}

// A file of the tools' own fixtures.
inline QString Fixture(const char* Name) { return QStringLiteral(TOOLS_TEST_DIR "/fixtures/") + Name; }
