// The document: what a new one holds, copying the settings from the
// template, the three queries, and freeing everything it owns once.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "tests/core/CountedLine.h"

namespace {

// Files E in the list of the given kind, under the group and layer E itself carries, and hands
// back a plain pointer for later checks. The list owns the object from here on, so the pointer
// must never be deleted. Kind is not compared with the entity's type, which lets a test put a line
// in any list.
TMvkData* Insert(TMvkWorkData& Doc, uint8_t Kind, std::unique_ptr<TMvkData> E) {
  // Taken before the move: arguments are evaluated in no fixed order, so reading E-> beside
  // std::move(E) could find E already empty.
  TMvkData* Raw = E.get();
  Doc.Lists[Kind]->InsertInLayer(Raw->LayerGroup, Raw->Layer, std::move(E));
  return Raw;
}

// A group's write layer is its layer of the write state, which the window
// stores; a group without one has the layer its GroupWriteLayers entry
// names.
TEST(MvkWorkData, WriteLayerIsTheLayerOfTheWriteStateElseTheStoredOne) {
  TMvkWorkData Doc("plan.mvk", "plan.mvk");
  // State 2 everywhere means no group has a write layer until a 3 is put in below.
  for (auto& Row : Doc.LayerStates) Row.fill(2);
  // Groups 1 and 3 are the ones that fall back on these entries. Group 0 stores 5 but must answer
  // 9, which shows that a layer in state 3 wins over the stored number.
  Doc.GroupWriteLayers = {5, 0, 15, 7};
  Doc.LayerStates[0][9] = 3;
  Doc.LayerStates[2][15] = 3;
  // State 1 is not the write state, so group 3 still answers its stored 7.
  Doc.LayerStates[3][1] = 1;
  const int Want[] = {9, 0, 15, 7};
  for (int g = 0; g < 4; ++g) EXPECT_EQ(Doc.WriteLayer(g), Want[g]) << "group " << g;
}

TEST(MvkWorkData, FreshDocumentHoldsEmptyListsAndStartValues) {
  TMvkWorkData Doc("plan.mvk", "/home/a/plan.mvk");
  EXPECT_EQ(Doc.FileName, "plan.mvk");
  EXPECT_EQ(Doc.FilePath, "/home/a/plan.mvk");
  for (int i = 0; i < TMvkWorkData::ListCount; ++i) {
    ASSERT_NE(Doc.Lists[i], nullptr);
    // A list's own kind has to equal its index, because Insert picks the list by that number.
    EXPECT_EQ(Doc.Lists[i]->ListKind, i);
    EXPECT_EQ(Doc.Lists[i]->Count(), 0);
  }
  EXPECT_TRUE(Doc.SurveyPoints.empty());
  EXPECT_TRUE(Doc.Parcels.empty());
  EXPECT_TRUE(Doc.ErasedList.empty());
  // UndoTop is an index, not a count: -1 with no step, 0 once a first step is closed, as the
  // Assign test shows.
  EXPECT_EQ(Doc.UndoTop(), -1);
  EXPECT_EQ(Doc.UndoSteps(), 0);
  EXPECT_EQ(Doc.UndoList.UndoPending(), 0);
  // This flag starts at 1, unlike the two below it, so a document merely filled with zeros would
  // not pass.
  EXPECT_EQ(Doc.AutoSaved, 1);
  EXPECT_EQ(Doc.PrintMark, 0);
  EXPECT_EQ(Doc.Modified, 0);
  EXPECT_EQ(Doc.RefSize, 518);
  EXPECT_EQ(Doc.PrintPlacement.Anchor, 1);
  EXPECT_EQ(Doc.PrintPlacement.Scale, 100);
  EXPECT_EQ(Doc.PrintPlacement.Rotation, 0);
  EXPECT_TRUE(Doc.UndoHint.empty());
  EXPECT_TRUE(Doc.DrawingMemo.empty());
  // Comparing with a value-initialised array checks all elements for zero at once.
  EXPECT_EQ(Doc.PrintSetMasks, (std::array<int16_t, 18>{}));
  EXPECT_EQ(Doc.GroupStates, (std::array<uint8_t, 16>{}));
  EXPECT_EQ(Doc.GroupScales, (std::array<int32_t, 16>{}));
  EXPECT_EQ(Doc.LayerNames[15][15], "");
  EXPECT_EQ(Doc.CharSets[11], TCharSet{});
  EXPECT_TRUE(Doc.Views[0].IsEmpty());
  EXPECT_EQ(Doc.AreaMemorize, 0);
}

// Gives every setting of D a value that depends on Seed, so that two
// documents filled with different seeds differ in every field.
void FillEverything(TMvkWorkData& D, int Seed) {
  // Seeds 1 and 2 give bytes 7 apart for the same index, for example 10 and 17 for index 3, so
  // they never coincide. The largest index used is 15 * 15 = 225, which with seed 2 makes 239 and
  // still fits a byte.
  const auto B = [Seed](int i) { return static_cast<uint8_t>(Seed * 7 + i); };
  const auto S = [Seed](const char* Tag) { return std::string(Tag) + std::to_string(Seed); };
  D.DrawingMemo = S("memo");
  // Where just one element of an array is set, that is enough to make two fillings unequal, as the
  // checks compare whole fields.
  D.Views[1].Zoom = Seed + 0.5L;
  D.ScrollState[2] = Seed;
  D.KindCounts[3] = Seed;
  D.PaperSizeIndex = B(1);
  D.CurColorNo = B(2);
  D.CurLineType = B(3);
  D.CharTypeIndex = B(4);
  D.UndoHint = S("hint");
  for (int g = 0; g < 16; ++g) {
    D.GroupNames[g] = S("group") + std::to_string(g);
    D.GroupStates[g] = B(g);
    D.GroupScales[g] = Seed * 1000 + g;
    D.GroupWriteLayers[g] = B(g + 1);
    for (int l = 0; l < 16; ++l) {
      D.LayerStates[g][l] = B(g + l);
      D.LayerNames[g][l] = S("L");
      D.LayerColors[g][l] = B(g * l);
      D.LayerLineTypes[g][l] = B(g + 2 * l);
      D.LayerCommands[g][l] = B(3 * g + l);
    }
    D.SwitchTables[g][53] = B(g + 5);
    D.CommandWriteLayers[g][3] = B(g + 6);
    D.PrintSetNames[g] = S("set");
  }
  // The last of the 18 masks, so a copy that stopped early would leave the arrays unequal.
  D.PrintSetMasks[17] = static_cast<int16_t>(Seed);
  D.PrintSetValue = Seed;
  D.Grid.PitchY = Seed * 2.0f;
  D.Grid.Color = static_cast<TColor>(Seed);
  D.CharSets[11].FontName = S("font");
  D.CharSets[0].UseCount = Seed;
  D.TextAnchor = B(7);
  D.TextAnchorOffsets[5] = static_cast<int16_t>(Seed);
  D.LeaderType = B(8);
  D.LeaderOffsets[2] = static_cast<int16_t>(Seed);
  D.LeaderColors[1] = B(9);
  D.LeaderAngleStep = B(10);
  D.DimensionSettings.ArrowAngle = Seed * 3.0f;
  D.DimensionSettings.TrailingZeros = B(11);
  D.DimLineSettings[3] = Seed;
  D.PrintSetting.LColor[95] = static_cast<TColor>(Seed);
  D.PrintSetting.DashDotDotPich2[2] = static_cast<int16_t>(Seed);
  D.PrintFrameOrigin = {Seed * 1.0f, -Seed * 1.0f};
  D.PrintFrameSize = B(12);
  D.PrintPlacement = TPrintPlacement{B(20), Seed * 7, Seed * 90};
  D.SurveyLabelShown[3] = B(13);
  D.SurveyKindShown[9] = B(14);
  D.SurveyLabelKind[0] = B(15);
  D.SurveyMarkColor = B(16);
  D.SurveyKindNames[9] = S("kind");
  D.ParcelLabelShown[1] = B(17);
  D.ParcelLabelKind[2] = B(18);
  D.SurveyLabelFill = B(19);
  D.SurveyOriginPoint = {Seed * 4.0f, 0.0f};
  D.SurveyOriginX = Seed * 5.0;
  D.SurveyOriginY = Seed * 6.0;
  D.SurveyAxisAngle = Seed * 0.25f;
  D.SurveyGroup = B(20);
  D.HatchValues.Values[5] = Seed * 1.5f;
  D.HatchValues.Count = Seed;
  D.ShadowLatitude = Seed * 1.25;
  D.ShadowDeclination = -Seed * 1.0;
  D.ShadowPlaneHeight = Seed * 0.5;
  D.ShadowColor = static_cast<TColor>(Seed * 3);
  D.ShadowValues.Option = B(21);
  D.AxisAngleOn = B(22);
  D.CommandValues.AxisAngle = Seed * 0.125L;
  D.CommandValues.Value = Seed * 10.0;
  // The same for every seed, so this field cannot have a row in FieldChecks, which needs the two
  // fillings to differ. The Assign test looks at it separately.
  D.AreaMemorize = 1;
  D.LayerPatterns[4].Caption = S("pattern");
  D.RefSize = Seed * 11;
  D.PrintMark = B(23);
  D.Modified = B(24);
  D.AutoSaved = B(25);
}

// One row of the table of fields: Name appears in the failure trace, Copied says whether Assign
// must take the field from the template or leave it alone, and Same compares that field in two
// documents.
struct TFieldCheck {
  const char* Name;
  bool Copied;
  std::function<bool(const TMvkWorkData&, const TMvkWorkData&)> Same;
};

// A macro because the member's name is needed both as text and as a member access. The comparison
// uses ==, so a field's type must have that operator to get a row.
#define FIELD(Field, Copied)                                                    \
  TFieldCheck {                                                                 \
    #Field, Copied,                                                             \
        [](const TMvkWorkData& A, const TMvkWorkData& B) { return A.Field == B.Field; } \
  }

// The table is built on the first call and shared afterwards. A setting added to the document
// needs a row here and a seed-dependent value in FillEverything; with the row alone both fillings
// hold the same start value and the Assign test stops at its ASSERT_FALSE.
const std::vector<TFieldCheck>& FieldChecks() {
  static const std::vector<TFieldCheck> Checks = {
      FIELD(FileName, false),         FIELD(FilePath, false),
      FIELD(DrawingMemo, false),      FIELD(Views, false),
      FIELD(ScrollState, false),      FIELD(KindCounts, false),
      FIELD(UndoHint, false),         FIELD(LayerPatterns, false),
      FIELD(PrintMark, false),        FIELD(Modified, false),
      FIELD(AutoSaved, false),        FIELD(PaperSizeIndex, true),
      FIELD(CurColorNo, true),        FIELD(CurLineType, true),
      FIELD(CharTypeIndex, true),     FIELD(GroupNames, true),
      FIELD(GroupStates, true),       FIELD(GroupScales, true),
      FIELD(GroupWriteLayers, true),  FIELD(LayerStates, true),
      FIELD(LayerNames, true),        FIELD(LayerColors, true),
      FIELD(LayerLineTypes, true),    FIELD(LayerCommands, true),
      FIELD(SwitchTables, true),      FIELD(CommandWriteLayers, true),
      FIELD(PrintSetMasks, true),     FIELD(PrintSetNames, true),
      FIELD(PrintSetValue, true),     FIELD(Grid, true),
      FIELD(CharSets, true),          FIELD(TextAnchor, true),
      FIELD(TextAnchorOffsets, true), FIELD(LeaderType, true),
      FIELD(LeaderOffsets, true),     FIELD(LeaderColors, true),
      FIELD(LeaderAngleStep, true),   FIELD(DimensionSettings, true),
      FIELD(DimLineSettings, true),   FIELD(PrintSetting, true),
      FIELD(PrintFrameOrigin, true),  FIELD(PrintFrameSize, true),
      FIELD(PrintPlacement, false),
      FIELD(SurveyLabelShown, true),  FIELD(SurveyKindShown, true),
      FIELD(SurveyLabelKind, true),   FIELD(SurveyMarkColor, true),
      FIELD(SurveyKindNames, true),   FIELD(ParcelLabelShown, true),
      FIELD(ParcelLabelKind, true),   FIELD(SurveyLabelFill, true),
      FIELD(SurveyOriginPoint, true), FIELD(SurveyOriginX, true),
      FIELD(SurveyOriginY, true),     FIELD(SurveyAxisAngle, true),
      FIELD(SurveyGroup, true),       FIELD(HatchValues, true),
      FIELD(ShadowLatitude, true),    FIELD(ShadowDeclination, true),
      FIELD(ShadowPlaneHeight, true), FIELD(ShadowColor, true),
      FIELD(ShadowValues, true),      FIELD(AxisAngleOn, true),
      FIELD(CommandValues, true),     FIELD(RefSize, true),
  };
  return Checks;
}

#undef FIELD

TEST(MvkWorkData, AssignCopiesExactlyTheDrawingSettings) {
  TMvkWorkData Template("template.mvi", "/etc/template.mvi");
  TMvkWorkData Target("a.mvk", "/a.mvk");
  TMvkWorkData Twin("a.mvk", "/a.mvk");  // what Target held before
  FillEverything(Template, 1);
  // Target and Twin get the same seed, so Twin still shows Target's former settings after Assign
  // has changed Target.
  FillEverything(Target, 2);
  FillEverything(Twin, 2);
  // FillEverything leaves the two names alone. They have to differ from "a.mvk" and "/a.mvk" for
  // their rows to prove anything.
  Template.FileName = "other.mvi";
  Template.FilePath = "/other.mvi";

  // Target holds one line, the template a line and a text. Entities carried over by Assign would
  // show as a second line or as a text in Target.
  TMvkData* Own = Insert(Target, lkLines, std::make_unique<TCountedLine>(1.0f));
  Insert(Template, lkLines, std::make_unique<TCountedLine>(2.0f));
  Insert(Template, lkTexts,
         std::make_unique<TMvkText>(TFPoint{}, 0, 1, "x", 0.0f, TFPoint{1, 0}, 0, 0, 0));
  Target.UndoList.LogChange(Own, ckAdded, lkLines);
  // One closed step of Target's own, to show that Assign leaves the undo log as it was.
  Target.UndoList.CloseUndoStep("mine");

  Target.Assign(Template);

  for (const TFieldCheck& Check : FieldChecks()) {
    SCOPED_TRACE(Check.Name);
    // Each field must tell the two fillings apart, or the check proves nothing.
    ASSERT_FALSE(Check.Same(Template, Twin));
    // Template and Twin were just shown to differ, so being equal to one of them rules out being
    // equal to the other.
    if (Check.Copied) {
      EXPECT_TRUE(Check.Same(Target, Template));
    } else {
      EXPECT_TRUE(Check.Same(Target, Twin));
    }
  }
  // Neither copied nor kept: both documents had 1 before, and Assign sets it to 0 in the target
  // while the template keeps its value.
  EXPECT_EQ(Target.AreaMemorize, 0);
  EXPECT_EQ(Template.AreaMemorize, 1);
  EXPECT_EQ(Target.Lists[lkLines]->Count(), 1);
  // The same pointer, so the line is still the original object and the undo step's reference to it
  // holds.
  EXPECT_EQ(Target.Lists[lkLines]->Item(0), Own);
  EXPECT_EQ(Target.Lists[lkTexts]->Count(), 0);
  EXPECT_EQ(Template.Lists[lkLines]->Count(), 1);
  EXPECT_EQ(Target.UndoSteps(), 1);
  EXPECT_EQ(Target.UndoTop(), 0);
  EXPECT_EQ(Target.UndoList.StepLabel(0), "mine");
}

// The lowest group in state 3 is the answer, and group 0 when there is none. So {2, 3, 3} gives 1,
// sixteen times 2 gives 0, and fifteen 1s followed by a 3 give 15, which shows that the search
// reaches the last group.
TEST(MvkWorkData, ActiveGroupIsTheFirstWriteGroup) {
  struct Case {
    std::vector<uint8_t> States;  // groups 0.. in order, the rest 0
    int Expected;
  };
  const std::vector<Case> Cases = {
      {std::vector<uint8_t>(16, 2), 0},
      {{2, 3, 3}, 1},
      {{}, 0},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3}, 15},
      {{3, 3}, 0},
  };
  for (const Case& C : Cases) {
    TMvkWorkData Doc("a", "b");
    for (std::size_t g = 0; g < C.States.size(); ++g) Doc.GroupStates[g] = C.States[g];
    EXPECT_EQ(Doc.ActiveGroup(), C.Expected) << "case with " << C.States.size() << " states";
  }
}

