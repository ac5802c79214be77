/*
 * Runs printing as a menu-driven command: ItemClick receives a menu index, and the handlers show
 * the next menu, move the print frames, set up the printer or print. Normal printing goes from
 * SetupPrinter over the print menu to PrintNow, and in a batch on to the next marked document;
 * group printing switches the groups for each set and restores them at the end. Both share the
 * printer, its metrics and the open print run, which EndRun has to finish before the mode is left.
 * Frames and FramesShown must match what is on the canvas, because the frames are erased by
 * drawing them again.
 */
#include "printing/PrintCommand.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/MvkList.h"
#include "core/MvkWorkData.h"
#include "mainwindow/MenuPanel.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "platform/print/PrintTargetDialog.h"
#include "mainwindow/CommandPad.h"
#include "printing/BatchPrint.h"
#include "printing/DocumentPrint.h"
#include "printing/GroupPrintConfirmDlg.h"
#include "printing/GrpPrintDlg.h"
#include "printing/ManyFilePrnDlg.h"
#include "printing/PrintCountDlg.h"
#include "printing/PrintRenderer.h"

namespace {

constexpr int kPrintSettingsPage = 5;

const QString kFirstPrompt = QStringLiteral("◆印刷◆ 印刷開始(L) / 範囲変更(R)　　倍率(%)=");
const QString kAgainPrompt = QStringLiteral("◆印刷◆ 印刷開始(L) / 範囲変更(R)　　印刷倍率(%)=");
const QString kGroupPrompt = QStringLiteral("◆ｸﾞﾙｰﾌﾟ連続印刷◆ 印刷開始(L) / 範囲変更(R)　　印刷倍率(%)=");
const QString kPrintingPrompt = QStringLiteral("◆印刷中◆");
const QString k300DpiNotice = QStringLiteral(
    "現在の解像度ではプリンタースプーラーがエラーメッセージを表示する可能性がありますが、その場合は「無視」を選択してください。");
const QString kNoGroupSets = QStringLiteral("印刷グループが指示されませんでした");
const QString kAskEachFile = QStringLiteral("ファイル毎に印刷確認をしますか？");

// The default for RunSetupDialog. The caller uses PaperChosen after an OK.
bool DefaultSetupDialog(QPrinter& Printer, TPrintCommand::TSetupDialogRun& Run) {
  mvk::TPrintTargetDialog Dialog(&Printer);
  Dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  Dialog.OfferFile(Run.OfferedFile);
  const bool Ok = mvk::Ui().ShowModal(&Dialog) == mvk::mrOk;
  Run.PaperChosen = Dialog.PaperChosen();
  return Ok;
}

// With AtLeast 2, the states 0, 1, 2, 3 of groups 0 to 3 give the bits of groups 2 and 3, so 12.
uint16_t MaskOf(const std::array<uint8_t, 16>& States, int AtLeast) {
  uint16_t Mask = 0;
  for (int g = 0; g < 16; ++g) {
    if (States[g] >= AtLeast) Mask = static_cast<uint16_t>(Mask | (1u << g));
  }
  return Mask;
}

// The lowest group in the mask; an empty mask gives group 0.
int FirstGroupOf(uint16_t Mask) {
  for (int g = 0; g < 16; ++g) {
    if (Mask & (1u << g)) return g;
  }
  return 0;
}

}  // namespace

// The host is kept by reference and must outlive the command. The dialog and the print target are
// made through replaceable functions.
TPrintCommand::TPrintCommand(TPrintHost& Host) : RunSetupDialog(DefaultSetupDialog), Host(Host) {
  MakeTarget = [](QPrinter& P) { return std::make_unique<TPrinterPrintTarget>(P, true); };
}

TPrintCommand::~TPrintCommand() = default;

// ---- menus ----

void TPrintCommand::ShowLevel2(TCommandContext& Context) {
  Context.MenuP.SetMenu({QStringLiteral("通常印刷(L)"), QStringLiteral("グループ別連続印刷(R)")}, true,
                        QStringLiteral("◆印刷◆"), {}, 2);
}

