#pragma once
// TZ16Dlg: sixteen small canvases side by side, the 16 layers of the
// current group ("レイヤ一覧") or the 16 groups ("グループ一覧"), each drawing
// its layer or group alone. A right click makes one current, another click
// steps its display state, and a click on its caption bar renames it.

#include <QDialog>
#include <QSize>
#include <array>
#include <functional>

#include "platform/CanvasTypes.h"

class QLineEdit;
class QMenuBar;
class TMainForm;
class TMvkCanvas;
class TMvkGrid;

class TZ16Dlg : public QDialog {
 public:
  static constexpr int Count = 16;
  // Mode 0 the layers of the current group, 1 the groups; How as the opener
  // passed it (1 opens the layer arrangement at once).
  TZ16Dlg(TMainForm& Form, int Mode, int How, QWidget* Parent);

  // A thumbnail's size on a screen ScreenHeight pixels high.
  static QSize ThumbnailSize(int ScreenHeight);
  // Places the thumbnails and the window for a screen of size Screen.
  void FormShow(QSize Screen);
  QString CaptionOf(int Index) const;
  void CanvasMouseDown(int Index, bool RightButton, int Y);
  // Enter in the rename box: the name of the thumbnail being renamed.
  void CapEdEnter();
  // "レイヤ整理": the layer arrangement of the current group, run by the
  // command engine (which owns the dialog and its undo step); the
  // thumbnails show the result. Without an engine nothing happens.
  void LayerArrange();
  // Set by the command engine when it comes up.
  inline static std::function<void(TMainForm&)> OnLayerArrange;

  std::array<TMvkCanvas*, Count> Canvases{};
  QLineEdit* CapEd = nullptr;
  QMenuBar* Z16Menu = nullptr;
  int Mode = 0;
  int How = 0;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  // The thumbnails were fitted to the screen with the window's frame.
  bool FittedToFrame = false;
  TMvkGrid& Grid() const;
  int CurrentIndex() const;
  void RefreshCaption(int Index);
  void PaintThumbnail(int Index);
  void ShowRenameBox(int Index);
  TMainForm& Form;
  std::array<TColor, 7> Colours{};
  int RenameIndex = -1;
};
