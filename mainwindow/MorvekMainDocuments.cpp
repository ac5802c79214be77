// The documents and the current document: the exchange of the window's
// per-drawing values with the document when another one becomes current,
// and the tabs.

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "core/MvkDocumentPaint.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "core/MvkNewDrawing.h"
#include "platform/Cp932.h"

namespace {

// Group or layer state from the shown and pickable flags.
uint8_t StateOf(bool Shown, bool Pickable, bool Write) {
  if (Write) return 3;
  if (Pickable) return 2;
  return Shown ? 1 : 0;
}

// Calls Exchange (document field, window value) for every per-drawing value
// that the window keeps in TDrawingValues, so that storing and loading name
// the same pairs and a value added to one direction cannot be forgotten in
// the other. The axis-angle switch is not here: it is loaded only with the
// view.
template <class TDoc, class TValues, class TExchange>
void ForEachDrawingValue(TDoc& D, TValues& V, TExchange Exchange) {
  Exchange(D.TextAnchor, V.TextAnchor);
  Exchange(D.TextAnchorOffsets, V.TextAnchorOffsets);
  Exchange(D.LeaderType, V.LeaderType);
  Exchange(D.LeaderOffsets, V.LeaderOffsets);
  Exchange(D.LeaderColors, V.LeaderColors);
  Exchange(D.LeaderAngleStep, V.LeaderAngleStep);
  Exchange(D.DimensionSettings, V.DimensionSettings);
  Exchange(D.PrintSetting, V.PrintSetting);
  Exchange(D.PrintFrameOrigin, V.PrintFrameOrigin);
  Exchange(D.PrintFrameSize, V.PrintFrameSize);
  Exchange(D.PrintPlacement, V.PrintPlacement);
  Exchange(D.PrintSetNames, V.PrintSetNames);
  Exchange(D.PrintSetMasks, V.PrintSetMasks);
  Exchange(D.PrintSetValue, V.PrintSetValue);
  Exchange(D.SurveyKindNames, V.SurveyKindNames);
  Exchange(D.HatchValues, V.HatchValues);
  Exchange(D.ShadowLatitude, V.ShadowLatitude);
  Exchange(D.ShadowDeclination, V.ShadowDeclination);
  Exchange(D.ShadowPlaneHeight, V.ShadowPlaneHeight);
  Exchange(D.ShadowColor, V.ShadowColor);
  Exchange(D.ShadowValues, V.ShadowValues);
  Exchange(D.CommandValues, V.CommandValues);
  Exchange(D.LayerPatterns, V.LayerPatterns);
}

// The dimension line values live with the installation's settings (they
// are written back to the registry at shut-down), in the order DS0, LS0,
// DS1, LS1 of the document.
void StoreDimLineSettings(const TMvkSettings& S, TMvkWorkData& Doc) {
  Doc.DimLineSettings = S.DimLineSettings();
}

void LoadDimLineSettings(const TMvkWorkData& Doc, TMvkSettings& S) {
  S.SunpouLineDS0 = Doc.DimLineSettings[0];
  S.SunpouLineLS0 = Doc.DimLineSettings[1];
  S.SunpouLineDS1 = Doc.DimLineSettings[2];
  S.SunpouLineLS1 = Doc.DimLineSettings[3];
}

}  // namespace

void TMainForm::StoreDrawingValues(TMvkWorkData& Doc) const {
  ForEachDrawingValue(Doc, DrawingValues, [](auto& D, const auto& V) { D = V; });
}

TMvkWorkData& TMainForm::AppendDocument(const QString& FileName, const QString& Path) {
  DocumentList.push_back(NewDrawing(FileName.toStdString(), Path.toStdString(), SettingsTemplateDoc.get()));
  return *DocumentList.back();
}

int TMainForm::IndexOfDocument(const TMvkWorkData* Doc) const {
  for (std::size_t i = 0; i < DocumentList.size(); ++i) {
    if (DocumentList[i].get() == Doc) return static_cast<int>(i);
  }
  return -1;
}

// The canvas draws and edits the document's lists from now on.
void TMainForm::MakeCurrent(TMvkWorkData& Doc) {
  CurrentValue.CurrentDoc = &Doc;
  CanvasP->AttachDocument(Doc);
  CurrentValue.CurLists = CanvasP->DocLists;
  CurrentValue.CurSurveyPoints = CanvasP->SurveyPoints;
}

void TMainForm::AddTab(const QString& Caption) {
  SwitchingTabs = true;
  const int Index = FilesTC->addTab(Caption);
  FilesTC->setCurrentIndex(Index);
  SwitchingTabs = false;
}

