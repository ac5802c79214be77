/*
 * Keeps the state of sixteen cells as bit sets in Flags, one set per property and bit i for cell
 * i, and paints and edits them. The setters change the sets and ask for a repaint; paintEvent then
 * draws from the sets, the current cell and the mark settings alone. A mouse press toggles a flag,
 * cycles a cell, moves the writing cell or starts a drag, and move and release carry that drag on
 * through Dragging and DragButton. The owner follows along through optional callbacks, each tested
 * before it is called.
 */
#include "mainwindow/panels/MvkGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "platform/Cp932.h"

namespace {

// These index Flags and must agree with SetFlagSet's numbering, which callers pass as plain
// numbers.
constexpr int kDispFlags = 1;
constexpr int kSearchFlags = 2;
constexpr int kProtectFlags = 6;
constexpr int kPassFlags = 7;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kMaroon = 0x000080;

// A TColor holds red in its low byte and blue in its third, so 0x0000FF becomes QColor(255, 0, 0).
QColor ToQColor(TColor C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

// SetFlagSet's index of a flag kind (shape 0 .. protect 6).
int FlagIndexOfKind(int Kind) {
  // Kinds and flag sets are numbered differently: shape 0 is set 3, shown 3 is set 1, protect 6 is
  // set 6. Nothing is checked here, so callers must reject kinds outside 0 to 6 first.
  static constexpr int kIndex[] = {3, 4, 5, 1, 2, 7, 6};
  return kIndex[Kind];
}

}  // namespace

TMvkGrid::TMvkGrid(QWidget* Parent) : QWidget(Parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves must arrive with no button held, or the hints and OnMousePosChange would work only
  // during a press.
  setMouseTracking(true);
  Flags[kDispFlags] = kAllCells;
  Flags[kSearchFlags] = kAllCells;
  QFont F(QStringLiteral("ＭＳ　ゴシック"));
  F.setPixelSize(12);
  setFont(F);
  resize(168, 48);
  SetGridOrdering(go4x4);
}

void TMvkGrid::Changed() {
  if (OnChange) OnChange();
}

void TMvkGrid::SetWriteingIndex(int Value) {
  Value &= 15;
  // Choosing the cell that is already current does nothing at all: no flag is set and no callback
  // runs.
  if (Value == CurrentCellValue) return;
  const T16Flags Shown = Flags[kDispFlags];
  const T16Flags Pickable = Flags[kSearchFlags];
  Flags[kDispFlags] |= CellBit(Value);
  Flags[kSearchFlags] |= CellBit(Value);
  CurrentCellValue = Value;
  update();
  if (OnWriteIndexChange) OnWriteIndexChange(this, emProgram);
  // The write cell is always shown and pickable: a hidden cell the program
  // makes the write cell changes what the drawing shows, as a click does.
  if (Flags[kDispFlags] != Shown || Flags[kSearchFlags] != Pickable) Changed();
}

void TMvkGrid::SetFlagSet(int Index, T16Flags Value) {
  // Setting an equal value ends here without a repaint. OnChange is not called for a real change
  // either, so a caller whose drawing depends on the flags must refresh it itself, as
  // ApplyPrintSetGroups does.
  if (Index < 1 || Index > 7 || Flags[Index] == Value) return;
  Flags[Index] = Value;
  // Pickable cells are always shown ones.
  if (Index == kDispFlags) Flags[kSearchFlags] &= Value;
  if (Index == kSearchFlags) Flags[kDispFlags] |= Value;
  update();
}

void TMvkGrid::SetGridMode(int Mode) {
  if (Mode == GridModeValue) return;
  const int Old = GridModeValue;
  GridModeValue = Mode;
  // Leaving mode 2 gives the mark its colour back before the new mode is looked at. Entering mode
  // 2 from itself was ruled out above, so the red is not kept as the colour to return to.
  if (Old == 2) MarkColorValue = KeptMarkColor;
  if (Mode == 2) {
    KeptMarkColor = MarkColorValue;
    MarkColorValue = kRed;
    update();
  } else if (Mode == 1) {
    // Exclusive mode leaves at most the current cell pickable. Going back to mode 0 does not bring
    // the other pickable cells back.
    Flags[kSearchFlags] &= CellBit(CurrentCellValue);
    update();
    Changed();
  } else if (Old == 2) {
    update();
  }
}

void TMvkGrid::SetGridOrdering(TGridOrdering Value) {
  Ordering = Value;
  // Each step of the ordering halves the columns and doubles the rows, so their product stays 16:
  // go8x2 is 1, giving 16 >> 1 = 8 columns and 1 << 1 = 2 rows.
  ColCount = 16 >> static_cast<int>(Value);
  RowCount = 1 << static_cast<int>(Value);
  update();
}

void TMvkGrid::SetMarkColor(TColor Value) {
  if (Value == MarkColorValue) return;
  MarkColorValue = Value;
  update();
}

void TMvkGrid::SetMarkType(TMarkType Value) {
  if (Value == MarkTypeValue) return;
  MarkTypeValue = Value;
  update();
}

bool TMvkGrid::HasLayerFlag(int Square, int Kind) const {
  const T16Flags Bit = CellBit(Square);
  switch (Kind) {
    case lfShape: return (Flags[3] & Bit) != 0;
    case lfText: return (Flags[4] & Bit) != 0;
    case lfPaint: return (Flags[5] & Bit) != 0;
    case lfShown: return (Flags[kDispFlags] & Bit) != 0;
    case lfPickable: return (Flags[kSearchFlags] & Bit) != 0;
    default: return (Flags[kProtectFlags] & Bit) != 0;
  }
}

void TMvkGrid::LayerStateCode(int Square, std::string& S) const {
  if (HasLayerFlag(Square, lfPickable)) {
    S = "11";
  } else {
    S = HasLayerFlag(Square, lfShown) ? "01" : "00";
  }
}

void TMvkGrid::SetLayerFlag(int Square, int Kind) {
  if (Kind < 0 || Kind > 6) return;
  const int Index = FlagIndexOfKind(Kind);
  ChangeFlags(Index, Square, static_cast<T16Flags>(Flags[Index] | CellBit(Square)));
}

void TMvkGrid::ClearLayerFlag(int Square, int Kind) {
  if (Kind < 0 || Kind > 6) return;
  const int Index = FlagIndexOfKind(Kind);
  ChangeFlags(Index, Square, static_cast<T16Flags>(Flags[Index] & ~CellBit(Square)));
}

// The marks are set again after every entity made or taken out: only a
// change repaints the cell.
void TMvkGrid::ChangeFlags(int Index, int Square, T16Flags Value) {
  if (Flags[Index] == Value) return;
  Flags[Index] = Value;
  update(CellRect(Square));
}

void TMvkGrid::ResetLayerFlags(bool ShowAll) {
  const T16Flags All = ShowAll ? kAllCells : 0;
  Flags[kDispFlags] = All;
  Flags[kSearchFlags] = All;
  for (int i = 3; i <= 7; ++i) Flags[i] = 0;
  update();
}

// States 1 and 2 set the other cells only: the current cell keeps what the
// user gave it.
void TMvkGrid::CycleDisplayMode(int Mode) {
  // A mode other than 9 replaces the stored state, and the step is then taken from it: 2 leads to
  // state 0, all cells shown and pickable.
  if (Mode != 9) DisplayCycleValue = Mode;
  DisplayCycleValue = (DisplayCycleValue + 1) % 3;
  const T16Flags Current = CellBit(CurrentCellValue);
  // With cell 3 current, Current is 0x0008 and Others 0xFFF7. The cast drops the upper bits that ~
  // sets after promotion to int.
  const T16Flags Others = static_cast<T16Flags>(~Current);
  switch (DisplayCycleValue) {
    case 0:
      Flags[kDispFlags] = kAllCells;
      Flags[kSearchFlags] = kAllCells;
      break;
    case 1:
      Flags[kDispFlags] &= Current;
      Flags[kSearchFlags] &= Current;
      break;
    default:
      Flags[kDispFlags] |= Others;
      Flags[kSearchFlags] &= Current;
      break;
  }
  update();
}

// Show and Hide only change the bits; the mouse handlers repaint the cell afterwards. Without
// Pickable an existing pickable bit is left as it is.
void TMvkGrid::Show(int Cell, bool Pickable) {
  Flags[kDispFlags] |= CellBit(Cell);
  if (Pickable) Flags[kSearchFlags] |= CellBit(Cell);
}

void TMvkGrid::Hide(int Cell) {
  Flags[kDispFlags] &= static_cast<T16Flags>(~CellBit(Cell));
  Flags[kSearchFlags] &= static_cast<T16Flags>(~CellBit(Cell));
}

// hidden -> shown -> shown and pickable -> hidden; exclusive mode knows no
// pickable step.
void TMvkGrid::CycleCell(int Cell) {
  if (!HasLayerFlag(Cell, lfShown)) {
    Show(Cell, false);
  } else if (GridModeValue == 1 || HasLayerFlag(Cell, lfPickable)) {
    Hide(Cell);
  } else {
    Show(Cell, true);
  }
}

int TMvkGrid::CellAt(QPoint P) const {
  const int X = std::clamp(P.x(), 0, std::max(0, width() - 1));
  const int Y = std::clamp(P.y(), 0, std::max(0, height() - 1));
  // At the constructor's 168 by 48 in 4 by 4, a cell is 42 by 12, so the point (100, 30) is in row
  // 2, column 2: cell 2 * 4 + 2 = 10.
  return std::clamp((Y / CellHeight()) * ColCount + X / CellWidth(), 0, 15);
}

QRect TMvkGrid::CellRect(int Cell) const {
  Cell &= 15;
  return QRect((Cell % ColCount) * CellWidth(), (Cell / ColCount) * CellHeight(), CellWidth(), CellHeight());
}

void TMvkGrid::paintEvent(QPaintEvent*) {
  QPainter P(this);
  P.fillRect(rect(), palette().button());
  const QColor Mark = ToQColor(MarkColorValue);
  for (int i = 0; i < 16; ++i) {
    QRect R = CellRect(i);
    P.fillRect(R, i == CurrentCellValue ? QColor(0, 0, 255) : Qt::black);
    P.setPen(palette().color(QPalette::Dark));
    P.drawLine(R.topLeft(), R.topRight());
    P.drawLine(R.topLeft(), R.bottomLeft());
    P.setPen(palette().color(QPalette::Light));
    P.drawLine(R.bottomLeft(), R.bottomRight());
    P.drawLine(R.topRight(), R.bottomRight());
    R.adjust(2, 2, -2, -2);
    if (HasLayerFlag(i, lfPickable)) {
      P.setPen(Mark);
      P.setBrush(Qt::NoBrush);
      const QRect M(QPoint(R.left() + 2, R.top() + 5), QPoint(R.right() - 2, R.bottom() - 2));
      if (MarkTypeValue == mtCircle) {
        P.drawEllipse(M);
      } else {
        P.drawRect(M);
      }
    }
    P.setPen(HasLayerFlag(i, lfShown) ? Mark : ToQColor(kMaroon));
    P.drawText(R, Qt::AlignCenter, QString::number(i, 16).toUpper());
    // The three marks share the cell's top edge. For a cell 42 wide W is 40 / 3 - 1 = 12, and the
    // paint mark takes the rest up to the right side, 37 - 24 = 13.
    const int W = (CellWidth() - 2) / 3 - 1;
    if (HasLayerFlag(i, lfShape)) P.fillRect(R.left(), R.top(), W, 2, QColor(255, 255, 0));
    if (HasLayerFlag(i, lfText)) P.fillRect(R.left() + W, R.top(), W, 2, QColor(255, 0, 255));
    if (HasLayerFlag(i, lfPaint)) P.fillRect(R.left() + 2 * W, R.top(), R.right() - R.left() - 2 * W, 2, QColor(0, 255, 0));
    if ((Flags[kProtectFlags] & CellBit(i)) != 0) {
      P.setPen(QColor(255, 0, 0));
      P.drawLine(R.topLeft(), R.bottomRight());
      P.drawLine(R.topRight(), R.bottomLeft());
    }
    if ((Flags[kPassFlags] & CellBit(i)) != 0) {
      QFont Bold = font();
      Bold.setBold(true);
      Bold.setPixelSize(14);
      P.setFont(Bold);
      P.setPen(QColor(255, 0, 255));
      P.drawText(R.left() + 4, R.top() + 14, QStringLiteral("P"));
      // The painter is shared by all cells, so the bold font must go before the next cell's digit
      // is drawn.
      P.setFont(font());
    }
  }
}

void TMvkGrid::mousePressEvent(QMouseEvent* Event) {
  const Qt::MouseButton Button = Event->button();
  if (OnMouseDown) OnMouseDown(Button);
  // In mode 2 a press is only reported through OnMouseDown; no cell changes and no drag starts.
  if (GridModeValue == 2) return;
  const int N = CellAt(Event->position().toPoint());
  if ((Event->modifiers() & Qt::ControlModifier) != 0) {
    if (Button == Qt::LeftButton) {
      Flags[kProtectFlags] ^= CellBit(N);
    } else if (UsesPass) {
      Flags[kPassFlags] ^= CellBit(N);
      if (OnPassChange) OnPassChange(N, (Flags[kPassFlags] & CellBit(N)) != 0);
    }
    update(CellRect(N));
    return;
  }
  // The current cell is not cycled. Whether this press is a drag or a click on the cell shows only
  // in the later move and release.
  if (N == CurrentCellValue) {
    Dragging = true;
    DragButton = Button;
    return;
  }
  if (Button != Qt::LeftButton) {
    bool Changeing = true;
    // The owner can refuse the change by setting Changeing to false, before anything has been
    // altered.
    if (OnBeforWIChange) OnBeforWIChange(N, Changeing);
    if (!Changeing) return;
    // This must come before SetWriteingIndex, which replaces CurrentCellValue and makes the new
    // cell pickable; afterwards the old cell would no longer be known.
    if (GridModeValue == 1) Flags[kSearchFlags] &= static_cast<T16Flags>(~CellBit(CurrentCellValue));
    SetWriteingIndex(N);
    // SetWriteingIndex has already reported the change as emProgram; this second call marks it as
    // the user's click.
    if (OnWriteIndexChange) OnWriteIndexChange(this, emClick);
    return;
  }
  CycleCell(N);
  update(CellRect(N));
}

void TMvkGrid::mouseMoveEvent(QMouseEvent* Event) {
  const int N = CellAt(Event->position().toPoint());
  if (Dragging) {
    if (N == CurrentCellValue) return;
    if (DragButton != Qt::LeftButton) {
      // The drag sets bits rather than toggling them, so several moves inside one cell give the
      // same result as one. Cells become pickable as well only in mode 0.
      Show(N, GridModeValue == 0);
    } else {
      Hide(N);
    }
    update(CellRect(N));
    return;
  }
  // Reached only outside a drag. Moves within the same cell neither show the hint again nor repeat
  // OnMousePosChange.
  if (N == LastHintCell) return;
  ShowHint(N);
  if (OnMousePosChange) OnMousePosChange(this, N);
  LastHintCell = N;
}

// The cell's name above the cell, only while the program is the active one.
void TMvkGrid::ShowHint(int Cell) {
  QToolTip::hideText();
  if (QApplication::activeWindow() == nullptr) return;
  const QString Text = mvk::Cp932ToQString(LayerNames[Cell & 15]);
  if (Text.isEmpty()) return;
  const QRect R = CellRect(Cell);
  const int TextHeight = fontMetrics().height();
  QToolTip::showText(mapToGlobal(QPoint(R.left(), R.top() - TextHeight - 2)), Text, this);
}

void TMvkGrid::mouseReleaseEvent(QMouseEvent* Event) {
  if (OnMouseUp) OnMouseUp(Event->button());
  // A release on the current cell counts as a click on it, even if the drag crossed other cells
  // and came back. Dragging is still true while the callbacks run.
  if (Dragging && CellAt(Event->position().toPoint()) == CurrentCellValue) {
    if (Event->button() == Qt::LeftButton) {
      if (OnCurrentLMouseUp) OnCurrentLMouseUp();
    } else if (OnCurrentRMouseUp) {
      OnCurrentRMouseUp();
    }
  }
  Dragging = false;
}
