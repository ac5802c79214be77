/*
 * Shows stock phrases beside their categories and keeps both in text files of one folder.
 * LoadLists fills the category list; from then on a change of the chosen row runs KategLBClick,
 * which reads that category's file into the phrase list. The menu handlers go the other way: they
 * check that the list they would rewrite was readable, ask for text, write the file and only then
 * touch the widgets. The widgets hold the only copy of the lists, so an edit starts from what they
 * show. PhraseFolder has to be set before LoadLists, or nothing is read.
 */
#include "mainwindow/dialogs/TextListDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "mainwindow/dialogs/PhraseFolder.h"
#include "mainwindow/dialogs/TextLinesFile.h"
#include "platform/UiServices.h"

namespace {

constexpr int kPhraseCategoryListWidth = 72;

const QString kPhraseNoCategoryText = QStringLiteral("先にカテゴリーを作成又は選択してください。");

// What the lists show before any file of the folder exists.
QStringList SamplePhrases() {
  return {QStringLiteral("和室６畳"), QStringLiteral("和室８畳"), QStringLiteral("洋間"),
          QStringLiteral("子供部屋"), QStringLiteral("台所"),     QStringLiteral("居間"),
          QStringLiteral("風呂"),     QStringLiteral("玄関"),     QStringLiteral("ダイニングキッチン")};
}

void RefusePhraseEdit(const QString& Text) {
  mvk::Beep();
  mvk::ShowMessage(Text);
}

bool MakePhraseFolder(const QString& Folder) {
  // Without a folder the files would land wherever the program was started.
  if (Folder.isEmpty()) {
    mvk::ShowError(QStringLiteral("文字リストを保存するフォルダーがありません。"));
    return false;
  }
  if (QDir().mkpath(Folder)) return true;
  mvk::ShowError(QStringLiteral("文字リストのフォルダー\n") + Folder + QStringLiteral("\nを作成できません。"));
  return false;
}

QString CannotReadText(const QString& FileName, const QString& Reason) {
  return QStringLiteral("文字リストのファイル\n") + FileName + QStringLiteral("\nを読み込めません。\n") + Reason;
}

// MaxBytes has to match the limit used when the same file is read, kMaxPhraseFileBytes or
// kMaxPhraseCategoryBytes; with a larger one here, a file could be written that the dialog will
// not read again. The error is shown here, so callers only stop on false.
bool WritePhraseListFile(const QString& FileName, const QStringList& Lines, qint64 MaxBytes) {
  QString Error;
  if (SaveTextLinesFile(FileName, Lines, &Error, MaxBytes)) return true;
  mvk::ShowError(QStringLiteral("文字リストのファイル\n") + FileName + QStringLiteral("\nを保存できません。\n") + Error);
  return false;
}

}  // namespace

