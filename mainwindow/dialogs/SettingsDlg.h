#pragma once
// The settings dialog (TInitSetDlg): the drawing settings of the open
// document on seven pages (groups and layers in start-up-environment mode
// only, grid, text kinds, text base point and leader, dimension, print,
// survey). It edits a copy (TSettingsValues) and changes nothing outside
// itself; OK checks every cell and edit first and stays open on the first
// refused one, so settings are never applied half.

#include <QDialog>
#include <array>
#include <string>

#include "core/MvkCharSet.h"
#include "core/MvkWorkData.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabBar;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

struct TSettingsValues {
  // Start-up environment only.
  std::array<std::string, 16> GroupNames;  // CP932
  std::array<int32_t, 16> GroupScales{};   // scale x 100
  T16x16<std::string> LayerNames;          // CP932, at most 8 bytes
  T16x16<uint8_t> LayerColors{};
  T16x16<uint8_t> LayerLineTypes{};
  T16x16<uint8_t> LayerCommands{};
  std::array<std::array<uint8_t, 54>, 16> SwitchTables{};
  std::array<std::array<uint8_t, 4>, 16> CommandWriteLayers{};

  TGridSettings Grid;
  std::array<TCharSet, 12> CharSets{};  // 1..10 text kinds, 11 dimensions
  uint8_t TextAnchor = 1;
  std::array<int16_t, 6> TextAnchorOffsets{};
  uint8_t LeaderType = 0;
  std::array<int16_t, 3> LeaderOffsets{};  // horizontal, vertical, arrow length (0.1 mm)
  std::array<uint8_t, 2> LeaderColors{};
  TDimensionSettings Dimension;
  std::array<PrintSetting, 3> Print{};  // 0 the drawing's, 1 and 2 the PC settings
  int PrintIndex = 0;
  std::array<uint8_t, 10> SurveyKindShown{};
  std::array<std::string, 10> SurveyKindNames;
  std::array<uint8_t, 4> SurveyLabelShown{};
  std::array<uint8_t, 4> SurveyLabelKind{};
  std::array<uint8_t, 4> ParcelLabelShown{};
  std::array<uint8_t, 4> ParcelLabelKind{};
  uint8_t SurveyGroup = 0;
  uint8_t SurveyLabelFill = 0;
  bool MarkSizeLimited = false;
};

// Per text kind 1..10 (and 11 for dimensions) what OK changed.
struct TTextKindChanges {
  std::array<bool, 12> Size{};   // height, width, spacing or font
  std::array<bool, 12> Color{};  // colour number (kinds 1..10)
  bool Any() const;
};

class TInitSetDlg : public QDialog {
 public:
  enum TPage { pgGroups, pgGrid, pgTextKinds, pgBasePoint, pgDimension, pgPrint, pgSurvey };
  static constexpr int MousePickResult = 6;

  // StartupMode shows the group page (page 0); Colors is the canvas colour
  // table for the samples.
  TInitSetDlg(bool StartupMode, QWidget* Parent = nullptr);

  void Load(const TSettingsValues& Values, const std::array<int32_t, 12>& KindUse);
  // Checks every entry; false (with the field focused and the message
  // shown) leaves Values untouched.
  bool Store(TSettingsValues& Values, TTextKindChanges& Changes);
  void ShowPage(int Page);

  QCheckBox* ChangeExisting = nullptr;  // "既存文字を変更する"
  QTableWidget* LayerGrid = nullptr;
  QTableWidget* SwitchGrid = nullptr;
  QTableWidget* CommandGrid = nullptr;
  QTabBar* GroupTabs = nullptr;
  QLineEdit* GroupName = nullptr;
  QComboBox* GroupScale = nullptr;
  QLineEdit* PitchX = nullptr;
  QLineEdit* PitchY = nullptr;
  QLineEdit* OriginX = nullptr;
  QLineEdit* OriginY = nullptr;
  std::array<QRadioButton*, 4> GridDisplay{};
  std::array<QRadioButton*, 3> GridReading{};
  std::array<QRadioButton*, 3> GridLineType{};
  QTableWidget* TextKindGrid = nullptr;
  QTableWidget* OffsetGrid = nullptr;
  std::array<QRadioButton*, 9> AnchorButtons{};
  QComboBox* LeaderEnd = nullptr;
  std::array<QLineEdit*, 3> LeaderEdits{};
  QTableWidget* DimensionGrid = nullptr;
  QLineEdit* Protrusion = nullptr;
  QLineEdit* Gap = nullptr;
  QComboBox* EndMark = nullptr;
  QTabBar* PrintTabs = nullptr;
  QTableWidget* SizeGrid = nullptr;
  QTabBar* ColorGroupTabs = nullptr;
  QTableWidget* PrintColorGrid = nullptr;
  QTableWidget* PitchGrid = nullptr;
  QTableWidget* SurveyItemGrid = nullptr;
  QTableWidget* PointTypeGrid = nullptr;
  QComboBox* SurveyGroupBox = nullptr;
  QCheckBox* SurveyFill = nullptr;
  QCheckBox* MarkSizeLimit = nullptr;

  // "全グループにコピー" and dragging pen From's print colour onto pen To.
  void CopyColorsToAllGroups();
  void CopyPenColor(int FromPen, int ToPen);

 private:
  QWidget* GroupPage();
  QWidget* GridPage();
  QWidget* TextKindPage();
  QWidget* BasePointPage();
  QWidget* DimensionPage();
  QWidget* PrintPage();
  QWidget* SurveyPage();
  void Accepting();
  // A cell the user changed: checked at once by its grid's rule; a refused
  // entry gets its previous text back (or is emptied, where the rule says).
  void CellChanged(QTableWidgetItem* Item);
  bool CheckCell(QTableWidget* Grid, int Row, int Col, const QString& Text, bool Report);
  void ShowGroup(int Group);
  void StoreGroupScale();
  void ShowPrintSetting(int Index);
  void StorePrintSetting(int Index);
  void ShowPrintColors();
  bool Refuse(QWidget* Field, const QString& Message);
  bool CheckAll();

  bool StartupMode = false;
  bool Loading = false;
  int ShownGroup = 0;
  int ShownPrint = 0;
  TSettingsValues Edited;  // the tables behind the grids that show a part at a time
  QTabWidget* Pages = nullptr;
  std::array<QWidget*, 7> PageWidgets{};
};