// GroupScales holds hundredths: 25000 stands for 250. Writing to state 3 in group 1 moves the
// answer from group 0's scale to group 1's.
TEST(MvkWorkData, ActiveGroupScaleIsTheActiveGroupsScaleOverAHundred) {
  TMvkWorkData Doc("a", "b");
  Doc.GroupScales[0] = 10000;
  Doc.GroupScales[1] = 25000;
  EXPECT_EQ(Doc.ActiveGroupScale(), 100.0L);  // no write group: group 0
  Doc.GroupStates[1] = 3;
  EXPECT_EQ(Doc.ActiveGroupScale(), 250.0L);
  Doc.GroupScales[1] = 5;
  // An integer division would give 0 here. The comparison is exact, so the quotient also has to be
  // formed in long double; 0.05 rounded to double differs from 0.05L where long double is wider.
  EXPECT_EQ(Doc.ActiveGroupScale(), 0.05L);
}

TEST(MvkWorkData, LayerHasDataCountsPointsLinesPolylinesArcsAndTexts) {
  for (uint8_t Kind = 0; Kind < TMvkWorkData::ListCount; ++Kind) {
    SCOPED_TRACE(testing::Message() << "list kind " << int(Kind));
    TMvkWorkData Doc("a", "b");
    // Any entity will do: the query looks only at the list it sits in.
    Insert(Doc, Kind, std::make_unique<TCountedLine>(0.0f, 5, 2));
    // The kinds that make a layer count as holding data. An entity in a list of another kind
    // leaves the answer false, even on the layer asked about.
    const bool Counted = Kind == 1 || Kind == 2 || Kind == 3 || Kind == 4 || Kind == 7;
    EXPECT_EQ(Doc.LayerHasData(2, 5), Counted);
    // Both numbers must match. The neighbouring value and the swapped pair find nothing for any
    // kind, so mixing up group and layer would show.
    EXPECT_FALSE(Doc.LayerHasData(2, 4));
    EXPECT_FALSE(Doc.LayerHasData(5, 2));
  }
}

