#include "mainwindow/BmpNotFndDlg.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "files/MvkFileCtrl.h"
#include "mainwindow/FileDialogBrowser.h"
#include "platform/UiServices.h"

namespace {

struct TChoiceButton {
  const char* Name;
  const char* Caption;
  int Result;
};

// In the order the dialog shows them.
constexpr TChoiceButton kButtons[] = {
    {"OKBtn", "この画像の場所を自分で探す", pcBrowse},
    {"CancelBtn", "この画像は図面ﾃﾞｰﾀと同じﾌｫﾙﾀﾞにある", pcFromDrawingFolder},
    {"Button1", "全ての画像が図面ﾃﾞｰﾀと同じﾌｫﾙﾀﾞにある", pcAllFromDrawingFolder},
    {"Button2", "この画像は読み込みをあきらめる", pcSkip},
    {"Button3", "全ての画像の読み込をあきらめる", pcSkipAll},
    // The drawing keeps the picture and its link: it shows as its frame and
    // is saved as it was, to be found again where the file comes back.
    {"KeepBtn", "この画像はﾘﾝｸを残して枠だけ表示する", pcKeepAsStored},
};

const QString kPictureFilter =
    QStringLiteral("画像ファイル|*.bmp;*.jpg;*.jpeg;*.wmf;*.emf;*.ico|すべてのファイル|*");

}  // namespace

TBmpNotFndDlg::TBmpNotFndDlg(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("リンクされている画像が見つかりません！"));
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(new QLabel(QStringLiteral("元の場所："), this));
  BmpNameLb = new QLabel(this);
  BmpNameLb->setObjectName(QStringLiteral("BmpNameLb"));
  Layout->addWidget(BmpNameLb);
  Layout->addWidget(new QLabel(QStringLiteral("ファイル名："), this));
  FileNameLb = new QLabel(this);
  FileNameLb->setObjectName(QStringLiteral("FileNameLb"));
  Layout->addWidget(FileNameLb);
  auto* Question = new QLabel(
      QStringLiteral("図面データに貼り付けてある画像ファイルが見つかりませんでした　どうしますか？"), this);
  Question->setWordWrap(true);
  Layout->addWidget(Question);
  for (const TChoiceButton& B : kButtons) {
    auto* Button = new QPushButton(QString::fromUtf8(B.Caption), this);
    Button->setObjectName(QString::fromLatin1(B.Name));
    Button->setAutoDefault(false);
    const int Result = B.Result;
    connect(Button, &QPushButton::clicked, this, [this, Result] { done(Result); });
    Layout->addWidget(Button);
  }
}

void TBmpNotFndDlg::SetPicture(const QString& Folder, const QString& FileName) {
  BmpNameLb->setText(Folder);
  FileNameLb->setText(FileName);
}

void InstallPictureDialogs(TMvkFileCtrl& Ctrl, QWidget* Parent) {
  // Closing the dialog without a button gives mrCancel, which is the
  // choice to give this picture up: a user who closes the window is not
  // asked the same question again and again.
  Ctrl.OnPictureMissing = [Parent](TMvkFileCtrl*, const QString& Folder, const QString& FileName) {
    TBmpNotFndDlg Dlg(Parent);
    Dlg.SetPicture(Folder, FileName);
    return mvk::Ui().ShowModal(&Dlg);
  };
  Ctrl.OnChoosePicture = [](TMvkFileCtrl*, const QString& StartName) {
    TFileDialogRequest Request;
    Request.Filter = kPictureFilter;
    Request.Folder = QFileInfo(StartName).absolutePath();
    Request.FileName = QFileInfo(StartName).fileName();
    const QStringList Files = RunFileDialog(Request);
    return Files.isEmpty() ? QString() : Files.front();
  };
}
