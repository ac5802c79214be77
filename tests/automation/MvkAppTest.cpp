// The automation object's methods called in the program, without a bus:
// their results, their defaults and the refusal of arguments that cannot be
// meant, which must leave the drawing as it was.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "automation/AutomationPrint.h"
#include "automation/MvkApp.h"
#include "automation/MvkAutomationService.h"
#include "automation/ServiceFile.h"
#include "core/GroupScale.h"
#include "core/MvkLine.h"
#include "core/MvkServey.h"
#include "core/MvkShapeCheck.h"
#include "core/canvas/MvkCanvas.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/mainwindow/WindowShows.h"
#include "tests/support/FileStandIns.h"

namespace {

class AutomationObject : public MainFormTest {
 protected:
  TMvkApp& App() {
    if (!Object) Object = std::make_unique<TMvkApp>(Started());
    return *Object;
  }
  TMainForm& F() { return *Form; }
  int Count(int Kind) { return F().Current().CurLists[static_cast<std::size_t>(Kind)]->Count(); }
  const TMvkLine& FirstLine() {
    return static_cast<const TMvkLine&>(*F().Current().CurLists[lkLines]->CurrentItem());
  }
  void AddParcels(int N) {
    for (int i = 0; i < N; ++i) {
      auto Parcel = std::make_unique<TMvkKakuti>();
      Parcel->NameLabel = std::make_unique<TMvkText>(TFPoint{0, 0}, 0, 1, "P" + std::to_string(i + 1), 0.0f,
                                                     TFPoint{5, 0}, 0, 0, 0);
      Parcel->Area = 100.0 * (i + 1);
      F().CanvasP->Parcels->push_back(std::move(Parcel));
    }
  }
  void TearDown() override {
    Object.reset();
    MainFormTest::TearDown();
  }
  std::unique_ptr<TMvkApp> Object;
};

TEST_F(AutomationObject, DrawLineTakesDefaultsForValuesOutOfRange) {
  TMvkApp& A = App();
  F().CanvasP->CurGroup = 2;
  F().CanvasP->CurLayer = 5;
  F().CanvasP->CurColor = 4;
  F().CanvasP->CurLineType = 3;
  const int Before = Count(lkLines);
  A.DrawLine(1, 2, 1, 2, 0, 0, 1, 1);  // both ends equal: nothing
  EXPECT_EQ(Count(lkLines), Before);
  A.DrawLine(1, 2, 30, 40, 16, -1, 0, 10);
  ASSERT_EQ(Count(lkLines), Before + 1);
  const TMvkLine& L = FirstLine();
  EXPECT_EQ(L.LayerGroup, 2);
  EXPECT_EQ(L.Layer, 5);
  EXPECT_EQ(L.Color, 4);
  EXPECT_EQ(L.LineType, 3);
  EXPECT_FLOAT_EQ(L.EndPos.X, 30.0f);
  EXPECT_TRUE(F().Current().Modified);
}

TEST_F(AutomationObject, ArgumentsThatCannotBeMeantLeaveTheDrawingAlone) {
  TMvkApp& A = App();
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double Inf = std::numeric_limits<double>::infinity();
  const int Lines = Count(lkLines), Arcs = Count(lkArcs), Dots = Count(lkDots);
  const int Points = A.ServeyPtCount();
  A.DrawLine(NaN, 0, 10, 10, 0, 0, 1, 1);
  A.DrawLine(0, 0, Inf, 10, 0, 0, 1, 1);
  A.DrawLine(0, 0, 1.0e12, 10, 0, 0, 1, 1);
  A.DrawArc(0, 0, NaN, 1, 0, 1, 0, 0, 0, 1, 1);
  A.DrawArc(0, 0, 10, 1, 0, Inf, 0, 0, 0, 1, 1);
  A.DrawDot(NaN, NaN, 0, 0, 1);
  A.SetServeyPt(1, "A", NaN, 0, 0, 0, 0, 1, "", "", 0);
  A.SetServeyPt(TMvkApp::MaxSurveyPointNumber + 1, "A", 1, 1, 0, 0, 0, 1, "", "", 0);
  A.SetServeyPt(1, QString(2000, QLatin1Char('x')), 1, 1, 0, 0, 0, 1, "", "", 0);
  A.SetServeyPt(1, "A", 1, 1, 0, 0, 0, 1, "", "", 40);
  // Beyond what the single-point dialog takes.
  A.SetServeyPt(1, "A", 10000000, 1, 0, 0, 0, 1, "", "", 0);
  A.SetServeyPt(1, "A", 1, 1.0e300, 0, 0, 0, 1, "", "", 0);
  A.SetServeyPt(1, "A", 1, 1, 10000, 0, 0, 1, "", "", 0);
  A.SetServeyPt(1, "A", 1, 1, 1.0e40, 0, 0, 1, "", "", 0);
  EXPECT_EQ(Count(lkLines), Lines);
  EXPECT_EQ(Count(lkArcs), Arcs);
  EXPECT_EQ(Count(lkDots), Dots);
  EXPECT_EQ(A.ServeyPtCount(), Points);
  EXPECT_FALSE(F().Current().Modified);
  EXPECT_EQ(A.SetGroupScale(0, NaN), -1);
  EXPECT_EQ(A.SetGroupScale(0, 1.0e12), -1);
}

TEST_F(AutomationObject, NamesAndScales) {
  TMvkApp& A = App();
  EXPECT_EQ(A.SetLayerName(1, 2, QStringLiteral("ABCDEFGHIJ")), 0);
  EXPECT_EQ(A.GetLayerName(1, 2), QStringLiteral("ABCDEFGH"));
  EXPECT_EQ(A.SetLayerName(1, 2, QStringLiteral("髙髙髙髙髙髙髙髙")), 0);
  EXPECT_EQ(A.GetLayerName(1, 2), QStringLiteral("髙髙髙髙"));
  EXPECT_EQ(A.SetLayerName(16, 0, QStringLiteral("X")), -1);
  EXPECT_EQ(A.GetLayerName(0, -1), QString());
  EXPECT_EQ(A.SetGroupName(3, QStringLiteral("敷地")), 0);
  EXPECT_EQ(A.GetGroupName(3), QStringLiteral("敷地"));
  // Cut as the group dialog cuts a typed name: 16 bytes, never inside a
  // double-byte character.
  EXPECT_EQ(A.SetGroupName(3, QStringLiteral("ABCDEFGHIJKLMNOPQRST")), 0);
  EXPECT_EQ(A.GetGroupName(3), QStringLiteral("ABCDEFGHIJKLMNOP"));
  EXPECT_EQ(A.SetGroupName(3, QStringLiteral("髙髙髙髙髙髙髙髙髙")), 0);
  EXPECT_EQ(A.GetGroupName(3), QStringLiteral("髙髙髙髙髙髙髙髙"));
  EXPECT_EQ(A.GetGroupName(16), QString());
  EXPECT_EQ(A.SetGroupScale(4, 1.005), 0);
  EXPECT_EQ(F().Current().GroupScales[4], 100);
  EXPECT_EQ(A.SetGroupScale(4, 0), -1);
  // Scales the scale box and the settings dialog refuse are refused here
  // too, the group keeping its scale: 1:0.001 would be stored as 0.
  for (const double Refused : {0.001, 0.009, -100.0, 3.0e7, 1.0e12}) {
    EXPECT_EQ(A.SetGroupScale(4, Refused), -1) << Refused;
    EXPECT_EQ(F().Current().GroupScales[4], 100) << Refused;
  }
  EXPECT_EQ(A.SetGroupScale(4, 0.01), 0);
  EXPECT_EQ(F().Current().GroupScales[4], 1);
  EXPECT_EQ(A.SetGroupScale(4, 250), 0);
  EXPECT_FLOAT_EQ(static_cast<float>(A.GetGroupScale(4)), 250.0f);
  EXPECT_EQ(A.GetGroupScale(-1), -1);
  EXPECT_FALSE(F().Current().Modified);
}

// The current group works at the scale its drawing keeps: the scale box,
// the scale in force and a read back agree.
TEST_F(AutomationObject, CurrentGroupWorksAtTheKeptScale) {
  TMvkApp& A = App();
  const int Group = F().CanvasP->CurGroup;
  for (const double Typed : {123.456, 1.005, 250.0, 0.01}) {
    SCOPED_TRACE(Typed);
    ASSERT_EQ(A.SetGroupScale(static_cast<short>(Group), Typed), 0);
    const Extended Kept = F().Current().GroupScales[static_cast<std::size_t>(Group)] / 100.0L;
    EXPECT_EQ(F().CanvasP->DrawScale, Kept);
    EXPECT_EQ(F().Current().InvScale, 1.0L / Kept);
    EXPECT_EQ(F().ScaleBox->currentText(), GroupScaleText(F().Current().GroupScales[static_cast<std::size_t>(Group)]));
    EXPECT_FLOAT_EQ(static_cast<float>(A.GetGroupScale(static_cast<short>(Group))), static_cast<float>(Kept));
  }
  EXPECT_EQ(F().ScaleBox->currentText(), QStringLiteral("0.01"));
}

// The scale a client sets is the kept hundredths, as every other door
// keeps them, and the scale it reads back is that value, not the single
// nearest it (1.15, never 1.1499999761581421): every hundredth to 1:999.99
// and the bounds.
TEST_F(AutomationObject, GroupScalesComeBackAsKept) {
  TMvkApp& A = App();
  std::vector<int32_t> Kept;
  for (int32_t H = 1; H <= 99999; ++H) Kept.push_back(H);
  for (const int32_t H : {8388609, 16777217, std::numeric_limits<int32_t>::max()}) Kept.push_back(H);
  for (const int32_t H : Kept) {
    const double Typed = H / 100.0;
    ASSERT_EQ(A.SetGroupScale(3, Typed), 0) << H;
    ASSERT_EQ(F().Current().GroupScales[3], H);
    ASSERT_EQ(A.GetGroupScale(3), Typed) << H;
  }
  EXPECT_EQ(A.SetGroupScale(3, 21474836.479), 0) << "cut to the largest, as the scale box cuts it";
  EXPECT_EQ(A.SetGroupScale(3, 21474836.48), -1);
  EXPECT_EQ(A.SetGroupScale(3, 0.009), -1);
  EXPECT_EQ(F().Current().GroupScales[3], std::numeric_limits<int32_t>::max());
}

TEST_F(AutomationObject, SurveyPointsAreMadeReadChangedAndDeleted) {
  TMvkApp& A = App();
  A.ClearServeyPt();
  A.SetServeyPt(3, QStringLiteral("K3"), 10.0, 20.0, 5.25, 13, 12, 0, QStringLiteral("鋲"), QStringLiteral("memo"), 2);
  EXPECT_EQ(A.ServeyPtCount(), 4);
  QString Name, Sign, Memo;
  double X = 0, Y = 0, H = 0, Size = 0;
  short Mark = 0, Kind = 0, Digits = 0;
  EXPECT_EQ(A.GetServeyPt(3, Name, X, Y, H, Mark, Kind, Size, Sign, Memo, Digits), 3);
  EXPECT_EQ(Name, QStringLiteral("K3"));
  EXPECT_DOUBLE_EQ(X, 10.0);
  EXPECT_DOUBLE_EQ(Y, 20.0);
  EXPECT_DOUBLE_EQ(H, 5.25);
  EXPECT_EQ(Mark, 3);  // out of range: the default mark
  EXPECT_EQ(Kind, 1);
  EXPECT_DOUBLE_EQ(Size, 1.0);
  EXPECT_EQ(Sign, QStringLiteral("鋲"));
  EXPECT_EQ(Memo, QStringLiteral("memo"));
  EXPECT_EQ(Digits, 2);
  const TMvkServey& Point = *(*F().CanvasP->SurveyPoints)[3];
  EXPECT_EQ(Point.Labels[2]->Text, "5.25");

  // Only the name changed: nothing moves.
  const TFPoint Number = Point.Labels[0]->Pos;
  A.SetServeyPt(3, QStringLiteral("K9"), 10.0, 20.0, 5.25, 3, 1, 1, QStringLiteral("鋲"), QString(), 2);
  EXPECT_EQ(Point.Labels[0]->Pos.X, Number.X);
  // X changed: the point and its unchanged labels move by the same offset.
  const TFPoint Before = Point.GetPos();
  A.SetServeyPt(3, QStringLiteral("K9"), 10.5, 20.0, 5.25, 3, 1, 1, QStringLiteral("鋲"), QString(), 2);
  const TFPoint After = Point.GetPos();
  EXPECT_NEAR(Point.Labels[0]->Pos.Y - Number.Y, After.Y - Before.Y, 1e-3);
  EXPECT_NE(After.Y, Before.Y);

  for (int Bad : {0, 2, 4, -5}) EXPECT_EQ(A.GetServeyPt(Bad, Name, X, Y, H, Mark, Kind, Size, Sign, Memo, Digits), -1) << Bad;
  A.DelServeyPt(3);
  EXPECT_EQ(A.ServeyPtCount(), 4);  // the slot stays, empty
  EXPECT_EQ(A.GetServeyPt(3, Name, X, Y, H, Mark, Kind, Size, Sign, Memo, Digits), -1);
  A.DelServeyPt(100000);  // beyond the list: nothing
  A.ClearServeyPt();
  EXPECT_EQ(A.ServeyPtCount(), 0);
}

// A mark size comes back as the point keeps it: sizes the point cannot
// hold are brought to the nearest it can, never wrapped round.
TEST_F(AutomationObject, MarkSizesComeBackAsThePointKeepsThem) {
  TMvkApp& A = App();
  struct TCase {
    double Given;
    double Read;
  };
  const TCase Cases[] = {
      {1.5, 1.5},   {2.25, 2.2},  {25.5, 25.5}, {25.6, 25.5}, {30, 25.5}, {100, 25.5},
      {0.04, 0.1},  {0, 1},       {-2, 1},      {100.5, 1},
  };
  for (const TCase& C : Cases) {
    A.SetServeyPt(1, QStringLiteral("M"), 1.0, 2.0, 0, 3, 1, C.Given, QString(), QString(), 0);
    QString Name, Sign, Memo;
    double X = 0, Y = 0, H = 0, Size = 0;
    short Mark = 0, Kind = 0, Digits = 0;
    ASSERT_EQ(A.GetServeyPt(1, Name, X, Y, H, Mark, Kind, Size, Sign, Memo, Digits), 1) << C.Given;
    EXPECT_NEAR(Size, C.Read, 1e-9) << C.Given;
  }
}

// Numbers beyond 16 bits are read and written as far as the table takes
// them, and no more.
TEST_F(AutomationObject, SurveyPointNumbersRunAsFarAsTheTables) {
  TMvkApp& A = App();
  A.ClearServeyPt();
  QString Name, Sign, Memo;
  double X = 0, Y = 0, H = 0, Size = 0;
  short Mark = 0, Kind = 0, Digits = 0;
  for (const int Num : {32767, 32768, 40000, 65536, 99999}) {
    SCOPED_TRACE(Num);
    A.SetServeyPt(Num, QStringLiteral("N%1").arg(Num), 1.0, 2.0, 0, 3, 1, 1, QString(), QString(), 0);
    EXPECT_EQ(A.GetServeyPt(Num, Name, X, Y, H, Mark, Kind, Size, Sign, Memo, Digits), Num);
    EXPECT_EQ(Name, QStringLiteral("N%1").arg(Num));
  }
  A.SetServeyPt(100000, QStringLiteral("far"), 1.0, 2.0, 0, 3, 1, 1, QString(), QString(), 0);
  EXPECT_EQ(A.ServeyPtCount(), 100000);
  EXPECT_EQ(A.GetServeyPt(100000, Name, X, Y, H, Mark, Kind, Size, Sign, Memo, Digits), -1);
}

// A parcel cannot stand without its points: deleting one of them takes the
// parcel along, clearing all of them every parcel; the drawing is changed.
TEST_F(AutomationObject, PointsThatGoTakeTheirParcelsAlong) {
  TMvkApp& A = App();
  A.ClearServeyPt();
  for (int Num = 1; Num <= 6; ++Num) A.SetServeyPt(Num, "P", Num * 1.0, (Num % 3) * 1.0, 0, 3, 1, 1, "", "", 0);
  AddParcels(2);
  TParcelList& Parcels = *F().CanvasP->Parcels;
  for (const int Num : {1, 2, 3}) Parcels[0]->AddPoint(Num);
  for (const int Num : {4, 5, 6}) Parcels[1]->AddPoint(Num);
  F().SetModified(false);
  A.DelServeyPt(2);
  ASSERT_EQ(A.KakutiCount(), 1);
  EXPECT_EQ(Parcels[0]->NameLabel->Text, "P2");
  EXPECT_TRUE(F().Current().Modified);
  F().SetModified(false);
  A.ClearServeyPt();
  EXPECT_EQ(A.ServeyPtCount(), 0);
  EXPECT_EQ(A.KakutiCount(), 0);
  EXPECT_TRUE(F().Current().Modified);
}

TEST_F(AutomationObject, LineBetweenSurveyPoints) {
  TMvkApp& A = App();
  A.ClearServeyPt();
  A.SetServeyPt(1, "A", 0, 0, 0, 3, 1, 1, "", "", 0);
  A.SetServeyPt(2, "B", 0.01, 0.02, 0, 3, 1, 1, "", "", 0);
  const int Lines = Count(lkLines);
  A.SetServeyPt(3, "C", 0.01, 0.02, 0, 3, 1, 1, "", "", 0);  // where B is
  EXPECT_EQ(A.DrawLineServeyPt(1, 2, 0, 0, 1, 1), 0);
  EXPECT_EQ(Count(lkLines), Lines + 1);
  // A line of no length is drawn no more than DrawLine draws one, and the
  // client is told that nothing was drawn (1), apart from a drawn line (0).
  EXPECT_EQ(A.DrawLineServeyPt(1, 1, 0, 0, 1, 1), 1);
  EXPECT_EQ(A.DrawLineServeyPt(2, 3, 0, 0, 1, 1), 1);
  A.DrawLine(1, 2, 1 + 1e-12, 2, 0, 0, 1, 1);  // one point in single precision
  EXPECT_EQ(Count(lkLines), Lines + 1);
  const std::pair<int, int> Bad[] = {{0, 1}, {1, 4}, {-1, 2}, {1, 1 << 30}};
  for (auto [S, E] : Bad) EXPECT_EQ(A.DrawLineServeyPt(S, E, 0, 0, 1, 1), -1) << S << " " << E;
  EXPECT_EQ(Count(lkLines), Lines + 1);
}

// Random calls with wild and tame numbers: whatever they leave in the
// drawing makes a shape as stored; the rest is refused or left out.
TEST_F(AutomationObject, RandomCallsLeaveOnlyEntitiesThatMakeAShape) {
  TMvkApp& A = App();
  const double Wild[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), 1e41, -1e41, 3.5e40, 1e-50, 1e-320, 1e20,
                         1e9, -0.0, 0, -5, 0.004, 1, 12.5, 300, 1e6};
  std::mt19937 Rng(86);
  std::uniform_int_distribution<std::size_t> Pick(0, std::size(Wild) - 1);
  std::uniform_int_distribution<int> Call(0, 3);
  auto N = [&] { return Wild[Pick(Rng)]; };
  for (int i = 0; i < 400; ++i) {
    switch (Call(Rng)) {
      case 0: A.DrawLine(N(), N(), N(), N(), 0, 0, 1, 1); break;
      case 1: A.DrawArc(N(), N(), N(), N(), N(), N(), N(), 0, 0, 1, 1); break;
      case 2: A.DrawDot(N(), N(), 0, 0, 1); break;
      default:
        A.DrawTextEx("A", N(), N(), N(), 0, 0, 1, 0, 1, N(), N(), N(), QString(), 0, 0, 0, 0, 0);
        break;
    }
  }
  int Made = 0;
  for (int Kind : {lkLines, lkArcs, lkDots, lkTexts}) {
    const TMvkList& List = *F().Current().CurLists[static_cast<std::size_t>(Kind)];
    for (int i = 0; i < List.Count(); ++i) {
      ASSERT_TRUE(MakesShape(*List.Item(i))) << "list " << Kind << " item " << i;
      ++Made;
    }
  }
  EXPECT_GT(Made, 0);
}

