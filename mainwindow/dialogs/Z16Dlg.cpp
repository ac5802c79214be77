/*
 * Lays sixteen canvases out in a 4 by 4 block on which layers or groups are chosen, shown, hidden
 * and renamed. Mode selects the data behind them: Grid() returns the group grid for 1 and the
 * layer grid otherwise, and flags, names and the current index are read from there, not kept here.
 * A press on a drawing changes the grid first, then refreshes the caption and calls the owning
 * panel's handler. Renaming runs from ShowRenameBox to CapEdEnter, with RenameIndex holding the
 * thumbnail in between. The main form is held by reference and must outlive the dialog.
 */
#include "mainwindow/dialogs/Z16Dlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/LayerPanel.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

constexpr TColor kCurrentBk = 0xFF0000;  // blue
constexpr TColor kMaroon = 0x000080;
constexpr int kCaptionBar = 16;

QString Hex(int Value) { return QString::number(Value & 15, 16).toUpper(); }

}  // namespace

TZ16Dlg::TZ16Dlg(TMainForm& Form, int Mode, int How, QWidget* Parent)
    : QDialog(Parent), Mode(Mode), How(How), Form(Form) {
  setObjectName(QStringLiteral("Z16Dlg"));
  for (std::size_t c = 0; c < Colours.size(); ++c) Colours[c] = Form.CanvasP->Colors[c];
  Z16Menu = new QMenuBar(this);
  QAction* Arrange = Z16Menu->addAction(QStringLiteral("レイヤ整理"));
  Arrange->setVisible(Mode == 0);
  connect(Arrange, &QAction::triggered, this, [this] { LayerArrange(); });
  Z16Menu->addAction(QStringLiteral("描画順設定"));
  connect(Z16Menu->addAction(QStringLiteral("閉じる")), &QAction::triggered, this, &QDialog::close);
  for (int i = 0; i < Count; ++i) {
    auto* C = new TMvkCanvas(this);
    C->SetPaperSize(Form.CanvasP->GetPaperSize());
    C->SetRefSize(Form.CanvasP->RefSize);
    C->OnMvkPaint = [this, i](bool) { PaintThumbnail(i); };
    C->OnMouseDown = [this, i](TMouseButton Button, TShiftState, int, int Y) { CanvasMouseDown(i, Button == mbRight, Y); };
    const auto Repaint = [C](int, int) { C->Invalidate(); };
    C->OnZoomIn = Repaint;
    C->OnZoomOut = Repaint;
    C->OnNonZoom = Repaint;
    Canvases[static_cast<std::size_t>(i)] = C;
  }
  CapEd = new QLineEdit(this);
  CapEd->setObjectName(QStringLiteral("CapEd"));
  CapEd->setAttribute(Qt::WA_InputMethodEnabled);
  CapEd->hide();
  CapEd->installEventFilter(this);
  setWindowTitle(Mode == 1 ? QStringLiteral("グループ一覧") : QStringLiteral("レイヤ一覧"));
  // FormShow comes last because it needs the menu bar, the canvases and Colours in place. Without
  // a screen a size of 1024 by 768 is assumed.
  const QScreen* Screen = QGuiApplication::primaryScreen();
  FormShow(Screen != nullptr ? Screen->availableGeometry().size() : QSize(1024, 768));
}

QSize TZ16Dlg::ThumbnailSize(int ScreenHeight) {
  // A quarter of the height less 40 pixels, with the width following from it: a height of 768
  // gives (768 - 40) / 4 = 182, and 182 * 1.4142 / 1.1 = 233.99 is cut to 233.
  const int H = (ScreenHeight - 40) / 4;
  const int W = static_cast<int>(std::trunc(H * std::sqrt(2.0) / 1.1));
  return {W, H};
}

void TZ16Dlg::FormShow(QSize Screen) {
  const QSize T = ThumbnailSize(Screen.height());
  const int W = T.width();
  const int H = T.height();
  const int MenuH = Z16Menu->sizeHint().height();
  for (int k = 0; k < Count; ++k) {
    // k counts along the rows. With thumbnails of 233 by 182, k = 5 is column 1, row 1, at x 233 +
    // 6 = 239 and y 182 + 5 = 187 below the menu bar's height.
    const int Col = k % 4;
    const int Row = k / 4;
    TMvkCanvas* C = Canvases[static_cast<std::size_t>(k)];
    for (std::size_t c = 0; c < Colours.size(); ++c) C->Colors[c] = Colours[c];
    C->move(W * Col + 3 * (Col + 1), MenuH + (Row == 0 ? 2 : Row * H + 2 + 3 * Row));
    C->SetSize(W, H);
    C->ResetView(0, 0);
    RefreshCaption(k);
  }
  const int Width = 4 * W + 21;
  setGeometry(Screen.width() - Width, 0, Width, Screen.height() - 2);
}

