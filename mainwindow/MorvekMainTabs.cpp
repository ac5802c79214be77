// The document tabs and the document menu: closing one document or all,
// saving all, the tab memo and the rescaling question of a copy placed
// across drawings.
//
// A document is freed only after another one (or none) is attached to the
// canvas: attaching lets go of the previous document's undo log, which
// must still exist then.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

constexpr std::size_t kMemoBytes = 64;
constexpr int kCopyCategory = 1;
constexpr int32_t kPlacingCopyMode = 34;

const QString kModifiedQuestion = QStringLiteral("は変更されています。保存しますか？");
const QString kScaleQuestion = QStringLiteral(
    "縮尺が違います　自動的に合わせますか\n"
    "※:無視を選択すると縮尺を合わせ、再起動するまでこのメッセージを表示しません");

// The scale question needs the buttons Yes, No and Ignore, a set the
// message boxes do not offer; it ends with mrYes, mrNo or mrIgnore.
class TScaleQuestionDlg : public QDialog {
 public:
  explicit TScaleQuestionDlg(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QGuiApplication::applicationDisplayName());
    auto* Layout = new QVBoxLayout(this);
    auto* Row = new QHBoxLayout();
    auto* Icon = new QLabel(this);
    Icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    Row->addWidget(Icon, 0, Qt::AlignTop);
    Row->addWidget(new QLabel(kScaleQuestion, this), 1);
    Layout->addLayout(Row);
    auto* Buttons = new QDialogButtonBox(this);
    AddButton(*Buttons, QStringLiteral("はい"), mvk::mrYes)->setDefault(true);
    AddButton(*Buttons, QStringLiteral("いいえ"), mvk::mrNo);
    AddButton(*Buttons, QStringLiteral("無視"), mvk::mrIgnore);
    Layout->addWidget(Buttons);
  }

 private:
  QPushButton* AddButton(QDialogButtonBox& Box, const QString& Caption, int Result) {
    QPushButton* Button = Box.addButton(Caption, QDialogButtonBox::ActionRole);
    connect(Button, &QPushButton::clicked, this, [this, Result] { done(Result); });
    return Button;
  }
};

// Hands the tab bar's button presses and releases to the window; the tab
// bar still handles them itself afterwards (a left press switches tabs).
class TFilesTCMouseHook : public QObject {
 public:
  TFilesTCMouseHook(TMainForm& Form, QObject* Parent) : QObject(Parent), Form(Form) {}

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    switch (Event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        const auto* Mouse = static_cast<QMouseEvent*>(Event);
        Form.FilesTCMouseDown(Mouse->button(), Mouse->position().toPoint());
        break;
      }
      case QEvent::MouseButtonRelease: {
        const auto* Mouse = static_cast<QMouseEvent*>(Event);
        Form.FilesTCMouseUp(Mouse->button(), Mouse->position().toPoint());
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  TMainForm& Form;
};

}  // namespace

// ---- closing ----

bool TMainForm::ConfirmCloseCurrent() {
  if (!CurrentValue.Modified) return true;
  const QString Name = QFileInfo(CurrentValue.CurrentFilePath).fileName();
  switch (mvk::AskYesNoCancel(Name + kModifiedQuestion)) {
    case mvk::mrYes:
      // The writer writes the document, so it must hold what the window shows.
      SaveDocumentState();
      return SaveDrawing(false, false);
    case mvk::mrNo:
      return true;
    default:
      return false;
  }
}

bool TMainForm::CloseDrawing() {
  if (!ConfirmCloseCurrent()) return false;
  const int Index = IndexOfDocument(CurrentValue.CurrentDoc);
  if (Index < 0) return false;
  if (DocumentList.size() == 1) {
    ReleaseCurrentDocument();
    DiscardDocument(0);
    CreateFirstDocument();
    return true;
  }
  const int Neighbour = Index > 0 ? Index - 1 : Index + 1;
  SelectTab(Neighbour);
  CurrentValue.CurrentDoc = DocumentList[static_cast<std::size_t>(Neighbour)].get();
  LoadDocumentState(true);
  DiscardDocument(Index);
  TabClickCount = 1;
  return true;
}

bool TMainForm::CloseAllDrawings() {
  SaveDocumentState();
  if (!CloseDocumentsFromLast()) return false;
  CreateFirstDocument();
  return true;
}

// From the last tab to the first, each drawing is shown and, when modified,
// asked about. A Cancel, or a save that fails or is cancelled, stops with
// that drawing current; the drawings closed before it stay closed.
bool TMainForm::CloseDocumentsFromLast(std::vector<std::unique_ptr<TMvkWorkData>>* Keep) {
  for (int i = static_cast<int>(DocumentList.size()) - 1; i >= 0; --i) {
    VisitDocument(i, true);
    if (!ConfirmCloseCurrent()) return false;
    // The canvas lets go of the drawing before it is freed.
    ReleaseCurrentDocument();
    std::unique_ptr<TMvkWorkData> Closed = DiscardDocument(i);
    if (Keep != nullptr) Keep->push_back(std::move(Closed));
  }
  return true;
}