TEST_F(AutomationObject, ShapesWithoutSizeAreRefused) {
  TMvkApp& A = App();
  const int Arcs = Count(lkArcs), Texts = Count(lkTexts);
  A.DrawArc(0, 0, 1e-50, 1, 0, 1, 0, 0, 0, 1, 1);  // a radius of 0 as a single
  A.DrawArc(0, 0, 10, 0, 0, 1, 0, 0, 0, 1, 1);      // flat to nothing
  A.DrawTextEx("A", 0, 0, 0, 0, 0, 1, 0, 1, 0.01, 2, 0, QString(), 0, 0, 0, 0, 0);  // 0 tenths high
  EXPECT_EQ(Count(lkArcs), Arcs);
  EXPECT_EQ(Count(lkTexts), Texts);
}

// Between ZukeiSetStart and ZukeiSetEnd the drawing methods fill the copy
// lists (bucket 0, 0) and the window methods wait; a line between survey
// points still goes into the drawing.
TEST_F(AutomationObject, CollectModeFillsTheCopyListsOnly) {
  TMvkApp& A = App();
  TMvkCanvas& C = *F().CanvasP;
  C.CopyLists[lkLines]->InsertInLayer(0, 0, LineInLayer(0, 0));  // an older copy goes
  A.ClearServeyPt();
  A.SetServeyPt(1, "A", 0, 0, 0, 3, 1, 1, "", "", 0);
  A.SetServeyPt(2, "B", 0.01, 0.02, 0, 3, 1, 1, "", "", 0);
  const int Lines = Count(lkLines), Arcs = Count(lkArcs), Dots = Count(lkDots), Texts = Count(lkTexts);
  const int Scale = F().Current().GroupScales[3];
  A.ZukeiSetStart();
  EXPECT_TRUE(A.InCollectMode());
  A.DrawLine(0, 0, 10, 0, 3, 4, 1, 1);
  A.DrawArc(0, 0, 5, 1, 0, 1, 0, 3, 4, 1, 1);
  A.DrawDot(1, 1, 3, 16, 1);
  A.DrawText("A", 0, 0, 0, 3, 4, 1, 1, 0, 1);
  A.DrawTextEx("B", 0, 0, 0, 3, 4, 1, 0, 1, 5, 4, 0, "", 0, 0, 0, 0, 0);
  EXPECT_EQ(A.DrawLineServeyPt(1, 2, 0, 0, 1, 1), 0);
  EXPECT_EQ(A.OpenFile(Fixture("mvk/every-kind-v260.mvk")), 0);
  EXPECT_EQ(A.SetGroupScale(3, 250), 0);
  EXPECT_EQ(F().Current().GroupScales[3], Scale);
  EXPECT_EQ(Count(lkLines), Lines + 1) << "only the survey line";
  EXPECT_EQ(Count(lkArcs), Arcs);
  EXPECT_EQ(Count(lkDots), Dots);
  EXPECT_EQ(Count(lkTexts), Texts);
  ASSERT_EQ(C.CopyLists[lkLines]->Count(), 1);
  EXPECT_EQ(C.CopyLists[lkLines]->Item(0)->LayerGroup, 0);
  EXPECT_EQ(C.CopyLists[lkArcs]->Count(), 1);
  EXPECT_EQ(C.CopyLists[lkTexts]->Count(), 2);
  ASSERT_EQ(C.CopyLists[lkDots]->Count(), 1);
  EXPECT_EQ(C.CopyLists[lkDots]->LayerCount(0, 0), 1);
  A.ZukeiSetEnd();  // no shape command in this window: the collection ends anyway
  EXPECT_FALSE(A.InCollectMode());
}

