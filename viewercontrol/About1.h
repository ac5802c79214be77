/*
 * Declares a dialog whose public widget pointers are filled by the constructor and stay valid
 * while the dialog, their parent, lives.
 */
#pragma once
// TMORVEKcontrolAbout: the viewer control's version box.

#include <QDialog>

class QLabel;
class QPushButton;
class QToolButton;

class TMORVEKcontrolAbout : public QDialog {
 public:
  explicit TMORVEKcontrolAbout(QWidget* Parent = nullptr);

  QToolButton* CtlImage = nullptr;
  QLabel* NameLbl = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* DescLbl = nullptr;
  QLabel* CopyrightLbl = nullptr;
  QPushButton* OkBtn = nullptr;
};
