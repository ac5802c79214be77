// The under panel's paper-size and scale boxes, and the status bar (panel 0
// the zoom, panel 1 the messages).

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <memory>

#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/SkippedShapes.h"
#include "platform/UiServices.h"

namespace {

// How many entities of the canvas's current group a rescale by F would
// leave making no shape (carried past the paper's reach, shrunk to
// nothing): a new scale is judged by the drawing it would make.
int RescaledOutOfShape(const TMvkCanvas& Canvas, Extended F) {
  int N = 0;
  for (int Kind = lkAuxPoints; Kind <= lkSizes; ++Kind) {
    const TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(Kind)];
    for (int i = 0; List != nullptr && i < List->Count(); ++i) {
      const TMvkData& E = *List->Item(i);
      if (E.LayerGroup != Canvas.CurGroup) continue;
      const std::unique_ptr<TMvkData> Trial = E.Clone();
      if (!Trial) continue;
      Trial->Scale(F, F);
      N += !MakesShape(*Trial);
    }
  }
  return N;
}

}  // namespace

void TMainForm::PaperSizeBoxChange() {
  const int Index = std::max(0, PaperSizeBox->currentIndex());
  CanvasP->SetPaperSize(static_cast<TPaperSize>(Index));
  MakePaperFrame(false);
  CanvasP->Invalidate();
  ShowZoomText();
  if (QWidget* Focus = focusWidget()) Focus->clearFocus();
}

void TMainForm::ScaleBoxEnter() { ScaleTextBackup = ScaleBox->currentText(); }

bool TMainForm::ScaleBoxEvent(QEvent* Event) {
  if (Event->type() == QEvent::FocusIn) {
    ScaleBoxEnter();
  } else if (Event->type() == QEvent::MouseButtonDblClick) {
    ScaleBoxDblClick();
    return true;
  } else if (Event->type() == QEvent::KeyPress) {
    const int Key = static_cast<QKeyEvent*>(Event)->key();
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
      ScaleBoxClick();
      return true;
    }
  }
  return false;
}

bool TMainForm::ScaleBoxClick() {
  const std::optional<int32_t> Typed = TypedGroupScale(ScaleBox->currentText());
  if (!Typed) {
    // The drawing keeps its scale; the box shows it again for a new try.
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("不正な数値です"));
    ScaleBox->setEditText(DrawScaleText(CanvasP->DrawScale));
    ScaleBox->setFocus();
    return false;
  }
  // The group's entities are rescaled: a scale that would leave any of them
  // making no shape changes nothing.
  const Extended Kept = GroupScaleValue(*Typed);
  if (const int Out = RescaledOutOfShape(*CanvasP, CanvasP->DrawScale / Kept); Out > 0) {
    mvk::Beep();
    mvk::ShowMessage(RefusedRescaleMessage(Out));
    ScaleBox->setEditText(DrawScaleText(CanvasP->DrawScale));
    ScaleBox->setFocus();
    return false;
  }
  TCurrentDocValues& C = CurrentValue;
  // The survey points and their origin belong to the survey group: they
  // follow the scale only when that group is the one being rescaled.
  const bool ScaleCopies = C.SurveyGroup == 0 || C.SurveyGroup == CanvasP->CurGroup + 1;
  const Extended OldScale = CanvasP->DrawScale;
  CanvasP->SetDrawingScale(ScaleCopies, C.SurveyOriginPoint, Kept);
  C.InvScale = 1.0L / CanvasP->DrawScale;
  C.GroupScales[CanvasP->CurGroup] = *Typed;
  // The group's scale is stored with the drawing, and the grid's pitch is
  // at full scale: both follow the new scale.
  if (CanvasP->DrawScale != OldScale) SetModified(true);
  if (C.Grid.Display != 0) RebuildGuideGrid();
  ScaleBox->setEditText(DrawScaleText(CanvasP->DrawScale));
  ScaleTextBackup.clear();
  return true;
}

void TMainForm::SetStatusPanel(int Panel, const QString& Text) {
  if (auto* Label = StatusBar->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(Panel))) {
    Label->setText(Text);
  }
}

QString TMainForm::StatusPanelText(int Panel) const {
  const auto* Label = StatusBar->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(Panel));
  return Label ? Label->text() : QString();
}

QString TMainForm::ZoomText(Extended RelativeScale) {
  return QStringLiteral("表示倍率=") + QString::number(static_cast<double>(RelativeScale), 'f', 3);
}

void TMainForm::ShowZoomText() { SetStatusPanel(0, ZoomText(CanvasP->GetRelativeScale())); }