TEST_F(AutomationObject, ParcelsByNumber) {
  TMvkApp& A = App();
  A.ClearKakuti();
  AddParcels(3);
  EXPECT_EQ(A.KakutiCount(), 3);
  QString Name, Category, Owner;
  double Area = 0;
  short Visible = 0;
  EXPECT_EQ(A.GetKakuti(2, Name, Category, Owner, Area, Visible), 0);
  EXPECT_EQ(Name, QStringLiteral("P2"));
  EXPECT_DOUBLE_EQ(Area, 200.0);
  EXPECT_EQ(Visible, 1);
  EXPECT_EQ(A.SetKakutiVisible(2, 0), 0);
  EXPECT_EQ(A.GetKakuti(2, Name, Category, Owner, Area, Visible), 0);
  EXPECT_EQ(Visible, 0);
  for (int Bad : {0, 4, -1}) {
    EXPECT_EQ(A.GetKakuti(Bad, Name, Category, Owner, Area, Visible), -1);
    EXPECT_EQ(A.SetKakutiVisible(Bad, 1), -1);
    EXPECT_EQ(A.DelKakuti(Bad), -1);
  }
  EXPECT_EQ(A.DelKakuti(2), 1);  // the middle one
  EXPECT_EQ(A.DelKakuti(2), 2);  // now the last one
  EXPECT_EQ(A.DelKakuti(1), 0);  // the first (and only) one
  AddParcels(3);
  A.ClearKakuti();
  EXPECT_EQ(A.KakutiCount(), 0);
}

