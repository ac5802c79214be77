#pragma once
// TLayerPanel: the main window's layer panel in the under panel: the "All"
// area that cycles the display of all layers, the layer grid of the current
// group, and the button of the registered layer-state patterns with the
// normal and exclusive layer modes. Its handlers copy the grid's states into
// the window's layer tables (through the group dialog) and apply the write
// layer's presets.

#include <QFrame>
#include <array>

#include "mainwindow/panels/MvkGrid.h"

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
class TMainForm;

class TLayerPanel : public QFrame {
 public:
  static constexpr int MaxPatterns = 10;
  // Layer names are kept in an 8-byte field of the drawing.
  static constexpr std::size_t LayerNameBytes = 8;

  TLayerPanel(TMainForm& Form, QWidget* Parent);

  TMvkGrid* LayerGrid = nullptr;
  QToolButton* LayerPatanSB = nullptr;
  QMenu* LayerPopupMenu = nullptr;
  QAction* NormalModeItem = nullptr;     // 通常モード
  QAction* ExclusiveModeItem = nullptr;  // 排他モード
  QAction* RegisterItem = nullptr;       // 現在の状態を登録
  QMenu* DeleteMenu = nullptr;           // 登録を削除
  std::array<QAction*, MaxPatterns> DeleteItems{};
  std::array<QAction*, MaxPatterns> PatternItems{};

  // ---- the handlers ----
  void LyrPanelMouseDown(Qt::MouseButton Button);
  void LayerGridMouseUp();
  void LayerGridChange();
  void LayerGridBeforWIChange(int Square, bool& Changeing);
  void LayerGridWriteIndexChange(TMvkGrid* Sender, TEventMaker EventMaker);
  void LayerGridCurrentLMouseUp();
  void LayerGridCurrentRMouseUp();
  void LayerNameEditClick();
  // 通常モード (Exclusive false) and 排他モード (true).
  void SetExclusiveMode(bool Exclusive);
  void LayerPopupMenuPopup();
  // Registers the current states under a name asked for; false when
  // cancelled or all ten slots are taken.
  bool RegisterPattern();
  void ApplyPattern(int Slot);
  void DeletePattern(int Slot);
  // How many patterns the current drawing has registered.
  int PatternCount() const;

  // Makes Layer the write layer as the program does and applies its preset
  // colour and line type; returns its preset command (0..29), -1 none.
  int ApplyWriteLayer(int Layer);

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void CreatePopupMenu();
  void StoreStates();
  // After a click or drag changed which layers are shown or pickable.
  void LayerStatesChanged();
  void ApplyLayerPresets(int Layer, bool WithCommand);
  int CurrentGroup() const;
  TMainForm& Form;
  QLineEdit* NameEdit = nullptr;  // the window's layer-name box
};
