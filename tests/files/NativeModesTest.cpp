// The reader's modes: open, preview, add, into the active group, merge.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "NativeTestDocs.h"
#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkImage.h"
#include "core/MvkObj.h"
#include "core/MvkPaint.h"
#include "core/MvkServey.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkSize.h"
#include "files/MvkNativeFormat.h"

namespace {

// A file using groups 0 and 5, with names of its own for both.
std::vector<uint8_t> GroupsZeroAndFive() {
  auto D = EveryKindDoc();
  // Lists holds the entities alone. The survey points, parcels and settings of the full document
  // remain in the file, so the merge test can check that they are not taken over.
  for (auto& L : D->Lists) L->FreeAll();
  Put(*D, lkLines, 0, 1, Line({0, 0}, {1, 0}, 1, 1, 0, 1));
  Put(*D, lkLines, 5, 2, Line({0, 0}, {2, 0}, 1, 1, 5, 2));
  // The entity constructor takes the layer before the group, the reverse of Line and Put, so the
  // closing 0, 5 means layer 0 of group 5.
  Put(*D, lkArcs, 5, 0,
      std::make_unique<TMvkArc>(TFPoint{}, 0, 0.0f, 0.0f, 0.0f, 1.0f, 3.0f, 1, 1, stNormal, 0, 5));
  D->GroupNames[0] = "Src0";
  D->GroupNames[5] = "Src5";
  D->GroupScales[0] = 10000;
  D->GroupScales[5] = 50000;
  D->LayerNames[5][2] = "Walls";
  return WriteBytes(*D);
}

// A target document using the given groups, each with one line.
std::unique_ptr<TMvkWorkData> Using(std::initializer_list<int> Groups) {
  auto D = NewDoc();
  // Naming all sixteen groups, used or not, lets a test tell a name that came from the file
  // ("Src5") from one that was left alone ("Own5").
  for (int g = 0; g < 16; ++g) D->GroupNames[g] = "Own" + std::to_string(g);
  for (int g : Groups) Put(*D, lkLines, g, 0, Line({0, 0}, {5, 5}, 1, 1, g, 0));
  return D;
}

// Gives the groups in list order, so a comparison checks the order of the entities as well as
// where they were put.
std::vector<int> GroupsOf(const TMvkList& L) {
  std::vector<int> G;
  for (int i = 0; i < L.Count(); ++i) G.push_back(L.Item(i)->LayerGroup);
  return G;
}

TEST(NativeModes, MergeMovesEachStoredGroupToAFreeGroup) {
  const std::vector<uint8_t> File = GroupsZeroAndFive();
  // Groups 0 to 2 are taken, which leaves 3 as the lowest free one: stored group 0 goes to 3 and
  // stored group 5 to 4.
  auto Doc = Using({0, 1, 2});
  Doc->PaperSizeIndex = 1;
  TNativeReadContext Ctx;
  ASSERT_EQ(ReadBytes(File, *Doc, NativeModeMerge, Ctx), NativeReadOk);
  // Group 0's entities come first, so it takes the lowest free group.
  EXPECT_EQ(GroupsOf(*Doc->Lists[lkLines]), (std::vector<int>{0, 1, 2, 3, 4}));
  // The arc shares stored group 5 with the second line, so it must follow it to 4. A target is
  // chosen once for a stored group and then used for the later kinds too.
  EXPECT_EQ(GroupsOf(*Doc->Lists[lkArcs]), (std::vector<int>{4}));
  // GroupTargets is indexed by the stored group and gives the new one. It is -1 where nothing was
  // moved, as for group 1, in which the file has no entity.
  EXPECT_EQ(Ctx.GroupTargets[0], 3);
  EXPECT_EQ(Ctx.GroupTargets[5], 4);
  EXPECT_EQ(Ctx.GroupTargets[1], -1);
  // Name, scale and layer names travel with the group, so layer 2 of stored group 5 is still
  // "Walls" as layer 2 of group 4.
  EXPECT_EQ(Doc->GroupNames[3], "Src0");
  EXPECT_EQ(Doc->GroupNames[4], "Src5");
  EXPECT_EQ(Doc->GroupScales[4], 50000);
  EXPECT_EQ(Doc->LayerNames[4][2], "Walls");
  EXPECT_EQ(Doc->GroupNames[0], "Own0");
  // The file's settings and its survey data stay out of the document.
  EXPECT_EQ(Doc->PaperSizeIndex, 1);
  EXPECT_TRUE(Doc->SurveyPoints.empty());
  // KindCounts has to keep step with the list: three lines of the document and two from the file.
  EXPECT_EQ(Doc->KindCounts[lkLines], 5);
}

TEST(NativeModes, MergeIntoAFullDocumentKeepsTheStoredGroups) {
  // With all sixteen groups in use there is no free one to move to, so the entities join the
  // groups they were stored with.
  auto Doc = Using({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  TNativeReadContext Ctx;
  ASSERT_EQ(ReadBytes(GroupsZeroAndFive(), *Doc, NativeModeMerge, Ctx), NativeReadOk);
  EXPECT_EQ(GroupsOf(*Doc->Lists[lkArcs]), (std::vector<int>{5}));
  // The document's own line and the one from the file now share group 5, whose name stays the
  // document's.
  EXPECT_EQ(Doc->Lists[lkLines]->GroupCount(5), 2);
  EXPECT_EQ(Doc->GroupNames[5], "Own5");
  for (int8_t T : Ctx.GroupTargets) EXPECT_EQ(T, -1);
}

// Reading into a scratch document goes by the groups of the document the
// entities will join.
TEST(NativeModes, MergeTargetDecidesTheFreeGroups) {
  const auto Target = Using({0, 3});
  // The scratch document is empty, so going by its own groups would give 0 and 1. The target
  // occupies 0 and 3, hence 1 and 2 below.
  auto Scratch = NewDoc();
  TNativeReadContext Ctx;
  // The context holds a plain pointer, so the target must outlive the read. The group names still
  // go into the document that is read into.
  Ctx.MergeTarget = Target.get();
  ASSERT_EQ(ReadBytes(GroupsZeroAndFive(), *Scratch, NativeModeMerge, Ctx), NativeReadOk);
  EXPECT_EQ(GroupsOf(*Scratch->Lists[lkLines]), (std::vector<int>{1, 2}));
  EXPECT_EQ(Scratch->GroupNames[2], "Src5");
}

TEST(NativeModes, ActiveGroupModePutsEverythingInIt) {
  auto Doc = Using({0});
  // State 3 marks the active group. With 2 everywhere else there is exactly one, and stored groups
  // 0 and 5 both end up in it.
  Doc->GroupStates.fill(2);
  Doc->GroupStates[6] = 3;
  ASSERT_EQ(ReadBytes(GroupsZeroAndFive(), *Doc, NativeModeActiveGroup), NativeReadOk);
  EXPECT_EQ(GroupsOf(*Doc->Lists[lkLines]), (std::vector<int>{0, 6, 6}));
  EXPECT_EQ(GroupsOf(*Doc->Lists[lkArcs]), (std::vector<int>{6}));
  EXPECT_EQ(Doc->GroupNames[6], "Own6");
}

TEST(NativeModes, AddKeepsTheStoredGroupsAndReadsOnlyTheLists) {
  auto Doc = Using({0});
  ASSERT_EQ(ReadBytes(WriteBytes(*EveryKindDoc()), *Doc, NativeModeAdd), NativeReadOk);
  // One line was there before and two come from the file.
  EXPECT_EQ(Doc->Lists[lkLines]->Count(), 3);
  EXPECT_EQ(Doc->Lists[lkTexts]->Count(), 5);
  EXPECT_EQ(Doc->Lists[lkObjects]->Count(), 0);
  EXPECT_TRUE(Doc->SurveyPoints.empty());
  EXPECT_TRUE(Doc->Parcels.empty());
  EXPECT_TRUE(Doc->LayerPatterns[0].Caption.empty());
  EXPECT_EQ(Doc->GroupNames[0], "Own0");
}

// Paints are stored last to first and put at the start of their bucket, so
// they come back in order, and before the paints the document already had.
TEST(NativeModes, PaintsKeepTheirOrderAndGoFirstInTheirBucket) {
  auto Source = NewDoc();
  for (uint32_t Colour : {1u, 2u, 3u}) {
    Put(*Source, lkPaints, 0, 0,
        std::make_unique<TMvkPaint>(TFPoint{}, 0, TFPoint{1, 1}, 0, Colour, stNormal, 0, 0));
  }
  Put(*Source, lkPaints, 1, 0,
      std::make_unique<TMvkPaint>(TFPoint{}, 0, TFPoint{1, 1}, 0, 4u, stNormal, 0, 1));
  auto Doc = NewDoc();
  Put(*Doc, lkPaints, 0, 0,
      std::make_unique<TMvkPaint>(TFPoint{}, 0, TFPoint{1, 1}, 0, 9u, stNormal, 0, 0));
  ASSERT_EQ(ReadBytes(WriteBytes(*Source), *Doc, NativeModeAdd), NativeReadOk);
  std::vector<uint32_t> Colours;
  for (int i = 0; i < Doc->Lists[lkPaints]->Count(); ++i) {
    Colours.push_back(dynamic_cast<TMvkPaint*>(Doc->Lists[lkPaints]->Item(i))->FillColor);
  }
  // Bucket 0 starts as 9 and grows at the front to 3 9, then 2 3 9, then 1 2 3 9. Colour 4 belongs
  // to group 1, whose bucket comes after.
  EXPECT_EQ(Colours, (std::vector<uint32_t>{1, 2, 3, 9, 4}));
}

TEST(NativeModes, PreviewShowsOnlyShownLayersOnLayerZero) {
  auto Source = EveryKindDoc();
  // Everything is shown first, so that the two zeros set below are the only hidden layers.
  Source->GroupStates.fill(1);
  for (auto& Row : Source->LayerStates) Row.fill(1);
  Source->LayerStates[2][3] = 0;  // the ellipse's layer
  Source->LayerStates[0][1] = 0;  // the polylines' and the picture's layer
  // SurveyGroup counts groups from 1, so 0 names none of them; in the next test 3 means the group
  // at index 2.
  Source->SurveyGroup = 0;
  auto Doc = NewDoc();
  ASSERT_EQ(ReadBytes(WriteBytes(*Source), *Doc, NativeModePreview), NativeReadOk);
  EXPECT_EQ(Doc->Lists[lkAuxPoints]->Count(), 0);
  EXPECT_EQ(Doc->Lists[lkArcs]->Count(), 2);
  EXPECT_EQ(Doc->Lists[lkCurves]->Count(), 0);
  EXPECT_EQ(Doc->Lists[lkImages]->Count(), 0);
  // What is shown moves to layer 0 but keeps its group, as the second line does with group 3.
  for (const auto& L : Doc->Lists) {
    for (int i = 0; i < L->Count(); ++i) EXPECT_EQ(L->Item(i)->Layer, 0);
  }
  EXPECT_EQ(Doc->Lists[lkLines]->Item(1)->LayerGroup, 3);
  EXPECT_EQ(Doc->SurveyPoints.size(), 6u);
  EXPECT_TRUE(Doc->Parcels.empty());
  EXPECT_EQ(Doc->Lists[lkObjects]->Count(), 0);
  EXPECT_TRUE(Doc->LayerPatterns[0].Caption.empty());
}

TEST(NativeModes, PreviewShowsPicturesAsEmptyFramesAndSkipsHiddenSurveyData) {
  auto Source = EveryKindDoc();
  Source->GroupStates.fill(1);
  Source->GroupStates[2] = 0;
  for (auto& Row : Source->LayerStates) Row.fill(2);
  Source->SurveyGroup = 3;  // group 2, hidden
  bool Asked = false;
  TNativeReadContext Ctx;
  // The assignment records the call and also answers yes. A preview needs just the place and size
  // of the picture, so the resolver must not be asked.
  Ctx.ResolvePicture = [&](std::string&) { return Asked = true; };
  auto Doc = NewDoc();
  ASSERT_EQ(ReadBytes(WriteBytes(*Source), *Doc, NativeModePreview, Ctx), NativeReadOk);
  const auto* Image = dynamic_cast<const TMvkImage*>(Doc->Lists[lkImages]->Item(0));
  ASSERT_NE(Image, nullptr);
  EXPECT_TRUE(Image->FileName.empty());
  EXPECT_EQ(Image->LayerGroup, 0);
  EXPECT_EQ(Image->State, stNormal);
  EXPECT_EQ(Image->EndPos, (TFPoint{40, 60}));
  EXPECT_FALSE(Asked);
  EXPECT_TRUE(Doc->SurveyPoints.empty());
}

// The reader makes every record; the door every read passes (DropUnkept)
// leaves out the lines of no size the file keeps, of their own and as
// parts, and counts each.
TEST(NativeModes, ZeroLengthLinesAreNotRecreated) {
  auto Source = NewDoc();
  // Offsets of 0.0004 and 0.0005 count as no size, while 0.0006 in x is enough to keep the next
  // line. Y is the same in both, so x decides.
  Put(*Source, lkLines, 0, 0, Line({1, 1}, {1.0004f, 1.0005f}));
  Put(*Source, lkLines, 0, 0, Line({1, 1}, {1.0006f, 1.0005f}));
  auto C = std::make_unique<TMvkCurve>(TFPoint{}, 0, 1, 1, stNormal, 0, 0);
  C->Add(Line({0, 0}, {1, 0}));
  // This middle segment starts and ends at (1, 0). Without it the polyline has two segments.
  C->Add(Line({1, 0}, {1, 0}));
  C->Add(Line({1, 0}, {1, 1}));
  Put(*Source, lkCurves, 0, 0, std::move(C));
  auto S = std::make_unique<TMvkSize>(TFPoint{}, 0, 0, 0, TFPoint{5, 0}, 7, stNormal, 0, 0);
  S->ExtLine1 = Line({0, 0}, {0, 0});
  S->ExtLine2 = Line({5, 0}, {5, 1});
  Put(*Source, lkSizes, 0, 0, std::move(S));
  auto Doc = NewDoc();
  ASSERT_EQ(ReadBytes(WriteBytes(*Source), *Doc), NativeReadOk);
  int LeftOut = 0;
  // The three left out are the short line, the middle segment and ExtLine1. If the reader itself
  // had skipped one of them, the sum would be lower.
  for (const auto& List : Doc->Lists) LeftOut += DropUnkept(*List);
  EXPECT_EQ(LeftOut, 3);
  EXPECT_EQ(Doc->Lists[lkLines]->Count(), 1);
  EXPECT_EQ(dynamic_cast<TMvkCurve*>(Doc->Lists[lkCurves]->Item(0))->Count(), 2);
  const auto* Read = dynamic_cast<TMvkSize*>(Doc->Lists[lkSizes]->Item(0));
  EXPECT_EQ(Read->ExtLine1, nullptr);
  EXPECT_NE(Read->ExtLine2, nullptr);
  EXPECT_NE(Read->Label, nullptr);
}

TEST(NativeModes, PicturesGoThroughTheResolver) {
  auto Source = NewDoc();
  for (const char* Name : {"keep.bmp", "/abs/skip.bmp", "/abs/move.bmp"}) {
    Put(*Source, lkImages, 0, 0,
        std::make_unique<TMvkImage>(TFPoint{}, 0.0f, Name, stNormal, 0, 0));
  }
  std::vector<std::string> Asked;
  TNativeReadContext Ctx;
  Ctx.DrawingFolder = "/drawings/site";
  // The resolver gets the path by reference and may rewrite it; returning false drops the picture.
  // A relative name has already been joined to DrawingFolder, while an absolute one arrives as
  // stored.
  Ctx.ResolvePicture = [&](std::string& Path) {
    Asked.push_back(Path);
    if (Path == "/abs/move.bmp") Path = "/elsewhere/move.bmp";
    return Path != "/abs/skip.bmp";
  };
  auto Doc = NewDoc();
  ASSERT_EQ(ReadBytes(WriteBytes(*Source), *Doc, NativeModeOpen, Ctx), NativeReadOk);
  EXPECT_EQ(Asked, (std::vector<std::string>{"/drawings/site/keep.bmp", "/abs/skip.bmp",
                                             "/abs/move.bmp"}));
  ASSERT_EQ(Doc->Lists[lkImages]->Count(), 2);
  EXPECT_EQ(dynamic_cast<TMvkImage*>(Doc->Lists[lkImages]->Item(1))->FileName,
            "/elsewhere/move.bmp");
}

TEST(NativeModes, OleObjectsAreDroppedWithoutAContainer) {
  TNativeReadContext Ctx;
  Ctx.KeepOleObjects = false;
  auto Doc = NewDoc();
  ASSERT_EQ(ReadBytes(WriteBytes(*EveryKindDoc()), *Doc, NativeModeOpen, Ctx), NativeReadOk);
  EXPECT_EQ(Doc->Lists[lkObjects]->Count(), 0);
  // The registered states are stored after the objects, so finding them shows that the data of the
  // dropped object was stepped over by the right length.
  EXPECT_FALSE(Doc->LayerPatterns[0].Caption.empty());

  TNativeReadContext WithPanel;
  WithPanel.OlePanelWidth = 400;
  WithPanel.OlePanelHeight = 300;
  auto Shown = NewDoc();
  ASSERT_EQ(ReadBytes(WriteBytes(*EveryKindDoc()), *Shown, NativeModeOpen, WithPanel),
            NativeReadOk);
  const auto* Obj = dynamic_cast<TMvkObj*>(Shown->Lists[lkObjects]->Item(0));
  ASSERT_NE(Obj, nullptr);
  EXPECT_TRUE(Obj->Control.Created);
  // A panel 400 wide gives a control 16 narrower.
  EXPECT_EQ(Obj->Control.Width, 384);
}

TEST(NativeModes, ReportsTheFileSizeAndProgress) {
  const std::vector<uint8_t> File = WriteBytes(*EveryKindDoc());
  for (int Mode : {NativeModeOpen, NativeModePreview, NativeModeMerge}) {
    int32_t Max = 0;
    std::vector<int32_t> Steps;
    TNativeReadContext Ctx;
    Ctx.OnGaugeMaxValKnow = [&](int32_t V) { Max = V; };
    Ctx.OnGaugeProgress = [&](int32_t V) { Steps.push_back(V); };
    auto Doc = NewDoc();
    ASSERT_EQ(ReadBytes(File, *Doc, Mode, Ctx), NativeReadOk);
    EXPECT_EQ(Max, static_cast<int32_t>(File.size())) << Mode;
    ASSERT_GE(Steps.size(), 9u) << Mode;
    EXPECT_EQ(Steps.front(), 7114) << Mode;  // after the tail, before the counts
    EXPECT_TRUE(std::is_sorted(Steps.begin(), Steps.end())) << Mode;
    // Preview and merge leave parts of the file out, yet the gauge still has to reach its maximum
    // in those modes.
    EXPECT_EQ(Steps.back(), Max) << Mode;
  }
}

// A device is read from its position to its end, a file by mapping it.
TEST(NativeModes, ReadsFromFilesAndBuffers) {
  const std::vector<uint8_t> Bytes = WriteBytes(*EveryKindDoc());
  const QByteArray Data(reinterpret_cast<const char*>(Bytes.data()),
                        static_cast<qsizetype>(Bytes.size()));
  QTemporaryDir Dir;
  QFile File(Dir.filePath("plan.mvk"));
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(Data);
  File.close();
  // Opening again for reading starts at position 0, where the read has to begin.
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  QBuffer Buffer;
  // QBuffer ignores setData once it is open, so the data goes in first.
  Buffer.setData(Data);
  Buffer.open(QIODevice::ReadOnly);
  for (QIODevice* Device : {static_cast<QIODevice*>(&File), static_cast<QIODevice*>(&Buffer)}) {
    auto Doc = NewDoc();
    TNativeReadContext Ctx;
    ASSERT_EQ(ReadNativeDrawing(*Device, *Doc, NativeModeOpen, Ctx), NativeReadOk);
    // Writing the document back and comparing the bytes checks the stored fields without naming
    // them one by one.
    EXPECT_EQ(WriteBytes(*Doc), Bytes);
  }
}

}  // namespace