// Level, 21 or 22, is the leading part of the index that later clicks carry: the copies item, the
// fourth, arrives as 214 or 224. CmdOption holds the copies less one, so 0 is shown as 1. Entering
// this menu also ends a range change and turns the preview on.
void TPrintCommand::ShowPrintMenu(TCommandContext& Context, int Level, bool FirstPrompt) {
  const QString Prompt = !FirstPrompt ? kAgainPrompt : Level == 22 ? kGroupPrompt : kFirstPrompt;
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("線幅･ﾋﾟｯﾁ･点ｻｲｽﾞ･印刷色の設定"),
                         QStringLiteral("部数【%1】").arg(Context.State.CmdOption + 1), QStringLiteral("ﾌﾟﾘﾝﾀｰ設定"),
                         QStringLiteral("回転【%1】").arg(Host.PrintPlacement().Rotation), QStringLiteral("枠書込")},
                        true, Prompt, {static_cast<Extended>(Host.PrintPlacement().Scale)}, Level);
  Following = false;
  Context.State.CmdMode = 1;
  Host.SetPrintPreviewWidths(true);
  PrintMode = true;
}

void TPrintCommand::ShowTopMenu(TCommandContext& Context) {
  Context.MenuP.SetCommandMenu(TMvkMenuBtn::FileCategory);
  Context.State.CmdMode = 0;
}

// Leaves printing without touching the menu, since the category switch brings its own. Groups can
// be saved before the print menu is up, so GroupsSaved is tested as well as PrintMode.
void TPrintCommand::EndByCategorySwitch() {
  EndRun();
  if (!PrintMode && !GroupsSaved) return;
  if (PrintMode) DrawPrintFrame(false);
  Host.ShowPrintNote(QString());
  PrintMode = false;
  Following = false;
  RestoreGroups();
  Host.SetPrintPreviewWidths(false);
}

// Does not restore the groups; group printing does that itself before it calls this.
void TPrintCommand::EndPrintMode(TCommandContext& Context) {
  EndRun();
  DrawPrintFrame(false);
  Host.ShowPrintNote(QString());
  PrintMode = false;
  Following = false;
  ShowTopMenu(Context);
  Host.SetPrintPreviewWidths(false);
}

// ---- steps ----

bool TPrintCommand::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  switch (Click.Index) {
    case 2:
      ShowLevel2(Context);
      return true;
    case -2:
      ShowTopMenu(Context);
      return true;
    case 21:
      StartNormalPrint(Context);
      return true;
    case 22:
      StartGroupPrint(Context);
      return true;
    default:
      // The two steps handle separate index ranges; false from both tells the caller that the
      // click is not a printing one.
      return PrintMenuStep(Context, Click) || SubMenuStep(Context, Click.Index);
  }
}

bool TPrintCommand::PrintMenuStep(TCommandContext& Context, const TItemClick& Click) {
  const int32_t Index = Click.Index;
  switch (Index) {
    case 210: case 220:
      // A typed scale (also while group printing); minus and zero are refused.
      if (Click.Count < 1 || !(Click.Value1 > 0) || Click.Value1 > 100000) {
        mvk::Beep();
        return true;
      }
      // The scale is kept as a whole percentage: a typed 70.5 becomes 71.
      Host.PrintPlacement().Scale = static_cast<int32_t>(std::lround(static_cast<double>(Click.Value1)));
      DrawPrintFrame(true);
      return true;
    case 211:
      PrintNow(Context);
      return true;
    case 221:
      PrintGroupsInTurn(Context);
      EndPrintMode(Context);
      return true;
    case 212: case 222:
      StartRangeChange(Context, Index);
      return true;
    case 213: case 223:
      Host.EnvironmentSettings(kPrintSettingsPage);
      return true;
    case 214: case 224:
      CopiesDialog(Context);
      return true;
    case 215: case 225:
      // A cancelled set-up has changed nothing on the canvas, so no repaint is needed.
      if (SetupPrinter()) Host.Repaint();
      return true;
    case 216: case 226: {
      int32_t& Rotation = Host.PrintPlacement().Rotation;
      // Steps through 0, 90 and 180 and then back to 0.
      Rotation = Rotation == 180 ? 0 : Rotation + 90;
      Context.MenuP.SetItemCaption(6, QStringLiteral("回転【%1】").arg(Rotation));
      // The frames come off the screen as they were drawn before the sheet turns.
      DrawPrintFrame(false);
      FollowDrawingSheet();
      DrawPrintFrame(true);
      return true;
    }
    case 217: case 227:
      Context.MenuP.SetMenu({QStringLiteral("用紙枠(L)"), QStringLiteral("印刷領域枠(R)")}, true,
                            QStringLiteral("◆印刷枠書込◆"), {}, Index);
      return true;
    // Back from the print menu to the choice of printing kind. Group printing, -22, has switched
    // the groups and must put them back here.
    case -21: case -22:
      EndRun();
      DrawPrintFrame(false);
      Host.ShowPrintNote(QString());
      PrintMode = false;
      Host.SetPrintPreviewWidths(false);
      if (Index == -22) RestoreGroups();
      ShowLevel2(Context);
      Context.State.CmdMode = 0;
      return true;
    default:
      return false;
  }
}