TEST(MvkWorkData, FreeingFreesEveryOwnedObjectOnce) {
  // The counter is shared by the whole program, so it is set to zero before the first line is
  // made. A line left over at the end would leave it above zero.
  AliveLines = 0;
  auto Doc = std::make_unique<TMvkWorkData>("a", "b");
  // A reference into the document, so it must not be used after Doc.reset().
  TMvkUndoLog& Log = Doc->UndoList;
  // Puts a line in its list and logs it as added. The step stays open until CloseUndoStep, so two
  // calls in a row, as for 4 and 5, share one step.
  auto Add = [&](float X) {
    TMvkData* E = Insert(*Doc, lkLines, std::make_unique<TCountedLine>(X));
    Log.LogChange(E, ckAdded, lkLines);
    return E;
  };

  Add(1.0f);  // in its list and, as added, in a done step
  Log.CloseUndoStep("add");
  TMvkData* Kept = Insert(*Doc, lkLines, std::make_unique<TCountedLine>(2.0f));
  TMvkData* Deleted = Insert(*Doc, lkLines, std::make_unique<TCountedLine>(3.0f));
  Log.LogChange(Deleted, ckDeleted, lkLines);  // the log holds it
  Log.LogChange(Kept, ckModified, lkLines);    // the log holds a snapshot
  // Moved only after LogChange, so that the snapshot holds the line as it was before the change.
  Kept->Move({1.0f, 1.0f});
  Log.CloseUndoStep("delete and move");
  Add(4.0f);
  Add(5.0f);
  Log.CloseUndoStep("undone");
  int Counts[10];
  std::string Caption;
  ASSERT_TRUE(Log.Undo(Counts, Caption, true));  // the log holds both again
  Doc->ErasedList.push_back(std::make_unique<TCountedLine>(6.0f, 0, 0, stDeleted));

  auto Point = std::make_unique<TMvkServey>(TFPoint{1, 1}, "P1", 1, 10, 1, 2.5f, 3.0, 4.0, 0, 0, 0);
  // A label is owned by its point, which the document owns in turn, so freeing has to reach two
  // levels down.
  Point->Labels[0] =
      std::make_unique<TMvkText>(TFPoint{}, 0, 1, "1", 0.0f, TFPoint{1, 0}, 0, 0, 0);
  // Slots 0 and 1 stay null, so freeing also meets empty places in the list.
  Doc->SurveyPoints.resize(3);
  Doc->SurveyPoints[2] = std::move(Point);
  auto Parcel = std::make_unique<TMvkKakuti>();
  // Points are referred to by number, so the parcel owns its label but none of its points.
  Parcel->Points = {2, 3, 4};
  Parcel->NameLabel =
      std::make_unique<TMvkText>(TFPoint{}, 0, 1, "lot", 0.0f, TFPoint{1, 0}, 0, 0, 0);
  Doc->Parcels.push_back(std::move(Parcel));

  // A pending deletion after the undo has dropped the undone step.
  TMvkData* Pending = Insert(*Doc, lkLines, std::make_unique<TCountedLine>(7.0f));
  Log.LogChange(Pending, ckDeleted, lkLines);
  EXPECT_EQ(AliveLines, 5);  // the undone step's two additions went with it

  Doc.reset();
  EXPECT_EQ(AliveLines, 0);
}

}  // namespace
