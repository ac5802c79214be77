// Loading a drawing into the viewer: the read, and on success the hand-over
// of the drawing's settings to the canvas and the display-settings dialog.
// A read goes into a document of its own, so a file that cannot be read
// leaves the shown drawing, its settings and the dialog exactly as they were.

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QProgressBar>
#include <algorithm>

#include "core/MvkDocumentPaint.h"
#include "core/MvkImage.h"
#include "core/MvkNewDrawing.h"
#include "core/MvkWorkData.h"
#include "core/PictureCache.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkFileCtrl.h"
#include "mainwindow/panels/MvkGrid.h"
#include "platform/UiServices.h"
#include "viewercontrol/GrpDlgUnit.h"
#include "viewercontrol/MORVEKcontrolImpl1.h"
#include "viewercontrol/ViewerFormats.h"

namespace {

const QString kNotADrawing = QStringLiteral("表示できるファイル形式ではありません。");
const QString kCannotRead = QStringLiteral("ファイルを読み込めませんでした。");

// Pictures read without their window get their pixels, bounded for the
// whole drawing as the program bounds them.
void ReadyPictures(TMvkWorkData& Doc) {
  TMvkList& Images = *Doc.Lists[lkImages];
  for (int i = 0; i < Images.Count(); ++i) {
    if (Images.Item(i)->State == stJustInserted) Images.Item(i)->State = stNormal;
  }
  LoadDrawingPictures(Images, MaxDrawingPicturePixels);
}

}  // namespace

bool TMORVEKcontrol::ReadInto(const QString& Path, TMvkWorkData& Doc, QString& Reason) {
  if (!IsViewerFormat(Path)) {
    Reason = kNotADrawing;
    return false;
  }
  MvkFileCtrl1->OleParent = CanvasBackP->size();
  QString ResultPath;
  if (!MvkFileCtrl1->ReadFile(Path, rmOpen, ResultPath, Doc) || ResultPath.isEmpty()) {
    // The host names the file: the reason is only what follows the
    // reader's "path: ".
    const QString Prefix = Path + QStringLiteral(": ");
    const QString Error = MvkFileCtrl1->LastError();
    Reason = Error.startsWith(Prefix) ? Error.mid(Prefix.size()) : Error;
    if (Reason.trimmed().isEmpty()) Reason = kCannotRead;
    return false;
  }
  ReadyPictures(Doc);
  GiveStatesToStatelessDrawing(Doc);
  return true;
}

bool TMORVEKcontrol::LoadDrawing(const QString& Path, bool Unattended) {
  SyncCanvasSize();
  Gauge->setValue(0);
  Gauge->show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QFileInfo Info(Path);
  auto Doc = NewDrawing(Info.fileName().toStdString(), Path.toStdString());
  QString Reason;
  QString Told;
  bool Read = false;
  if (Unattended) {
    mvk::TQuietUiHandler Quiet([&Told](const QString& Text) { Told = Text; });
    const mvk::TUiHandlerGuard QuietGuard(Quiet);
    Read = ReadInto(Path, *Doc, Reason);
  } else {
    Read = ReadInto(Path, *Doc, Reason);
  }
  // What the reader would have said, less the path the host names itself.
  const QString ToldReason = QString(Told).remove(Path).simplified();
  if (!Read && !ToldReason.isEmpty()) Reason = ToldReason;
  Gauge->hide();
  QApplication::restoreOverrideCursor();
  if (!Read) {
    CanvasP->Invalidate();
    RaiseReadError(Path, Reason);
    return false;
  }
  // The canvas lets go of the previous drawing before it is freed.
  CanvasP->DetachDocument();
  ViewerDocument = std::move(Doc);
  AttachViewerDocument();
  HandOnSettings(*ViewerDocument);
  return true;
}

void TMORVEKcontrol::AttachViewerDocument() {
  TMvkWorkData& Doc = *ViewerDocument;
  CanvasP->SetRefSize(Doc.RefSize);
  for (int k = 1; k <= 11; ++k) CanvasP->CharSets[k] = Doc.CharSets[k];
  CanvasP->AttachDocument(Doc);
}

void TMORVEKcontrol::HandOnSettings(TMvkWorkData& Doc) {
  TMvkGrid& Groups = *GrpDlg->GroupGrid;
  for (int g = 0; g < 16; ++g) Groups.LayerNames[g] = Doc.GroupNames[g];
  Groups.ResetLayerFlags(false);
  for (int g = 0; g < 16; ++g) {
    if (Doc.GroupStates[g] != 0) Groups.SetLayerFlag(g, lfShown);
    if (Doc.GroupStates[g] > 1) Groups.SetLayerFlag(g, lfPickable);
    if (Doc.GroupStates[g] == 3) Groups.SetWriteingIndex(g);
  }
  for (int g = 0; g < 16; ++g) {
    GrpDlg->WriteLayers[g] = Doc.GroupWriteLayers[g];
    for (int l = 0; l < 16; ++l) {
      GrpDlg->LayerVisible[g][l] = Doc.LayerStates[g][l] != 0 ? 1 : 0;
      GrpDlg->LayerSearchable[g][l] = Doc.LayerStates[g][l] > 1 ? 1 : 0;
      if (Doc.LayerStates[g][l] == 3) GrpDlg->WriteLayers[g] = static_cast<uint8_t>(l);
      GrpDlg->LayerNames[g][l] = Doc.LayerNames[g][l].substr(0, 8);
    }
  }
  TakeSurveyDisplay(*CanvasP, Doc);
  SurveyKindNames = Doc.SurveyKindNames;
  SurveyGroup = Doc.SurveyGroup;
  for (std::size_t k = 0; k < GrpDlg->Lists.size(); ++k) GrpDlg->Lists[k] = CanvasP->DocLists[k];
  CanvasP->CurGroup = GrpDlg->SetGroupFlags();
  CanvasP->CurLayer = GrpDlg->ShowGroupLayers();
  CanvasP->SetPaperSize(static_cast<TPaperSize>(std::min<int>(Doc.PaperSizeIndex, A5A)));
  CanvasP->ResetView(0, 0);
  TViewerSurveySettings Survey;
  Survey.SurveyLabelShown = CanvasP->SurveyLabelShown;
  Survey.SurveyLabelKind = CanvasP->SurveyLabelKind;
  Survey.ParcelLabelShown = CanvasP->ParcelLabelShown;
  Survey.ParcelLabelKind = CanvasP->ParcelLabelKind;
  Survey.KindShown = CanvasP->SurveyKindShown;
  Survey.KindNames = SurveyKindNames;
  Survey.LabelFill = CanvasP->SurveyLabelFill;
  GrpDlg->LoadSurveySettings(Survey);
  GrpDlg->DispMarkSizeCB->setChecked(CanvasP->SurveyPlainLabels != 0);
}
