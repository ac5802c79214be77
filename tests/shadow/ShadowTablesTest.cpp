// The cells of the sun-shadow tables: the condition rows by season and
// regulation window, and the point time rows over made-up minute outlines
// (a square around the origin in the minutes given, nothing otherwise).

#include <gtest/gtest.h>

#include <QPolygonF>
#include <set>

#include "shadow/ShadowTables.h"

namespace {

std::vector<std::vector<QPolygonF>> Shaded(int Count, const std::set<int>& Covered) {
  const QPolygonF Square(QVector<QPointF>{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
  std::vector<std::vector<QPolygonF>> Minutes(static_cast<std::size_t>(Count));
  for (int k : Covered) Minutes[static_cast<std::size_t>(k)].push_back(Square);
  return Minutes;
}

std::set<int> Range(int From, int To) {
  std::set<int> S;
  for (int k = From; k <= To; ++k) S.insert(k);
  return S;
}

TEST(ShadowTables, ConditionRowsBySeasonAndWindow) {
  struct Case {
    double Declination;
    int Hokkaido;
    const char* Season;
    const char* Window;
  };
  const Case Cases[] = {{-23.45, 0, "　冬至(-23ﾟ27')", "　８～１６時"},
                        {0, 1, "　春・秋分(0ﾟ)", "　９～１５時"},
                        {23.45, 0, "　夏至(23ﾟ27')", "　８～１６時"}};
  for (const Case& C : Cases) {
    TShadowParams P;
    P.Declination = C.Declination;
    P.Hokkaido = C.Hokkaido;
    P.PlaneHeight = 4;
    const TShadowTableRows Rows = ShadowConditionRows(P);
    ASSERT_EQ(Rows.size(), 7u);
    EXPECT_EQ(Rows[0][1], QStringLiteral("　計算条件"));
    EXPECT_EQ(Rows[3][1], QString::fromUtf8(C.Season));
    EXPECT_EQ(Rows[4][1], QStringLiteral("　4.000m"));
    EXPECT_EQ(Rows[5][1], QString::fromUtf8(C.Window));
  }
}

TEST(ShadowTables, PointTimeRows) {
  // Point 1 never shaded, point 2 shaded the whole window (481 outlines of
  // 8:00..16:00, capped at 480 minutes), and in a second table a point
  // shaded twice; the table is as wide as the most intervals plus two.
  const std::vector<TFPoint> Points{{5, 5}, {0, 0}};
  auto All = Shaded(481, Range(0, 480));
  for (std::size_t k = 0; k < All.size(); ++k) All[k].push_back(QPolygonF(QVector<QPointF>{{9, 9}, {9, 9.5}, {9.5, 9}}));
  const TShadowTableRows Rows = ShadowTimeRows(All, Points, 0);
  ASSERT_EQ(Rows.size(), 3u);
  EXPECT_EQ(Rows[0], (std::vector<QString>{QStringLiteral(" 測点No"), QStringLiteral(" 日影時間"), QStringLiteral(" 時間帯")}));
  EXPECT_EQ(Rows[1], (std::vector<QString>{QStringLiteral("No.1"), QStringLiteral("       0分"), QString()}));
  EXPECT_EQ(Rows[2], (std::vector<QString>{QStringLiteral("No.2"), QStringLiteral(" 8時間 0分"), QStringLiteral(" 8:00-16:00")}));

  std::set<int> Twice = Range(10, 69);
  Twice.insert(100);
  const TShadowTableRows Hokkaido = ShadowTimeRows(Shaded(361, Twice), {{0, 0}}, 1);
  ASSERT_EQ(Hokkaido.size(), 2u);
  EXPECT_EQ(Hokkaido[0].size(), 4u);
  EXPECT_EQ(Hokkaido[0][3], QStringLiteral(" 時間帯"));
  EXPECT_EQ(Hokkaido[1], (std::vector<QString>{QStringLiteral("No.1"), QStringLiteral(" 1時間 1分"), QStringLiteral(" 9:10-10:10"),
                                               QStringLiteral("10:40-10:41")}));
}

}  // namespace
