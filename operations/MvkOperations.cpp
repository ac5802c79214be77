#include "operations/MvkOperations.h"

#include <QApplication>
#include <QPointer>
#include <utility>

#include "core/MvkData.h"
#include "operations/AngleInput.h"
#include "operations/ChainLine.h"
#include "operations/CoordTableDlg.h"
#include "operations/CopyDataFile.h"
#include "operations/DataLimiterDlg.h"
#include "operations/DimensionBuild.h"
#include "operations/FloatingCopy.h"
#include "operations/Freehand.h"
#include "operations/LineBand.h"
#include "operations/MacroBand.h"
#include "operations/MemoBlock.h"
#include "operations/ParallelTools.h"
#include "operations/OffsetDlg.h"
#include "operations/PaintOutline.h"
#include "operations/LabelPicks.h"
#include "operations/Picking.h"
#include "operations/RangeBand.h"
#include "operations/ShapeBand.h"
#include "operations/Snapping.h"
#include "operations/TangentCircleBand.h"
#include "operations/TextEditBands.h"
#include "operations/TextTools.h"
#include "operations/WindowSelect.h"
#include "platform/UiServices.h"

TMvkOperations::TMvkOperations(std::unique_ptr<TOperationHost> Host) : HostValue(std::move(Host)) {}

TMvkOperations::~TMvkOperations() = default;

void TMvkOperations::ShowRestrictionPanel(bool Shown) {
  if (!Shown) {
    if (!Panel) return;
    Panel->hide();
    Panel.reset();
    // The window that was active before the panel gets the keys back.
    if (PanelOwner != nullptr) PanelOwner->activateWindow();
    PanelOwner = nullptr;
    return;
  }
  if (Panel) return;
  PanelOwner = HostValue->KeyWindow() != nullptr ? HostValue->KeyWindow() : QApplication::activeWindow();
  Panel = std::make_unique<TDataLimterDlg>(HostValue->Canvas());
  Panel->move(HostValue->PanelPlace(Panel->frameGeometry().size()));
  // The command goes on at the canvas while the panel shows: Esc, the
  // digit keys and typed values are the command's, not the panel's.
  Panel->LeaveKeysTo(PanelOwner);
  Panel->show();
  if (PanelOwner != nullptr) PanelOwner->activateWindow();
}

// The kind box already holds the new kind; the next mouse move draws the
// frame of the new size.
void TMvkOperations::MeasureTextBlock(TCommandState& State) {
  TMemoBlock& Memo = MemoBlock();
  Memo.Block.EraseFrame(Host().Canvas());
  Memo.Block.MeasureLines(Host().Canvas(), Memo.Lines, State.CurrentTextKind, State.MemoLinePitch);
}

void TMvkOperations::MeasureTable(TCommandState& State) {
  TMemoBlock& Memo = MemoBlock();
  Memo.Block.EraseFrame(Host().Canvas());
  Memo.Block.MeasureTable(Host().Canvas(), Memo.Table, State.CurrentTextKind);
}

bool TMvkOperations::RunOffsetDialog(float& X, float& Y) {
  if (!OffsetDialog) OffsetDialog = std::make_unique<TOffsetDlg>();
  OffsetDialog->OffsetX = X;
  OffsetDialog->OffsetY = Y;
  if (mvk::Ui().ShowModal(OffsetDialog.get()) != mvk::mrOk) return false;
  X = OffsetDialog->OffsetX;
  Y = OffsetDialog->OffsetY;
  return true;
}

namespace {

// The dotted band of an outline being clicked (mode 46): the line band in
// the dotted line type, whatever the pen's type is.
void DottedLineBand(TMvkCanvasModel& Canvas, TCommandState& S, Extended Inv, TFPoint P) {
  constexpr uint8_t kDotted = 2;
  const uint8_t Kept = Canvas.CurLineType;
  Canvas.CurLineType = kDotted;
  LineRubberBand(Canvas, S, Inv, P, lbPreview);
  Canvas.CurLineType = Kept;
}

}  // namespace

