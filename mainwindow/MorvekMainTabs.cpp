// The document tabs and the document menu: closing one document or all,
// saving all, the tab memo and the rescaling question of a copy placed
// across drawings.

#include "mainwindow/MorvekMain.h"

bool TMainForm::CloseDrawing() { return false; }
bool TMainForm::CloseAllDrawings() { return false; }
void TMainForm::SaveAllDrawings(bool) {}
bool TMainForm::ConfirmCloseCurrent() { return true; }
void TMainForm::DiscardDocument(int) {}
void TMainForm::AskGroupScaleMismatch(Extended) {}
void TMainForm::CloseBtnClick() {}
void TMainForm::FilesTCMouseDown(Qt::MouseButton, QPoint) {}
void TMainForm::FilesTCMouseUp(Qt::MouseButton, QPoint) {}
void TMainForm::Open1Click() {}
void TMainForm::Close1Click() {}
void TMainForm::N47Click() {}
void TMainForm::N48Click() {}
void TMainForm::N50Click() {}
void TMainForm::N51Click() {}
void TMainForm::N52Click() {}
void TMainForm::Print1Click() {}
void TMainForm::N54Click() {}
void TMainForm::CreateDocumentMenu() {}
