#pragma once
// TGroupDlg ("ｸﾞﾙｰﾌﾟ指示"): the small tool window through which the user
// chooses the current group among the 16 groups of the drawing and sees
// which groups hold data. Choosing a group refills the main window's layer
// grid with that group's layers (states, names, data marks and write layer)
// and sets the group's drawing scale. It lives as long as the main window,
// docked into its side panel or floating.

#include <QFrame>
#include <array>
#include <string>

#include "mainwindow/panels/MvkGrid.h"

class QLabel;
class QLineEdit;
class TMainForm;

class TGroupDlg : public QFrame {
 public:
  // Group names are kept in a 16-byte field of the drawing.
  static constexpr std::size_t GroupNameBytes = 16;

  TGroupDlg(TMainForm& Form, QWidget* Parent);

  QLabel* Label2 = nullptr;  // "All"
  TMvkGrid* GroupGrid = nullptr;
  QLineEdit* GroupNameEdit = nullptr;
  int ShownGroup = 0;
  TGridOrdering FloatOrdering = go4x4;
  // The layer names of the shown group were edited; they are stored into
  // the name table before another group is shown.
  bool LayerNamesEdited = false;

  int CurrentGroupIndex() const { return GroupGrid->CurrentCell(); }
  void RefreshGroupMarks();
  void RefreshLayerGrid();
  void RefreshLayerMarks();
  void ResetGrids();
  void StoreLayerStates();
  // The group grid's states into the window's group states.
  void StoreGroupStates();
  // The group grid and the layer grid from the window's tables (a document
  // made current, a pattern applied); WriteGroup -1 takes the window's.
  void LoadGroupStates(int WriteGroup = -1);
  void ShowLayerThumbnails(int Mode, int How);
  void ApplyDockLayout(bool Docked);
  // The floating ordering a resize to Width gives from the ordering From:
  // one step at a time through wide 16 x 1, middle 8 x 2 and narrow 4 x 4,
  // so that the middle layout is never passed over.
  static TGridOrdering NextFloatOrdering(TGridOrdering From, int Width);

  // ---- handlers ----
  void GroupGridWriteIndexChange(TMvkGrid* Sender, TEventMaker EventMaker);
  void GroupGridMouseUp();
  void GroupGridCurrentLMouseUp();
  void GroupNameEditClick();
  void Label2MouseDown();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void ShowGroupName();
  void LayDocked();
  void LayFloating();
  TMainForm& Form;
  bool Laying = false;  // ApplyDockLayout is resizing the form
};