bool TPrintCommand::SubMenuStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 2121: case 2122: case 2221: case 2222: {
      TFPoint P;
      // The last digit tells the buttons apart: 2121 takes the free pointer position, 2122 snaps
      // to a point. When no point is found the range change goes on.
      if (!Host.MousePoint(Index % 10 == 2, P)) return true;
      PlaceRangeAt(P);
      Context.MenuP.DrawBasePointMark(-1, false);
      // Dropping the last two digits gives the menu level: 2122 / 100 = 21.
      ShowPrintMenu(Context, Index / 100, false);
      return true;
    }
    case 2123: case 2223: {
      uint8_t& Anchor = Host.PrintPlacement().Anchor;
      // The base point cycles through 1 to 9: 8 becomes 9, and 9 % 9 + 1 is 1.
      Anchor = static_cast<uint8_t>(Anchor % 9 + 1);
      Context.MenuP.DrawBasePointMark(Anchor, false);
      // The frame under the pointer takes the new base point at once.
      if (Following) DrawPrintFrame(true);
      return true;
    }
    case 2171: case 2172: case 2271: case 2272: {
      const bool Paper = Index % 10 == 1;
      // The frames are drawn in XOR: off the screen while the lines go in.
      DrawPrintFrame(false);
      if (Host.CommitRectangle(Paper ? Frames.PaperTopLeft : Frames.AreaTopLeft,
                               Paper ? Frames.PaperBottomRight : Frames.AreaBottomRight, QStringLiteral("枠書込"))) {
        // The rectangle adds four lines to the drawing, counted when the commit succeeded.
        Host.UpdateCounters(4, lkLines);
      }
      DrawPrintFrame(true);
      ShowPrintMenu(Context, Index / 100, false);
      return true;
    }
    case -217: case -227:
      // The minus applies before the division: -217 becomes 217 and then level 21.
      ShowPrintMenu(Context, -Index / 10, false);
      return true;
    default:
      return false;
  }
}

// Called at the start of each printing, so that neither the sheet answer nor the used-up PDF offer
// carries over from the previous one.
void TPrintCommand::StartSetups() {
  Sheet.Reset();
  SetupDone = false;
}

// Suggests a PDF beside the current drawing, until a set-up has been accepted. The name is cut at
// the last dot, so "plan.v2.mvk" gives "plan.v2.pdf". There is no offer without a valid tab or
// when the stored path is not absolute.
QString TPrintCommand::OfferedPdf() {
  if (SetupDone) return QString();
  const std::vector<TMvkWorkData*> Docs = Host.Documents();
  const int Tab = Host.CurrentTab();
  if (Tab < 0 || Tab >= static_cast<int>(Docs.size()) || Docs[static_cast<std::size_t>(Tab)] == nullptr) return QString();
  const QFileInfo Drawing(QString::fromStdString(Docs[static_cast<std::size_t>(Tab)]->FilePath));
  if (!Drawing.isAbsolute()) return QString();
  return Drawing.dir().filePath(Drawing.completeBaseName() + QStringLiteral(".pdf"));
}