bool TMainForm::SaveDocumentState() {
  TMvkWorkData& Doc = *CurrentValue.CurrentDoc;
  const TCurrentDocValues& C = CurrentValue;
  Doc.UndoHint = mvk::QStringToCp932(C.UndoHint);
  Doc.Views = {CanvasP->View, CanvasP->BackView, CanvasP->SwapView, CanvasP->FixedView};
  SaveScrollState(Doc.ScrollState);
  Doc.DrawingMemo = C.DrawingMemo;
  Doc.PaperSizeIndex = static_cast<uint8_t>(std::max(0, PaperSizeBox->currentIndex()));
  Doc.CurColorNo = CanvasP->CurColor;
  Doc.CurLineType = CanvasP->CurLineType;
  Doc.CharTypeIndex = C.CharTypeIndex;
  const int WriteGroup = C.WriteGroup();
  for (int g = 0; g < 16; ++g) {
    Doc.GroupNames[g] = C.GroupNames[g];
    Doc.GroupStates[g] = StateOf(C.GroupShown(g), C.GroupPickable(g), g == WriteGroup);
    for (int l = 0; l < 16; ++l) {
      Doc.LayerStates[g][l] = StateOf(C.LayerVisible[g][l] != 0, C.LayerSearchable[g][l] != 0,
                                      l == C.GroupWriteLayers[g]);
    }
  }
  Doc.GroupScales = C.GroupScales;
  Doc.GroupWriteLayers = C.GroupWriteLayers;
  Doc.LayerNames = C.LayerNameTable;
  Doc.Grid = C.Grid;
  for (int k = 1; k <= 11; ++k) Doc.CharSets[k] = CanvasP->CharSets[k];
  Doc.SurveyKindShown = CanvasP->SurveyKindShown;
  Doc.SurveyLabelShown = CanvasP->SurveyLabelShown;
  Doc.SurveyLabelKind = CanvasP->SurveyLabelKind;
  Doc.SurveyMarkColor = CanvasP->SurveyMarkColor;
  Doc.ParcelLabelShown = CanvasP->ParcelLabelShown;
  Doc.ParcelLabelKind = CanvasP->ParcelLabelKind;
  Doc.SurveyLabelFill = CanvasP->SurveyLabelFill;
  Doc.SurveyOriginPoint = C.SurveyOriginPoint;
  Doc.SurveyOriginX = C.SurveyOriginX;
  Doc.SurveyOriginY = C.SurveyOriginY;
  Doc.SurveyAxisAngle = C.SurveyAxisAngle;
  Doc.SurveyGroup = C.SurveyGroup;
  Doc.KindCounts = KindCounts;
  StoreDimLineSettings(Settings, Doc);
  StoreDrawingValues(Doc);
  Doc.AxisAngleOn = DrawingValues.AxisAngleOn ? 1 : 0;
  Doc.AreaMemorize = CanvasP->FixView ? 1 : 0;
  Doc.Modified = C.Modified ? 1 : 0;
  return C.Modified;
}

void TMainForm::LoadDocumentState(bool RestoreView) {
  TMvkWorkData& Doc = *CurrentValue.CurrentDoc;
  TCurrentDocValues& C = CurrentValue;
  MakeCurrent(Doc);
  C.UndoHint = mvk::Cp932ToQString(Doc.UndoHint);
  if (C.UndoHint.isEmpty()) C.UndoHint = QStringLiteral("データ無");
  UndoBtn->setToolTip(C.UndoHint);
  C.CurrentFileName = QString::fromStdString(Doc.FileName);
  C.CurrentFilePath = QString::fromStdString(Doc.FilePath);
  C.DrawingMemo = Doc.DrawingMemo;
  PaperSizeBox->setCurrentIndex(std::min<int>(Doc.PaperSizeIndex, 8));
  // A drawing that never had a pen keeps the one in use.
  if (Doc.CurColorNo >= 1 && Doc.CurColorNo <= 10) CanvasP->CurColor = Doc.CurColorNo;
  if (Doc.CurLineType >= 1 && Doc.CurLineType <= 9) CanvasP->SetCurLineType(Doc.CurLineType);
  C.CharTypeIndex = Doc.CharTypeIndex;
  KindCounts = Doc.KindCounts;
  ShowCounters();
  ShowPenState();
  LoadGroupAndLayerStates(Doc);
  LoadDrawingValues(Doc);
  CanvasP->SetFixView(Doc.AreaMemorize != 0);
  if (ToolDialog != nullptr) ToolDialog->AreaMemorizeBtn->setChecked(CanvasP->FixView);
  if (!CanvasP->FixView) FitShown = false;
  C.Modified = Doc.Modified != 0;

  const Extended Scale = C.GroupScales[CanvasP->CurGroup] / 100.0L;
  CanvasP->DrawScale = Scale > 0 ? Scale : 1.0L;
  C.InvScale = 1.0L / CanvasP->DrawScale;
  ScaleBox->setEditText(DrawScaleText(CanvasP->DrawScale));
  CanvasP->SetPaperSize(static_cast<TPaperSize>(std::max(0, PaperSizeBox->currentIndex())));
  if (RestoreView) this->RestoreView(Doc);
  // The zoom figure is the current drawing's, whatever made it current.
  ShowZoomText();
}