TEST_F(AutomationObject, SurveyOriginTakesNegativeAzimuthsRoundTheCircle) {
  TMvkApp& A = App();
  A.SetServeyOrigin(100, 200, -30, 50, 60);
  EXPECT_FLOAT_EQ(F().Current().SurveyAxisAngle, 330.0f);
  EXPECT_DOUBLE_EQ(F().Current().SurveyOriginX, 100.0);
  EXPECT_FLOAT_EQ(F().Current().SurveyOriginPoint.X, 50.0f);
}

TEST_F(AutomationObject, OpenFileAnswersByTheFile) {
  TMvkApp& A = App();
  const QString Text = Dir.filePath("notes.txt");
  QFile File(Text);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.close();
  EXPECT_EQ(A.OpenFile(Dir.filePath("missing.mvk")), 1);
  EXPECT_EQ(A.OpenFile(Text), 2);
  EXPECT_EQ(A.OpenFile(Dir.path()), 1);  // a folder is no drawing
  const auto Tabs = F().Documents().size();
  EXPECT_EQ(A.OpenFile(Fixture("mvk/every-kind-v260.mvk")), 0);
  EXPECT_EQ(F().Documents().size(), Tabs + 1);
  EXPECT_EQ(A.SelectFile(-100), 1);
  EXPECT_EQ(A.SelectFile(100), 2);
  EXPECT_EQ(A.SelectFile(0), 0);
}

