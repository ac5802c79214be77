#pragma once
// TTextListDlg ("文字リスト"): the small stay-on-top window of stock phrases
// for the text entry. Phrases are grouped in categories; the category list
// and the phrases of each category live in files of the folder PhraseFolder
// (mainwindow/dialogs/PhraseFolder.h) and are edited through the context
// menus of the two lists. A click on a phrase raises OnTextLBClick; what is
// done with the phrase is the owner's (mainwindow/dialogs/TextEntryWindows.h).

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;

class TTextListDlg : public QDialog {
 public:
  // The window's size before the user changed it.
  static constexpr int kDesignWidth = 193;
  static constexpr int kDesignHeight = 164;

  explicit TTextListDlg(QWidget* Parent = nullptr);

  // Where "Dirs3.tre" and the phrase files lie, ending with '/'.
  QString PhraseFolder;

  // Fills the lists from PhraseFolder: when "Dirs3.tre" exists the
  // categories from it, category CategoryIndex chosen and its phrases shown
  // (an index outside the list chooses none and keeps the phrases shown).
  // Without it the lists keep what they show.
  void LoadLists(int CategoryIndex);

  // The chosen category (-1 none), the selected phrase (empty none) and the
  // lists' entries.
  int CategoryIndex() const;
  QString SelectedPhrase() const;
  QStringList Phrases() const;
  QStringList Categories() const;

  // ---- handlers ----
  // Phrase add, change, delete by the menu item's Tag 0, 1, 2.
  void N1Click(int Tag);
  // Category add.
  void N3Click();
  // Category change, delete by Tag 1, 2.
  void N4Click(int Tag);
  // A mouse press on List at Pos (viewport pixels): the right button selects
  // the entry under the pointer before the context menu opens.
  void TextLBMouseDown(QListWidget* List, Qt::MouseButton Button, QPoint Pos);
  // The context menus are opening: their change and delete items only
  // while an entry is selected.
  void PopupMenu1Popup();
  void PopupMenu2Popup();
  // A category was chosen: its phrases are shown.
  void KategLBClick();
  void FormResize();

  // A phrase was clicked (TextLB's OnClick).
  std::function<void()> OnTextLBClick;

  // ---- controls (named as the form lays them out) ----
  QListWidget* TextLB = nullptr;
  QListWidget* KategLB = nullptr;
  QCheckBox* InputModeCB = nullptr;
  QLabel* Label1 = nullptr;  // "カテゴリー"
  QLabel* Label2 = nullptr;  // "時に入力"
  QMenu* PopupMenu1 = nullptr;  // the phrases'
  QMenu* PopupMenu2 = nullptr;  // the categories'
  QAction* N1Add = nullptr;
  QAction* N1Change = nullptr;
  QAction* N1Delete = nullptr;
  QAction* N3 = nullptr;
  QAction* N4Change = nullptr;
  QAction* N4Delete = nullptr;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  bool RequireCategory() const;
  // False (and said again) when Refused names a file that could not be read.
  static bool RequireReadable(const QString& Refused);
  // Lines into the chosen category's file, and Names into the category
  // list, in the form of the file there; false (and said) when it could
  // not be written.
  bool SavePhrases(const QStringList& Lines) const;
  bool SaveCategories(const QStringList& Names) const;
  void ShowPhrasesOf(int Category);
  static void SetItems(QListWidget* List, const QStringList& Items);
  // Why the category list or the chosen category's phrases could not be
  // read (empty when they were): such a list is never written back.
  QString CategoriesRefused;
  QString PhrasesRefused;
  static QStringList ItemsOf(const QListWidget* List);
};