TMvkGrid& TZ16Dlg::Grid() const {
  return Mode == 1 ? *Form.GroupDialog->GroupGrid : *Form.LayerPanel->LayerGrid;
}

int TZ16Dlg::CurrentIndex() const { return Grid().CurrentCell(); }

QString TZ16Dlg::CaptionOf(int Index) const {
  const QString L = Hex(Index);
  const QString N = mvk::Cp932ToQString(Grid().LayerNames[static_cast<std::size_t>(Index & 15)]);
  // Brackets mark a pickable entry: layer 10 of group 2 reads ﾚｲﾔ2-A, or [ﾚｲﾔ2-A] when it is
  // pickable, followed by its name.
  const bool Pickable = Grid().HasLayerFlag(Index, lfPickable);
  const QString Name = Mode == 1 ? QStringLiteral("ｸﾞﾙｰﾌﾟ") + L
                                 : QStringLiteral("ﾚｲﾔ") + Hex(Form.GroupDialog->CurrentGroupIndex()) +
                                       QStringLiteral("-") + L;
  return Pickable ? QStringLiteral("[") + Name + QStringLiteral("] : ") + N : Name + QStringLiteral(" : ") + N;
}

void TZ16Dlg::RefreshCaption(int Index) {
  TColor Text = clWhite;
  TColor Back = clGray;
  // Being current outranks being hidden: the current entry is white on blue whatever its flags,
  // and only another one that is not shown gets the maroon text.
  if (Index == CurrentIndex()) {
    Back = kCurrentBk;
  } else if (!Grid().HasLayerFlag(Index, lfShown)) {
    Text = kMaroon;
  }
  Canvases[static_cast<std::size_t>(Index)]->SetCaptionBar(CaptionOf(Index), Text, Back);
}

// The canvas borrows the current drawing's lists while it paints.
void TZ16Dlg::PaintThumbnail(int Index) {
  TMvkCanvas& C = *Canvases[static_cast<std::size_t>(Index)];
  // Own is put back at the end, so an early return in between would leave the canvas with the main
  // canvas's lists. Kind is the outer loop: in group mode one kind is drawn for all 16 layers
  // before the next, and swapping the loops would change what lies on top.
  const TDocLists Own = C.DocLists;
  C.DocLists = Form.CanvasP->DocLists;
  for (int Kind = 0; Kind <= 8; ++Kind) {
    if (Mode == 1) {
      for (int l = 0; l < 16; ++l) C.DrawLayer(Index, l, false, dmNormal, Kind);
    } else {
      C.DrawLayer(Form.GroupDialog->CurrentGroupIndex(), Index, false, dmNormal, Kind);
    }
  }
  C.DocLists = Own;
}

void TZ16Dlg::ShowRenameBox(int Index) {
  TMvkCanvas& C = *Canvases[static_cast<std::size_t>(Index)];
  CapEd->setFixedWidth(Mode == 1 ? 96 : 54);
  // This limit counts characters, while CapEdEnter cuts by bytes: eight full-width letters fit the
  // box for a layer but take 16 bytes in code page 932, so only the first four are kept.
  CapEd->setMaxLength(Mode == 1 ? 16 : 8);
  CapEd->move(C.x() + C.width() - CapEd->width() - 1, C.y());
  CapEd->setText(mvk::Cp932ToQString(Grid().LayerNames[static_cast<std::size_t>(Index)]));
  CapEd->show();
  CapEd->raise();
  CapEd->setFocus();
  RenameIndex = Index;
}

void TZ16Dlg::CanvasMouseDown(int Index, bool RightButton, int Y) {
  if (Y <= kCaptionBar) {
    ShowRenameBox(Index);
    return;
  }
  CapEd->hide();
  const int Old = CurrentIndex();
  if (Index == Old) return;
  TMvkGrid& G = Grid();
  if (RightButton) {
    G.SetWriteingIndex(Index);
    RefreshCaption(Old);
  } else if (!G.HasLayerFlag(Index, lfShown)) {
    // One click moves one step: hidden, shown, shown and pickable, then hidden again. The last
    // step clears both flags; if pickable stayed set, the next round would skip the state that is
    // shown but not pickable.
    G.SetLayerFlag(Index, lfShown);
  } else if (!G.HasLayerFlag(Index, lfPickable)) {
    G.SetLayerFlag(Index, lfPickable);
  } else {
    G.ClearLayerFlag(Index, lfPickable);
    G.ClearLayerFlag(Index, lfShown);
  }
  RefreshCaption(Index);
  if (Mode == 0) {
    Form.LayerPanel->LayerGridMouseUp();
  } else {
    Form.GroupDialog->GroupGridMouseUp();
  }
  if (Mode == 1 && RightButton) {
    for (int i = 0; i < Count; ++i) RefreshCaption(i);
  }
}