// No one need be at the screen: a drawing open already opens again as a new
// tab, and a damaged one is refused without a box left waiting.
TEST_F(AutomationObject, OpenFileNeverWaitsForTheUser) {
  TMvkApp& A = App();
  const QString Drawing = Fixture("mvk/every-kind-v260.mvk");
  const auto Tabs = F().Documents().size();
  EXPECT_EQ(A.OpenFile(Drawing), 0);
  EXPECT_EQ(A.OpenFile(Drawing), 0);
  EXPECT_EQ(F().Documents().size(), Tabs + 2) << "the second call opens another tab";
  QFile Bad(Dir.filePath("bad.mvk"));
  ASSERT_TRUE(Bad.open(QIODevice::WriteOnly));
  Bad.write(QByteArray("morvek(c)data2.60") + QByteArray(300, '\x7f'));
  Bad.close();
  EXPECT_EQ(A.OpenFile(Bad.fileName()), 0);
  EXPECT_EQ(F().Documents().size(), Tabs + 2);
  EXPECT_TRUE(Ui.Messages().isEmpty()) << Ui.Messages().join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(mvk::ModalBoxOpen());
  EXPECT_FALSE(F().StatusPanelText(1).isEmpty()) << "the reason is shown where it does not wait";
}

// A call from another program is no event of the window: what it draws must
// still reach the screen with the call, not at the next scroll.
TEST_F(AutomationObject, WhatACallDrawsReachesTheWindowAtOnce) {
  TMvkApp& A = App();
  F().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&F()));
  TMvkCanvas& Canvas = *F().CanvasP;
  const TFPoint Middle = Canvas.ScreenToWorld(QPoint(Canvas.width() / 2, Canvas.height() / 2));
  const double X = Middle.X, Y = Middle.Y;
  const struct {
    const char* What;
    std::function<void()> Call;
  } Cases[] = {
      {"DrawLine", [&] { A.DrawLine(X - 20, Y - 10, X + 20, Y + 10, 0, 0, 2, 1); }},
      {"DrawArc", [&] { A.DrawArc(X + 5, Y - 5, 15, 1, 0, 360, 0, 0, 0, 3, 1); }},
      {"DrawDot", [&] { A.DrawDot(X - 30, Y + 20, 0, 0, 1); }},
      {"DrawText", [&] { A.DrawText(QStringLiteral("自動"), X - 10, Y - 25, 0, 0, 0, 1, 5, 0, 1); }},
      {"SetServeyPt", [&] { A.SetServeyPt(1, QStringLiteral("P1"), 0, 0, 1, 3, 1, 1, "", "", 2); }},
  };
  for (const auto& C : Cases) {
    const testwindow::TWindowShows Shows = testwindow::WindowAfter(Canvas, C.Call);
    ASSERT_NE(Canvas.Screen, Shows.Before) << C.What << " draws";
    EXPECT_EQ(Shows.Window, Canvas.Screen) << C.What;
  }
  // Taking them away shows at once too.
  const testwindow::TWindowShows Cleared = testwindow::WindowAfter(Canvas, [&] { A.DelServeyPt(1); });
  EXPECT_EQ(Cleared.Window, Canvas.Screen) << "DelServeyPt";
}

