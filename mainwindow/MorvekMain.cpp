#include "mainwindow/MorvekMain.h"

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("MORVEK - 無題"));
  resize(1024, 768);
}

TMainForm::~TMainForm() = default;
