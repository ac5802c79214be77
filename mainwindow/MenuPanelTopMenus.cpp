// The top menus of the 30 command categories, shown when a category is
// chosen on the command pad. Items are listed by tag; an empty text hides
// the item (the left and right mouse buttons of most categories).
#include <array>

#include "mainwindow/MenuPanel.h"

namespace {

struct TTopMenu {
  bool ItemsOnly;  // a choice of sub-commands: no prompt, field or "[ESC]"
  std::vector<const char*> Items;
  const char* Prompt;
};

const std::array<TTopMenu, 30>& TopMenus() {
  static const std::array<TTopMenu, 30> kMenus = {{
    {false, {"", "", "文字", "書込ﾚｲﾔ", "前範囲", "多角形範囲"}, "◆移動範囲　始点ﾏｳｽ指示◆　(L)線類 /(R)線類＋文字"},  // 0 移　動
    {false, {"", "", "文字", "書込ﾚｲﾔ", "前範囲", "多角形範囲", "貼付け", "ﾋﾞｯﾄﾏｯﾌﾟ"}, "◆複写範囲　始点ﾏｳｽ指示◆　(L)線類 /(R)線類＋文字"},  // 1 複　写
    {true, {"ﾊﾟﾗﾒﾄﾘｯｸ変形(L)", "包絡(R)", "線変形マクロ", "外部変形"}, ""},  // 2 変　形
    {false, {"", "", "寸法", "１ｽﾃｯﾌﾟの角度【90度】", "連線", "矢印"}, "◆始点指示◆ 任意(L) / 読取(R)"},  // 3 ┼
    {false, {"ﾍﾟｲﾝﾄ(L)", "ﾊｯﾁ(R)", "ピクチャ", "オブジェクト"}, "◆ハッチ種類指定◆"},  // 4 ハッチ
    {false, {"", "", "寸法", "角度", "平行", "垂直", "【一本線】", "矢印"}, "◆始点指示◆ 任意(L) / 読取(R)"},  // 5 ／
    {true, {"座標系設定", "座標入力", "測点属性", "トラバース計算", "逆トラバース計算", "画地関係", "測点→ﾃﾞｰﾀ作成"}, ""},  // 6 測　量
    {false, {"", "", "寸法", "角度", "平行", "正多角形", "座標値による多角形", "断面図作成"}, "◆始点指示◆ 任意(L) / 読取(R)"},  // 7 □
    {false, {"", ""}, "◆中心線◆　第１対象指示　直線(L) / 点(R)"},  // 8 中心線
    {false, {"", ""}, "◆複線元指示◆ 間隔指示(L) / 自由間隔(R)"},  // 9 複　線
    {true, {"２点間分割点(L)", "円分割点(R)", "２線間の等分割線"}, ""},  // 10 分　割
    {false, {"", "", "一括伸縮"}, "◆伸縮させる線指示◆ 伸縮線指示(L) / 線切断(R)"},  // 11 ├──
    {false, {"", "", "距離", "交点", "円中心", "点削除"}, "◆点位置指示◆ 任意(L) / 読取(R)"},  // 12 点操作
    {false, {"", ""}, "◆コーナー連結◆ 第１対象線指示(L) / 線切断(R)"},  // 13 ＜
    {true, {"スプライン", "ベジェ", "手書線", "クロソイド"}, ""},  // 14 曲　線
    {false, {"辺寸法指定面取(L)", "面寸法指定面取(R)", "円面取"}, "◆面取　面取形状指定◆"},  // 15 面　取
    {false, {"", "", "点変更", "集合線分解", "ﾚｲﾔ変更【無】"}, "◆線変更◆ 範囲指定(L) / 一本線変更(R)"},  // 16 線変更
    {false, {"", ""}, "◆２線　基準線指示◆ 指定幅による２線(L) / ２辺長による結線(R)"},  // 17 ２　線
    {false, {"", "", "文字", "書込ﾚｲﾔの線類", "←全部", "←文字", "ﾍﾟｲﾝﾄ消去"}, "◆消去範囲　始点ﾏｳｽ指示◆　線類(L) /線類＋文字(R)"},  // 18 消　去
    {false, {"", ""}, "◆線指示◆ 部分線消(L) / 線消(R)"},  // 19 線　消
    {false, {"接線(L)", "接円：半径・２条件(R)", "接円：３条件"}, "◆円接線◆"},  // 20 円接線
    {false, {"", "", "半径", "楕円"}, "◆円の中心点ﾏｳｽ指示◆ 任意(L) / 読取(R)"},  // 21 ○
    {true, {"登録(L)", "読込(R)", "JWC図形読込"}, ""},  // 22 図　形
    {false, {"", "", "中心点指示弧"}, "◆円弧の始点ﾏｳｽ指示◆ 任意(L) / 読取(R)"},  // 23 （
    {false, {"", "", "複写", "ﾌｫﾝﾄ変更", "ﾒﾓ帳ﾓｰﾄﾞ", "文字消去", "均等割付", "引出", "寸法値割当"}, "◆文字ﾏｳｽ指示◆　変更(L) / 移動(R)"},  // 24 文編集
    {false, {"", "", "垂直", "角度設定", "ﾒﾓ帳ﾓｰﾄﾞ", "縦横切替【横字】", "基点変更", "ﾜﾝﾎﾟｲﾝﾄﾌｫﾝﾄ", "表作成"}, "◆文字位置ﾏｳｽ指示◆　水平(L,R)"},  // 25 文　字
    {true, {"データ整理", "グリッド設定", "レジストリ設定", "オプション", "起動環境設定", "日影図"}, ""},  // 26 ｵﾌﾟｼｮﾝ
    {false, {"", "", "円寸法", "角度寸法", "寸法値", "寸法移動", "定義点変更", "要素分解", "寸法消去"}, "◆引出線の始点指示(縦横)◆ 任意(L) / 読取(R)"},  // 27 寸　法
    {true, {"ファイル(L)", "印刷(R)", "新規図面", "デジタイズ", "ﾊﾞｰｼﾞｮﾝ情報", "MORVEKﾍﾙﾌﾟ", "終了"}, ""},  // 28 入出力
    {false, {"", "", "角度", "面積", "座標", "勾配逆計算"}, "◆測定◆距離第１点　 任意(L) / 読取(R)"},  // 29 測　定
  }};
  return kMenus;
}

}  // namespace

void TMenuPanel::SetCommandMenu(int Command) {
  if (Command < 0 || Command >= 30) return;
  AutoFocusEdit = true;
  const TTopMenu& menu = TopMenus()[static_cast<std::size_t>(Command)];
  std::vector<QString> items;
  for (const char* item : menu.Items) items.push_back(QString::fromUtf8(item));
  if (menu.ItemsOnly) {
    ShowItemsOnly(items);
  } else {
    SetMenu(items, false, QString::fromUtf8(menu.Prompt), {0, 0, 0}, 0);
  }
  MenuLevel = 0;
  // The chamfer and file categories keep the keyboard off the number field
  // in all their steps, until another category's top menu is loaded.
  if (Command == 15 || Command == 28) AutoFocusEdit = false;
}