// Many calls in a row, each making and dropping its strings and entities:
// the sanitizer's leak check at the end of the program finds what stays.
TEST_F(AutomationObject, AThousandCallsInARow) {
  TMvkApp& A = App();
  const int Lines = Count(lkLines);
  QString Name, Sign, Memo;
  double X = 0, Y = 0, H = 0, Size = 0;
  short Mark = 0, Kind = 0, Digits = 0;
  for (int i = 0; i < 1000; ++i) {
    switch (i % 4) {
      case 0: A.DrawLine(0, i, 10, i, 0, 0, 1, 1); break;
      case 1: A.SetServeyPt(1 + i % 7, QStringLiteral("P%1").arg(i), i, i, 1, 3, 1, 1, "", "", 2); break;
      case 2: A.GetServeyPt(1 + i % 7, Name, X, Y, H, Mark, Kind, Size, Sign, Memo, Digits); break;
      default: A.SetLayerName(0, i % 16, QStringLiteral("L%1").arg(i)); break;
    }
  }
  EXPECT_EQ(Count(lkLines), Lines + 250);
  A.ClearServeyPt();
}

// The print file a client's print goes to passes the one file check: a
// named pipe, a folder, /dev/zero or a link to nowhere is refused at once,
// and the client is told why in Japanese.
TEST_F(AutomationObject, PrintToWhatIsNoRegularFileTellsWhy) {
  App();
  int Made = 0;
  for (const mvk::TStandIn Kind : mvk::kStandIns) {
    SCOPED_TRACE(mvk::NameOf(Kind));
    const QString Folder = Dir.filePath(QStringLiteral("case%1").arg(++Made));
    const QString Path = mvk::MakeStandIn(Kind, Folder, QStringLiteral("client.pdf"));
    qputenv("MORVEK_PRINT_PDF", QFile::encodeName(Path));
    QString Error;
    bool Printed = true;
    {
      const mvk::TWatchdog Watch(std::string("the client's print to a ") + mvk::NameOf(Kind));
      Printed = automation::PrintCurrentDrawing(F(), 0, 1, Error);
    }
    qunsetenv("MORVEK_PRINT_PDF");
    EXPECT_FALSE(Printed);
    EXPECT_TRUE(Error.startsWith(QStringLiteral("プリンターに出力できませんでした"))) << Error.toStdString();
    EXPECT_TRUE(Error.contains(mvk::WriteRefusalOf(Kind))) << Error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Folder + QStringLiteral("/gone")));
  }
}

