#pragma once
// The registered folders of the file browser: named folders kept in two
// parallel text files in the browser's data folder, "UsesdPath1.dat" (the
// names) and "UsesdPath2.dat" (the paths), one entry per line, CP932 with
// CR LF line ends. Line i of both files is entry i.
//
// The lists are always changed together. Files of unequal length (edited by
// hand, or one of them lost) are paired up to the shorter one, and the next
// save writes both consistently.

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;

struct TRegisteredFolders {
  QStringList Names;
  QStringList Paths;

  // Reads both files from Dir (with or without a trailing separator); a
  // missing names file gives empty lists.
  void Load(const QString& Dir);
  // Replaces both files whole, each in the form it had
  // (platform/StoredLines.h); false, with Error when given, when either
  // cannot be written, and then neither is.
  bool Save(const QString& Dir, QString* Error = nullptr) const;
  void Add(const QString& Name, const QString& Path);
  int Count() const { return static_cast<int>(Names.size()); }
};

inline const QString kRegisteredNamesFile = QStringLiteral("UsesdPath1.dat");
inline const QString kRegisteredPathsFile = QStringLiteral("UsesdPath2.dat");

// "登録フォルダに追加": the name (offered: the folder's shown name) and the
// path of the folder to add. OK with an empty name beeps, says
// "無効な名前です" and stays open.
class TUsesdFldAddDlg : public QDialog {
 public:
  TUsesdFldAddDlg(const QString& Name, const QString& Path, QWidget* Parent = nullptr);
  QLineEdit* NameED = nullptr;
  QLabel* PathText = nullptr;
  void OKBtnClick();
};

// "登録フォルダの整理": delete, rename and reorder the entries; OK hands
// back the edited lists, Cancel leaves the browser's lists as they were.
class TUsesdFldCDlg : public QDialog {
 public:
  TUsesdFldCDlg(const TRegisteredFolders& Folders, QWidget* Parent = nullptr);
  TRegisteredFolders Folders;  // the edited copy
  QListWidget* NamesLB = nullptr;
  QLabel* PathED = nullptr;

  void NamesLBClick();
  void DelBBClick();
  void RenameBBClick();
  // Moves the selected entry by Step (-1 up, +1 down).
  void MoveBy(int Step);

 private:
  void Fill(int Selected);
};