bool DrawBandOf(TMvkCanvasModel& Canvas, TCommandState& S, Extended Inv, TFPoint P,
                const std::function<void(QPoint)>& Marker) {
  TFPoint Size;
  switch (S.CmdMode) {
    case 7: case 8: LineRubberBand(Canvas, S, Inv, P, lbPreview); return true;
    case 10: RectangleBand(Canvas, S, Inv, P, lbPreview, Size); return true;
    case 17: CircleBand(Canvas, S, Inv, P, lbPreview); return true;
    case 11: PolygonBand(Canvas, S, Inv, P, lbPreview); return true;
    case 18: EllipseBand(Canvas, S, Inv, P, lbPreview); return true;
    case 19: ArcBand(Canvas, S, Inv, P, lbPreview); return true;
    case 32: AngleRubberBand(Canvas, S); return true;
    case 14: ChainLine(Canvas, S, Inv, P, lbPreview); return true;
    case 35: RangeWindowBand(Canvas, S, P); return true;
    case 34: FloatingCopyBand(Canvas, S, P); return true;
    case 46: DottedLineBand(Canvas, S, Inv, P); return true;
    case kMacroPreviewMode: MacroPreviewBand(Canvas, S, Inv, P); return true;
    case kDimParallelMode: DimParallelBand(Canvas, S, P); return true;
    case kDimLineMode: DimLineBand(Canvas, S, P, 1); return true;
    case kDimDirectionMode: DimDirectionBand(Canvas, S, P, true, Size); return true;
    case kCircleDimMode: CircleDimension(Canvas, S, P, false); return true;
    case kDimAngleBandMode: AngleRubberBand(Canvas, S); return true;
    case 31: DottedLineBand(Canvas, S, Inv, P); return true;  // the measuring line
    case kTangentCircleMode: TangentCircleRubberBand(Canvas, P, lbPreview); return true;
    case 12: {
      std::array<TFPoint, 2> Parallel;
      ParallelLines(Canvas, S, Inv, P, true, lbPreview, Parallel);
      return true;
    }
    default: return DrawParallelFamilyBand(Canvas, S, Inv, P, Marker);
  }
}

bool HasBand(int32_t CmdMode) {
  if (CmdMode >= kDimParallelMode && CmdMode <= kCircleDimMode) return true;
  if (CmdMode == kDimAngleBandMode) return true;
  if (CmdMode == kTangentCircleMode) return true;
  return IsLineBandMode(CmdMode) || CmdMode == 10 || CmdMode == 11 || CmdMode == 12 || CmdMode == 14 ||
         CmdMode == 17 || CmdMode == 18 || CmdMode == 19 || CmdMode == 32 || CmdMode == 34 || CmdMode == 35 ||
         CmdMode == 46 || IsParallelFamilyBand(CmdMode) ||
         CmdMode == 31 || CmdMode == kMacroPreviewMode;
}

void EraseCommandBand(TMvkCanvasModel& Canvas, TCommandState& S, Extended Inv,
                      const std::function<void(QPoint)>& Marker) {
  if (S.RubberMode != 1) DrawBandOf(Canvas, S, Inv, S.CurrentPoint, Marker);
  S.RubberMode = 1;
}

