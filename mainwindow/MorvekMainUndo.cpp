// The undo and redo buttons, the undo hint and the modified flag.

#include "mainwindow/MorvekMain.h"

bool TMainForm::CommitUndo(const QString&) { return false; }
void TMainForm::UndoStep(bool) {}
void TMainForm::UndoBtnClick() {}
void TMainForm::RedoBtnClick() {}
void TMainForm::AppHint() {}
void TMainForm::SetModified(bool Value) { CurrentValue.Modified = Value; }