// Before the first set-up there are no paper metrics to compare with, so the note stays empty.
QString TPrintCommand::FitNote() const {
  if (Metrics.PhysicalWidth <= 0 || Metrics.PhysicalHeight <= 0) return QString();
  return SheetFitNote(Host.PaperLength(), Host.PrintPlacement(), PaperOf(Metrics));
}

void TPrintCommand::StartNormalPrint(TCommandContext& Context) {
  StartSetups();
  if (!SetupPrinter()) return;
  ShowPrintMenu(Context, 21, true);
}

// ---- printer set-up and frames ----

bool TPrintCommand::SetupPrinter() {
  if (!Printer) Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // Kept because both Sheet.Apply and the dialog can change the layout; after a cancel the printer
  // is as it was before.
  const QPageLayout Kept = Printer->pageLayout();
  // The dialog opens on the drawing's sheet, which the user may change.
  Sheet.Apply(*Printer, Host.PaperLength(), Host.PrintPlacement().Rotation);
  TSetupDialogRun Run;
  Run.OfferedFile = OfferedPdf();
  if (!RunSetupDialog || !RunSetupDialog(*Printer, Run)) {
    Printer->setPageLayout(Kept);
    return false;
  }
  SetupDone = true;
  Sheet.Answered(*Printer, Run.PaperChosen);
  Host.ResetView();
  DrawPrintFrame(false);
  // FramesNow computes from Metrics, so the new values must be in place before the frames go on
  // again.
  Metrics = MetricsOf(*Printer);
  DrawPrintFrame(true);
  if (const QString Note = FitNote(); !Note.isEmpty()) mvk::ShowMessage(Note);
  return true;
}

// Fits the printer's page to the current drawing's length and rotation. Metrics are read again
// when Apply returns true; without a printer there is nothing to fit.
void TPrintCommand::FollowDrawingSheet() {
  if (Printer && Sheet.Apply(*Printer, Host.PaperLength(), Host.PrintPlacement().Rotation)) {
    Metrics = MetricsOf(*Printer);
  }
}

// During a range change the frames hang from the pointer by the chosen base point. Until the first
// pointer position arrives, and at other times, they rest at the stored origin.
TPrintFrames TPrintCommand::FramesNow() const {
  const TPrinterPaper Paper = PaperOf(Metrics);
  const TPrintPlacement& Placement = Host.PrintPlacement();
  if (Following && PointerAt) {
    return PlacePrintFrames(Paper, *PointerAt, Placement.Anchor, static_cast<float>(Placement.Scale),
                            Placement.Rotation);
  }
  return RestingPrintFrames(Paper, Host.PrintFrameOrigin(), Placement);
}

// Erasing redraws the remembered Frames and not FramesNow(), because scale, rotation or pointer
// may have changed since they were drawn. Showing therefore first erases, then computes, stores
// and draws the new frames.
void TPrintCommand::DrawPrintFrame(bool Show) {
  if (FramesShown) Host.DrawFrames(Frames);
  FramesShown = false;
  if (!Show) return;
  Frames = FramesNow();
  Host.SetPrintFrames(Frames.PaperTopLeft, Frames.PaperBottomRight, Frames.AreaTopLeft, Frames.AreaBottomRight);
  Host.DrawFrames(Frames);
  FramesShown = true;
  Host.ShowPrintNote(FitNote());
}

void TPrintCommand::RedrawFramesAfterPaint() {
  // The paint has wiped the frames. With the flag still set, DrawPrintFrame would XOR the old ones
  // onto the canvas and leave them there.
  FramesShown = false;
  if (PrintMode) DrawPrintFrame(true);
}