void TMvkOperations::DrawRubberBand(TCommandState& S, TFPoint P, uint8_t Marker) {
  TMvkCanvasModel& Canvas = HostValue->Canvas();
  // The paint and hatch outline has no band: a repaint shows its parts again.
  if (S.CmdMode == kPaintOutlineMode) {
    if (Marker == 2) DrawPaintOutline(Canvas);
    return;
  }
  if (S.CmdMode == kFreehandMode) {
    if (Marker == 2) {
      DrawFreehandStroke(Canvas);
    } else if (S.CmdStep == 0) {
      // The first move after a segment was taken back only goes on.
      S.CmdStep = 4;
    } else if (Canvas.ControlCursor < 10) {
      FreehandMove(Canvas, S, P);
    }
    return;
  }
  if (S.CmdMode == kTextEntryMode) {
    TextEntryBand(Canvas, S, Marker);
    return;
  }
  if (FollowsBlockFrame(S.CmdMode)) {
    MemoBlockBand(Canvas, S, P, Marker);
    return;
  }
  if (S.CmdMode == kTextMoveMode) {
    if (Canvas.ControlCursor < 10) TextMoveBand(Canvas, S, P, Marker);
    return;
  }
  if (IsTextEditBandMode(S.CmdMode)) {
    TextEditBand(Canvas, S, P, Marker);
    return;
  }
  if (S.CmdMode == kTextChangeMode) {
    // The outline stays on the text; only a repaint takes it off.
    if (Marker == 2) {
      std::array<TFPoint, 2> Baseline{};
      TextChangePreview(Canvas, S, toDrawNew, Baseline);
    }
    return;
  }
  if (S.CmdMode == kMacroScaleMode) {
    if (Marker == 2 && MacroPreview().SelectShown) MacroPreviewBand(Canvas, S, HostValue->InvScale(), S.CurrentPoint);
    return;
  }
  // A gesture cursor is showing: the band waits until it is gone.
  if (Canvas.ControlCursor >= 10 || !HasBand(S.CmdMode)) return;
  const Extended Inv = HostValue->InvScale();
  const auto PointMark = PointMarker();
  if (S.RubberMode != 1) {
    DrawBandOf(Canvas, S, Inv, S.CurrentPoint, PointMark);
  } else {
    S.RubberMode = 0;
  }
  S.CurrentPoint = P;
  DrawBandOf(Canvas, S, Inv, P, PointMark);
  // The shape bands hold their first point from the first move on.
  if (S.CmdMode == 10 || S.CmdMode == 17) S.CmdStep = 4;
}

// The outlines that a paint draws again where they stand (the paint's
// outline, the freehand stroke, the text being changed, the symbol held)
// are on the screen as a box paint draws them; the previews of texts and
// blocks that follow the pointer keep their own account of what they show.
TOperationService::TBandLift TMvkOperations::LiftBand(TCommandState& S) {
  const int32_t Mode = S.CmdMode;
  if (Mode == kPaintOutlineMode || Mode == kFreehandMode || Mode == kTextChangeMode ||
      Mode == kMacroScaleMode) {
    return TBandLift::Kept;
  }
  if (Mode == kTextEntryMode || FollowsBlockFrame(Mode) || Mode == kTextMoveMode || IsTextEditBandMode(Mode)) {
    return TBandLift::Whole;
  }
  if (!HasBand(Mode)) return TBandLift::Kept;
  EraseBand(S);
  return TBandLift::Lifted;
}

void TMvkOperations::AngleInput(TCommandContext& Context, int32_t Index) {
  AngleInputStep(*this, HostValue->Canvas(), Context, Index);
}

void TMvkOperations::DeselectHiddenLayers(const std::function<bool(int Group, int Layer)>& Hidden) {
  ::DeselectHiddenLayers(HostValue->Canvas(), Hidden);
}

void TMvkOperations::EraseBand(TCommandState& S) {
  EraseCommandBand(HostValue->Canvas(), S, HostValue->InvScale(), PointMarker());
}

std::function<void(QPoint)> TMvkOperations::PointMarker() {
  return [this](QPoint P) { HostValue->DrawPointMarker(P); };
}

void TMvkOperations::Deselect(TMvkData*& Data) {
  if (Data == nullptr) return;
  Data->State = 0;
  HostValue->Canvas().DrawData(*Data, 0);
  HostValue->Canvas().ScreenChanged();
  Data = nullptr;
}

