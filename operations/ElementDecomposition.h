#pragma once
// The decomposition of composite things into plain entities. The dialog
// TPenNoSetDlg ("要素分解設定") asks for the colours of the new lines, points
// and arrows, and texts (the dimension decomposition), or, switched to its
// survey-mark use, for the point and line colours of the survey marks and
// whether lines ending inside a mark are cut back to it. The survey-mark
// conversion rebuilds the plot mark of every shown survey point as a point
// and lines or circles of the current group and layer.

#include <QDialog>
#include <array>

#include "operations/WindowSelect.h"
#include "platform/CanvasTypes.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TBtnsPanel;
#include "core/MvkCanvasModel.h"

class TPenNoSetDlg : public QDialog {
 public:
  explicit TPenNoSetDlg(QWidget* Parent = nullptr);

  // The canvas colour table (entries 0 to 10) for the three panels.
  void SetPenColors(const TColor* Colors, int Count);
  // The survey-mark use: no lines panel, the point and line colours and
  // the cut check box.
  void UseForSurveyPoints();

  TBtnsPanel* LineBP = nullptr;
  TBtnsPanel* DotBP = nullptr;
  TBtnsPanel* TextBP = nullptr;
  QCheckBox* LineCutCB = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  std::array<QLabel*, 3> Labels{};
  QLabel* CutNote = nullptr;
};

struct TSurveyMarkChoice {
  uint8_t PointColour = 1;
  uint8_t LineColour = 1;
  // Lines of pickable layers ending inside a mark (above 2) are cut back.
  bool CutLines = false;
};

// Rebuilds the mark of every survey point of a shown kind; Pickable tells
// the layers whose lines may be cut. Every change is logged; the caller
// closes the step ("測点→マーク"). Returns the entities made per list kind.
std::array<int, 10> SurveyMarksToEntities(TMvkCanvasModel& Canvas, const TSurveyMarkChoice& Choice,
                                          const TLayerFilter& Pickable);
// The dialog in its survey-mark use, then the conversion; false (nothing
// made) when it was cancelled.
bool RunSurveyMarksToEntities(TMvkCanvasModel& Canvas, const TLayerFilter& Pickable, std::array<int, 10>& Made);