void TPrintCommand::StartRangeChange(TCommandContext& Context, int32_t Index) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("基点変更")}, false,
                        QStringLiteral("◆印刷範囲ﾏｳｽ指示◆ 任意(L) / 読取(R)"), {}, Index);
  Context.MenuP.DrawBasePointMark(Host.PrintPlacement().Anchor, false);
  // Mode 2 is the one in which the window passes on pointer moves, which reach FollowPointer.
  Context.State.CmdMode = 2;
  Following = true;
  // An old position would make the frames jump before the mouse has moved.
  PointerAt.reset();
}

void TPrintCommand::FollowPointer(TFPoint P) {
  if (!Following || !PrintMode) return;
  PointerAt = P;
  DrawPrintFrame(true);
}

// Following is switched on briefly so that FramesNow places the frames by base point at P. Their
// lower left corner becomes the stored origin, and with Following off the same frames rest there.
void TPrintCommand::PlaceRangeAt(TFPoint P) {
  DrawPrintFrame(false);
  PointerAt = P;
  Following = true;
  Host.PrintFrameOrigin() = LowerLeftOf(FramesNow());
  Following = false;
  PointerAt.reset();
  DrawPrintFrame(true);
}

// ---- printing ----

void TPrintCommand::WarnAbout300DpiLandscape() {
  if (Metrics.DpiY == 300 && Metrics.Landscape) mvk::ShowMessage(k300DpiNotice);
}

// Finishes the open run. Returns true when there was none or Finish succeeded; the error text is
// read before the target is released.
bool TPrintCommand::EndRun() {
  if (!RunTarget) return true;
  const bool Kept = RunTarget->Finish();
  if (!Kept) mvk::ShowError(PrintFailureText(*RunTarget));
  RunTarget.reset();
  return Kept;
}

// Releases the run without Finish, for a page whose failure PrintPage reports itself.
void TPrintCommand::DropRun() { RunTarget.reset(); }

bool TPrintCommand::PrintPage() {
  TPrintJob Job = Host.CurrentJob();
  Job.OnGauge = [this](int Position) { Host.SetGauge(Position, TPrintJob::GaugeMax); };
  if (!Printer) Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // Made for the first page and kept until EndRun or DropRun, so that the pages of a batch or of
  // several group sets share one run.
  if (!RunTarget) RunTarget = MakeTarget(*Printer);
  Host.ShowGauge(true);
  const bool Printed = PrintPlacedPage(*RunTarget, std::move(Job), Host.PrintFrameOrigin(), Host.PrintPlacement());
  Host.ShowGauge(false);
  if (!Printed) {
    // The text comes from the target, so it must be read before DropRun destroys it.
    const QString Text = PrintFailureText(*RunTarget);
    DropRun();
    mvk::ShowError(Text);
  }
  return Printed;
}

// Prints the current document, then either leaves print mode or goes on with the batch. Without a
// question for each file, this and ContinueBatch call each other until no marked document is left.
void TPrintCommand::PrintNow(TCommandContext& Context) {
  if (Printer) Printer->setCopyCount(Context.State.CmdOption + 1);
  WarnAbout300DpiLandscape();
  Context.MenuP.ShowPrompt(false, kPrintingPrompt, false);
  // A page that could not be printed ends a batch: the rest would not be
  // printed either.
  if (!PrintPage() || BatchRemaining <= 0) {
    BatchRemaining = 0;
    EndPrintMode(Context);
    return;
  }
  ContinueBatch(Context);
}