TEST(AutomationRegistration, RegisterWritesAndUnregisterRemovesTheServiceFile) {
  QTemporaryDir Home;
  ASSERT_TRUE(Home.isValid());
  const QByteArray Saved = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(Home.path()));
  const QString Path = automation::ServiceFilePath();
  EXPECT_TRUE(Path.startsWith(Home.path()));
  TAutomationService Base;  // the program's switches go through the window's stand-in
  QString Note;
  EXPECT_EQ(Base.RegisterServer(true, Note), 0) << Note.toStdString();
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  const QString Text = QString::fromUtf8(File.readAll());
  EXPECT_TRUE(Text.contains(QStringLiteral("Name=org.morvek.Morvek")));
  EXPECT_TRUE(Text.contains(QStringLiteral("Exec=\"")));
  File.close();
  EXPECT_EQ(Base.RegisterServer(false, Note), 0);
  EXPECT_FALSE(QFile::exists(Path));
  // A folder in the way of the file: the failure is reported, not hidden.
  ASSERT_TRUE(QDir().mkpath(Path));
  EXPECT_NE(Base.RegisterServer(true, Note), 0);
  EXPECT_TRUE(Note.contains(QStringLiteral("could not")));
  if (Saved.isEmpty()) qunsetenv("XDG_DATA_HOME"); else qputenv("XDG_DATA_HOME", Saved);
}

}  // namespace
