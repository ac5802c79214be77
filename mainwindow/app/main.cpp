#include <QApplication>

#include "mainwindow/MorvekMain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("MORVEK"));
  TMainForm form;
  form.show();
  return QApplication::exec();
}
