#pragma once
// The settings dialog (TInitSetDlg): the drawing settings of the open
// document on seven pages (groups and layers in start-up-environment mode
// only, grid, text kinds, text base point and leader, dimension, print,
// survey). It edits a copy (TSettingsValues) and changes nothing outside
// itself; OK checks every cell and edit first and stays open on the first
// refused one, so settings are never applied half.

#include <QDialog>
#include <QHash>
#include <array>
#include <string>

#include "core/MvkCharSet.h"
#include "core/MvkWorkData.h"
#include "mainwindow/dialogs/SettingsPreviews.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class TBtnsPanel;
class TPreviewBox;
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
  uint8_t SurveyMarkColor = 1;  // the plot marks' pen 1..6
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
  // The text kinds OK's change flags compare with, when they are not the
  // ones loaded (kinds brought into range, or read from a file).
  void SetKindsBefore(const std::array<TCharSet, 12>& Kinds) { Edited.CharSets = Kinds; }
  // Checks every entry; false (with the field focused and the message
  // shown) leaves Values untouched.
  bool Store(TSettingsValues& Values, TTextKindChanges& Changes);
  void ShowPage(int Page);
  // The page shown, numbered as ShowPage takes it.
  int ShownPage() const;
  // The canvas colours (background 0, pens 1..6, dimension colour 10) the
  // colour buttons, samples and previews are drawn in.
  void SetPenColors(const std::array<TColor, 11>& Colors);
  // What the leader and dimension previews show as the pages stand.
  settingspreviews::TLeaderPreview LeaderPreviewValues() const;
  settingspreviews::TDimensionPreview DimensionPreviewValues() const;

  QCheckBox* ChangeExisting = nullptr;  // "既存文字を変更する"
  QTableWidget* LayerGrid = nullptr;
  QComboBox* CommandList = nullptr;  // over the selected "切替ｺﾏﾝﾄﾞ" cell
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
  std::array<QLineEdit*, 3> LeaderEdits{};  // horizontal, vertical, arrow length
  std::array<QSpinBox*, 3> LeaderUpDowns{};  // tenths of a mm
  TBtnsPanel* ArrowColorPanel = nullptr;
  TBtnsPanel* DotColorPanel = nullptr;
  QPushButton* GridColorButton = nullptr;  // "色指定"
  TPreviewBox* GridSample = nullptr;
  TPreviewBox* LeaderPreview = nullptr;
  TPreviewBox* DimensionPreview = nullptr;
  QTableWidget* DimensionGrid = nullptr;
  QLineEdit* Protrusion = nullptr;
  QLineEdit* Gap = nullptr;
  QComboBox* EndMark = nullptr;
  QSpinBox* ProtrusionUpDown = nullptr;  // tenths of a mm, 0..100
  QSpinBox* GapUpDown = nullptr;         // 0..40
  // The value options: "，" 付加, 文字種, 桁数, 単位付加, ０表示, 単位, φ・r, まるめ.
  std::array<QComboBox*, 8> DimensionOptions{};
  QTabBar* PrintTabs = nullptr;
  QTableWidget* SizeGrid = nullptr;
  QSpinBox* SizeUpDown = nullptr;  // 1..50 at the selected size cell
  QTabBar* ColorGroupTabs = nullptr;
  QTableWidget* PrintColorGrid = nullptr;
  QTableWidget* PitchGrid = nullptr;
  QTableWidget* SurveyItemGrid = nullptr;
  QTableWidget* PointTypeGrid = nullptr;
  QComboBox* SurveyGroupBox = nullptr;
  QCheckBox* SurveyFill = nullptr;
  QCheckBox* MarkSizeLimit = nullptr;
  TBtnsPanel* PlotMarkColorPanel = nullptr;  // "プロットマークの線色"

  // The environment file (start-up-environment mode): the file the dialog
  // is bound to, shown in its caption ("起動時の環境設定-" and the name).
  void BindEnvironmentFile(const QString& FileName);
  const QString& EnvironmentFile() const { return BoundFile; }
  // Where the file boxes open (the program folder; then the folder of the
  // last file read or written).
  void SetFileFolder(const QString& Folder) { FileFolder = Folder; }
  // Reads a whole file into the pages; a refused file (said, unless it is
  // no environment file at all) leaves every page as it was. The text-kind
  // change flags still compare with the kinds the dialog was opened with.
  bool LoadEnvironmentFile(const QString& FileName);
  // Checks every entry, then writes the pages as a file (print setting 0 as
  // the file's); false, with the message shown, when either fails.
  bool SaveEnvironmentFile(const QString& FileName);
  // Text kinds 1..10 of a file into the text-kind grid; nothing else.
  bool ImportTextKinds(const QString& FileName);
  QPushButton* WriteOutButton = nullptr;   // "環境ﾌｧｲﾙ書出", start-up environment only
  QPushButton* ReadInButton = nullptr;     // "環境ﾌｧｲﾙ読込", start-up environment only
  QPushButton* KindImportButton = nullptr;  // "環境ファイルから読込" on the text-kind page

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
  void ShowTextKinds(const std::array<TCharSet, 12>& Kinds);
  // The buttons of the environment file and their boxes.
  void AddFileButtons(class QDialogButtonBox* Buttons);
  QString AskFile(bool Save);
  void WriteOutClicked();
  void ReadInClicked();
  void KindImportClicked();
  bool CheckAll();
  // The preview wiring of the grid, base-point, dimension and print pages.
  QWidget* LeaderBox();
  QWidget* PlotMarkColorBox();
  QWidget* DimensionOptionBox();
  void WirePreviews();
  void LoadPreviewPages(const TSettingsValues& Values);
  void StorePreviewPages(TSettingsValues& Values) const;
  void PickGridColor();
  void ReadDimensionOptions(TDimensionSettings& S) const;
  void LeaderEditDone(int Index);
  void DimensionEditDone(QLineEdit* Edit, bool Leaving);
  void RedrawDimension();
  void RedrawPreviews();
  void ShowSizeGridColors();
  // The grid page's pitch and origin edits, the keys of the number edits
  // and cells, the leave checks of every number edit and the size grid's
  // up-down.
  void WireEdits();
  void WireSizeUpDown();
  void PitchEditDone(QLineEdit* Edit, bool Leaving);
  void OriginEditDone(QLineEdit* Edit, bool Leaving);
  void MoveFocusTo(QLineEdit* Edit);
  void FollowSizeCell();
  void SizeUpDownMoved(int Value);
  void DeleteGroupCell(QTableWidget* Grid);
  void ShowCommandList();
  void TakeCommand(int Index);
  // Return in the text-kind and pitch grids: on to the next number cell.
  void MoveToNextCell(QTableWidget* Grid);
  // The horizontal and the vertical offset cell of the checked base-point
  // position become the offset grid's selection.
  void SelectAnchorCells();
  // A press on the point-type grid's header: every "表示" cell on or off.
  void ShowAllPointTypes();
  // The survey page takes the focus to its point-type grid.
  void EnteringPage();
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // A number field or cell showing Text for a value loaded into it; OK
  // reads back only what no longer shows it, so a value nobody edited is
  // kept whole, digits the field does not show included.
  void ShowLoaded(QLineEdit* Edit, const QString& Text);
  void ShowLoaded(QTableWidget* Grid, int Row, int Col, const QString& Text);
  bool Changed(const QLineEdit* Edit) const;
  bool Changed(const QTableWidget* Grid, int Row, int Col) const;

  bool StartupMode = false;
  bool Loading = false;
  bool CheckingEdit = false;  // a leave check is showing its message
  bool FollowingCell = false;  // the size up-down is taking the cell's value
  bool EntryRefused = false;   // the last cell entry was refused: Return stays
  // Flipped by every press on the point-type grid, header or cells; what
  // the header press then sets all "表示" cells to.
  bool PointTypesOn = false;
  std::array<TColor, 11> PenColors{clBlack, clAqua, clWhite, clLime, clYellow, clFuchsia,
                                   clBlue,  clWhite, clGray, clWhite, clOlive};
  QPushButton* CancelButton = nullptr;
  QPushButton* OkButton = nullptr;
  // The press on OK that took the focus from an edit whose leave check then
  // refused: its click is not the user's OK.
  bool OkPressRefused = false;
  int ShownGroup = 0;
  int ShownPrint = 0;
  TSettingsValues Edited;  // the tables behind the grids that show a part at a time
  QHash<const void*, QString> LoadedTexts;  // by field or cell item
  std::array<int32_t, 12> KindUse{};  // the " 使用" column, kinds 1..10
  QString BoundFile;
  QString FileFolder;
  QTabWidget* Pages = nullptr;
  std::array<QWidget*, 7> PageWidgets{};
};
