#pragma once
// TGrpDlg ("表示設定"): the viewer control's display settings. Page 1 decides
// which groups and layers the viewer paints in full, grey or not at all and
// holds the freehand pen; page 2 edits which survey point kinds show and how
// survey points and parcels are labelled.
//
// The viewer's paint reads the group grid's shown and pickable flags and the
// LayerVisible / LayerSearchable tables straight from the dialog, so a
// change made on page 1 shows at the next paint whether the dialog ends
// with OK or Cancel. Page 2 reaches the viewer only through StoreSettings.

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

#include "platform/CanvasTypes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QTabWidget;
class QTableWidget;
class TMvkGrid;
class TMvkList;

// The survey page as the viewer hands it over and takes it back.
struct TViewerSurveySettings {
  std::array<uint8_t, 4> SurveyLabelShown{};
  std::array<uint8_t, 4> SurveyLabelKind{};
  std::array<uint8_t, 4> ParcelLabelShown{};
  std::array<uint8_t, 4> ParcelLabelKind{};
  std::array<uint8_t, 10> KindShown{};
  std::array<std::string, 10> KindNames;  // CP932
  uint8_t LabelFill = 0;
};

class TGrpDlg : public QDialog {
 public:
  static constexpr int Cells = 16;
  // Rows of SokutenSG: 1..4 the survey labels, 5 the separator, 6..9 the
  // parcel labels.
  static constexpr int SeparatorRow = 5;

  explicit TGrpDlg(QWidget* Parent = nullptr);
  ~TGrpDlg() override;

  // ---- state ----
  uint8_t CurrentGroup = 0;
  std::array<std::array<uint8_t, 17>, 16> LayerVisible{};
  std::array<std::array<uint8_t, 17>, 16> LayerSearchable{};
  std::array<uint8_t, 16> WriteLayers{};
  std::array<std::array<std::string, 16>, 16> LayerNames;  // CP932, at most 8 bytes
  std::array<TMvkList*, 10> Lists{};  // the viewer canvas's lists, only counted
  bool AllKindsMark = false;

  // ---- components ----
  QTabWidget* PageControl1 = nullptr;
  TMvkGrid* GroupGrid = nullptr;
  TMvkGrid* LayerGrid = nullptr;
  QCheckBox* UsesPenCB = nullptr;
  QComboBox* PenColor = nullptr;
  QLabel* Label4 = nullptr;
  QSlider* PenSizeTB = nullptr;
  QLabel* Label5 = nullptr;
  QCheckBox* DispMarkSizeCB = nullptr;
  QTableWidget* SvrTypesSG = nullptr;
  QTableWidget* SokutenSG = nullptr;
  QCheckBox* TextBkModeCB = nullptr;
  QComboBox* SokutenCtCB = nullptr;

  // ---- the viewer's calls ----
  // Content flags of the group grid from Lists; the group grid's write
  // index, which becomes CurrentGroup.
  uint8_t SetGroupFlags();
  // Fills the layer grid for the group grid's write index; that group's
  // write layer.
  uint8_t ShowGroupLayers();
  void LoadSurveySettings(const TViewerSurveySettings& S);
  void StoreSettings(TViewerSurveySettings& S) const;
  void UpdatePenControls();
  // The pen colour chosen in PenColor, and choosing one (a colour not in
  // the list is added under its hexadecimal value).
  TColor ChosenPenColor() const;
  void ChoosePenColor(TColor Color);

  // ---- handlers ----
  void GroupGridWriteIndexChange(int Maker);
  void LayerGridMouseUp();
  void UsesPenCBClick() { UpdatePenControls(); }
  void SvrTypesSGMouseDown(int Row);
  void SvrTypesSGSelectCell(int Col, int Row);
  // False for a cell that cannot be selected (the separator row).
  bool SokutenSGSelectCell(int Col, int Row);
  // The kind list's choice goes into the cell it was placed over.
  void SokutenCtCBChange(int Index);
  // Closing takes the grids' hints away with the dialog.
  void done(int Result) override;

 private:
  QWidget* BuildLayerPage();
  QWidget* BuildSurveyPage();
  void FormCreate();
  static QString KindText(uint8_t Kind);
  static uint8_t KindOf(const QString& Text);

  int KindListRow = -1;  // the SokutenSG row the kind list was placed over
};
