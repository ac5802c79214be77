// The file browser: the list and thumbnail views, the previews drawn by the
// canvas, and the choice of a drawing in either view.

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <algorithm>

#include "browsers/BrowsDlg.h"
#include "browsers/BrowsPaging.h"
#include "browsers/MvkShellListView.h"
#include "core/MvkNewDrawing.h"
#include "core/MvkDocumentPaint.h"
#include "core/MvkImage.h"
#include "core/MvkWorkData.h"
#include "core/canvas/MvkCanvas.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

// Caption bars: a chosen thumbnail in the highlight colours, the others in
// the inactive caption colours.
constexpr TColor kInactiveCaptionText = clSilver;
constexpr TColor kInactiveCaption = clGray;
constexpr TColor kHighlightText = clWhite;
constexpr TColor kHighlight = 0x6A240A;

// Restores the cursor and hides the progress bar however the loading ends.
class TBusyScope {
 public:
  // Scopes nest, as LoadThumbnails holds one while each LoadPreview opens another. Qt stacks
  // override cursors, so every scope must restore exactly once; the inner one hides the bar and
  // the next LoadPreview shows it again.
  explicit TBusyScope(QProgressBar* Bar) : Bar(Bar) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Bar->show();
  }
  ~TBusyScope() {
    Bar->hide();
    QApplication::restoreOverrideCursor();
  }
  // A copy would restore the cursor a second time.
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  QProgressBar* Bar;
};

}  // namespace

// Switches between the list (1) and the thumbnail grids (2 to 4), clamping other values. Force
// rebuilds the current view, which is needed when its files changed through a new folder or file
// type.
void TBrows::SetViewMode(int Mode, bool Force) {
  Mode = std::clamp(Mode, 1, 4);
  if (!Force && Mode == ViewMode) return;
  QWidget* Thumbs = Panel1->parentWidget();
  if (ViewMode == 1 && Mode != 1) {
    // Saved only when leaving the list view. Going from one grid to another would store the
    // collapsed height of 0 instead.
    PrevHeight = Splitter2->sizes().value(1, PrevHeight);
    FileListView->hide();
    Thumbs->show();
  }
  if (SelectedThumb >= 0) SetThumbCaptionBar(SelectedThumb, false);
  SelectedThumb = -1;
  ViewMode = Mode;
  if (Mode == 1) {
    Thumbs->hide();
    FileListView->show();
    // Gives the preview pane its former height back and leaves the folder list at least one pixel.
    // Sizes of 400 and 0 with a PrevHeight of 120 become 280 and 120.
    const int Total = std::max(Splitter2->sizes().value(0) + Splitter2->sizes().value(1), PrevHeight + 1);
    Splitter2->setSizes({Total - PrevHeight, PrevHeight});
  } else {
    const int Files = FileListView->ItemCount();
    {
      // ViewMode is already the new one, so a signal from here would load thumbnails before the
      // slots are laid out.
      const QSignalBlocker Block(ScrollBar1);
      // With 20 files in mode 3 there are 7 rows, so positions run from 1 to 5 and the last one
      // shows rows 5 to 7.
      ScrollBar1->setRange(1, MaxScrollPos(Files, Mode));
      ScrollBar1->setPageStep(Mode);
      ScrollBar1->setSingleStep(1);
      ScrollBar1->setValue(1);
    }
    const int Total = Splitter2->sizes().value(0) + Splitter2->sizes().value(1);
    Splitter2->setSizes({Total, 0});
    // Positions start at 1, so 0 makes the ScrollBar1Scroll(1) at the end load the page instead of
    // returning as unchanged.
    LastScrollPos = 0;
  }
  FileListView->clearSelection();
  // In the save modes the name and memo are the user's own input and must survive a change of
  // view.
  if (!SaveMode()) {
    FNameED->clear();
    MemoED->clear();
  }
  // repaint() draws at once; with PaintOn false PaintCanvas returns early, so the previous page's
  // drawings are not drawn in the new grid.
  PaintOn = false;
  ShowThumbnailSlots();
  repaint();
  PaintOn = true;
  if (Mode != 1) ScrollBar1Scroll(1);
}

// At least four slots stay marked visible even in the list view, where their hidden holder keeps
// them off the screen.
void TBrows::ShowThumbnailSlots() {
  const int Shown = std::max(ThumbCount(ViewMode), 4);
  for (int Slot = 0; Slot < SlotCount; ++Slot) Canvases[static_cast<std::size_t>(Slot)]->setVisible(Slot < Shown);
  LayoutThumbnails();
}