void TMainForm::LoadGroupAndLayerStates(const TMvkWorkData& Doc) {
  TCurrentDocValues& C = CurrentValue;
  C.GroupNames = Doc.GroupNames;
  C.GroupStates = Doc.GroupStates;
  C.GroupScales = Doc.GroupScales;
  C.GroupWriteLayers = Doc.GroupWriteLayers;
  for (int g = 0; g < 16; ++g) {
    C.GroupStates[g] = std::min<uint8_t>(C.GroupStates[g], 3);
    for (int l = 0; l < 16; ++l) {
      const uint8_t State = Doc.LayerStates[g][l];
      C.LayerVisible[g][l] = State != 0 ? 1 : 0;
      C.LayerSearchable[g][l] = State > 1 ? 1 : 0;
      if (State == 3) C.GroupWriteLayers[g] = static_cast<uint8_t>(l);
    }
  }
  CanvasP->CurGroup = static_cast<uint8_t>(C.WriteGroup());
  CanvasP->CurLayer = static_cast<uint8_t>(C.GroupWriteLayers[CanvasP->CurGroup] & 15);
  C.LayerNameTable = Doc.LayerNames;
  LayerNameEdit->setText(mvk::Cp932ToQString(C.LayerNameTable[CanvasP->CurGroup][CanvasP->CurLayer]));
  GroupDialog->LoadGroupStates();
  ToolDialog->SetCharType(C.CharTypeIndex + 1);
}

void TMainForm::LoadDrawingValues(const TMvkWorkData& Doc) {
  TCurrentDocValues& C = CurrentValue;
  C.Grid = Doc.Grid;
  for (int k = 1; k <= 11; ++k) CanvasP->CharSets[k] = Doc.CharSets[k];
  CanvasP->UpdateCharSets();
  TakeSurveyDisplay(*CanvasP, Doc);
  C.SurveyOriginPoint = Doc.SurveyOriginPoint;
  C.SurveyOriginX = Doc.SurveyOriginX;
  C.SurveyOriginY = Doc.SurveyOriginY;
  C.SurveyAxisAngle = Doc.SurveyAxisAngle;
  C.SurveyGroup = Doc.SurveyGroup;
  LoadDimLineSettings(Doc, Settings);
  ForEachDrawingValue(Doc, DrawingValues, [](const auto& D, auto& V) { V = D; });
}

void TMainForm::RestoreView(const TMvkWorkData& Doc) {
  MakePaperFrame(false);
  CanvasP->View = Doc.Views[0];
  CanvasP->BackView = Doc.Views[1];
  CanvasP->SwapView = Doc.Views[2];
  CanvasP->FixedView = Doc.Views[3];
  // A drawing that was never shown has no view yet: it starts fitted.
  if (CanvasP->View.IsEmpty()) CanvasP->FitPaper();
  CanvasP->UpdateViewCorners();
  CanvasP->UpdateCharSets();
  const auto& S = Doc.ScrollState;
  SetScrollBars(S[0], S[1], QPoint(S[2], S[3]));
  // The axis-angle switch turns the crosshair to the drawing's axis angle.
  DrawingValues.AxisAngleOn = Doc.AxisAngleOn != 0;
  const double AxisAngle = static_cast<double>(DrawingValues.CommandValues.AxisAngle * PiExt / 180.0L);
  CanvasP->SetCrosshairAngle(DrawingValues.AxisAngleOn ? AxisAngle : 0.0);
  setWindowTitle(QStringLiteral("MORVEK - ") + CurrentValue.CurrentFileName);
  UpdateRedoButton();
  CanvasP->Invalidate();
}

// Another drawing is about to become current: the running command ends,
// with whatever it marked in the drawing it leaves, unless a copy is being
// placed across drawings (which then may have to follow the other drawing's
// scale).
void TMainForm::EndCommandForOtherDrawing() {
  const bool PlacingCopy = MenuBtns->Selection() == 1 && CommandValue.CmdMode == 34 &&
                           (CommandValue.CmdStep == 4 || CommandValue.CmdStep == 11);
  if (!PlacingCopy) MenuBtnsBtnClick();
}

// Another tab was chosen: the running command ends and the tab's document
// becomes current.
void TMainForm::FilesTCChange() {
  const int Index = FilesTC->currentIndex();
  if (Index < 0 || Index >= static_cast<int>(DocumentList.size())) return;
  TMvkWorkData* Chosen = DocumentList[static_cast<std::size_t>(Index)].get();
  if (Chosen == CurrentValue.CurrentDoc) return;
  const Extended LeftScale = CanvasP->DrawScale;
  EndCommandForOtherDrawing();
  TabClickCount = 0;
  SaveDocumentState();
  CurrentValue.CurrentDoc = Chosen;
  LoadDocumentState(true);
  AskGroupScaleMismatch(LeftScale);
  FitShown = false;
}
