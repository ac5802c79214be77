#pragma once
// The library's smaller dialogs: the version box, the folder chooser with
// its content check, and the print line-width and print-colour settings.

#include <QDialog>
#include <array>
#include <cstdint>

#include "dialoglib/Mvk32Support.h"

class QLabel;
class QSpinBox;
class QTabBar;
class QToolButton;
class QTreeView;
class QFileSystemModel;

// TAboutBox ("ﾊﾞｰｼﾞｮﾝ情報").
class TAboutBox : public QDialog {
 public:
  explicit TAboutBox(const QString& Version, QWidget* Parent = nullptr);
  QLabel* VersionLabel = nullptr;
};

// TDirDlg ("図形フォルダー指定"): OK closes only on a folder holding what the
// check mode asks for.
class TDirDlg : public QDialog, public mvk32::TScriptable {
 public:
  TDirDlg(const QString& Caption, int Mode, QWidget* Parent = nullptr);
  // The refusal message for Folder in Mode; empty when the folder passes.
  // A mode other than 0..2 refuses every folder (with no message).
  static QString CheckFolder(int Mode, const QString& Folder, bool& Passes);
  QString Folder() const { return FolderValue; }
  void SetFolder(const QString& Folder);
  void OKBtnClick();
  // "folder PATH", then "ok" through OKBtnClick.
  bool ScriptStep(const QString& Verb, const QStringList& Args) override;

 private:
  int Mode = 0;
  QString FolderValue;
  QLabel* DirLabel = nullptr;
  QTreeView* DirectoryListBox1 = nullptr;
  QFileSystemModel* Model = nullptr;
};

// TPrtColorDlg ("印刷線幅と印刷色の設定").
class TPrtColorDlg : public QDialog, public mvk32::TScriptable {
 public:
  static constexpr int Pens = 6;
  static constexpr int TextKinds = 10;
  static constexpr int LineColorCount = 96;
  static constexpr int TableSize = 256;
  TPrtColorDlg(const uint8_t* Widths, const uint8_t* DotSizes, const int32_t* LineColors, const int32_t* TextColors,
               const int32_t* Colors, QWidget* Parent = nullptr);
  void ReadBack(uint8_t* Widths, uint8_t* DotSizes, int32_t* LineColors, int32_t* TextColors) const;
  bool SaveTicked() const;
  // Sets entry Index of the colour table (a sample's colour dialog on OK).
  void SetTableColor(int Index, int32_t Color);
  void TabConChange();
  // "width I N", "dot I N", "line I COLOR", "text I COLOR", "tab G", "save".
  bool ScriptStep(const QString& Verb, const QStringList& Args) override;

 private:
  void PickColor(int Index);
  std::array<QSpinBox*, Pens> WidthBoxes{};
  std::array<QSpinBox*, Pens> DotBoxes{};
  std::array<QToolButton*, Pens> LineSamples{};
  std::array<QToolButton*, TextKinds> TextSamples{};
  std::array<int32_t, TableSize> Table{};
  QTabBar* TabCon = nullptr;
  class QCheckBox* SaveCB = nullptr;
};