// Layer names keep their drawing's 8-byte field, group names their 16.
void TZ16Dlg::CapEdEnter() {
  if (RenameIndex < 0) return;
  const auto I = static_cast<std::size_t>(RenameIndex);
  const std::size_t Bytes = Mode == 1 ? TGroupDlg::GroupNameBytes : TLayerPanel::LayerNameBytes;
  const std::string Name = mvk::Cp932Truncate(mvk::QStringToCp932(CapEd->text()), Bytes);
  // The name is kept in two places, the grid on screen and the current drawing, and both are
  // written. A layer's place in the drawing also depends on the current group.
  Grid().LayerNames[I] = Name;
  if (Mode == 1) {
    Form.Current().GroupNames[I] = Name;
  } else {
    Form.Current().LayerNameTable[static_cast<std::size_t>(Form.GroupDialog->CurrentGroupIndex())][I] = Name;
  }
  CapEd->hide();
  RefreshCaption(RenameIndex);
  RenameIndex = -1;
}

bool TZ16Dlg::eventFilter(QObject* Watched, QEvent* Event) {
  // A lone Alt in the rename box would hand the keyboard to the menu bar,
  // and the next letter would reach the window, which closes on a key: the
  // box keeps Alt as part of the typing.
  if (Watched == CapEd && Event->type() == QEvent::ShortcutOverride) {
    const int Key = static_cast<QKeyEvent*>(Event)->key();
    if (Key == Qt::Key_Alt || Key == Qt::Key_Meta || Key == Qt::Key_AltGr) {
      Event->accept();
      return true;
    }
  }
  if (Watched == CapEd && Event->type() == QEvent::KeyPress) {
    const int Key = static_cast<QKeyEvent*>(Event)->key();
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
      CapEdEnter();
      // The key must end here. The box is hidden by now, so Enter passed on to the window would
      // reach the last line of keyPressEvent and close the dialog. The same holds for Escape
      // below.
      return true;
    }
    if (Key == Qt::Key_Escape) {
      CapEd->hide();
      RenameIndex = -1;
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

void TZ16Dlg::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // The design fills the screen's height with the window's inside; once
  // the window's frame is known the thumbnails take what it leaves, so
  // that the last row is not under the screen's edge.
  if (!FittedToFrame) {
    // Set before refitting, so later showings keep the layout. With 1040 pixels available and a
    // frame 30 high, the thumbnails shrink from 250 to (1010 - 40) / 4 = 242.
    FittedToFrame = true;
    const QSize Frame = frameGeometry().size() - geometry().size();
    if (const QScreen* Screen = screen(); Screen != nullptr && !Frame.isEmpty()) {
      FormShow(Screen->availableGeometry().size() - Frame);
    }
  }
  if (How == 1) {
    // Cleared first, so that showing the window again does not open the arrangement a second time.
    How = 0;
    // Once the window is up, so that the arrangement opens over it.
    QTimer::singleShot(0, this, [this] { LayerArrange(); });
  }
}

void TZ16Dlg::LayerArrange() {
  if (!OnLayerArrange) return;
  OnLayerArrange(Form);
  for (TMvkCanvas* C : Canvases) C->Invalidate();
}

// Keys the rename box does not take (Shift, Ctrl, a function key) come on
// to the window: they belong to the typing, not to the window.
// While a rename is under way a key that reached the window by another way
// (the menu bar took the keyboard) goes back to the box with the focus.
void TZ16Dlg::keyPressEvent(QKeyEvent* Event) {
  if (CapEd->isVisible() && CapEd->hasFocus()) {
    Event->accept();
    return;
  }
  if (CapEd->isVisible() && RenameIndex >= 0) {
    Event->accept();
    // The focus moves before the key is sent: if the box ignores the key, it climbs back to this
    // method, and the first branch stops it there. sendEvent also passes through the box's event
    // filter, so Enter and Escape keep their meaning.
    CapEd->setFocus(Qt::OtherFocusReason);
    QKeyEvent Again(Event->type(), Event->key(), Event->modifiers(), Event->text(), Event->isAutoRepeat(),
                    static_cast<quint16>(Event->count()));
    QCoreApplication::sendEvent(CapEd, &Again);
    return;
  }
  close();
}

void TZ16Dlg::closeEvent(QCloseEvent* Event) {
  // The current entry may have been changed or renamed in this window, so the name field outside
  // it is brought up to date on closing.
  const int Current = CurrentIndex();
  const QString Name = mvk::Cp932ToQString(Grid().LayerNames[static_cast<std::size_t>(Current)]);
  if (Mode == 1) {
    Form.GroupDialog->GroupNameEdit->setText(Name);
  } else {
    Form.LayerNameEdit->setText(Name);
  }
  QDialog::closeEvent(Event);
}