// Slots fill row by row. A 605 x 400 panel in mode 3 gives cells of 201 x 133, with slot 5 at x
// 402, y 133; the pixels lost in the division stay free at the right and bottom.
void TBrows::LayoutThumbnails() {
  if (ViewMode < 2) return;
  const int W = Panel1->width() / ViewMode;
  const int H = Panel1->height() / ViewMode;
  for (int Slot = 0; Slot < SlotCount; ++Slot) {
    TMvkCanvas* C = Canvases[static_cast<std::size_t>(Slot)];
    C->setGeometry(W * (Slot % ViewMode), H * (Slot / ViewMode), W, H);
    C->SetSize(W, H);
    C->ResetView(-999, 0);
  }
}

// Loads a page only when the limited position differs from the last one. With 20 files in mode 3,
// position 9 is limited to 5 and TopIndex becomes 12, so the slots show files 12 to 19 and the
// ninth stays empty.
void TBrows::ScrollBar1Scroll(int Pos) {
  if (ViewMode < 2) return;
  Pos = LimitScrollPos(Pos, FileListView->ItemCount(), ViewMode);
  if (Pos == LastScrollPos) return;
  LastScrollPos = Pos;
  TopIndex = TopIndexOf(Pos, ViewMode);
  LoadThumbnails();
}

void TBrows::LoadThumbnails() {
  const TBusyScope Busy(InportPB);
  for (int Slot = 0; Slot < ThumbCount(ViewMode); ++Slot) {
    TMvkCanvas* C = Canvases[static_cast<std::size_t>(Slot)];
    // Cleared first because LoadPreview returns without touching the slot for extensions it does
    // not read, which would leave the old drawing under a new name.
    ClearPreviewCanvas(Slot);
    const int File = TopIndex + Slot;
    if (File < FileListView->ItemCount()) {
      const QString Path = FileListView->Item(File).Path;
      LoadPreview(Path, Slot);
      C->SetCaptionBar(QFileInfo(Path).fileName(), kInactiveCaptionText, kInactiveCaption);
      C->ResetView(-999, 0);
    } else {
      // The empty caption marks a slot without a file; ThumbMouseUp and ThumbDblClick ignore such
      // slots.
      C->SetCaption(QString());
    }
  }
}

// The canvas refers to the drawing that SlotDocs owns, so it is detached before the drawing is
// deleted. No repaint is requested here; that is left to the callers.
void TBrows::ClearPreviewCanvas(int Slot) {
  TMvkCanvas* C = Canvases[static_cast<std::size_t>(Slot)];
  if (C) C->DetachDocument();
  SlotDocs[static_cast<std::size_t>(Slot)].reset();
  SlotMemos[static_cast<std::size_t>(Slot)].clear();
}

// Expects the slot to have been cleared by the caller. Work groups and other kinds return at the
// extension check and leave it empty.
void TBrows::LoadPreview(const QString& Path, int Slot) {
  const QString Ext = QFileInfo(Path).suffix().toLower();
  if (Ext != QLatin1String("mvk") && Ext != QLatin1String("$vk") && Ext != QLatin1String("jwc")) return;
  const TBusyScope Busy(InportPB);
  const QFileInfo Info(Path);
  auto Doc = NewDrawing(Info.fileName().toStdString(), Info.absoluteFilePath().toStdString());
  QString Folder;
  // A thumbnail is no reason to stop the user with a box.
  mvk::TQuietUiHandler Quiet;
  const mvk::TUiHandlerGuard QuietGuard(Quiet);
  // A file that cannot be read leaves its slot empty but for the name.
  const bool Read = Ext == QLatin1String("jwc") ? MvkFileCtrl1.ReadFile(Path, rmPreview, Folder, *Doc)
                                                : MvkFileCtrl1.ReadDrawing(Path, rmPreview, Folder, *Doc);
  TMvkCanvas& C = *Canvases[static_cast<std::size_t>(Slot)];
  // The cut is made at 64 bytes of the stored text, before it is converted to Unicode.
  SlotMemos[static_cast<std::size_t>(Slot)] = mvk::Cp932ToQString(Doc->DrawingMemo.substr(0, 64));
  if (Read) {
    for (std::size_t k = 0; k < Doc->CharSets.size(); ++k) C.CharSets[k] = Doc->CharSets[k];
    TakeSurveyDisplay(C, *Doc);
    C.SurveyLabelFill = 0;
    // Indexes beyond A5A are lowered to it before the cast.
    C.SetPaperSize(static_cast<TPaperSize>(std::min<int>(Doc->PaperSizeIndex, A5A)));
  }
  // Attached even after a failed read. Moving the pointer into SlotDocs afterwards does not move
  // the drawing, so the canvas's reference stays valid.
  C.AttachDocument(*Doc);
  SlotDocs[static_cast<std::size_t>(Slot)] = std::move(Doc);
}

