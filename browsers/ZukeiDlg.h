#pragma once
// The shape library browser (TZukeiDlg, "図形呼び出し"): fifteen previews a
// page of the symbols of one library folder, from which the user picks one
// to place. Three modes:
//   0 Jw_cad symbols (.jwk) of a group folder "Zukei_<n>" ("Zukei_<n>_"
//     below 10) of the symbol folder (registry "ZukeiDir", "ZukeiGroup");
//   1 shape files (.mvz) of the shape folder, in the order saved in
//     "DispOder.dat" (registry "MvkZukeiDir"), with the folder tree beside;
//   2 line-symbol transform: the blocks of one .mvh file (registry
//     "HenkeiDir", "HenkeiFile"; LineSymbolFile.h).
//
// Entry point for the shape and line-symbol commands:
//   TZukeiDlg Dlg(DataDir);                  // the folder-search caches live there
//   Dlg.MainCharSets = ...; Dlg.MainDrawScale = ...;   // the main canvas's
//   Dlg.SetShapeReadMode(Folder);            // or SetTransformMode(); mode 0 by default
//   if (mvk::Ui().ShowModal(&Dlg) == mvk::mrOk) {
//     modes 0, 1: Dlg.ChosenLists (entities by list kind) go to the copy lists;
//     mode 2: Dlg.ChosenLines, Dlg.ChosenName, Dlg.ChosenSelectCount start the placement.
//   }
//
// Registry values are strings under the settings key; a key that cannot be
// opened is reported once and the browser goes on with its defaults.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "browsers/LineSymbolFile.h"
#include "core/MvkList.h"
#include "files/MvkShapeFilePreview.h"

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class TDirTreeDlg;
class TMvkCanvas;

class TZukeiDlg : public QDialog {
 public:
  static constexpr int PageSize = 15;

  explicit TZukeiDlg(const QString& DataDir, QWidget* Parent = nullptr);
  ~TZukeiDlg() override;

  void SetTransformMode();
  // The shape-read mode, placed right of the screen's centre so that the
  // folder tree beside it (180 pixels, left of the browser) fits.
  void SetShapeReadMode(const QString& Dir);
  int Mode() const { return ModeValue; }

  // The main canvas's text kinds and drawing scale.
  TPreviewCharSets MainCharSets{};
  Extended MainDrawScale = 1.0L;

  // Reads (Mode "R") or writes a string value of the settings key; false
  // when a value to read is missing or the key cannot be opened.
  bool AccessRegistryValue(QString& Value, const QString& Name, const QString& Mode);

  // ---- lists and pages ----
  // Mode 0: the group folders of the symbol folder, in number order.
  int LoadGroupNames();
  // Mode 2: the .mvh files of the transform folder.
  int ListTransformFiles();
  // Modes 0 and 1: the symbols of the current group or shape folder.
  int ListShapes();
  int LoadTransformFile();
  void ShowPage();
  void NextPage();
  void PrevPage();
  void CanvasClick(int Index);
  void CanvasRightUp(int Index);
  void CancelMove();
  void GroupClick(int Row);
  void SaveOrder();  // JunBtn: "DispOder.dat" of the shape folder
  bool SetFolderFromTree(const QString& Folder);

  // ---- state ----
  QString SymbolDir;      // mode 0: the symbol folder; mode 2: the transform folder
  QString ShapeReadDir;   // mode 1
  QString CurrentGroup;   // mode 0: a group folder name; mode 2: a file name
  QStringList GroupFolders;
  QStringList Names;      // the previews' names (files, or block names in mode 2)
  int PageStart = 0;
  int MovingIndex = -1;   // mode 1: the entry being moved, -1 none
  TLineSymbolFile Transform;

  // ---- result ----
  std::array<TMvkItems, 10> ChosenLists;
  QStringList ChosenLines;
  QString ChosenName;
  int ChosenSelectCount = 0;

  // ---- components ----
  std::array<TMvkCanvas*, PageSize> Canvases{};
  // Whether each preview's file was read whole.
  std::array<bool, PageSize> Read{};
  QPushButton* PrevBtn = nullptr;
  QPushButton* NextBtn = nullptr;
  QPushButton* FolderBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* JunBtn = nullptr;
  QWidget* IdoP = nullptr;
  QLabel* Label1 = nullptr;
  QListWidget* GroupCBox = nullptr;
  // The folder tree beside the browser in the shape-read mode; null before
  // the browser shows and in the other modes.
  TDirTreeDlg* FolderTree() const { return SideTree.get(); }

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

 private:
  void PrepareMode0();
  void PrepareMode1();
  void PlaceFolderTree();
  void PrepareMode2();
  // The folder choice of the mode, starting at its folder, else at Named
  // (the folder the settings name), else at the current folder.
  bool ChooseFolder(const QString& Named = QString());
  void FolderBtnClick();
  void LoadCanvas(int Slot);
  void PaintCanvas(int Slot);
  QString GroupPath() const;

  int ModeValue = 0;
  QString DataDir;
  bool Shown = false;
  bool RegistryReported = false;
  std::unique_ptr<TDirTreeDlg> SideTree;
};

// The group folder name of number N: "Zukei_1_" .. "Zukei_9_", "Zukei_10" ..
QString ShapeGroupFolderName(int N);
// A group's shown name: the first line of its "Zu_name.dat" cut to 10
// characters, or "図形_" and its number.
QString ShapeGroupName(const QString& GroupFolder, int N);
// The shape files of Folder in display order: the names of "DispOder.dat"
// that still exist, then the others in folder order.
QStringList OrderedShapeFiles(const QString& Folder);
