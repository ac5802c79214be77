// A one-storey house at 1:100 on A3, drawn as an architect draws it in the
// window: centre lines of 9100 by 7280 mm (a rectangle of that size placed
// by a click), walls of 150 mm along them by the double line, every corner
// read by a right click. Then one table of what is measured, offset and
// trimmed from its corners, at the whole sheet's view, each row given back
// after it (lines and dimensions between corners, a line stretched to a
// corner, a parallel through one): what is read at a corner is the corner
// under the pointer, the centre lines' corner, never a face's corner a
// pixel or two beside it.

#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/MvkLine.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "tests/mvkscript/drafting/DraftingWindow.h"

namespace {

// The whole A3 sheet as the window shows it when a drawing opens.
constexpr int kWholeSheetZoom = 2;
constexpr double kOnPoint = 1e-4;

struct TPlan {
  double X0 = 1e9, X1 = -1e9, Y0 = 1e9, Y1 = -1e9;  // the centre lines' corners
};

class HousePlanReads : public ::testing::Test {
 protected:
  void SetUp() override {
    Window = std::make_unique<TDraftingWindow>(kWholeSheetZoom);
    ASSERT_TRUE(Window->IsStarted());
    ASSERT_TRUE(Window->Run(QStringLiteral("category 7\nitem 3\ntype 9100,7280\nclick 210 148\ncategory 5\n"), "plan"));
    const TMvkList& Lines = *Window->Canvas().DocLists[lkLines];
    ASSERT_EQ(Lines.Count(), 4);
    for (int i = 0; i < 4; ++i) {
      const auto& L = static_cast<const TMvkLine&>(*Lines.Item(i));
      for (const TFPoint P : {L.GetPos(), L.GetEndPos()}) {
        Plan.X0 = std::min<double>(Plan.X0, P.X);
        Plan.X1 = std::max<double>(Plan.X1, P.X);
        Plan.Y0 = std::min<double>(Plan.Y0, P.Y);
        Plan.Y1 = std::max<double>(Plan.Y1, P.Y);
      }
    }
    // The walls, counter-clockwise from the lower left corner, each base
    // picked a third of the way along its side.
    const auto [X0, X1, Y0, Y1] = Plan;
    const QString Walls = QStringLiteral("category 17\nclick ") + At(X0 + (X1 - X0) / 3, Y0) +
                          QStringLiteral("\ntype 75,75\nrclick ") + At(X0, Y0) + QStringLiteral("\nrclick ") +
                          At(X1, Y0) + QStringLiteral("\nclick ") + At(X1, Y0 + (Y1 - Y0) / 3) +
                          QStringLiteral("\nrclick ") + At(X1, Y0) + QStringLiteral("\nrclick ") + At(X1, Y1) +
                          QStringLiteral("\nclick ") + At(X1 - (X1 - X0) / 3, Y1) + QStringLiteral("\nrclick ") +
                          At(X1, Y1) + QStringLiteral("\nrclick ") + At(X0, Y1) + QStringLiteral("\nclick ") +
                          At(X0, Y1 - (Y1 - Y0) / 3) + QStringLiteral("\nrclick ") + At(X0, Y1) +
                          QStringLiteral("\nrclick ") + At(X0, Y0) + QStringLiteral("\ncategory 5\n");
    ASSERT_TRUE(Window->Run(Walls, "walls"));
    ASSERT_EQ(Lines.Count(), 12);
    Window->Mark();
  }

  static QString At(double X, double Y) { return TDraftingWindow::At(X, Y); }

 public:
  // The line of the drawing with ends (within kOnPoint) at A and B.
  bool HasLine(TFPoint A, TFPoint B) {
    const TMvkList& Lines = *Window->Canvas().DocLists[lkLines];
    for (int i = 0; i < Lines.Count(); ++i) {
      const auto& L = static_cast<const TMvkLine&>(*Lines.Item(i));
      const auto Near = [](TFPoint P, TFPoint Q) { return std::hypot(P.X - Q.X, P.Y - Q.Y) < kOnPoint; };
      if ((Near(L.GetPos(), A) && Near(L.GetEndPos(), B)) || (Near(L.GetPos(), B) && Near(L.GetEndPos(), A))) {
        return true;
      }
    }
    return false;
  }

  // How many lines of the drawing have both ends at X (within kOnPoint)
  // below Below.
  int UprightLinesAt(double X, double Below) {
    const TMvkList& Lines = *Window->Canvas().DocLists[lkLines];
    int Count = 0;
    for (int i = 0; i < Lines.Count(); ++i) {
      const auto& L = static_cast<const TMvkLine&>(*Lines.Item(i));
      const TFPoint A = L.GetPos(), B = L.GetEndPos();
      Count += std::fabs(A.X - X) < kOnPoint && std::fabs(B.X - X) < kOnPoint && A.Y < Below && B.Y < Below;
    }
    return Count;
  }