TTextListDlg::TTextListDlg(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("文字リスト"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
  setMinimumSize(150, 120);
  // A list left open does not keep the program running.
  setAttribute(Qt::WA_QuitOnClose, false);

  TextLB = new QListWidget(this);
  TextLB->setToolTip(QStringLiteral("項目編集は右クリック"));
  TextLB->setContextMenuPolicy(Qt::CustomContextMenu);
  // The samples go in before currentRowChanged is connected, and SetItems leaves no row chosen, so
  // RequireCategory refuses phrase edits until a category is picked.
  SetItems(TextLB, SamplePhrases());
  KategLB = new QListWidget(this);
  KategLB->setContextMenuPolicy(Qt::CustomContextMenu);
  KategLB->resize(kPhraseCategoryListWidth, KategLB->height());
  SetItems(KategLB, {QStringLiteral("リスト例")});
  Label1 = new QLabel(QStringLiteral("カテゴリー"), this);
  InputModeCB = new QCheckBox(QStringLiteral("ｸﾘｯｸと同"), this);
  InputModeCB->setChecked(true);
  Label2 = new QLabel(QStringLiteral("時に入力"), this);
  // Mouse presses on a list arrive at its viewport, key presses at the list itself. Hence the
  // filter sits on both viewports for the right button and on TextLB for Enter.
  for (QListWidget* List : {TextLB, KategLB}) List->viewport()->installEventFilter(this);
  TextLB->installEventFilter(this);

  PopupMenu1 = new QMenu(this);
  N1Add = PopupMenu1->addAction(QStringLiteral("慣用句追加"), this, [this] { N1Click(0); });
  N1Change = PopupMenu1->addAction(QStringLiteral("慣用句変更"), this, [this] { N1Click(1); });
  N1Delete = PopupMenu1->addAction(QStringLiteral("慣用句削除"), this, [this] { N1Click(2); });
  PopupMenu2 = new QMenu(this);
  N3 = PopupMenu2->addAction(QStringLiteral("カテゴリー追加"), this, [this] { N3Click(); });
  N4Change = PopupMenu2->addAction(QStringLiteral("カテゴリー変更"), this, [this] { N4Click(1); });
  N4Delete = PopupMenu2->addAction(QStringLiteral("カテゴリー削除"), this, [this] { N4Click(2); });
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
  connect(PopupMenu2, &QMenu::aboutToShow, this, [this] { PopupMenu2Popup(); });
  connect(TextLB, &QWidget::customContextMenuRequested, this,
          [this](QPoint Pos) { PopupMenu1->popup(TextLB->viewport()->mapToGlobal(Pos)); });
  connect(KategLB, &QWidget::customContextMenuRequested, this,
          [this](QPoint Pos) { PopupMenu2->popup(KategLB->viewport()->mapToGlobal(Pos)); });

  connect(TextLB, &QListWidget::itemClicked, this, [this] {
    if (OnTextLBClick) OnTextLBClick();
  });
  // The phrases shown are always the chosen category's, however it was
  // chosen (click, keys, or an edit of the list): an edit of the phrases
  // is written into the chosen category's file.
  connect(KategLB, &QListWidget::currentRowChanged, this, [this] { KategLBClick(); });

  resize(kDesignWidth, kDesignHeight);
  // A hidden widget gets its resize event only when it is shown, so the controls are laid out once
  // by hand.
  FormResize();
}

// With the list's signals blocked, clear and addItems cannot run KategLBClick halfway and read a
// phrase file for a row about to vanish. The list ends with no current row, so choosing row 0
// afterwards is a real change and does emit currentRowChanged.
void TTextListDlg::SetItems(QListWidget* List, const QStringList& Items) {
  const QSignalBlocker Quiet(List);
  List->clear();
  List->addItems(Items);
  List->setCurrentRow(-1);
}

QStringList TTextListDlg::ItemsOf(const QListWidget* List) {
  QStringList Items;
  for (int i = 0; i < List->count(); ++i) Items << List->item(i)->text();
  return Items;
}

QStringList TTextListDlg::Phrases() const { return ItemsOf(TextLB); }
QStringList TTextListDlg::Categories() const { return ItemsOf(KategLB); }
int TTextListDlg::CategoryIndex() const { return KategLB->currentRow(); }

// An item can be current without being selected, for example after a click with Ctrl takes the
// selection away. Both are checked, so a phrase that is not highlighted counts as none.
QString TTextListDlg::SelectedPhrase() const {
  const QListWidgetItem* Item = TextLB->currentItem();
  return Item && Item->isSelected() ? Item->text() : QString();
}

void TTextListDlg::LoadLists(int CategoryIndex) {
  CategoriesRefused.clear();
  if (PhraseFolder.isEmpty()) return;
  QStringList Names;
  QString Error;
  const QString ListPath = PhraseCategoryListPath(PhraseFolder);
  switch (ReadTextLinesFile(ListPath, Names, &Error, kMaxPhraseCategoryBytes)) {
    case TTextFileRead::Missing:
      // CategoriesRefused stays empty here, so a missing file, unlike an unreadable one, does not
      // stop a category from being added, and adding one creates the file.
      return;
    case TTextFileRead::Failed:
      CategoriesRefused = CannotReadText(ListPath, Error);
      mvk::ShowError(CategoriesRefused);
      return;
    case TTextFileRead::Read:
      break;
  }
  SetItems(KategLB, Names);
  // SetItems left the row at -1, so this emits currentRowChanged even for row 0, and KategLBClick
  // then loads the phrases.
  if (CategoryIndex >= 0 && CategoryIndex < KategLB->count()) KategLB->setCurrentRow(CategoryIndex);
}

void TTextListDlg::KategLBClick() {
  const int Row = CategoryIndex();
  // Row -1 arrives when the last category is taken out. There is no item to read a name from, and
  // N4Click clears the phrase list itself.
  if (Row >= 0) ShowPhrasesOf(Row);
}

// A phrase file that is missing or cannot be read shows an empty list, so
// that the next edit does not write another category's phrases into it.
void TTextListDlg::ShowPhrasesOf(int Category) {
  QStringList Lines;
  const QString FileName =
      PhraseFolder.isEmpty() ? QString() : PhraseFilePath(PhraseFolder, KategLB->item(Category)->text());
  QString Error;
  // The refusal belongs to the category being shown: choosing a readable one lifts it, and coming
  // back to the unreadable one tries the file again.
  PhrasesRefused.clear();
  if (!FileName.isEmpty() && ReadTextLinesFile(FileName, Lines, &Error, kMaxPhraseFileBytes) == TTextFileRead::Failed) {
    PhrasesRefused = CannotReadText(FileName, Error);
    mvk::ShowError(PhrasesRefused);
  }
  SetItems(TextLB, Lines);
}

// A list whose file could not be read shows less than the file holds:
// written back, it would put that in place of the user's file.
bool TTextListDlg::RequireReadable(const QString& Refused) {
  if (Refused.isEmpty()) return true;
  mvk::Beep();
  mvk::ShowError(Refused);
  return false;
}

bool TTextListDlg::RequireCategory() const {
  if (CategoryIndex() >= 0) return true;
  RefusePhraseEdit(kPhraseNoCategoryText);
  return false;
}

bool TTextListDlg::SavePhrases(const QStringList& Lines) const {
  // Callers must have passed RequireCategory: for row -1 item() returns null and text() would be
  // called on it.
  const QString Category = KategLB->item(CategoryIndex())->text();
  const QString FileName = PhraseFilePath(PhraseFolder, Category);
  // A name put into the category file by hand may be no file name of the
  // folder; nothing is written for it.
  if (FileName.isEmpty()) {
    RefusePhraseEdit(PhraseCategoryNameProblem(Category, {}));
    return false;
  }
  return MakePhraseFolder(PhraseFolder) && WritePhraseListFile(FileName, Lines, kMaxPhraseFileBytes);
}

bool TTextListDlg::SaveCategories(const QStringList& Names) const {
  return MakePhraseFolder(PhraseFolder) &&
         WritePhraseListFile(PhraseCategoryListPath(PhraseFolder), Names, kMaxPhraseCategoryBytes);
}

// Each edit is written first and shown only when its file took it: a
// phrase the file cannot hold leaves both the file and the list as they
// were.
void TTextListDlg::N1Click(int Tag) {
  if (!RequireCategory() || !RequireReadable(PhrasesRefused)) return;
  QListWidgetItem* Selected = TextLB->currentItem();
  if (Selected && !Selected->isSelected()) Selected = nullptr;
  const int Row = Selected ? TextLB->row(Selected) : -1;
  QStringList Lines = Phrases();
  QString Text;
  switch (Tag) {
    case 0:
      if (mvk::Ui().InputBox(QStringLiteral("追加する慣用句を入力"), QString(), Text) && !Text.trimmed().isEmpty()) {
        Lines.prepend(Text);
      }
      break;
    case 1:
      if (!Selected) break;
      Text = Selected->text();
      if (mvk::Ui().InputBox(QStringLiteral("変更後の慣用句を入力"), QString(), Text) && !Text.trimmed().isEmpty()) {
        Lines[Row] = Text;
      }
      break;
    case 2:
      if (Selected) Lines.removeAt(Row);
      break;
    default:
      return;
  }
  if (!SavePhrases(Lines)) return;
  // The length tells which edit took place. With nine phrases shown, ten lines mean an insert at
  // the top, eight mean that Row was taken out, and nine mean a changed or untouched row. After a
  // cancelled input Lines equals the list, and the last branch sets a text that is already there.
  if (Lines.size() > TextLB->count()) {
    TextLB->insertItem(0, Lines.first());
  } else if (Lines.size() < TextLB->count()) {
    // takeItem only detaches the item and hands over its ownership, so it is deleted here.
    delete TextLB->takeItem(Row);
  } else if (Row >= 0) {
    Selected->setText(Lines[Row]);
  }
}

void TTextListDlg::N3Click() {
  if (!RequireReadable(CategoriesRefused)) return;
  QString Name;
  if (!mvk::Ui().InputBox(QStringLiteral("追加するカテゴリーを入力"), QString(), Name) || Name.trimmed().isEmpty()) return;
  if (const QString Problem = PhraseCategoryNameProblem(Name, Categories()); !Problem.isEmpty()) {
    RefusePhraseEdit(Problem);
    return;
  }
  // The phrase file of a category deleted earlier stays in the folder; a
  // category of that name takes its phrases back rather than wiping them.
  if (!MakePhraseFolder(PhraseFolder)) return;
  const QString FileName = PhraseFilePath(PhraseFolder, Name);
  const bool Made = !QFileInfo::exists(FileName);
  // The phrase file comes before the category list, so the list on disk does not gain a name whose
  // file could not be written.
  if (Made && !WritePhraseListFile(FileName, {}, kMaxPhraseFileBytes)) return;
  if (!SaveCategories(QStringList{Name} + Categories())) {
    // The category list could not take the name: its new file goes again.
    if (Made) QFile::remove(FileName);
    return;
  }
  KategLB->insertItem(0, Name);
  // Inserting at the top moves a chosen row 0 to row 1, so this is a change of row in that case
  // too. It emits currentRowChanged, and the new category's phrases, none or those of the file
  // found, replace the ones shown.
  KategLB->setCurrentRow(0);
}

void TTextListDlg::N4Click(int Tag) {
  if (!RequireCategory() || !RequireReadable(CategoriesRefused)) return;
  const int Row = CategoryIndex();
  QListWidgetItem* Item = KategLB->item(Row);
  QStringList Names = Categories();
  if (Tag == 1) {
    const QString Old = Item->text();
    QString Name = Old;
    if (!mvk::Ui().InputBox(QStringLiteral("変更後のカテゴリー名を入力"), QString(), Name) || Name.trimmed().isEmpty() ||
        Name == Old) {
      return;
    }
    if (const QString Problem = PhraseCategoryNameProblem(Name, Names, Row); !Problem.isEmpty()) {
      RefusePhraseEdit(Problem);
      return;
    }
    if (!MakePhraseFolder(PhraseFolder)) return;
    // Another file of that name (a deleted category's) is never replaced.
    const QString NewFile = PhraseFilePath(PhraseFolder, Name);
    const QString OldFile = PhraseFilePath(PhraseFolder, Old);
    if (QFileInfo::exists(NewFile)) {
      RefusePhraseEdit(QStringLiteral("「") + Name + QStringLiteral("」の慣用句ファイルが既にあります。"));
      return;
    }
    // Without an old file, as with a category whose phrases were never saved or whose name gives
    // no file, there is nothing to rename. The phrases on screen are then written as the new file.
    const bool Renamed = !OldFile.isEmpty() && QFileInfo::exists(OldFile);
    if (Renamed) {
      if (!QFile::rename(OldFile, NewFile)) {
        mvk::ShowError(QStringLiteral("文字リストのファイル\n") + OldFile + QStringLiteral("\nの名前を変更できません。"));
        return;
      }
    } else if (!WritePhraseListFile(NewFile, Phrases(), kMaxPhraseFileBytes)) {
      return;
    }
    Names[Row] = Name;
    if (!SaveCategories(Names)) {
      // The category list could not take the name: the phrase file keeps
      // the old one.
      if (Renamed) {
        QFile::rename(NewFile, OldFile);
      } else {
        QFile::remove(NewFile);
      }
      return;
    }
    Item->setText(Name);
  } else if (Tag == 2) {
    Names.removeAt(Row);
    if (Names.isEmpty()) {
      // With the last category gone the row becomes -1, which KategLBClick ignores, so the phrases
      // are cleared by hand. The category file is removed instead of being written empty, and a
      // later LoadLists meets it as missing.
      delete KategLB->takeItem(Row);
      SetItems(TextLB, {});
      if (!PhraseFolder.isEmpty()) QFile::remove(PhraseCategoryListPath(PhraseFolder));
      return;
    }
    if (!SaveCategories(Names)) return;
    delete KategLB->takeItem(Row);
    KategLB->setCurrentRow(0);
  }
}

void TTextListDlg::TextLBMouseDown(QListWidget* List, Qt::MouseButton Button, QPoint Pos) {
  if (Button != Qt::RightButton) return;
  // setCurrentItem also selects the entry. On KategLB this changes the category and loads its
  // phrases before the menu opens; a press on empty space finds no item and changes nothing here.
  if (QListWidgetItem* Item = List->itemAt(Pos)) List->setCurrentItem(Item);
}

void TTextListDlg::PopupMenu1Popup() {
  const QListWidgetItem* Item = TextLB->currentItem();
  const bool Selected = Item && Item->isSelected();
  N1Change->setEnabled(Selected);
  N1Delete->setEnabled(Selected);
}

void TTextListDlg::PopupMenu2Popup() {
  const bool Selected = CategoryIndex() >= 0;
  N4Change->setEnabled(Selected);
  N4Delete->setEnabled(Selected);
}

void TTextListDlg::FormResize() {
  const int ClientHeight = height();
  // KategLB keeps its width and TextLB takes the rest. At 193 by 164 with 72 for the categories,
  // TextLB gets 193 - 72 - 11 = 110 by 162, and KategLB stands at x 113 with height 116, which
  // puts the check box at y 135. The max calls keep every size at 1 or more in a tiny window.
  const int KategWidth = KategLB->width();
  TextLB->setGeometry(0, 1, std::max(1, width() - KategWidth - 11), std::max(1, ClientHeight - 2));
  KategLB->setGeometry(TextLB->x() + TextLB->width() + 3, 16, KategWidth, std::max(1, ClientHeight - 48));
  Label1->move(KategLB->x() + 7, 1);
  InputModeCB->move(TextLB->width() + 7, KategLB->y() + KategLB->height() + 3);
  Label2->move(InputModeCB->x() + 17, InputModeCB->y() + 17);
}

void TTextListDlg::resizeEvent(QResizeEvent* Event) {
  QDialog::resizeEvent(Event);
  FormResize();
}

bool TTextListDlg::eventFilter(QObject* Watched, QEvent* Event) {
  // The press is looked at but not consumed: it goes on to the base call, and the list handles it
  // as usual. position() is relative to the watched viewport, as itemAt expects.
  if (Event->type() == QEvent::MouseButtonPress) {
    auto* Mouse = static_cast<QMouseEvent*>(Event);
    for (QListWidget* List : {TextLB, KategLB}) {
      if (Watched == List->viewport()) TextLBMouseDown(List, Mouse->button(), Mouse->position().toPoint());
    }
  } else if (Watched == TextLB && Event->type() == QEvent::KeyPress) {
    // Enter takes the phrase as a click does, for the keyboard's sake.
    const int Key = static_cast<QKeyEvent*>(Event)->key();
    const QListWidgetItem* Item = TextLB->currentItem();
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && Item && Item->isSelected()) {
      if (OnTextLBClick) OnTextLBClick();
      // Returning true ends the key here, so neither the list nor the dialog acts on it as well.
      // Without a selected phrase Enter goes on as an ordinary key.
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}
