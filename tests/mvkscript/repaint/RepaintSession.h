#pragma once
// What the repaint tables share: the real window on a drawing of every
// entity kind, the runner's repaint check on after every line, and a line
// run on its own so that a table can tell which of its lines left the
// screen other than a full repaint of the same view.

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "commands/CommandCategories.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"

namespace repaint_tables {

// The file category: its items open, save, print and end the program.
inline constexpr int kFileCategory = 28;

// The script line that chooses Category (the axis-angle interrupt's by its
// display).
inline QString StartOf(int Category) {
  return Category == kAxisAngleCategory ? QStringLiteral("axis-angle\n") : QStringLiteral("category %1\n").arg(Category);
}

// A copy in ENV's folder of the drawing of every kind: group 1 holds an
// angle dimension, every list has entities, texts of several kinds and a
// picture's frame. A session's steps may save the drawing it opened.
inline QString EveryKindDrawing(const TScriptTestEnv& Env) {
  const QString Copy = Env.Path(QStringLiteral("every-kind-v260.mvk"));
  QFile::remove(Copy);
  QFile::copy(QStringLiteral(MORVEK_SOURCE_DIR "/tests/fixtures/mvk/every-kind-v260.mvk"), Copy);
  QFile::setPermissions(Copy, QFile::ReadOwner | QFile::WriteOwner);
  return Copy;
}

// A window on DRAWING with the repaint check on; null, with the reason as
// a failure, when it did not start. Boxes a step brings up take their
// default button: the tables look at the screen, not at what a step says.
inline std::unique_ptr<TScriptSession> StartOn(const QString& Drawing) {
  auto Session = std::make_unique<TScriptSession>(4, QStringLiteral(MORVEK_PROGRAM_FOLDER));
  Session->ScriptUi().SetBoxesCounted(true);
  QString Error;
  if (!Session->Start(Drawing, Error)) {
    ADD_FAILURE() << Error.toStdString();
    return nullptr;
  }
  return Session;
}

// Whether a failure is the repaint check's: what the window shows differs
// from a full repaint.
inline bool IsRepaintFailure(const QString& Failure) {
  return Failure.contains(QStringLiteral("differs from a full repaint"));
}

// Runs LINES (one step or a few) as script NAME; the repaint check's
// failure, empty when every line left the screen as a repaint draws it.
// Other failures (an item not shown where a table reaches another level)
// are not the tables' concern.
inline QString RepaintFailureOf(TScriptSession& Session, const QString& Lines, const QString& Name) {
  const qsizetype Before = Session.Failures().size();
  Session.Run(Lines, Name);
  const QStringList& After = Session.Failures();
  for (qsizetype i = Before; i < After.size(); ++i) {
    if (IsRepaintFailure(After[i])) return After[i];
  }
  return QString();
}

}  // namespace repaint_tables
