// The utility dialog run for its nine questions and what the main window
// does with the answers.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "core/MvkImage.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkDxfFile.h"
#include "files/MvkDxfLosses.h"
#include "files/MvkSxfFile.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/MvkSaveLosses.h"
#include "platform/TypedNumber.h"
#include "mainwindow/SurveyOrigin.h"
#include "mainwindow/UtyDlg.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

enum TUtilityMode : int {
  umDxfExport = 0,
  umSxfExport = 1,
  umShapeRegister = 2,
  umScreenCopy = 3,
  umPictureProperties = 4,
  umForcedScale = 5,
  umSurveyOrigin = 6,
  umMergeMode = 7,
  umSimpleTable = 8,
};

void RefuseNumber() {
  mvk::Beep();
  mvk::ShowMessage(QStringLiteral("不正な数値です"));
}

// The index of the picture being edited in the current picture list, or -1
// when PickedEntity2 is no picture of it (looked up by address first, so a
// stale pointer is never followed).
int PictureIndex(TMainForm& F) {
  TMvkList* Pictures = F.Current().CurLists[lkImages];
  if (!Pictures || !F.PickedEntity2) return -1;
  for (int i = 0; i < Pictures->Count(); ++i) {
    if (Pictures->Item(i) == F.PickedEntity2) {
      return dynamic_cast<TMvkImage*>(F.PickedEntity2) ? i : -1;
    }
  }
  return -1;
}

void FillPictureProperties(TUtyDlg& Dlg, const TMvkImage& Image) {
  const QSize Size = Image.PictureSize();
  Dlg.Label3->setText(mvk::Cp932ToQString(Image.FileName));
  Dlg.Label2->setText(QStringLiteral("元サイズ ： %1 × %2").arg(Size.width()).arg(Size.height()));
  Dlg.CheckBox1->setChecked(Image.PictureFlag != 0);
  Dlg.GrpCB->setCurrentIndex(Image.LayerGroup & 15);
  Dlg.LayCB->setCurrentIndex(Image.Layer & 15);
}

// A change is one undo step ("画像プロパティ"); false when nothing changed.
bool ApplyPictureProperties(TMainForm& F, const TUtyDlg& Dlg, int Index) {
  TMvkList& Pictures = *F.Current().CurLists[lkImages];
  auto& Image = static_cast<TMvkImage&>(*Pictures.Item(Index));
  const uint8_t Flag = Dlg.CheckBox1->isChecked() ? 1 : 0;
  const int Group = std::max(0, Dlg.GrpCB->currentIndex());
  const int Layer = std::max(0, Dlg.LayCB->currentIndex());
  if (Image.PictureFlag == Flag && Image.LayerGroup == Group && Image.Layer == Layer) return false;
  F.CanvasP->LogChange(&Image, ckModified, lkImages);
  Image.PictureFlag = Flag;
  if (Image.LayerGroup != Group || Image.Layer != Layer) Pictures.MoveToLayer(Index, Group, Layer);
  F.CanvasP->Invalidate();
  return F.CommitUndo(QStringLiteral("画像プロパティ"));
}

// The copy rectangle: the first corner's pixel is all four edges; the mouse
// pixel replaces the edges on its side, so a drag in any direction gives
// the same rectangle as its mirror image.
QRect CopyRectangle(QPoint Corner, QPoint Mouse) {
  const QPoint TopLeft(std::min(Corner.x(), Mouse.x()), std::min(Corner.y(), Mouse.y()));
  const QPoint BottomRight(std::max(Corner.x(), Mouse.x()), std::max(Corner.y(), Mouse.y()));
  // The right column and the bottom row are edges, not pixels of the copy.
  return QRect(TopLeft, QSize(BottomRight.x() - TopLeft.x(), BottomRight.y() - TopLeft.y()));
}

// The command mode whose range band shows the rectangle being copied.
constexpr int32_t kRangeBandMode = 35;

// False (after a beep) when the rectangle holds no pixel: nothing was copied.
bool CopyScreenToClipboard(TMainForm& F, bool Inverted) {
  TCommandState& S = F.Command();
  TMvkCanvas& Canvas = *F.CanvasP;
  // The band (XOR) must not be part of the picture, nor a repaint still
  // owed: ending the band's mode takes it off the screen.
  if (S.CmdMode == kRangeBandMode) F.Services().Operations->EndCommandMode(S);
  Canvas.PaintNow();
  const QRect Rect = CopyRectangle(S.BitmapCopyCorner, S.MousePixel);
  if (Rect.isEmpty()) {
    mvk::Beep();
    return false;
  }
  QImage Bitmap = Canvas.Screen.copy(Rect);
  if (Inverted) Bitmap.invertPixels();
  QGuiApplication::clipboard()->setImage(Bitmap);
  return true;
}

bool ApplyForcedScale(TMainForm& F, const TUtyDlg& Dlg) {
  const std::optional<int32_t> Scale = TypedGroupScale(Dlg.Edit1->text());
  if (!Scale) {
    RefuseNumber();
    return false;
  }
  TMvkCanvas& Canvas = *F.CanvasP;
  TCurrentDocValues& C = F.Current();
  // Only the scale changes; the entities keep their paper positions.
  Canvas.DrawScale = GroupScaleValue(*Scale);
  C.InvScale = 1.0L / Canvas.DrawScale;
  C.GroupScales[Canvas.CurGroup & 15] = *Scale;
  F.ScaleBox->setEditText(GroupScaleText(*Scale));
  if (C.Grid.Display != 0) F.RebuildGuideGrid();
  Canvas.Invalidate();
  return true;
}

