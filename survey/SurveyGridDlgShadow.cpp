// The sun-shadow tables of the result-table window: the cells come from the
// shadow command; the window gives them their caption and sizes.

#include <algorithm>

#include "survey/SurveyGridDlg.h"

namespace survey {

namespace {

constexpr int kConditionTag = 5;
constexpr int kPointTimeTag = 6;
// A time column and the row pitch of the point time table, in pixels.
constexpr int kTimeColWidth = 72;
constexpr int kTimeColPitch = 73;
constexpr int kTimeRowPitch = 16;

}  // namespace

void TSurveyGridDlg::FillShadowTable(int ShadowTag, const std::vector<std::vector<QString>>& Rows) {
  Tag = ShadowTag == kConditionTag ? kConditionTag : kPointTimeTag;
  Refill = nullptr;
  TResultTable Table;
  Table.Rows = Rows;
  Table.ColCount = 1;
  for (const auto& Row : Rows) Table.ColCount = std::max(Table.ColCount, static_cast<int>(Row.size()));
  int ClientHeight = 160;
  if (Tag == kConditionTag) {
    setWindowTitle(QStringLiteral("日影計算条件表"));
    Table.Widths = {72, 100};
    Table.WindowWidth = 184;
  } else {
    setWindowTitle(QStringLiteral("指定点日影時間計算表"));
    Table.Widths.assign(static_cast<std::size_t>(std::max(Table.ColCount, 2)), kTimeColWidth);
    Table.Widths[0] = 50;
    Table.Widths[1] = 64;
    Table.WindowWidth = std::max(Table.ColCount - 2, 0) * kTimeColPitch + 121;
    ClientHeight = static_cast<int>(Rows.size()) * kTimeRowPitch + 4;
  }
  FillResultTable(Table);
  SetFixedClientSize(Table.WindowWidth, ClientHeight);
}

}  // namespace survey