void TMainForm::VisitDocument(int Index, bool WithView) {
  CurrentValue.CurrentDoc = DocumentList[static_cast<std::size_t>(Index)].get();
  LoadDocumentState(WithView);
  SelectTab(Index);
}

std::unique_ptr<TMvkWorkData> TMainForm::DiscardDocument(int Index) {
  if (Index < 0 || Index >= static_cast<int>(DocumentList.size())) return nullptr;
  // The property panel may show an entity of the drawing that goes.
  if (PropertyPanelOpen()) ClosePropertyPanel();
  std::unique_ptr<TMvkWorkData> Doc = std::move(DocumentList[static_cast<std::size_t>(Index)]);
  DocumentList.erase(DocumentList.begin() + Index);
  FileStamps.erase(Doc.get());
  if (Doc.get() == CurrentValue.CurrentDoc) ReleaseCurrentDocument();
  const bool Was = SwitchingTabs;
  SwitchingTabs = true;
  FilesTC->removeTab(Index);
  SwitchingTabs = Was;
  return Doc;
}

void TMainForm::ReleaseCurrentDocument() {
  CanvasP->DetachDocument();
  CurrentValue.CurrentDoc = nullptr;
  CurrentValue.CurLists = CanvasP->DocLists;
  CurrentValue.CurSurveyPoints = CanvasP->SurveyPoints;
}

void TMainForm::SelectTab(int Index) {
  const bool Was = SwitchingTabs;
  SwitchingTabs = true;
  FilesTC->setCurrentIndex(Index);
  SwitchingTabs = Was;
}

// ---- saving all ----

void TMainForm::SaveAllDrawings(bool Overwrite) {
  SaveDocumentState();
  for (int i = static_cast<int>(DocumentList.size()) - 1; i >= 0; --i) {
    TMvkWorkData* Doc = DocumentList[static_cast<std::size_t>(i)].get();
    if (Overwrite && Doc->Modified == 0) continue;
    VisitDocument(i, Overwrite);
    // The save clears the flag itself, except after a save that could not
    // keep the whole drawing (Jw_cad).
    SaveDrawing(Overwrite, false);
    // What the save changed (name, memo, flag) goes back into the document.
    if (Overwrite) {
      SaveDocumentState();
    } else {
      StoreStateKeepingView();
    }
  }
  // The drawings were visited without their views; the one left current
  // is shown with its own.
  if (!Overwrite) LoadDocumentState(true);
}

void TMainForm::StoreStateKeepingView() {
  TMvkWorkData& Doc = *CurrentValue.CurrentDoc;
  const auto Views = Doc.Views;
  const auto Scroll = Doc.ScrollState;
  const uint8_t AxisAngleOn = Doc.AxisAngleOn;
  SaveDocumentState();
  Doc.Views = Views;
  Doc.ScrollState = Scroll;
  Doc.AxisAngleOn = AxisAngleOn;
}

// ---- a copy placed across drawings ----

void TMainForm::AskGroupScaleMismatch(Extended Scale) {
  if (MenuBtns->Selection() != kCopyCategory || CommandValue.CmdMode != kPlacingCopyMode) return;
  if (Scale == CanvasP->DrawScale) return;
  if (!ScaleQuestionIgnored) {
    TScaleQuestionDlg Question(this);
    const int Answer = mvk::Ui().ShowModal(&Question);
    if (Answer == mvk::mrIgnore) {
      ScaleQuestionIgnored = true;
    } else if (Answer != mvk::mrYes) {
      return;
    }
  }
  RescaleCopies(Scale);
}

void TMainForm::RescaleCopies(Extended Scale) {
  CanvasP->DragSelection(CommandValue.CurrentPoint, true);
  CommandValue.RubberMode = 1;
  const Extended Factor = Scale / CanvasP->DrawScale;
  CanvasP->ShiftLayers(Factor, Factor);
}

// ---- the tab bar ----

void TMainForm::FilesTCMouseDown(Qt::MouseButton Button, QPoint Pos) {
  if (Button != Qt::RightButton) return;
  const int Index = FilesTC->tabAt(Pos);
  if (Index < 0 || Index == FilesTC->currentIndex()) return;
  SelectTab(Index);
  FilesTCChange();
  TabClickCount = 1;
  CanvasP->update();
}

// Every second release on the current tab edits its memo; a switch by the
// left button starts the count at 0, so its own release counts as the first.
void TMainForm::FilesTCMouseUp(Qt::MouseButton Button, QPoint Pos) {
  if (Button != Qt::LeftButton) return;
  const int Index = FilesTC->tabAt(Pos);
  if (Index < 0 || Index != FilesTC->currentIndex()) return;
  const uint8_t Before = TabClickCount++;
  if (Before != 2) return;
  EditTabMemo(Index);
  TabClickCount = 1;
}

