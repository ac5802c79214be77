#pragma once
// The standard file dialogs of the main window and a file browser made of
// one. Every dialog is a non-native QFileDialog shown through
// mvk::Ui().ShowModal, so a test answers it like any other modal dialog:
//
//   ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [&](QFileDialog& d) { d.selectFile(Path); });
//
// Filters are written as the program's menus keep them, description and
// patterns separated by '|' ("DXF形式|*.dxf" or "SXF|*.sfc;*.p21|..."); they
// become Qt name filters here.

#include <QString>
#include <QStringList>
#include <functional>

#include "mainwindow/MvkServices.h"

class QFileDialog;

// "Description|*.a;*.b|..." as Qt name filters ("Description (*.a *.b)").
QStringList QtNameFilters(const QString& Filter);

// The extensions a Qt name filter lists ("SXF (*.sfc *.p21)" -> sfc, p21),
// none for "*" and the like.
QStringList NameFilterExtensions(const QString& NameFilter);

// A non-native QFileDialog's detail view with Japanese sizes and dates,
// each column wide enough for its texts. The words of the dialog come
// from Qt's translations (InstallQtTranslations).
void ShowFileDialogInJapanese(QFileDialog& Dialog);

// Offers Path (absolute or not) as the dialog's file, so that its chosen
// path is Path itself when the user takes it. Qt's own selectFile turns an
// absolute path in a folder that does not exist into one under the shown
// folder (a save then names a folder the user never typed); here the
// dialog shows the nearest folder that exists and the rest as the name.
void OfferFile(QFileDialog& Dialog, const QString& Path);

struct TFileDialogRequest {
  QString Caption;           // empty: Qt's own title
  bool Save = false;         // a save dialog (one name, offered FileName)
  bool MultiSelect = false;  // open dialogs: several files
  QString Filter;            // as QtNameFilters takes it
  QString Folder;            // where the dialog starts; empty: FileDialogStartFolder()
  QString FileName;          // offered (a name or a full path)
  // Save dialogs: asked once before an existing file would be replaced
  // (true: replace it). None: the question "… ファイルは既に存在します。
  // 上書きしますか？". A caller that asks its own question about the file
  // later answers true here for the files it will ask about.
  std::function<bool(const QString& Path)> MayReplace;
};

// Shows the dialog; the chosen paths, empty when cancelled. A save dialog
// keeps a typed name whose extension one of its file types offers and
// gives any other name the chosen type's extension; when a file of that
// name exists it asks before replacing it, and "no" shows the dialog again.
// ChosenFilter, when given, receives the Qt name filter chosen last.
QStringList RunFileDialog(const TFileDialogRequest& Request, QString* ChosenFilter = nullptr);

// The name a save dialog gives back for Typed: Typed itself when one of
// Filters (Qt name filters) offers its extension (without regard to case),
// else Typed with the first extension of Chosen added; Typed when no
// filter names an extension.
QString SaveNameWithExtension(const QString& Typed, const QStringList& Filters, const QString& Chosen);

// The question before a save replaces the existing file Path; true: yes.
bool AskReplaceFile(const QString& Path);

// Where a file dialog starts when its caller names no folder: the folder
// the installed source gives (the main window's: its current drawing's),
// else the folder of the last file a dialog gave, else the home folder.
QString FileDialogStartFolder();
// The folder of the last file a file dialog gave, or of a drawing opened
// or saved since (NoteFileDialogFolder); empty before the first.
QString LastFileDialogFolder();
void NoteFileDialogFolder(const QString& Folder);
// Installs Source with a memory of the last folder of its own, for as long
// as the guard lives (the window's run); the latest installed is asked.
class TFileDialogFolderSource {
 public:
  explicit TFileDialogFolderSource(std::function<QString()> Source);
  ~TFileDialogFolderSource();
  TFileDialogFolderSource(const TFileDialogFolderSource&) = delete;
  TFileDialogFolderSource& operator=(const TFileDialogFolderSource&) = delete;
};

// The file browser's stand-in: the open modes (-1, 0..2 merge, 10 batch
// files, 21 work groups) choose existing files, several for -1 and the
// merge modes; the save modes (9 drawings, 22 work groups) offer the file
// name. The memo is handed back as it was given and the view mode as asked.
class TFileDialogBrowser : public TBrowserService {
 public:
  bool Browse(const TBrowseRequest& Request, TBrowseResult& Result) override;
};
