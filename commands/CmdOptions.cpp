/*
 * Handles the clicks of one menu category: data clean-up, grid origin, registry settings, and the
 * doors to the settings and options dialogs. ItemClick first offers a click to the sun-shadow
 * command, then sends items 1 to 6 to TopItem and the deeper ones to their own steps. A click
 * index joins the menu level and the item, so item 2 of level 3 arrives as 32, and Esc at that
 * level as -3. What touches the main window goes through Window, which may be unset; the menus
 * still work then, and only the window's part is left out.
 */
#include "commands/CmdOptions.h"

#include <QString>

#include "commands/CmdShadow.h"
#include "commands/EditCommandSupport.h"
#include "commands/PointInput.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "platform/UiServices.h"

namespace {

// The texts are kept as UTF-8 char strings because Menus() hands them over as they are, while the
// Show functions convert them for SetMenu. Sharing them keeps both in step.
const char* const kCleanUpPrompt = "◆データ整理◆　レイヤ整理(L)／重複線整理(R)";
const char* const kGridOriginPrompt = "◆グリッド原点◆ﾏｳｽ指示(L,R)";
const char* const kRegistryPrompt = "◆レジストリ設定◆";
const char* const kJwcItem = "jwcファイルの関連付け(L)";
const char* const kRegisterItem = "OLEオートメーションサーバ登録(R)";
const char* const kUnregisterItem = "OLEオートメーションサーバ解除";

constexpr int kStartupPage = 0;
constexpr int kGridPage = 1;

// Item 6, the sun-shadow diagram, keeps its state across its levels.
TCmdShadow& ShadowCommand() {
  // Created at the first click and then kept until the program ends, so every TCmdOptions object
  // shares this one state.
  static TCmdShadow Command;
  return Command;
}

// [ESC] leads back to the top menu, as from the other levels.
void ShowRegistryMenu(TCommandContext& Context) {
  // The closing 3 is the menu level: it makes the three items come back as 31, 32 and 33.
  Context.MenuP.SetMenu({QString::fromUtf8(kJwcItem), QString::fromUtf8(kRegisterItem), QString::fromUtf8(kUnregisterItem)},
                        true, QString::fromUtf8(kRegistryPrompt), NoInputValues, 3);
}

}  // namespace

std::vector<TCommandMenu> TCmdOptions::Menus() const {
  return {{1, {"", ""}, true, kCleanUpPrompt, NoInputValues},
          {GridOriginLevel, {"", ""}, true, kGridOriginPrompt, NoInputValues},
          {3, {kJwcItem, kRegisterItem, kUnregisterItem}, true, kRegistryPrompt, NoInputValues}};
}

void TCmdOptions::ShowGridOriginMenu(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(kGridOriginPrompt), NoInputValues,
                        GridOriginLevel);
}

void TCmdOptions::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  // GridOriginClick reads the scale through Host without a test of its own, so the check has to
  // stand here.
  if (Context.Host == nullptr) return;
  const int Index = Click.Index;
  // Must come before the range test below, which would otherwise send any index from 1 to 6 that
  // the shadow command owns to TopItem, where item 6 does nothing.
  if (TCmdShadow::Owns(Index)) return ShadowCommand().ItemClick(Context, Click);
  if (Index >= 1 && Index <= 6) return TopItem(Context, Index);
  switch (Index) {
    case 11: LayerArrange(Context); return;
    case 12:
      DuplicateLines(Context);
      ShowTopMenu(Context, Context.Selection, false);
      return;
    case 21:
    case 22: GridOriginClick(Context, Index); return;
    case 31:
    case 32:
    case 33: RegistryItem(Context, Index); return;
    case -1:
    case -3: ShowTopMenu(Context, Context.Selection, false); return;
    case -2:
      // Esc at the grid-origin pick: the grid page again, origin unchanged.
      ShowTopMenu(Context, Context.Selection, false);
      // The dialog opens after the menu is back at the top, the same order as after a successful
      // pick.
      if (Window) Window->EnvironmentSettings(kGridPage);
      return;
    default: return;
  }
}

