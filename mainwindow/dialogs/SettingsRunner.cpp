#include "mainwindow/dialogs/SettingsRunner.h"

#include <QCheckBox>

#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/MvkEnvFile.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/dialogs/SettingsEnvironment.h"
#include "mainwindow/dialogs/SettingsTextKinds.h"
#include "platform/UiServices.h"

namespace {

constexpr int kOptionsCategory = 26;
constexpr int kPrintPreviewMode = 1;

void LoadStartupTables(TMainForm& Form, TSettingsValues& V) {
  const TCurrentDocValues& C = Form.Current();
  V.GroupNames = C.GroupNames;
  V.GroupScales = C.GroupScales;
  V.LayerNames = C.LayerNameTable;
  V.LayerColors = Form.EnvTables.LayerColors;
  V.LayerLineTypes = Form.EnvTables.LayerLineTypes;
  V.LayerCommands = Form.EnvTables.LayerCommands;
  V.SwitchTables = Form.EnvTables.SwitchTables;
  V.CommandWriteLayers = Form.EnvTables.CommandWriteLayers;
}

void ApplyStartupTables(TMainForm& Form, const TSettingsValues& V) {
  TCurrentDocValues& C = Form.Current();
  C.GroupNames = V.GroupNames;
  C.GroupScales = V.GroupScales;
  C.GroupWriteLayers.fill(0);
  C.LayerNameTable = V.LayerNames;
  Form.EnvTables.LayerColors = V.LayerColors;
  Form.EnvTables.LayerLineTypes = V.LayerLineTypes;
  Form.EnvTables.LayerCommands = V.LayerCommands;
  Form.EnvTables.SwitchTables = V.SwitchTables;
  Form.EnvTables.CommandWriteLayers = V.CommandWriteLayers;
  if (Form.GroupDialog != nullptr) {
    Form.GroupDialog->LoadGroupStates();
    Form.GroupDialog->RefreshGroupMarks();
    Form.GroupDialog->RefreshLayerGrid();
  }
}

// The kinds in use exchanged with those kept, for the undo log: undo
// brings the kinds back with the texts that followed them, redo the
// reverse. The sizes in pixels follow, and the whole drawing is drawn
// again, as the texts not in the step change their look too.
std::function<void()> TextKindSwap(TMvkCanvas& Canvas, std::array<TCharSet, 13> Kept) {
  return [&Canvas, Kept = std::move(Kept)]() mutable {
    for (std::size_t k = 1; k <= 11; ++k) std::swap(Canvas.CharSets[k], Kept[k]);
    Canvas.UpdateCharSets();
    Canvas.Invalidate();
  };
}

// Texts of a changed kind follow it, and the dimensions' value texts a
// changed dimension text kind, all in one undo step with the kinds.
void ApplyTextKinds(TMainForm& Form, const std::array<TCharSet, 13>& Old, const TTextKindChanges& Changes,
                    bool ChangeExisting) {
  TMvkCanvas& Canvas = *Form.CanvasP;
  if (!Changes.Any()) return;
  int Changed = 0;
  if (TMvkList* Texts = Form.Current().CurLists[lkTexts]) {
    Changed += ApplyTextKindChanges(*Texts, Old, Canvas.CharSets, Changes, ChangeExisting,
                                    [&Canvas](TMvkText& T) { Canvas.LogChange(&T, ckModified, lkTexts); });
  }
  TMvkList* Dims = Form.Current().CurLists[lkSizes];
  if (Dims != nullptr && Changes.Size[11]) {
    Changed += ReplaceDimensionTexts(*Dims, Old[11].Height, Canvas.CharSets[11],
                                     [&Canvas](TMvkData& D) { Canvas.LogChange(&D, ckModified, lkSizes); });
  }
  if (Changed == 0) return;
  if (Canvas.UndoList != nullptr) Canvas.UndoList->LogValueSwap(TextKindSwap(Canvas, Old));
  Form.CommitUndo(QStringLiteral("文字種変更"));
}

}  // namespace

TSettingsValues CurrentSettingsValues(TMainForm& Form, bool StartupMode) {
  TSettingsValues V;
  if (StartupMode) LoadStartupTables(Form, V);
  const TMvkCanvas& Canvas = *Form.CanvasP;
  const TDrawingValues& D = Form.DrawingValues;
  V.Grid = Form.Current().Grid;
  for (int k = 1; k <= 11; ++k) V.CharSets[static_cast<std::size_t>(k)] = Canvas.CharSets[static_cast<std::size_t>(k)];
  V.TextAnchor = D.TextAnchor;
  V.TextAnchorOffsets = D.TextAnchorOffsets;
  V.LeaderType = D.LeaderType;
  V.LeaderOffsets = D.LeaderOffsets;
  V.LeaderColors = D.LeaderColors;
  V.Dimension = D.DimensionSettings;
  V.Print = {D.PrintSetting, Form.SettingsRecord().Print.Sets[0], Form.SettingsRecord().Print.Sets[1]};
  V.PrintIndex = Form.PrintSetIndex;
  V.SurveyKindShown = Canvas.SurveyKindShown;
  V.SurveyKindNames = D.SurveyKindNames;
  V.SurveyLabelShown = Canvas.SurveyLabelShown;
  V.SurveyLabelKind = Canvas.SurveyLabelKind;
  if (const TMvkWorkData* Doc = Form.Current().CurrentDoc) {
    V.ParcelLabelShown = Doc->ParcelLabelShown;
    V.ParcelLabelKind = Doc->ParcelLabelKind;
  }
  V.SurveyGroup = Form.Current().SurveyGroup;
  V.SurveyLabelFill = Canvas.SurveyLabelFill;
  V.SurveyMarkColor = Canvas.SurveyMarkColor;
  V.MarkSizeLimited = Canvas.SurveyPlainLabels != 0;
  return V;
}

