#pragma once
// TMvkGrid: sixteen cells, one per layer of a group or one per group, that
// show and edit which cells are shown, pickable, protected or "pass" cells,
// which one is the current (writing) cell, and which hold shapes, texts or
// paints. The main window's layer grid and the group dialog's group grid
// are both this control.
//
// Left clicks cycle a cell hidden -> shown -> shown and pickable -> hidden
// (hidden <-> shown in exclusive mode), Ctrl+left toggles protection, a
// right or middle click makes the cell current. A press on the current cell
// starts a drag that shows (right) or hides (left) the cells it crosses.

#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/CanvasTypes.h"

// Who changed the writing index: the user's click or the program.
enum TEventMaker { emClick, emProgram };

// A set of cells, bit i for cell i.
using T16Flags = uint16_t;
constexpr T16Flags kAllCells = 0xFFFF;
constexpr T16Flags CellBit(int Cell) { return static_cast<T16Flags>(1u << (Cell & 15)); }

enum TGridOrdering { go16x1, go8x2, go4x4, go2x8, go1x16 };
enum TMarkType { mtCircle, mtSquare };

// The kinds of SetLayerFlag, ClearLayerFlag and HasLayerFlag.
enum TLayerFlagKind { lfShape = 0, lfText = 1, lfPaint = 2, lfShown = 3, lfPickable = 4, lfPass = 5, lfProtect = 6 };

class TMvkGrid : public QWidget {
 public:
  explicit TMvkGrid(QWidget* Parent = nullptr);

  // ---- properties ----
  int CurrentCell() const { return CurrentCellValue; }
  void SetWriteingIndex(int Value);
  // Index 1 DispFlags, 2 SearchFlags, 3 HasShapeFlags, 4 HasTextFlags,
  // 5 HasPaintFlags, 6 IsProtectFlags, 7 IsPassFlags.
  void SetFlagSet(int Index, T16Flags Value);
  T16Flags DispFlags() const { return Flags[1]; }
  T16Flags SearchFlags() const { return Flags[2]; }
  T16Flags HasShapeFlags() const { return Flags[3]; }
  T16Flags HasTextFlags() const { return Flags[4]; }
  T16Flags HasPaintFlags() const { return Flags[5]; }
  T16Flags IsProtectFlags() const { return Flags[6]; }
  T16Flags IsPassFlags() const { return Flags[7]; }
  int GridMode() const { return GridModeValue; }
  void SetGridMode(int Mode);
  TGridOrdering GridOrdering() const { return Ordering; }
  void SetGridOrdering(TGridOrdering Value);
  TColor MarkColor() const { return MarkColorValue; }
  void SetMarkColor(TColor Value);
  TMarkType MarkType() const { return MarkTypeValue; }
  void SetMarkType(TMarkType Value);
  int Cols() const { return ColCount; }
  int Rows() const { return RowCount; }
  // Whole cells: the control's size divided by the columns and rows.
  int CellWidth() const { return std::max(1, width() / ColCount); }
  int CellHeight() const { return std::max(1, height() / RowCount); }
  int DisplayCycle() const { return DisplayCycleValue; }
  bool UsesPass = false;
  // The hint of each cell (the owner's layer or group names), CP932.
  std::array<std::string, 16> LayerNames;

  // ---- operations ----
  bool HasLayerFlag(int Square, int Kind) const;
  // "11" pickable, "01" shown, "00" hidden.
  void LayerStateCode(int Square, std::string& S) const;
  void SetLayerFlag(int Square, int Kind);
  void ClearLayerFlag(int Square, int Kind);
  void ResetLayerFlags(bool ShowAll);
  // 9 steps to the next state; 0 all shown and pickable, 1 the other cells
  // hidden, 2 the other cells shown but not pickable. The current cell
  // keeps its own state in 1 and 2.
  void CycleDisplayMode(int Mode);
  // The cell under a point of the control, the point clamped into it.
  int CellAt(QPoint P) const;
  QRect CellRect(int Cell) const;

  // ---- events ----
  std::function<void()> OnChange;
  std::function<void(TMvkGrid* Sender, TEventMaker EventMaker)> OnWriteIndexChange;
  std::function<void(int Square, bool& Changeing)> OnBeforWIChange;
  std::function<void()> OnCurrentLMouseUp;
  std::function<void()> OnCurrentRMouseUp;
  std::function<void(int Square, bool Switch)> OnPassChange;
  std::function<void(TMvkGrid* Sender, int Square)> OnMousePosChange;
  std::function<void(Qt::MouseButton Button)> OnMouseDown;
  std::function<void(Qt::MouseButton Button)> OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  void Changed();
  void ChangeFlags(int Index, int Square, T16Flags Value);
  void Show(int Cell, bool Pickable);
  void Hide(int Cell);
  void CycleCell(int Cell);
  void ShowHint(int Cell);

  std::array<T16Flags, 8> Flags{};  // by SetFlagSet's index; 0 unused
  int CurrentCellValue = 0;
  int GridModeValue = 0;
  TGridOrdering Ordering = go4x4;
  TColor MarkColorValue = 0x00FF00;
  TColor KeptMarkColor = 0x00FF00;  // the mark colour while mode 2 shows red
  TMarkType MarkTypeValue = mtCircle;
  int ColCount = 4;
  int RowCount = 4;
  int DisplayCycleValue = 0;
  bool Dragging = false;
  Qt::MouseButton DragButton = Qt::LeftButton;
  int LastHintCell = -1;
};