// What a preview shows: picture frames, then the paints, line work, texts
// and dimensions of layer 0, and the survey points. The preview reader keeps
// only what the drawing shows and puts all of it on layer 0 (of group 0 for
// Jw_cad drawings, of its own group for native ones), so layer 0 of every
// group is the whole visible drawing.
void TBrows::PaintCanvas(int Slot) {
  // The slot check also protects the use of DocLists below, which needs an attached drawing.
  if (!PaintOn || !SlotDocs[static_cast<std::size_t>(Slot)]) return;
  TMvkCanvas& C = *Canvases[static_cast<std::size_t>(Slot)];
  TMvkList& Images = *C.DocLists[lkImages];
  for (int i = 0; i < Images.Count(); ++i) {
    if (auto* Image = dynamic_cast<TMvkImage*>(Images.Item(i))) C.DrawImage(*Image, dmPlaceholder);
  }
  // The paints of all 16 groups go first, so that no group's fill covers the lines or texts of
  // another.
  for (int Group = 0; Group < 16; ++Group) C.DrawPaintLayer(Group, 0, dmNormal);
  for (int Group = 0; Group < 16; ++Group) {
    C.DrawLayerLinework(Group, 0, false);
    C.DrawLayer(Group, 0, false, dmNormal, lkTexts);
    C.DrawLayer(Group, 0, false, dmNormal, lkSizes);
  }
  C.DrawSurveyPoints();
}

// Recolours the bar and keeps its text, which is also the file name ThumbMouseUp puts in the name
// box.
void TBrows::SetThumbCaptionBar(int Slot, bool Selected) {
  TMvkCanvas* C = Canvases[static_cast<std::size_t>(Slot)];
  C->SetCaptionBar(C->Caption, Selected ? kHighlightText : kInactiveCaptionText,
                   Selected ? kHighlight : kInactiveCaption);
}

void TBrows::ThumbMouseUp(int Slot) {
  if (Canvases[static_cast<std::size_t>(Slot)]->Caption.isEmpty()) return;
  if (SelectedThumb >= 0) SetThumbCaptionBar(SelectedThumb, false);
  SelectedThumb = Slot;
  SetThumbCaptionBar(Slot, true);
  FNameED->setText(Canvases[static_cast<std::size_t>(Slot)]->Caption);
  MemoED->setText(MemoText(Slot));
}

// Confirms what the name box holds, so in the save modes the overwrite question still appears,
// unlike a double click in the file list.
void TBrows::ThumbDblClick(int Slot) {
  if (!Canvases[static_cast<std::size_t>(Slot)]->Caption.isEmpty()) OKSBClick();
}

void TBrows::FileListViewChange() {
  const int Row = FileListView->SelectedRow();
  if (Row < 0) return;
  if (FileListView->FileKinds() != 0) MemoED->setText(FileListView->MemoText(Row));
  ListNamed = FileListView->Item(Row).Name;
  FNameED->setText(ListNamed);
  // Leaves out the batch and work group modes, for which SetMode hides the preview pane.
  if (BrowseMode < bmBatch && N1->isChecked()) {
    ClearPreviewCanvas(PreviewSlot);
    LoadPreview(FileListView->Item(Row).Path, PreviewSlot);
    PrevCanvas->ResetView(0, 0);
  }
}

// Only a name that still equals ListNamed is withdrawn; one the user typed or edited stays, as
// does everything in the save modes.
void TBrows::FileListViewRelisted() {
  if (SaveMode() || ListNamed.isEmpty() || FNameED->text() != ListNamed) return;
  for (int Row = 0; Row < FileListView->ItemCount(); ++Row) {
    if (FileListView->Item(Row).Name == ListNamed) return;
  }
  ListNamed.clear();
  FNameED->clear();
  MemoED->clear();
  ClearPreviewCanvas(PreviewSlot);
  PrevCanvas->Invalidate();
}
