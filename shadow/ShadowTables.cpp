/*
 * Formats the calculation's conditions and the shadow times at the measuring points as rows of
 * text cells. The times come from ShadowTimeAt as minutes counted from the start of the regulation
 * window, and are turned into durations and clock times here.
 */
#include "shadow/ShadowTables.h"

#include <algorithm>
#include <string>

#include "core/MvkNumbers.h"
#include "platform/Cp932.h"

namespace {

QString Dms(double Degrees) {
  std::string S;
  AngleToDMSText(S, Degrees);
  return mvk::Cp932ToQString(S);
}

QString MinutesText(int Minutes) {
  const int h = Minutes / 60, m = Minutes % 60;
  // Under an hour the number is padded to 8, the columns that two digits, the two wide characters
  // for hours and two more digits take, so the minutes line up.
  if (h == 0) return QString::asprintf("%8d", m) + QStringLiteral("分");
  return QString::asprintf("%2d", h) + QStringLiteral("時間") + QString::asprintf("%2d", m) + QStringLiteral("分");
}

QString ClockText(int BaseHour, int Minute) {
  // Minute counts from BaseHour: base 8 and minute 95 give " 9:35".
  return QString::asprintf("%2d:%.2d", BaseHour + Minute / 60, Minute % 60);
}

}  // namespace

TShadowTableRows ShadowConditionRows(const TShadowParams& Params) {
  const QString Season = Params.Declination == 0  ? QStringLiteral("　春・秋分(0ﾟ)")
                         : Params.Declination < 0 ? QStringLiteral("　冬至(-23ﾟ27')")
                                                  : QStringLiteral("　夏至(23ﾟ27')");
  return {{QStringLiteral("　条件項目"), QStringLiteral("　計算条件")},
          {QStringLiteral("　真北方向"), QStringLiteral("　") + Dms(Params.TrueNorth)},
          {QStringLiteral("　緯　　度"), QStringLiteral("　") + Dms(Params.Latitude)},
          {QStringLiteral("　日 赤 緯"), Season},
          {QStringLiteral("　測定面高"), QStringLiteral("　") + QString::asprintf("%1.3f", Params.PlaneHeight) + u'm'},
          {QStringLiteral("　計測時間"),
           Params.Hokkaido != 0 ? QStringLiteral("　９～１５時") : QStringLiteral("　８～１６時")},
          {QStringLiteral("　計測間隔"), QStringLiteral("　１分間隔")}};
}

TShadowTableRows ShadowTimeRows(const std::vector<std::vector<QPolygonF>>& Minutes,
                                const std::vector<TFPoint>& Points, int Hokkaido) {
  const int BaseHour = Hokkaido != 0 ? 9 : 8;
  // The length of the window in minutes: 9:00 to 15:00 is 360, 8:00 to 16:00 is 480. It must agree
  // with the window Minutes was computed for.
  const int Cap = Hokkaido != 0 ? 360 : 480;
  // Row 0 is held free for the heading, whose length is known only after all points are done.
  TShadowTableRows Rows(1);
  std::size_t Cols = 2;
  for (std::size_t r = 0; r < Points.size(); ++r) {
    const TShadowTime T = ShadowTimeAt(Minutes, Points[r], Cap);
    std::vector<QString> Row{QStringLiteral("No.%1").arg(r + 1), MinutesText(T.Total)};
    for (const auto& [From, To] : T.Intervals) Row.push_back(ClockText(BaseHour, From) + u'-' + ClockText(BaseHour, To));
    Cols = std::max(Cols, Row.size());
    Rows.push_back(std::move(Row));
  }
  Rows[0] = {QStringLiteral(" 測点No"), QStringLiteral(" 日影時間")};
  // Pads short rows with empty cells. If one point has two intervals, Cols is 4 and heading cells
  // 2 and 3 both get the interval title.
  for (auto& Row : Rows) Row.resize(Cols);
  for (std::size_t c = 2; c < Cols; ++c) Rows[0][c] = QStringLiteral(" 時間帯");
  return Rows;
}
