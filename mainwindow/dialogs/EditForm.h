#pragma once
// TEditForm ("MORVEK　メモ帳モード"): the memo pad, a modal plain-text editor
// whose lines the text commands place into the drawing, one text per line.
// It can read its text from a file and write it to one (files of lines in
// code page 932, mainwindow/dialogs/TextLinesFile.h). It ends with mrOk
// from "図面に書き込んで終了" and mrCancel from "取消終了" or the window's
// close button; the caller keeps it and reads its lines and alignment.

#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QTextEdit;

class TEditForm : public QDialog {
 public:
  explicit TEditForm(QWidget* Parent = nullptr);

  // The file dialogs' filter: text and comma-separated files.
  static const QString kOpenFilter;

  // The editor's lines: a line break at the very end starts no line, so an
  // empty editor has none.
  QStringList MemoLines() const;
  void SetLines(const QStringList& Lines);
  void AddLines(const QStringList& Lines);
  void Clear();
  // The text tool's anchor that matches the alignment: left 1, centre 2,
  // right 3 (bottom-left, bottom-centre, bottom-right).
  int GetAlignment() const;
  bool WordWrap() const;

  // ---- handlers ----
  void Open1Click();
  void Saveas1Click();
  void Edit1Click();
  void Cut1Click();
  void Copy1Click();
  void Paste1Click();
  void Delete1Click();
  void Selectall1Click();
  void AlignClick(QAction* Item);
  void Wordwrap1Click();
  void N1Click();
  void Close1Click();

  // ---- controls (named as the form lays them out) ----
  QTextEdit* Editor = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* Saveas1 = nullptr;
  QMenu* Edit1 = nullptr;
  QAction* Cut1 = nullptr;
  QAction* Copy1 = nullptr;
  QAction* Paste1 = nullptr;
  QAction* Delete1 = nullptr;
  QAction* Selectall1 = nullptr;
  QAction* Left1 = nullptr;
  QAction* Right1 = nullptr;
  QAction* Center1 = nullptr;
  QAction* Wordwrap1 = nullptr;
  QAction* N1 = nullptr;
  QAction* Close = nullptr;

 protected:
  // Esc is a key of the text, not the end of the memo pad: a cancelled
  // memo pad may lose its text.
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  // The chosen alignment onto every paragraph; new ones typed or pasted
  // take it from their neighbour.
  void ApplyAlignment();
  void EnableEditItems(bool All);
  Qt::Alignment Alignment = Qt::AlignLeft;
};
