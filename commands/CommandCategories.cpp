/*
 * Looks up the fixed settings of a command category by using its number directly as an index into
 * a constant table. Callers get a reference to a shared row, never a copy, and a number outside
 * the table leads to an empty row instead of a failure.
 */
#include "commands/CommandCategories.h"

namespace {

using G = std::array<int32_t, 4>;

// The position is the key, so a row inserted in the middle would shift every category after it.
// The four codes run left, up, right, down: row 5 shows 10, 11, 12 and 14, while row 13 has only
// 17, for up.
constexpr std::array<TCommandCategory, kCategoryCount> kCategories = {{
    {true, G{10, 0, 12, 0}},    // 0 移動
    {true, G{10, 0, 12, 0}},    // 1 複写
    {false, G{}},               // 2 変形
    {true, G{10, 13, 12, 0}},   // 3 ┼
    {true, G{}},                // 4 ハッチ
    {true, G{10, 11, 12, 14}},  // 5 ／
    {true, G{}},                // 6 測量
    {true, G{10, 11, 12, 14}},  // 7 □
    {false, G{}},               // 8 中心線
    {false, G{}},               // 9 複線
    {false, G{}},               // 10 分割
    {false, G{10, 17, 15, 18}}, // 11 ├──
    {false, G{10, 0, 12, 0}},   // 12 点操作
    {false, G{0, 17, 0, 0}},    // 13 ＜
    {false, G{}},               // 14 曲線
    {false, G{}},               // 15 面取
    {false, G{}},               // 16 線変更
    {false, G{}},               // 17 ２線
    {false, G{}},               // 18 消去
    {false, G{}},               // 19 線消
    {true, G{}},                // 20 円接線
    {true, G{}},                // 21 ○
    {true, G{10, 0, 12, 0}},    // 22 図形
    {false, G{}},               // 23 （
    {true, G{10, 0, 12, 14}},   // 24 文編集
    {true, G{10, 0, 12, 14}},   // 25 文字
    {true, G{}},                // 26 オプション
    {true, G{0, 16, 0, 14}},    // 27 寸法
    {false, G{}},               // 28 入出力
    {true, G{10, 0, 12, 0}},    // 29 測定
    {true, G{}},                // 30 the axis angle
}};

}  // namespace

const TCommandCategory& CommandCategory(int Category) {
  // Static, because the returned reference has to outlive the call.
  static const TCommandCategory kNone{};
  if (Category < 0 || Category >= kCategoryCount) return kNone;
  return kCategories[static_cast<std::size_t>(Category)];
}