void TMvkOperations::EndCommandMode(TCommandState& S) {
  // An open profile table ends with its command.
  if (std::function<void()> Close = std::exchange(ProfileTableCloser(), nullptr)) Close();
  // An unfinished freehand line goes, from the screen too.
  if (S.CmdMode == kFreehandMode) DropFreehandStroke(HostValue->Canvas());
  switch (S.CmdMode) {
    case 7:
    case 8:
      EraseBand(S);
      Deselect(S.PickedEntity2);
      break;
    case kDimParallelMode:
    case kDimLineMode:
    case kDimDirectionMode:
    case kCircleDimMode:
    case kDimAngleBandMode:
    case 10:
    case 11:
    case 12:
    case 14:
    case 17:
    case 18:
    case 19:
    case 32:
    case 35:
    case 46:
    case kTangentCircleMode:
    case 31:
    case 13:
    case 15:
      EraseBand(S);
      break;
    case 53:
      // The two-side connection holds its base line picked.
      EraseBand(S);
      Deselect(S.PickedEntity2);
      break;
    case 34:
      // The floating copy comes off the screen; the selection it was
      // taken from stays as the previous range.
      EraseBand(S);
      HostValue->Canvas().RememberSelection(false);
      break;
    case 36:
    case 55:
      // A range selection no step used any more: kept as the previous range.
      HostValue->Canvas().RememberSelection(false);
      break;
    case 28:
      Deselect(S.PickedEntity2);
      break;
    case kMacroPreviewMode:
    case kMacroScaleMode:
      // The symbol's preview goes; the line it was to follow is let go.
      if (S.CmdMode == kMacroPreviewMode) EraseBand(S);
      MacroPreview().SelectShown = false;
      Deselect(S.PickedEntity2);
      break;
    case MemoBlockMode:
    case TablePasteMode:
      MemoBlock().Block.EraseFrame(HostValue->Canvas());
      S.RubberMode = 1;
      break;
    case kTextMoveMode:
    case kTextChangeMode:
      EndTextEditMode(HostValue->Canvas(), S);
      // A dimension whose value text was held is shown normal again.
      Deselect(S.PickedEntity2);
      break;
    case kTextJustifyMode:
      EndTextEditBand(HostValue->Canvas(), S);
      // The text stays as it was: only the end point it was given goes.
      S.PickedText = nullptr;
      break;
    case kTextLeaderStartMode:
    case kTextLeaderPlaceMode:
    case kTextLeaderTextMode:
      EndTextEditBand(HostValue->Canvas(), S);
      break;
    case kTextEntryMode:
      EndTextEntryBand(HostValue->Canvas(), S);
      HostValue->EnableTextEntryBoxes(true);
      break;
    case 29:
      Deselect(S.PickedEntity);
      Deselect(S.PickedEntity2);
      break;
    case kPaintOutlineMode:
      // The outline's own copies go; the picked lines stay the drawing's.
      EndPaintOutline(HostValue->Canvas());
      break;
    default:
      break;
  }
}

int TMvkOperations::PickInLayers(QPoint Pixel, int ListKind, bool ReportMiss, int& Part) {
  return ::PickInLayers(*HostValue, Pixel, ListKind, ReportMiss, Part);
}

TMvkText* TMvkOperations::PickSurveyLabel(QPoint Pixel, TMvkServey*& Point) {
  return ::PickSurveyLabel(*HostValue, Pixel, Point);
}

TMvkText* TMvkOperations::PickLotLabel(QPoint Pixel) { return ::PickLotLabel(*HostValue, Pixel); }

TMvkSize* TMvkOperations::PickDimensionPart(QPoint Pixel, bool ReportMiss, int Mode, int& Index, int& Part) {
  return ::PickDimensionPart(*HostValue, Pixel, ReportMiss, Mode, Index, Part);
}

bool TMvkOperations::SnapPoint(TFPoint& P, QPoint Pixel, bool ReportMiss) {
  return ::SnapPoint(*HostValue, P, Pixel, ReportMiss);
}

bool TMvkOperations::WriteShapeFile(const QString& FileName, bool RealSize) {
  return CopyToClipFile(HostValue->Canvas(), FileName, false, RealSize);
}
