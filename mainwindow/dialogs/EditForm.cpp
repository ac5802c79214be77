/*
 * Lets the user write or load plain text, align it and end with a result code, after which the
 * caller reads the lines. The QTextEdit document holds the text, and loading, adding and clearing
 * go through SetLines, which also puts the chosen alignment back. Alignment is the one formatting
 * state kept beside the editor; word wrap is read from the editor itself. Menu actions call the
 * Click handlers directly, and the edit items are greyed out just while their menu is open.
 */
#include "mainwindow/dialogs/EditForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "mainwindow/FileDialogBrowser.h"
#include "mainwindow/dialogs/TextLinesFile.h"
#include "platform/CanvasFont.h"
#include "platform/UiServices.h"

const QString TEditForm::kOpenFilter = QStringLiteral("テキストファイル|*.txt;*.csv");

TEditForm::TEditForm(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("MORVEK　メモ帳モード"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(519, 421);

  Editor = new QTextEdit(this);
  Editor->setObjectName(QStringLiteral("Editor"));
  // Pasted text loses its formatting here, so the document stays a list of plain lines.
  Editor->setAcceptRichText(false);
  QFont Font;
  // A list of families is set, so the next one can step in where a face is not installed.
  Font.setFamilies(mvk::FaceSubstitutes(QStringLiteral("ＭＳ ゴシック")));
  Font.setPixelSize(13);
  Editor->setFont(Font);
  Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  MainMenu1 = new QMenuBar(this);
  QMenu* FileMenu = MainMenu1->addMenu(QStringLiteral("ファイル"));
  Open1 = FileMenu->addAction(QStringLiteral("ファイルから読込"), this, [this] { Open1Click(); });
  Saveas1 = FileMenu->addAction(QStringLiteral("ファイルに保存"), this, [this] { Saveas1Click(); });

  Edit1 = MainMenu1->addMenu(QStringLiteral("編集"));
  Cut1 = Edit1->addAction(QStringLiteral("切り取り"), this, [this] { Cut1Click(); });
  Cut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  Copy1 = Edit1->addAction(QStringLiteral("コピー"), this, [this] { Copy1Click(); });
  Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  Paste1 = Edit1->addAction(QStringLiteral("張り付け"), this, [this] { Paste1Click(); });
  Paste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  Delete1 = Edit1->addAction(QStringLiteral("削除"), this, [this] { Delete1Click(); });
  Delete1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  Edit1->addSeparator();
  Selectall1 = Edit1->addAction(QStringLiteral("全て選択"), this, [this] { Selectall1Click(); });
  Selectall1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  // The items are enabled as the menu opens; while it is closed all of
  // them stay enabled so that their shortcuts always work.
  connect(Edit1, &QMenu::aboutToShow, this, [this] { Edit1Click(); });
  connect(Edit1, &QMenu::aboutToHide, this, [this] { EnableEditItems(true); });

  QMenu* FormatMenu = MainMenu1->addMenu(QStringLiteral("書式"));
  Left1 = FormatMenu->addAction(QStringLiteral("左揃え"));
  Right1 = FormatMenu->addAction(QStringLiteral("右揃え"));
  Center1 = FormatMenu->addAction(QStringLiteral("中央揃え"));
  for (QAction* Item : {Left1, Right1, Center1}) {
    Item->setCheckable(true);
    // Each connection captures its own Item, which tells the shared AlignClick which entry was
    // chosen.
    connect(Item, &QAction::triggered, this, [this, Item] { AlignClick(Item); });
  }
  Left1->setChecked(true);
  FormatMenu->addSeparator();
  Wordwrap1 = FormatMenu->addAction(QStringLiteral("右端で折り返す"), this, [this] { Wordwrap1Click(); });
  Wordwrap1->setCheckable(true);
  // The check mark, the wrap mode and the hidden horizontal scroll bar below describe the same
  // starting state; Wordwrap1Click later changes the three together.
  Wordwrap1->setChecked(true);
  Editor->setLineWrapMode(QTextEdit::WidgetWidth);
  Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  // This action and the next sit directly on the menu bar, so one click ends the dialog without
  // opening a menu.
  N1 = MainMenu1->addAction(QStringLiteral("図面に書き込んで終了"), this, [this] { N1Click(); });
  Close = MainMenu1->addAction(QStringLiteral("取消終了"), this, [this] { Close1Click(); });

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setMenuBar(MainMenu1);
  Layout->addWidget(Editor);
}

QStringList TEditForm::MemoLines() const { return SplitTextLines(Editor->toPlainText()); }

void TEditForm::SetLines(const QStringList& Lines) {
  Editor->setPlainText(Lines.join(QLatin1Char('\n')));
  // The alignment belongs to the paragraphs, and setPlainText has just replaced them.
  ApplyAlignment();
}

void TEditForm::AddLines(const QStringList& Lines) {
  // Adding nothing returns early, because SetLines would rebuild the text and lose the cursor
  // position and the undo history.
  if (Lines.isEmpty()) return;
  // Going through MemoLines avoids a blank line in between: "a" with a closing line break plus "b"
  // gives two lines, not three.
  SetLines(MemoLines() + Lines);
}

// Goes through SetLines so that the emptied editor keeps the chosen alignment for what is typed
// next.
void TEditForm::Clear() { SetLines({}); }

int TEditForm::GetAlignment() const {
  if (Alignment == Qt::AlignRight) return 3;
  if (Alignment == Qt::AlignHCenter) return 2;
  return 1;
}

bool TEditForm::WordWrap() const { return Editor->lineWrapMode() != QTextEdit::NoWrap; }

void TEditForm::ApplyAlignment() {
  // A separate cursor selects the document, so the user's own cursor and selection stay where they
  // are.
  QTextCursor All(Editor->document());
  All.select(QTextCursor::Document);
  QTextBlockFormat Format;
  Format.setAlignment(Alignment);
  // Merging changes just the alignment and leaves other paragraph properties alone.
  All.mergeBlockFormat(Format);
}

void TEditForm::Open1Click() {
  TFileDialogRequest Request;
  Request.Filter = kOpenFilter;
  const QStringList Chosen = RunFileDialog(Request);
  // An empty list means that no file was chosen, and the text stays as it is.
  if (Chosen.isEmpty()) return;
  QStringList Lines;
  QString Error;
  // The file is read into a local list first, so a failed read leaves the editor's text untouched.
  if (ReadTextLinesFile(Chosen.first(), Lines, &Error) != TTextFileRead::Read) {
    mvk::ShowError(QStringLiteral("ファイル\n") + Chosen.first() + QStringLiteral("\nを読み込めません。\n") + Error);
    return;
  }
  SetLines(Lines);
  Editor->moveCursor(QTextCursor::Start);
  // Comes after SetLines, whose alignment step edits the document and could mark it as modified.
  Editor->document()->setModified(false);
}

void TEditForm::Saveas1Click() {
  TFileDialogRequest Request;
  Request.Save = true;
  const QStringList Chosen = RunFileDialog(Request);
  if (Chosen.isEmpty()) return;
  QString Error;
  if (!WriteTextLinesFile(Chosen.first(), MemoLines(), &Error)) {
    mvk::ShowError(QStringLiteral("ファイル\n") + Chosen.first() + QStringLiteral("\nを保存できません。\n") + Error);
    return;
  }
  // Reached after a successful write; a failed one leaves the modified mark in place.
  Editor->document()->setModified(false);
}

void TEditForm::EnableEditItems(bool All) {
  const bool Selected = All || Editor->textCursor().hasSelection();
  const QMimeData* Clip = QApplication::clipboard()->mimeData();
  // The clipboard may offer no data or hold something other than text, such as an image; Paste
  // needs text that is not empty.
  Paste1->setEnabled(All || (Clip && Clip->hasText() && !Clip->text().isEmpty()));
  Cut1->setEnabled(Selected);
  Copy1->setEnabled(Selected);
  Delete1->setEnabled(Selected);
}

// Judges the items by the selection and clipboard at this moment; the aboutToHide handler enables
// them again.
void TEditForm::Edit1Click() { EnableEditItems(false); }
void TEditForm::Cut1Click() { Editor->cut(); }
void TEditForm::Copy1Click() { Editor->copy(); }
void TEditForm::Paste1Click() { Editor->paste(); }
// Removes the selection without touching the clipboard, and does nothing if no text is selected.
void TEditForm::Delete1Click() { Editor->textCursor().removeSelectedText(); }
void TEditForm::Selectall1Click() { Editor->selectAll(); }

void TEditForm::AlignClick(QAction* Item) {
  // Qt has already toggled the clicked item, so choosing the current alignment again would uncheck
  // it. Setting all three marks keeps exactly one checked.
  for (QAction* Each : {Left1, Right1, Center1}) Each->setChecked(Each == Item);
  Alignment = Item == Right1 ? Qt::AlignRight : Item == Center1 ? Qt::AlignHCenter : Qt::AlignLeft;
  ApplyAlignment();
}

void TEditForm::Wordwrap1Click() {
  // The new state comes from the editor's mode, not from the item's check mark, and the mark is
  // then set to match.
  const bool Wrap = !WordWrap();
  Editor->setLineWrapMode(Wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  Editor->setHorizontalScrollBarPolicy(Wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
  Wordwrap1->setChecked(Wrap);
}

void TEditForm::keyPressEvent(QKeyEvent* Event) {
  // Swallows a plain Esc, which QDialog would take as a rejection; with a modifier it still goes
  // to the base class.
  if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
    Event->accept();
    return;
  }
  QDialog::keyPressEvent(Event);
}

// done() hides the dialog and sets its result without clearing the editor, so the caller can still
// read the lines and the alignment.
void TEditForm::N1Click() { done(mvk::mrOk); }
void TEditForm::Close1Click() { done(mvk::mrCancel); }
