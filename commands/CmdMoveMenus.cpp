// The recurring menus of the move and copy commands.

#include <QString>

#include "commands/CmdMove.h"
#include "commands/CmdMoveSteps.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"

namespace {

using namespace movecmd;

// Builds the menus and prompts that the move and copy steps put on the panel, from a fixed table
// or from the command state. A menu's level is the stem of the click numbers it produces: item n
// of level 113 arrives as 113n, typed values as the level followed by 0, and Esc as the negative
// level. The step handlers switch on these numbers, so levels and item positions here must agree
// with their cases. Some methods also write the mode, the step or the range flag, so showing a
// menu can move the command on.
const char* const kReadSuffix = "指示◆ 任意(L) / 読取(R)";
const char* const kCutStart = "◆切取複写（線類・文字）◆　範囲始点ﾏｳｽ指示　";
const char* const kCutEnd = "◆切取複写（線類・文字）◆　範囲終点ﾏｳｽ指示　";

// The captions match the flags the placing code derives from the same mode: 0 keeps neither layer
// nor group, 1 keeps both, and 2 keeps the layer but not the group.
QString LayerCaption(uint8_t Mode) {
  switch (Mode) {
    case 1: return QStringLiteral("ﾚｲﾔ【元のレイヤ】");
    case 2: return QStringLiteral("ﾚｲﾔ【書込ｸﾞﾙｰﾌﾟ】");
    default: return QStringLiteral("ﾚｲﾔ【書込レイヤ】");
  }
}

}  // namespace

std::vector<TCommandMenu> TCmdMove::Menus() const {
  return {
      {1, {"", ""}, true, "◆線類◆　終点指示(L) / 範囲確定(R)", NoInputValues},
      {4, {"線類(L)", "全部(R)", "文字"}, true, "◆書込レイヤのデータ選択◆", NoInputValues},
      {11, {"", "", "範囲確定", "限定パネル【使用する】"}, true, "◆追加・除外データ指示◆　線類(L) / 文字(R)",
       NoInputValues},
      {113, {"", "", "数値位置", "数値倍率", "反転", "回転", "レイヤ移動"}, true,
       "◆移動原点　ﾏｳｽ指示◆ 任意(L) / 読取(R)", NoInputValues},
      {1131, {"", "", "【任意】方向", "回転角", "ﾚｲﾔ【書込レイヤ】"}, true, "◆移動位置　ﾏｳｽ指示◆ 任意(L) / 読取(R)",
       NoInputValues},
      {1133, {}, true, "移動位置(X ,Y) =", {0, 0}},
      {1134, {}, true, "◆倍率設定　原点　ﾏｳｽ指示◆ 任意(L) / 読取(R)", NoInputValues},
      {11341, {}, true, "図形倍率(X ,Y) =", {1, 1}},
      {1135, {}, true, "◆反転基準線ﾏｳｽ指示◆", NoInputValues},
      {1136, {}, true, "◆回転　原点　ﾏｳｽ指示◆ 任意(L) / 読取(R)", NoInputValues},
      {11361, {}, true, "マウス点指示　任意(L) / 読取(R) | 回転角度 =", {45}},
      {113611, {}, true, "◆回転位置マウス指示◆任意(L) / 読取(R)", NoInputValues},
      {11314, {"０度 (L)", "ﾏｳｽ角(R)"}, true, "回転角度 =", {45}},
      {kBitmapStartLevel, {}, true, "◆クリップボードにビットマップで複写◆　範囲始点ﾏｳｽ指示", NoInputValues},
      {kBitmapEndLevel, {}, true, "◆クリップボードにビットマップで複写◆　範囲終点ﾏｳｽ指示", NoInputValues},
  };
}

// A leftover CutCopyMode of 1 has no effect during a move, because copying is tested first.
bool TCmdMove::CutMode(const TCommandContext& Context) const {
  return Copying(Context) && Context.State.CutCopyMode == 1;
}

QString TCmdMove::Name(const TCommandContext& Context) const {
  return Copying(Context) ? QStringLiteral("複写") : QStringLiteral("移動");
}

// Leaves CurrentAngle and the band alone, so callers that drop a floating copy deal with those
// before they come here.
void TCmdMove::ShowTop(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CmdMode = 0;
  S.CmdStep = 0;
  S.RangeConfirmed = false;
  if (CutMode(Context)) {
    Context.MenuP.SetMenu({QString(), QString()}, false,
                          QString::fromUtf8(kCutStart) + QStringLiteral("任意(L) / 読取(R)"), NoInputValues, 0);
  } else {
    ShowTopMenu(Context, Context.Selection, false);
  }
}

void TCmdMove::ShowRangeEndMenu(TCommandContext& Context) {
  const QString Prompt = CutMode(Context) ? QString::fromUtf8(kCutEnd) + QStringLiteral("任意(L) / 読取(R)")
                                          : Context.State.RangePrompt;
  Context.MenuP.SetMenu({QString(), QString()}, true, Prompt, NoInputValues, 1);
}

// The caption offers the panel in the same state, 0, in which ShowRestriction lets it appear.
void TCmdMove::ShowAddMenu(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("範囲確定"),
                         Context.State.LimiterPanelState == 0 ? QStringLiteral("限定パネル【使用する】")
                                                              : QStringLiteral("限定パネル【使用しない】")},
                        true, QStringLiteral("◆追加・除外データ指示◆　線類(L) / 文字(R)"), NoInputValues, 11);
}

