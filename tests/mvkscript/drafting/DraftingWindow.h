#pragma once
// The real window at a whole zoom, driven by script lines, for the tables
// of drafting at the sizes drawings are made: the scale set in the scale
// box, the drawing given back by the undo button after each row, and the
// ends of its lines looked up.

#include <QComboBox>
#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"

class TDraftingWindow {
 public:
  // Zoom pixels per millimetre; the screen is not compared with its
  // repaint (the scripts of the commands do that), since at these sizes it
  // would take most of the run.
  explicit TDraftingWindow(int Zoom) : Session(std::make_unique<TScriptSession>(Zoom, QStringLiteral(MORVEK_PROGRAM_FOLDER))) {
    Env.Apply();
    Session->SetRepaintCheck(false);
    QString Error;
    Started = Session->Start(QString(), Error);
    if (!Started) ADD_FAILURE() << Error.toStdString();
    if (Started) BaseStep = Canvas().UndoList->TopStepId();
  }

  bool IsStarted() const { return Started; }
  TMvkCanvas& Canvas() { return *Session->Form().CanvasP; }
  TScriptSession& Script() { return *Session; }

  // The script's lines; false (and a failure naming Where) when one failed.
  bool Run(const QString& Lines, const std::string& Where) {
    const auto Failures = Session->Failures().size();
    Session->Run(Lines, QStringLiteral("script"));
    if (Session->Failures().size() == Failures) return true;
    ADD_FAILURE() << Where << ": "
                  << Session->Failures().mid(static_cast<int>(Failures)).join(QLatin1Char('\n')).toStdString();
    return false;
  }

  // 1:Scale typed into the scale box.
  bool SetScale(int Scale) {
    TMainForm& Form = Session->Form();
    Form.ScaleBox->setEditText(QString::number(Scale));
    return Form.ScaleBoxClick();
  }

  // The step to give back to: the drawing as it is now.
  void Mark() { BaseStep = Canvas().UndoList->TopStepId(); }

  // The category switch ends the command, the undo button takes back every
  // step since the mark.
  void GiveBack(const std::string& Where) {
    Run(QStringLiteral("category 5\n"), Where);
    for (int i = 0; i < 40 && Canvas().UndoList->TopStepId() != BaseStep; ++i) Run(QStringLiteral("undo\n"), Where);
    EXPECT_EQ(Canvas().UndoList->TopStepId(), BaseStep) << Where << ": the undo button did not give the drawing back";
  }

  // How many ends of the drawing's lines lie within Reach of (X, Y).
  int LineEndsAt(double X, double Y, double Reach) {
    const TMvkList& Lines = *Canvas().DocLists[lkLines];
    int Count = 0;
    for (int i = 0; i < Lines.Count(); ++i) {
      const auto* Line = dynamic_cast<const TMvkLine*>(Lines.Item(i));
      if (Line == nullptr || Line->State == 4) continue;
      for (const TFPoint P : {Line->GetPos(), Line->GetEndPos()}) {
        if (std::hypot(P.X - X, P.Y - Y) < Reach) ++Count;
      }
    }
    return Count;
  }

  static QString Number(double V) { return QString::number(V, 'f', 4); }
  static QString At(double X, double Y) { return Number(X) + QLatin1Char(' ') + Number(Y); }

 private:
  TScriptTestEnv Env;
  std::unique_ptr<TScriptSession> Session;
  bool Started = false;
  uint64_t BaseStep = 0;
};