  bool HasEndAt(double X, double Y) { return Window->LineEndsAt(X, Y, kOnPoint) > 0; }

  std::string Label(int Index) {
    const TMvkList& Sizes = *Window->Canvas().DocLists[lkSizes];
    if (Index >= Sizes.Count()) return "(no dimension)";
    const auto& Size = static_cast<const TMvkSize&>(*Sizes.Item(Index));
    return Size.Label ? Size.Label->Text : "(no label)";
  }

  std::unique_ptr<TDraftingWindow> Window;
  TPlan Plan;
};

struct TPlanRow {
  const char* Name;
  // The steps, from the plan's corners.
  std::function<QString(const TPlan&)> Steps;
  // What the drawing must hold after them.
  std::function<void(HousePlanReads&, const TPlan&)> Check;
};

TEST_F(HousePlanReads, WhatIsReadAtACornerIsTheCornerUnderThePointer) {
  const std::vector<TPlanRow> Rows{
      {"a line between two centre corners",
       [](const TPlan& P) {
         return QStringLiteral("category 5\nrclick ") + At(P.X0, P.Y0) + QStringLiteral("\nrclick ") + At(P.X1, P.Y1) +
                QLatin1Char('\n');
       },
       [](HousePlanReads& T, const TPlan& P) {
         EXPECT_TRUE(T.HasLine(TFPoint{static_cast<float>(P.X0), static_cast<float>(P.Y0)},
                               TFPoint{static_cast<float>(P.X1), static_cast<float>(P.Y1)}));
       }},
      {"the dimension of the lower wall between its centre corners",
       [](const TPlan& P) {
         return QStringLiteral("category 27\nclick ") + At(P.X0, P.Y0 - 6) + QStringLiteral("\nmove ") +
                At(P.X0 + 0.5, P.Y0 - 14) + QStringLiteral("\nclick ") + At(P.X0 + 0.5, P.Y0 - 14) +
                QStringLiteral("\nrclick ") + At(P.X0, P.Y0) + QStringLiteral("\nmove ") + At(P.X1 - 10, P.Y0 - 10) +
                QStringLiteral("\nclick ") + At(P.X1, P.Y0) + QLatin1Char('\n');
       },
       [](HousePlanReads& T, const TPlan&) { EXPECT_EQ(T.Label(0), "9100"); }},
      {"the dimension of the right wall between its centre corners",
       [](const TPlan& P) {
         return QStringLiteral("category 27\nclick ") + At(P.X1 + 6, P.Y0) + QStringLiteral("\nmove ") +
                At(P.X1 + 14, P.Y0 + 0.5) + QStringLiteral("\nclick ") + At(P.X1 + 14, P.Y0 + 0.5) +
                QStringLiteral("\nrclick ") + At(P.X1, P.Y0) + QStringLiteral("\nmove ") + At(P.X1 + 10, P.Y1 - 10) +
                QStringLiteral("\nclick ") + At(P.X1, P.Y1) + QLatin1Char('\n');
       },
       [](HousePlanReads& T, const TPlan&) { EXPECT_EQ(T.Label(0), "7280"); }},
      {"a line below the plan stretched to the level of a centre corner",
       [](const TPlan& P) {
         return QStringLiteral("category 5\nclick ") + At(P.X0 + 20, P.Y0 - 22) + QStringLiteral("\nclick ") +
                At(P.X0 + 20, P.Y0 - 7) + QStringLiteral("\ncategory 11\nclick ") + At(P.X0 + 20, P.Y0 - 8) +
                QStringLiteral("\nrclick ") + At(P.X1, P.Y0) + QLatin1Char('\n');
       },
       [](HousePlanReads& T, const TPlan& P) { EXPECT_TRUE(T.HasEndAt(P.X0 + 20, P.Y0)); }},
      {"a parallel through a centre corner",
       [](const TPlan& P) {
         return QStringLiteral("category 5\nclick ") + At(P.X0 + 20, P.Y0 - 22) + QStringLiteral("\nclick ") +
                At(P.X0 + 20, P.Y0 - 7) + QStringLiteral("\ncategory 9\nrclick ") + At(P.X0 + 20, P.Y0 - 15) +
                QStringLiteral("\nrclick ") + At(P.X1, P.Y0) + QLatin1Char('\n');
       },
       [](HousePlanReads& T, const TPlan& P) { EXPECT_EQ(T.UprightLinesAt(P.X1, P.Y0 - 5), 1); }},
  };
  for (const TPlanRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    if (Window->Run(Row.Steps(Plan), Row.Name)) Row.Check(*this, Plan);
    Window->GiveBack(Row.Name);
  }
}

}  // namespace