void TCmdMove::ShowRestriction(TCommandContext& Context, bool Shown) {
  OperationsOf(Context).ShowRestrictionPanel(Shown && Context.State.LimiterPanelState == 0);
}

// Writes neither CmdMode nor CmdStep, so a caller coming back from placing sets the mode itself.
void TCmdMove::ShowOriginPrompt(TCommandContext& Context) {
  std::vector<QString> Items{QString(), QString(), QStringLiteral("数値位置"), QStringLiteral("数値倍率"),
                             QStringLiteral("反転"), QStringLiteral("回転")};
  // The layer move must stay the last item: as the seventh it arrives as click 1137, and leaving
  // it out for a copy shifts no other number.
  if (!Copying(Context)) Items.push_back(QStringLiteral("レイヤ移動"));
  Context.MenuP.SetMenu(Items, true, QStringLiteral("◆") + Name(Context) + QStringLiteral("原点　ﾏｳｽ") +
                                         QString::fromUtf8(kReadSuffix),
                        NoInputValues, 113);
  Context.State.RangeConfirmed = true;
}

// Mode and step are stored because PlaceStep reads CmdStep to tell what a click on level 1131
// means and where Esc leads. Passing the current values back redraws the captions without changing
// the state.
void TCmdMove::ShowPositionPrompt(TCommandContext& Context, int32_t Mode, int32_t Step) {
  TCommandState& S = Context.State;
  S.CmdMode = Mode;
  S.CmdStep = Step;
  std::vector<QString> Items{QString(), QString(), DirectionCaption(S.CmdOption), QStringLiteral("回転角"),
                             LayerCaption(S.CopyLayerMode)};
  if (Copying(Context)) Items.push_back(QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ"));
  Context.MenuP.SetMenu(Items, true, QStringLiteral("◆") + Name(Context) + QStringLiteral("位置　ﾏｳｽ") +
                                         QString::fromUtf8(kReadSuffix),
                        NoInputValues, 1131);
  Context.MenuP.SetItemCaption(3, DirectionCaption(S.CmdOption));
  Context.MenuP.SetItemCaption(5, LayerCaption(S.CopyLayerMode));
}

// Uses level 1131 like the position prompt, so item 3 is click 11313 in both menus and only
// CmdStep separates "another treatment" from "next direction". Finished picks the prompt: true
// announces the end, false invites another placement.
void TCmdMove::ShowDoneMenu(TCommandContext& Context, bool Finished, bool OnlyTwo) {
  std::vector<QString> Items{QString(), QString(), QStringLiteral("同図形別処理"), QStringLiteral("他図形処理")};
  if (Copying(Context) && !OnlyTwo) {
    Items.push_back(QStringLiteral("連続"));
    Items.push_back(QStringLiteral("複写した図形を選択"));
  }
  const QString Prompt = Finished ? QStringLiteral("◆") + Name(Context) + QStringLiteral("完了◆")
                                  : QStringLiteral("◆貼付位置") + QString::fromUtf8(kReadSuffix);
  Context.MenuP.SetMenu(Items, true, Prompt, NoInputValues, 1131);
}

// The empty captions hold places 3 and 5, so that the two offered items still arrive as clicks
// 11314 and 11316.
void TCmdMove::ShowCopiedElsewhereMenu(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString(), QString(), QStringLiteral("他図形処理"), QString(),
                         QStringLiteral("複写した図形を選択")},
                        true, QStringLiteral("◆貼付位置") + QString::fromUtf8(kReadSuffix), NoInputValues, 1131);
}

// No recorded source counts as the current drawing. Otherwise only the addresses are compared, and
// the document is never accessed through this pointer.
bool TCmdMove::FromCurrentDocument(const TCommandContext& Context) const {
  const void* Source = Context.State.CopySourceDoc;
  return Source == nullptr || Source == Context.Host->CurrentDocument();
}

void TCmdMove::ShowNumberMenu(TCommandContext& Context, int32_t Level, const QString& Prompt,
                              const std::vector<Extended>& Values, const std::vector<QString>& Items) {
  // Key preview stays off while the field is open; the handlers that accept a value or leave by
  // Esc turn it on again.
  Context.State.KeyPreview = false;
  Context.MenuP.SetMenu(Items, true, Prompt, Values, Level);
  // Offsets and angles may be 0 or negative; a scale factor may be
  // negative (a mirror) but never 0.
  Context.MenuP.NoNegative = false;
  Context.MenuP.AllowZero = Level != 11341;
  OfferCalculator(Context, static_cast<int>(Values.size()));
}

void TCmdMove::ShowRotationAngleMenu(TCommandContext& Context, bool FromOrigin) {
  // Both forms share level 11361, so clicks 113611 and 113612 are ambiguous by number. OriginStep
  // reads this flag to take them as direction points or as the zero and mouse angle buttons.
  RotationFromOrigin = FromOrigin;
  if (FromOrigin) {
    ShowNumberMenu(Context, 11361, QStringLiteral("マウス点指示　任意(L) / 読取(R) | 回転角度 ="), {RotationInput});
  } else {
    ShowNumberMenu(Context, 11361, QStringLiteral("回転角度 ="), {RotationInput},
                   {QStringLiteral("０度 (L)"), QStringLiteral("ﾏｳｽ角(R)")});
  }
}