void TMainForm::EditTabMemo(int Index) {
  QString Memo = mvk::Cp932ToQString(CurrentValue.DrawingMemo);
  if (!mvk::Ui().InputBox(QStringLiteral("メモの変更"), FilesTC->tabText(Index) + QStringLiteral("のメモ"),
                          Memo)) {
    return;
  }
  CurrentValue.DrawingMemo = mvk::Cp932Truncate(mvk::QStringToCp932(Memo), kMemoBytes);
  // Only the flag: the backup of the drawing is not made stale by a memo.
  CurrentValue.Modified = true;
}

void TMainForm::CloseBtnClick() {
  Close1Click();
  if (QWidget* Focused = QApplication::focusWidget(); Focused != nullptr && isAncestorOf(Focused)) {
    Focused->clearFocus();
  }
}

// ---- the document menu ----

void TMainForm::RunDocumentMenuItem(const std::function<void()>& Item, bool EndCommand) {
  // A running command may hold an entity taken up (a text being moved is
  // hidden until it is placed): it ends first, as a tab switch ends it, so
  // that no drawing is saved or closed with it.
  if (EndCommand && CommandValue.CmdMode != 0) MenuBtnsBtnClick();
  MenuP->SaveMenuState();
  const uint32_t Switches = CategorySwitches;
  Item();
  // A command ended by the item (another drawing became current) leaves
  // the top menu it ended with.
  if (CategorySwitches == Switches) MenuP->RestoreMenuState();
}

void TMainForm::Open1Click() {
  RunDocumentMenuItem([this] { OpenFilesDialog(-1); });
}

void TMainForm::Close1Click() {
  RunDocumentMenuItem([this] { CloseDrawing(); }, true);
}

void TMainForm::N47Click() {
  RunDocumentMenuItem(
      [this] {
        SaveDocumentState();
        SaveDrawing(false, false);
      },
      true);
}

void TMainForm::N48Click() {
  RunDocumentMenuItem(
      [this] {
        SaveDocumentState();
        SaveDrawing(true, false);
      },
      true);
}

void TMainForm::N50Click() {
  RunDocumentMenuItem([this] { CloseAllDrawings(); }, true);
}

void TMainForm::N51Click() {
  RunDocumentMenuItem([this] { SaveAllDrawings(false); }, true);
}

void TMainForm::N52Click() {
  RunDocumentMenuItem([this] { SaveAllDrawings(true); }, true);
}

void TMainForm::Print1Click() { ServicesValue.Printing->PrintCurrent(); }

void TMainForm::N54Click() { ServicesValue.Printing->PrintBatch(); }

void TMainForm::CreateDocumentMenu() {
  MDIPpMenu = new QMenu(this);
  MDIPpMenu->setObjectName(QStringLiteral("MDIPpMenu"));
  const auto Item = [this](const char* Name, const QString& Caption, void (TMainForm::*Click)()) {
    QAction* Action = MDIPpMenu->addAction(Caption);
    Action->setObjectName(QString::fromLatin1(Name));
    connect(Action, &QAction::triggered, this, [this, Click] { (this->*Click)(); });
  };
  Item("Open1", QStringLiteral("開く"), &TMainForm::Open1Click);
  Item("Close1", QStringLiteral("閉じる"), &TMainForm::Close1Click);
  Item("N47", QStringLiteral("新規保存"), &TMainForm::N47Click);
  Item("N48", QStringLiteral("上書保存"), &TMainForm::N48Click);
  MDIPpMenu->addSeparator();
  Item("N50", QStringLiteral("全て閉じる"), &TMainForm::N50Click);
  Item("N51", QStringLiteral("全て新規保存"), &TMainForm::N51Click);
  Item("N52", QStringLiteral("全て上書保存"), &TMainForm::N52Click);
  MDIPpMenu->addSeparator();
  Item("N57", QStringLiteral("ﾜｰｸｸﾞﾙｰﾌﾟを開く"), &TMainForm::N57Click);
  Item("N55", QStringLiteral("ﾜｰｸｸﾞﾙｰﾌﾟを保存"), &TMainForm::N55Click);
  MDIPpMenu->addSeparator();
  Item("Print1", QStringLiteral("印刷"), &TMainForm::Print1Click);
  Item("N54", QStringLiteral("まとめて印刷"), &TMainForm::N54Click);

  // The tab bar: the document menu on the right button (after the switch
  // that the press made), the mouse for the memo, and the current tab in
  // white with a navy caption.
  FilesTC->installEventFilter(new TFilesTCMouseHook(*this, FilesTC));
  FilesTC->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FilesTC, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& Pos) { MDIPpMenu->popup(FilesTC->mapToGlobal(Pos)); });
  FilesTC->setStyleSheet(QStringLiteral("QTabBar::tab:selected { background: white; color: #000080; }"));
  connect(CloseBtn, &QToolButton::clicked, this, [this] { CloseBtnClick(); });
}