void TPrintCommand::ContinueBatch(TCommandContext& Context) {
  const std::vector<TMvkWorkData*> Docs = Host.Documents();
  // N54Click sets BatchRemaining to the number of documents less one: with four open it is still 3
  // after the first page, which is when the question is asked, provided a later tab exists.
  if (BatchRemaining == static_cast<int>(Docs.size()) - 1 && Host.CurrentTab() + 1 < static_cast<int>(Docs.size())) {
    AskEachPrint = mvk::Ui().MessageBox(kAskEachFile, QString(), mvk::TMsgButtons::YesNo,
                                        mvk::TMsgIcon::Question) == mvk::mrYes;
  }
  std::vector<uint8_t> Marks;
  for (const TMvkWorkData* Doc : Docs) Marks.push_back(Doc ? Doc->PrintMark : 0);
  const int Next = NextBatchTab(Marks, Host.CurrentTab(), BatchRemaining);
  if (Next < 0) {
    EndPrintMode(Context);
    return;
  }
  // The order matters: the frames come off while the old document is shown, the sheet follows the
  // length and rotation of the new one, and the new frames are computed from that sheet.
  DrawPrintFrame(false);
  Host.MakeCurrent(Next);
  FollowDrawingSheet();
  DrawPrintFrame(true);
  // When asking, the menu waits for the user's start click, which leads back to PrintNow;
  // otherwise the page is printed at once.
  if (AskEachPrint) {
    ShowPrintMenu(Context, 21, true);
    return;
  }
  PrintNow(Context);
}

void TPrintCommand::CopiesDialog(TCommandContext& Context) {
  TPrintCountDlg Dialog(Context.State.CmdOption + 1);
  Dialog.move(QCursor::pos());
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return;
  // Stored as copies less one: 3 copies are kept as 2, and the print steps add the one again.
  Context.State.CmdOption = Dialog.Count() - 1;
  Context.MenuP.SetItemCaption(4, QStringLiteral("部数【%1】").arg(Dialog.Count()));
}

// ---- the document menu ----

void TPrintCommand::Print1Click(TCommandContext& Context) {
  Host.SelectFileCategory();
  StartNormalPrint(Context);
}

void TPrintCommand::N54Click(TCommandContext& Context) {
  const std::vector<TMvkWorkData*> Docs = Host.Documents();
  // The rows below are read from the documents, so the window's working state has to be in the
  // current one first.
  Host.SaveDocumentState();
  TManyFilePrnDlg Dialog;
  std::vector<const TMvkWorkData*> Const(Docs.begin(), Docs.end());
  for (int Tab : BatchCandidates(Const)) {
    const TMvkWorkData& Doc = *Docs[static_cast<std::size_t>(Tab)];
    Dialog.AddRow(QString::fromStdString(Doc.FileName), mvk::Cp932ToQString(Doc.DrawingMemo), Tab,
                  Doc.PrintMark == 1);
  }
  const bool Ok = mvk::Ui().ShowModal(&Dialog) == mvk::mrOk;
  const std::vector<int> Chosen = Dialog.SelectedTabs();
  // A cancel or an empty selection leaves the marks as they were.
  if (!Ok || Chosen.empty()) return;
  // Listed documents that were not chosen lose their mark, so an earlier choice does not join this
  // batch. Documents not listed keep theirs.
  for (int Tab : Dialog.ListedTabs()) {
    Docs[static_cast<std::size_t>(Tab)]->PrintMark =
        std::find(Chosen.begin(), Chosen.end(), Tab) != Chosen.end() ? 1 : 0;
  }
  Host.MakeCurrent(Chosen.front());
  Host.SelectFileCategory();
  BatchRemaining = static_cast<int>(Docs.size()) - 1;
  AskEachPrint = false;
  StartSetups();
  if (SetupPrinter()) ShowPrintMenu(Context, 21, true);
}

// ---- group printing ----

int TPrintCommand::GroupPrintDialog(bool WithThumbnails) {
  TGroupPrintSetList List;
  TGroupPrintSetData Sets = Host.GroupPrintSets();
  List.Load(Host.GroupNames(), Sets);
  TGrpPrintDlg Dialog(List, !WithThumbnails);
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return -1;
  List.Store(Sets);
  Host.SetGroupPrintSets(Sets);
  const int Selected = Dialog.SelectedSet();
  return Selected < 0 ? 255 : Selected;
}

