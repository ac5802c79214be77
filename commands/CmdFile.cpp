#include "commands/CmdFile.h"

#include <vector>

#include "commands/CmdFileDigitize.h"
#include "mainwindow/MenuPanel.h"

namespace {

// The category's menus. None has an input field, so the keyboard's digits
// always press items.
const std::vector<TCommandMenu>& FileMenus() {
  static const std::vector<TCommandMenu> kMenus = {
    // [ESC] leads back to the top menu: no level keeps the user without a
    // way back but the category's buttons.
    {1, {"保存(L)", "開く(R)", "閉じる", "ﾌｧｲﾙ合成", "ﾌｧｲﾙ履歴ｸﾘｱ", "別に開く", "DXF", "SXF"}, true, "◆ファイル◆", {}},
    {11, {"新規保存(L)", "上書保存(R)", "全てを新規保存", "全てを上書保存"}, true, "◆ファイル保存◆", {}},
    {13, {"閉じる(L)", "全て閉じる(R)"}, true, "◆ファイルを閉じる◆", {}},
    {17, {"保存(L)", "開く(R)"}, true, "◆ＤＸＦファイル◆", {}},
    {18, {"保存(L)", "開く(R)"}, true, "◆ＳＸＦファイル◆", {}},
  };
  return kMenus;
}

void ShowMenu(TMenuPanel& MenuP, int32_t Level) { ShowCommandMenu(MenuP, FileMenus(), Level); }

const QString kDxfFilter = QStringLiteral("DXF形式(*.dxf)|*.dxf");
const QString kSxfFilter = QStringLiteral("フィーチャコメント(*.sfc)|*.sfc|STEP/AP202(*.p21)|*.p21");

constexpr int kOpenAsNewDocuments = -1;
constexpr int kUtilityMergeMode = 7;
constexpr int kDxfKind = 1;
constexpr int kSxfKind = 2;

}  // namespace

TCmdFile::TCmdFile(std::unique_ptr<TFileCommandHost> Host) : Host(std::move(Host)) {}

// Every code is one whole number (level × 10 + item, −level for Esc), so
// the steps are tried in turn; codes none of them lists do nothing.
void TCmdFile::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  // The print items and their menus belong to printing.
  if (Host->PrintStep(Context, Click)) return;
  if (DigitizeStep(Context, Click.Index)) return;
  if (TopMenuStep(Context, Click.Index)) return;
  if (FileMenuStep(Context, Click.Index)) return;
  if (SaveAndCloseStep(Context, Click.Index)) return;
  ExchangeStep(Context, Click.Index);
}

bool TCmdFile::TopMenuStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 1:
      ShowFileMenu(Context);
      return true;
    case 3:
      Host->NewDrawing();
      return true;
    case 5:
      Host->ShowVersionBox(VersionText);
      return true;
    case 6:
      Host->ShowHelpTopics();
      return true;
    case 7:
      Host->CloseMainWindow();
      return true;
    default:
      return false;
  }
}

bool TCmdFile::FileMenuStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 11: case 13: case 17: case 18:
      ShowMenu(Context.MenuP, Index);
      return true;
    case -1:
      ShowTopMenu(Context);
      return true;
    case -11: case -13: case -17: case -18:
      // Each sub-menu shows [ESC]: it leads back to the file menu, recent
      // files and all.
      ShowFileMenu(Context);
      return true;
    case 12:
      Host->OpenFilesDialog(kOpenAsNewDocuments);
      ShowTopMenu(Context);
      return true;
    case 14:
      Host->RunUtilityDialog(kUtilityMergeMode);
      ShowTopMenu(Context);
      return true;
    case 15:
      Host->LoadRecentFiles(false);
      return true;
    case 16:
      Host->OpenInNewInstance();
      return true;
    default:
      return false;
  }
}

bool TCmdFile::SaveAndCloseStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 111: case 112:
      Host->SaveDocumentState();
      Host->SaveDrawing(Index == 112, false);
      ShowTopMenu(Context);
      return true;
    case 113: case 114:
      Host->SaveAll(Index == 114);
      return true;
    case 131:
      Host->CloseDrawing();
      return true;
    case 132:
      Host->CloseAll();
      return true;
    default:
      return false;
  }
}

bool TCmdFile::ExchangeStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 171:
      ExportDrawing(Context, kDxfFilter);
      return true;
    case 181:
      ExportDrawing(Context, kSxfFilter);
      return true;
    case 172: case 182:
      Host->OpenDxfSxfDialog(Index == 172 ? kDxfKind : kSxfKind);
      ShowTopMenu(Context);
      return true;
    default:
      return false;
  }
}

std::vector<TCommandMenu> TCmdFile::Menus() const {
  std::vector<TCommandMenu> All = FileMenus();
  All.insert(All.end(), DigitizeMenus().begin(), DigitizeMenus().end());
  return All;
}

void TCmdFile::ShowFileMenu(TCommandContext& Context) {
  ShowMenu(Context.MenuP, 1);
  Host->LoadRecentFiles(true);
  Host->PopupRecentFiles();
}

void TCmdFile::ShowTopMenu(TCommandContext& Context) {
  Context.MenuP.SetCommandMenu(Category);
  Context.State.CmdMode = 0;
}

void TCmdFile::ExportDrawing(TCommandContext& Context, const QString& Filter) {
  Host->SetSaveDialogFilter(Filter);
  Host->SaveDrawing(false, true);
  ShowTopMenu(Context);
}