// The base point lies where the command's point was given.
TSurveyOrigin TypedOrigin(TMainForm& F, double X, double Y) {
  TSurveyOrigin Origin = CurrentSurveyOrigin(F);
  Origin.Point = F.Command().CurrentPoint;
  Origin.X = X;
  Origin.Y = Y;
  return Origin;
}

// The dialog judged the two numbers already; a refusal here is one of a
// drawing changed meanwhile, told the same way.
bool ApplySurveyOrigin(TMainForm& F, const TUtyDlg& Dlg) {
  double X = 0.0;
  double Y = 0.0;
  if (!TUtyDlg::EditNumber(*Dlg.Edit1, X) || !TUtyDlg::EditNumber(*Dlg.Edit2, Y)) {
    RefuseNumber();
    return false;
  }
  if (const QString Why = SetSurveyOrigin(F, TypedOrigin(F, X, Y)); !Why.isEmpty()) {
    mvk::Beep();
    mvk::ShowMessage(Why);
    return false;
  }
  return true;
}

void FillDialog(TMainForm& F, TUtyDlg& Dlg, int Mode, int Picture) {
  switch (Mode) {
    case umPictureProperties:
      FillPictureProperties(Dlg, static_cast<const TMvkImage&>(*F.Current().CurLists[lkImages]->Item(Picture)));
      break;
    case umForcedScale:
      TUtyDlg::SetEditText(*Dlg.Edit1, F.ScaleBox->currentText());
      break;
    case umSurveyOrigin:
      // Whole, where three decimals would not hold the origin kept.
      TUtyDlg::SetEditText(*Dlg.Edit1, mvk::KeptNumberText("%11.3f", F.Current().SurveyOriginX));
      TUtyDlg::SetEditText(*Dlg.Edit2, mvk::KeptNumberText("%11.3f", F.Current().SurveyOriginY));
      Dlg.CheckOrigin = [&F](double X, double Y) { return SurveyOriginRefusal(F, TypedOrigin(F, X, Y)); };
      Dlg.move(PlaceNearPointer(QCursor::pos(), Dlg.frameGeometry().size(), F.frameGeometry()));
      break;
    default:
      break;
  }
}

bool MarkModifiedOn(TMainForm& F, bool Changed) {
  if (Changed) F.SetModified(true);
  return Changed;
}

}  // namespace

bool TMainForm::RunUtilityDialog(int Mode) {
  if (Mode < 0 || Mode >= TUtyDlg::ModeCount) return false;
  const int Picture = Mode == umPictureProperties ? PictureIndex(*this) : -1;
  if (Mode == umPictureProperties && Picture < 0) return false;

  TUtyDlg Dlg(this);
  Dlg.SetMode(Mode);
  FillDialog(*this, Dlg, Mode, Picture);
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk) return false;

  switch (Mode) {
    case umDxfExport: {
      if (!CurrentValue.CurrentDoc) return false;
      // The file takes the window's current group states and scales.
      SaveDocumentState();
      const TMvkWorkData& Doc = *CurrentValue.CurrentDoc;
      TDxfWriteOptions Chosen;
      Chosen.Range = std::max(0, Dlg.ItemIndex());
      Chosen.AuxLines = Dlg.CheckBox1->isChecked();
      // What the file leaves out depends on what the options write.
      const QStringList Losses = DxfLossLines(Doc, Chosen);
      if (!Losses.isEmpty() &&
          mvk::AskYesNo(ExchangeLossQuestion(TExchangeFormat::Dxf, Losses)) != mvk::mrYes)
        return false;
      return WhileSaving(QFileInfo(SaveDialogFileName).fileName(), [&] {
        return WriteDxfFile(FileCtrl(), SaveDialogFileName, Chosen.Range, Doc, Chosen.AuxLines);
      });
    }
    case umSxfExport:
      if (!CurrentValue.CurrentDoc) return false;
      return WhileSaving(QFileInfo(SaveDialogFileName).fileName(), [&] {
        return WriteSxfFile(FileCtrl(), SaveDialogFileName, std::max(0, Dlg.ItemIndex()), Dlg.CheckBox1->isChecked(),
                            *CurrentValue.CurrentDoc, CanvasP->Colors);
      });
    case umShapeRegister:
      // The shape keeps real lengths (item 0, following the scale it is
      // placed at) or the size it has on this sheet.
      return Services().Operations->WriteShapeFile(SaveDialogFileName, Dlg.ItemIndex() <= 0);
    case umScreenCopy:
      return CopyScreenToClipboard(*this, Dlg.ItemIndex() == 1);
    // The picture, the group's scale and the survey origin are stored with
    // the drawing: a change to them is a change to be saved.
    case umPictureProperties:
      ApplyPictureProperties(*this, Dlg, Picture);
      return true;
    case umForcedScale:
      return MarkModifiedOn(*this, ApplyForcedScale(*this, Dlg));
    case umSurveyOrigin:
      return ApplySurveyOrigin(*this, Dlg);
    case umMergeMode:
      OpenFilesDialog(std::max(0, Dlg.ItemIndex()));
      return true;
    default:
      // The simple table's user reads the edits of its own dialog.
      return true;
  }
}
