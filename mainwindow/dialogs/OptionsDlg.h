#pragma once
// "オプション": the program's own preferences (screen colours, cursors, mouse
// and keyboard, calculator, auto-save, the recent-file log). The dialog only
// holds what the user edits; RunOptionsDialog loads it from the window and
// applies and stores what OK confirms.

#include <QDialog>
#include <array>
#include <functional>

#include "platform/CanvasTypes.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class TMainForm;

class TFormDlg : public QDialog {
 public:
  explicit TFormDlg(QWidget* Parent = nullptr);

  // The canvas colour table (0 background, 1..6 pens, 7 temporary points,
  // 8 non-pickable data, 9 the inverse of 0, 10 dimensions).
  void SetColors(const std::array<TColor, 11>& Colors);
  void GetColors(std::array<TColor, 11>& Colors) const;
  void UpdateHistoryControls();
  // "標準に戻す".
  void LoadStandardColors();

  QCheckBox* SaveSettings = nullptr;  // "次からはこの設定で起動する"
  QCheckBox* FormSizeSave = nullptr;
  QSlider* PrnPrevLW = nullptr;
  QCheckBox* DispLayerRead = nullptr;
  QCheckBox* CrossCursor = nullptr;
  QCheckBox* MMBtnUses = nullptr;
  QCheckBox* LBtnMenuUses = nullptr;
  QCheckBox* CalcUses = nullptr;
  std::array<QRadioButton*, 3> CalcLayout{};
  QCheckBox* AutoSave = nullptr;
  QSpinBox* AutoSaveTime = nullptr;
  QCheckBox* File000Save = nullptr;
  QLineEdit* File000Name = nullptr;
  QLineEdit* File000Folder = nullptr;
  QPushButton* BrowseFolder = nullptr;
  QCheckBox* File000Mode = nullptr;
  // Per pen: "" unchanged, "0" the standard cursor, else a cursor file.
  std::array<QString, 6> CursorChoices;
  // "カーソル変更" (a file asked for) and "標準カーソル" of pen Pen's
  // pop-up menu; the choice goes to OnCursorChosen at once.
  void ChooseCursor(int Pen, bool Standard);
  std::function<void(int Pen, const QString& Choice)> OnCursorChosen;

 private:
  QWidget* ScreenPage();
  QWidget* OperationPage();
  QWidget* AutoSavePage();
  QWidget* OtherPage();
  QPushButton* ColorPanel(int Index, const QString& Caption);
  void ShowColor(int Index);
  void PickColor(int Index);

  std::array<TColor, 11> Colors{};
  std::array<QPushButton*, 11> Panels{};
};

// The options dialog over the main window; true when confirmed with OK.
bool RunOptionsDialog(TMainForm& Form);
// Folder and name of the recent-file log joined as the program stores it.
QString JoinHistoryFile(const QString& Folder, const QString& Name);