// Packs the group states into mask slots 16 and 17, which the set list does not use. States 3, 1,
// 2, 0 for groups 0 to 3 give 7 (at least 1) and 5 (at least 2). The masks cannot tell 3 from 2,
// so the group in state 3 is remembered apart.
void TPrintCommand::SaveGroups() {
  const std::array<uint8_t, 16> States = Host.GroupStates();
  TGroupPrintSetData Sets = Host.GroupPrintSets();
  Sets.Masks[16] = static_cast<int16_t>(MaskOf(States, 1));
  Sets.Masks[17] = static_cast<int16_t>(MaskOf(States, 2));
  Host.SetGroupPrintSets(Sets);
  SavedWriteGroup = 0;
  for (int g = 0; g < 16; ++g) {
    if (States[g] == 3) SavedWriteGroup = g;
  }
  GroupsSaved = true;
}

// Rebuilds the states SaveGroups packed. The flag makes a second call do nothing, so several ways
// out of printing can call this.
void TPrintCommand::RestoreGroups() {
  if (!GroupsSaved) return;
  const TGroupPrintSetData Sets = Host.GroupPrintSets();
  const auto Shown = static_cast<uint16_t>(Sets.Masks[16]);
  const auto Pickable = static_cast<uint16_t>(Sets.Masks[17]);
  std::array<uint8_t, 16> States{};
  for (int g = 0; g < 16; ++g) {
    // Slot 17 is tested first, because its groups are in slot 16 too and would otherwise fall back
    // to state 1.
    States[g] = (Pickable & (1u << g)) ? 2 : (Shown & (1u << g)) ? 1 : 0;
  }
  States[SavedWriteGroup] = 3;
  Host.SetGroupStates(States);
  GroupsSaved = false;
}

// Members get state 2, others 0, and the lowest member 3 as the write group: mask 20 gives group 2
// state 3 and group 4 state 2.
void TPrintCommand::ApplyGroupSet(uint16_t Mask) {
  std::array<uint8_t, 16> States{};
  for (int g = 0; g < 16; ++g) States[g] = (Mask & (1u << g)) ? 2 : 0;
  States[FirstGroupOf(Mask)] = 3;
  Host.SetGroupStates(States);
}

void TPrintCommand::StartGroupPrint(TCommandContext& Context) {
  if (GroupPrintDialog(true) < 0) {
    ShowTopMenu(Context);
    return;
  }
  const TGroupPrintSetData Sets = Host.GroupPrintSets();
  if (Sets.Count <= 0) {
    mvk::ShowMessage(kNoGroupSets);
    ShowTopMenu(Context);
    return;
  }
  // Saved before the first set is applied, or the set's own states would be kept as the ones to
  // restore.
  SaveGroups();
  ApplyGroupSet(static_cast<uint16_t>(Sets.Masks[0]));
  StartSetups();
  if (!SetupPrinter()) {
    RestoreGroups();
    ShowTopMenu(Context);
    return;
  }
  ShowPrintMenu(Context, 22, true);
}

// Asks before each set until 全て is answered; いいえ skips one set, while stopping or a failed page
// ends the loop. Whichever way it ends, the run is finished and the groups are restored.
void TPrintCommand::PrintGroupsInTurn(TCommandContext& Context) {
  if (Printer) Printer->setCopyCount(Context.State.CmdOption + 1);
  WarnAbout300DpiLandscape();
  const TGroupPrintSetData Sets = Host.GroupPrintSets();
  bool All = false;
  for (int i = 0; i < std::min<int>(Sets.Count, 16); ++i) {
    // StartGroupPrint has already applied set 0 for the preview, so switching starts with the
    // second set.
    if (i > 0) ApplyGroupSet(static_cast<uint16_t>(Sets.Masks[static_cast<std::size_t>(i)]));
    int Answer = mvk::mrYes;
    if (!All) {
      TGroupPrintConfirmDlg Confirm(mvk::Cp932ToQString(Sets.Names[static_cast<std::size_t>(i)]));
      Answer = mvk::Ui().ShowModal(&Confirm);
    }
    if (Answer == mvk::mrAbort || Answer == mvk::mrCancel) break;
    if (Answer == mvk::mrNo) continue;
    All = All || Answer == kModalAll;
    Context.MenuP.ShowPrompt(false, kPrintingPrompt, false);
    if (!PrintPage()) break;
  }
  EndRun();
  RestoreGroups();
}