void TCmdOptions::TopItem(TCommandContext& Context, int Index) {
  switch (Index) {
    case 1: ShowCleanUpMenu(Context); return;
    case 2:
      if (Window) Window->EnvironmentSettings(kGridPage);
      return;
    case 3: ShowRegistryMenu(Context); return;
    case 4:
      if (Window) Window->OptionsDialog();
      return;
    case 5:
      if (Window) Window->EnvironmentSettings(kStartupPage);
      return;
    default: return;  // item 6 belongs to the sun-shadow command
  }
}

void TCmdOptions::GridOriginClick(TCommandContext& Context, int Index) {
  TFPoint P;
  // Item 21 takes a free point, 22 a read one. Without a point nothing changes and the pick stays
  // open.
  if (!GetInputPoint(Context, Index == 22, false, P)) return;
  ShowTopMenu(Context, Context.Selection, false);
  const Extended Inv = Context.Host->InvScale();
  if (Window) {
    // Dividing by the inverse scale turns the drawing's coordinates into real size: with Inv =
    // 0.01, X = 25 becomes 2500. The origin is set before the page opens, so that the page finds
    // the new value.
    Window->SetGridOrigin(TFPoint{static_cast<decltype(P.X)>(P.X / Inv), static_cast<decltype(P.Y)>(P.Y / Inv)});
    Window->EnvironmentSettings(kGridPage);
  }
}

void TCmdOptions::RegistryItem(TCommandContext& Context, int Index) {
  if (Index == 31) {
    const mvk::TModalResult Answer = mvk::Ui().MessageBox(
        QStringLiteral("MORVEKにjwcファイルを関連付けます。　はいを押すと関連付けられ、いいえを押すと関連付けが解除されます。"
                       "　「ファイルタイプとプログラムの関連付け」についてはWindowsのヘルプを参照してください。"),
        QStringLiteral("jwcファイルの関連付け（アイコン登録）設定"), mvk::TMsgButtons::YesNoCancel, mvk::TMsgIcon::Question);
    // Yes associates the files and No removes the association; Cancel matches neither and leaves
    // it alone.
    if (Window && (Answer == mvk::mrYes || Answer == mvk::mrNo)) Window->AssociateJwcFiles(Answer == mvk::mrYes);
  } else {
    // Of the two indexes left, 32 registers and 33 unregisters.
    AskAutomation(Index == 32);
  }
  ShowTopMenu(Context, Context.Selection, false);
}

void TCmdOptions::AskAutomation(bool Register) {
  const QString Question = Register ? QStringLiteral("WindowsにMORVEKのOLEオートメーションサーバを登録します。")
                                    : QStringLiteral("WindowsからMORVEKのOLEオートメーションサーバを削除します。");
  // Any answer but OK ends here, before the program is started.
  if (mvk::Ui().MessageBox(Question, QStringLiteral("レジストリ登録"), mvk::TMsgButtons::OkCancel,
                           mvk::TMsgIcon::Question) != mvk::mrOk) {
    return;
  }
  // The started program's own result decides the message: a success is
  // never reported for a registration that failed.
  const bool Done = Window && Window->RegisterAutomation(Register);
  // Without a Window, Done is false as well, so the user gets the error message and not silence.
  if (Done) {
    mvk::ShowMessage(Register ? QStringLiteral("MORVEKのOLEオートメーションサーバが登録されました")
                              : QStringLiteral("MORVEKのOLEオートメーションサーバが削除されました"));
  } else {
    mvk::ShowError(Register ? QStringLiteral("MORVEKのOLEオートメーションサーバを登録できませんでした")
                            : QStringLiteral("MORVEKのOLEオートメーションサーバを削除できませんでした"));
  }
}

void TCmdOptions::ShowCleanUpMenu(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(kCleanUpPrompt), NoInputValues, 1);
}
