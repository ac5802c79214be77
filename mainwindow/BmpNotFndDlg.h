#pragma once
// The dialog asked when a drawing links a picture file that is not where the
// drawing says: look for it, take it (or every picture) from the drawing's
// folder, give it (or every picture) up, or keep it with its link as a
// frame. Its results are the file
// component's TPictureChoice values; InstallPictureDialogs hands the dialog
// and a picture open dialog to a file component.

#include <QDialog>

class QLabel;
class QWidget;
class TMvkFileCtrl;

class TBmpNotFndDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TBmpNotFndDlg(QWidget* Parent = nullptr);

  // The stored folder and file name of the missing picture.
  void SetPicture(const QString& Folder, const QString& FileName);
  // Ends the dialog as the button with this result would (tests).
  void Choose(int Result) { done(Result); }

  QLabel* BmpNameLb = nullptr;
  QLabel* FileNameLb = nullptr;
};

// Lets Ctrl ask the user about missing pictures (TBmpNotFndDlg) and choose a
// picture file (a standard open dialog), both shown through the
// user-interface services; the question has Parent as its parent.
void InstallPictureDialogs(TMvkFileCtrl& Ctrl, QWidget* Parent);