void ApplySettingsValues(TMainForm& Form, const TSettingsValues& V, const TTextKindChanges& Changes,
                         bool ChangeExisting, bool StartupMode) {
  TMvkCanvas& Canvas = *Form.CanvasP;
  TDrawingValues& D = Form.DrawingValues;
  if (StartupMode) ApplyStartupTables(Form, V);
  Form.Current().Grid = V.Grid;
  Form.RebuildGuideGrid();
  std::array<TCharSet, 13> Old = Canvas.CharSets;
  for (int k = 1; k <= 11; ++k) Canvas.CharSets[static_cast<std::size_t>(k)] = V.CharSets[static_cast<std::size_t>(k)];
  Canvas.UpdateCharSets();
  ApplyTextKinds(Form, Old, Changes, ChangeExisting);
  D.TextAnchor = V.TextAnchor;
  D.TextAnchorOffsets = V.TextAnchorOffsets;
  D.LeaderType = V.LeaderType;
  D.LeaderOffsets = V.LeaderOffsets;
  D.LeaderColors = V.LeaderColors;
  const TDimensionSettings Kept = D.DimensionSettings;
  D.DimensionSettings = V.Dimension;
  D.DimensionSettings.TextKind = Kept.TextKind;
  D.DimensionSettings.Pen = Kept.Pen;
  D.DimensionSettings.SecondPen = Kept.SecondPen;
  Form.PrintSetIndex = V.PrintIndex;
  D.PrintSetting = V.Print[0];
  Form.SettingsRecord().Print.Sets = {V.Print[1], V.Print[2]};
  if (const TSettingsStatus S = Form.SettingsRecord().Print.Write(); !S.Ok) mvk::ShowError(S.Error);
  Canvas.SurveyKindShown = V.SurveyKindShown;
  D.SurveyKindNames = V.SurveyKindNames;
  Canvas.SurveyLabelShown = V.SurveyLabelShown;
  Canvas.SurveyLabelKind = V.SurveyLabelKind;
  if (TMvkWorkData* Doc = Form.Current().CurrentDoc) {
    Doc->ParcelLabelShown = V.ParcelLabelShown;
    Doc->ParcelLabelKind = V.ParcelLabelKind;
  }
  Form.Current().SurveyGroup = V.SurveyGroup;
  Canvas.SurveyLabelFill = V.SurveyLabelFill;
  Canvas.SurveyMarkColor = V.SurveyMarkColor;
  // The print command's line-width preview shows the new widths at once.
  if (Form.Command().CmdMode == kPrintPreviewMode) Form.Services().Printing->RefreshPrintPreview();
  Canvas.SurveyPlainLabels = V.MarkSizeLimited ? 1 : 0;
  Canvas.Invalidate();
}

void RunSettingsDialog(TMainForm& Form, int Page) {
  const bool StartupMode = Page == 0;
  TInitSetDlg Dialog(StartupMode, &Form);
  Dialog.SetFileFolder(Form.AppDir());
  if (StartupMode) {
    Dialog.BindEnvironmentFile(Form.SettingsRecord().InitFile);
  } else {
    Dialog.setWindowTitle(QStringLiteral("現図面の各設定"));
  }
  Form.CanvasP->CountCharSetUse();
  std::array<int32_t, 12> Use{};
  for (int k = 1; k <= 10; ++k) Use[static_cast<std::size_t>(k)] = Form.CanvasP->CharSets[static_cast<std::size_t>(k)].UseCount;
  Dialog.SetPenColors(Form.CanvasP->Colors);
  TSettingsValues Values = CurrentSettingsValues(Form, StartupMode);
  const std::array<TCharSet, 12> Kinds = Values.CharSets;
  // A drawing or file may carry values the dialog refuses on OK; shown as
  // they are, no setting could be changed at all.
  const QString Said = OutOfRangeMessage(BringIntoRange(Values, StartupMode));
  Dialog.Load(Values, Use);
  // Texts of a kind brought into range follow it on OK like any change.
  Dialog.SetKindsBefore(Kinds);
  if (!Said.isEmpty()) mvk::ShowMessage(Said);
  Dialog.ShowPage(Page);
  const int Result = mvk::Ui().ShowModal(&Dialog);
  if (Result == TInitSetDlg::MousePickResult) {
    Form.MenuBtns->SetSelection(kOptionsCategory);
    // The options command takes the next click as the grid origin.
    Form.MenuP->SetMenu({QString(), QString()}, true, QStringLiteral("◆グリッド原点◆ﾏｳｽ指示(L,R)"), {0, 0, 0}, 2);
    return;
  }
  if (Result != mvk::mrOk) return;
  TTextKindChanges Changes;
  // The dialog checked every entry before closing with OK.
  if (!Dialog.Store(Values, Changes)) return;
  // The file the dialog is bound to (read or written in it, or InitFile's
  // own) is the one the next start reads.
  if (StartupMode) {
    if (const TSettingsStatus S = Form.SettingsRecord().WriteInitFile(Dialog.EnvironmentFile()); !S.Ok) mvk::ShowError(S.Error);
  }
  ApplySettingsValues(Form, Values, Changes, Dialog.ChangeExisting->isChecked(), StartupMode);
}
