/*
 * Connects the phrase list and the memo pad to the window through the callbacks and pointers of a
 * TTextEntryHost. Both windows are created on first use. A clicked phrase goes to the menu panel,
 * and the list's size, category and input mode are saved at that moment, so that a list created
 * later starts the same way. The memo pad stays alive after its modal run, so its lines and
 * alignment can still be read.
 */
#include "mainwindow/dialogs/TextEntryWindows.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <algorithm>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/EditForm.h"
#include "mainwindow/dialogs/TextListDlg.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

// The menu panel pointer is copied now, while the folder and the mouse position are fetched at
// each call. The host refers into Form throughout, so Form has to outlive it.
TTextEntryHost MainFormTextEntryHost(TMainForm& Form) {
  TTextEntryHost Host;
  Host.MenuP = Form.MenuP;
  Host.PhraseFolder = [&Form] { return Form.DataDir(); };
  Host.MousePosition = [&Form] {
    const QPoint Pixel = Form.Command().MousePixel;
    return Form.CanvasP ? Form.CanvasP->GlobalPointOf(Pixel) : Pixel;
  };
  Host.PhraseCategory = &Form.SettingsRecord().TextListIndex;
  Host.Owner = &Form;
  return Host;
}

QPoint PhraseListPosition(QPoint Mouse, QSize Window, const QRect& Screen) {
  int X = Mouse.x();
  int Y = Mouse.y() - 40;
  // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide, a 300 wide list
  // at mouse x 1800 would end at 2100 and moves to 1620.
  if (X + Window.width() > Screen.right() + 1) X = Screen.right() + 1 - Window.width();
  if (Y + Window.height() > Screen.bottom() + 1) Y = Screen.bottom() + 1 - Window.height();
  // Applied last, so a window larger than the screen still shows its top-left corner; a mouse at y
  // 10 gives -30 and then 0.
  return {std::max(X, Screen.left()), std::max(Y, Screen.top())};
}

TTextEntryWindows::TTextEntryWindows(TTextEntryHost HostValue) : Host(std::move(HostValue)) {}

TTextEntryWindows::~TTextEntryWindows() {
  // Both are QPointers, which become null when the window has already been destroyed, for instance
  // the memo pad along with its parent; deleting null does nothing.
  delete List.data();
  delete Memo.data();
}

void TTextEntryWindows::ShowPhraseList(bool Show) {
  if (!Show) {
    if (!List) return;
    List->hide();
    // Placing a clicked phrase may end the text entry, which closes the
    // list while its click is still being handled.
    if (InPhraseClick) {
      List->deleteLater();
    } else {
      delete List.data();
    }
    // With deleteLater the object still exists for a while, so the pointer is cleared by hand and
    // the next showing creates a new list.
    List = nullptr;
    return;
  }
  if (!List) {
    List = new TTextListDlg();
    const QString Folder = Host.PhraseFolder ? Host.PhraseFolder() : QString();
    // An empty folder stays empty; adding the slash to it would point at the root directory.
    List->PhraseFolder = Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
    List->OnTextLBClick = [this] { PhraseListClick(); };
    List->InputModeCB->setChecked(PhraseInputMode);
    // A width of 0 means that no phrase has been clicked yet, so the list keeps its own initial
    // size.
    if (PhraseListWidth != 0) List->resize(PhraseListWidth, PhraseListHeight);
    const int32_t Category = Host.PhraseCategory ? Host.PhraseCategory->value_or(0) : 0;
    List->LoadLists(Category);
  }
  const QPoint Mouse = Host.MousePosition ? Host.MousePosition() : QPoint();
  QScreen* Screen = QGuiApplication::screenAt(Mouse);
  if (!Screen) Screen = QGuiApplication::primaryScreen();
  const QRect Area = Screen ? Screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
  List->move(PhraseListPosition(Mouse, List->size(), Area));
  List->show();
}

void TTextEntryWindows::PhraseListClick() {
  if (!List) return;
  InPhraseClick = true;
  List->hide();
  // Everything needed from the list is read before the menu panel is called, because entering the
  // phrase may close the list and clear List.
  PhraseListWidth = List->width();
  PhraseListHeight = List->height();
  if (Host.PhraseCategory) *Host.PhraseCategory = List->CategoryIndex();
  const QString Phrase = List->SelectedPhrase();
  PhraseInputMode = List->InputModeCB->isChecked();
  if (Host.MenuP) {
    Host.MenuP->SetComboText(mvk::QStringToCp932(Phrase));
    if (PhraseInputMode) Host.MenuP->CommitInput();
  }
  InPhraseClick = false;
}

TTextListDlg* TTextEntryWindows::PhraseList() const { return List.data(); }
TEditForm* TTextEntryWindows::MemoPad() const { return Memo.data(); }

TEditForm& TTextEntryWindows::EnsureMemoPad() {
  if (!Memo) Memo = new TEditForm(Host.Owner);
  return *Memo;
}

void TTextEntryWindows::ClearMemoPad() {
  if (Memo) Memo->Clear();
}

void TTextEntryWindows::AddMemoLines(const std::vector<std::string>& Lines) {
  QStringList Added;
  for (const std::string& Line : Lines) Added << mvk::Cp932ToQString(Line);
  EnsureMemoPad().AddLines(Added);
}

bool TTextEntryWindows::RunMemoPad() { return mvk::Ui().ShowModal(&EnsureMemoPad()) == mvk::mrOk; }

std::vector<std::string> TTextEntryWindows::MemoLines() const {
  std::vector<std::string> Lines;
  if (!Memo) return Lines;
  for (const QString& Line : Memo->MemoLines()) Lines.push_back(mvk::QStringToCp932(Line));
  return Lines;
}

// Without a memo pad the alignment is reported as 1.
int TTextEntryWindows::MemoAlignment() const { return Memo ? Memo->GetAlignment() : 1; }
