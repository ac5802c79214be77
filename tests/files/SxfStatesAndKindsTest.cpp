// What an SXF file cannot keep is named with its count, and the count is
// what a read of the file changes: the display states of groups and layers
// (the file has only shown and hidden layers) and the sub-kinds of
// entities. Blank-only names of empty layers come back.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <functional>

#include "SxfTestSupport.h"
#include "WideExchangeDrawing.h"
#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkSxfFile.h"
#include "files/MvkSxfLosses.h"
#include "tests/support/ScriptedUi.h"
#include "tools/mvkdump/MvkDump.h"

namespace {
namespace sxf_states_and_kinds {

// A drawing with the states of a new window's drawing and a line on layer
// 1 of group 0.
std::unique_ptr<TMvkWorkData> Base() {
  // The group states are cleared before ShowGroupsAndLayersOfStatelessDrawing sets them, so those
  // SxfTestDoc began with do not count. The line makes layer 1 a layer in use, which the cases
  // compare with empty ones.
  auto Doc = SxfTestDoc();
  Doc->GroupStates.fill(0);
  ShowGroupsAndLayersOfStatelessDrawing(*Doc);
  Doc->Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{9, 9}, 1, 1, 0, 1, 0));
  return Doc;
}

// Takes the group first and then the layer, while the constructor of the line wants the layer
// first. Exchanging them would put the line on another layer without any error.
void Put(TMvkWorkData& D, uint8_t G, uint8_t L) {
  D.Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{1, 2}, 0, TFPoint{3, 4}, 1, 2, 0, L, G));
}

// Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function that
// returns one. After a failure the test goes on with whatever Back holds.
std::unique_ptr<TMvkWorkData> Trip(TMvkWorkData& Doc, const QString& Path) {
  TMvkFileCtrl Ctrl;
  EXPECT_TRUE(Ctrl.WriteFile(Path, true, Doc));
  auto Back = TripTarget(Doc);
  QString Folder;
  EXPECT_TRUE(Ctrl.ReadFile(Path, rmOpen, Folder, *Back));
  return Back;
}

// The count of the box's line that begins with Start, 0 without one.
int Count(const QStringList& Box, const QString& Start) {
  for (const QString& Line : Box) {
    if (!Line.startsWith(Start)) continue;
    // The count stands at the end of the line, so "：6個" gives 6. A line with the right start but
    // no such end gives -1, which no case expects, so it cannot pass for a missing line.
    const auto M = QRegularExpression(QStringLiteral("：(\\d+)個$")).match(Line);
    return M.hasMatch() ? M.captured(1).toInt() : -1;
  }
  return 0;
}

// State 3, the write place, counts as 2 here, because both are shown alike. Moving the write place
// is thus no change of display; WritePlacesApart counts it.
uint8_t Shown(uint8_t State) { return State == 3 ? 2 : State; }
// The index of the first state 3, or 0 without one. A set with no write place is therefore equal
// to one whose write place is the first.
std::ptrdiff_t WriteIndex(const std::array<uint8_t, 16>& States) {
  const auto It = std::find(States.begin(), States.end(), 3);
  return It == States.end() ? 0 : It - States.begin();
}

// Groups and layers shown otherwise, and write places moved.
int ShownApart(const TMvkWorkData& A, const TMvkWorkData& B) {
  int N = 0;
  for (int g = 0; g < 16; ++g) {
    // A comparison adds 1 when it is true. One group and its 16 layers can add up to 17, since the
    // group and its layers are compared separately.
    N += Shown(A.GroupStates[g]) != Shown(B.GroupStates[g]);
    for (int l = 0; l < 16; ++l) N += Shown(A.LayerStates[g][l]) != Shown(B.LayerStates[g][l]);
  }
  return N;
}
int WritePlacesApart(const TMvkWorkData& A, const TMvkWorkData& B) {
  // One for the write group and one for the write layer in each of the 16 groups, so at most 17.
  int N = WriteIndex(A.GroupStates) != WriteIndex(B.GroupStates);
  for (int g = 0; g < 16; ++g) N += WriteIndex(A.LayerStates[g]) != WriteIndex(B.LayerStates[g]);
  return N;
}

TEST(SxfStatesAndKinds, TheBoxCountsEveryStateAReadChanges) {
  RegisterSxfDrawingFormats();
  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Dir;
  struct TCase {
    const char* Name;
    std::function<void(TMvkWorkData&)> Change;
    // The expected counts. Each serves twice, for the states that really differ after the read and
    // for the number the box gives.
    int Display, Write;
  };
  const TCase Cases[] = {
      {"a new window's states", [](TMvkWorkData&) {}, 0, 0},
      {"a layer shown only", [](TMvkWorkData& D) { D.LayerStates[0][1] = 1; }, 1, 0},
      {"an empty layer shown only", [](TMvkWorkData& D) { D.LayerStates[3][4] = 1; }, 1, 0},
      {"an empty layer hidden", [](TMvkWorkData& D) { D.LayerStates[3][5] = 0; }, 1, 0},
      {"layer 3 the write layer",
       [](TMvkWorkData& D) {
         Put(D, 0, 3);
         // Layer 0 gives up state 3 as layer 3 takes it. With both at 3, WriteIndex would still
         // answer 0 and the move would not be seen.
         D.LayerStates[0][0] = 2;
         D.LayerStates[0][3] = 3;
       },
       0, 1},
      {"a hidden named group",
       [](TMvkWorkData& D) {
         Put(D, 5, 2);
         D.GroupNames[5] = "SITE";
         D.GroupStates[5] = 0;
       },
       2, 0},
      {"a group shown only", [](TMvkWorkData& D) { D.GroupStates[6] = 1; }, 1, 0},
      {"group 4 the write group",
       [](TMvkWorkData& D) {
         D.GroupStates[0] = 2;
         D.GroupStates[4] = 3;
       },
       0, 1},
      {"a hidden layer named with blanks only",
       [](TMvkWorkData& D) {
         // Blanks are enough of a name for the hidden state to come back, so the count is 0. The
         // empty layer 5 of group 3, hidden without a name, counts 1.
         D.LayerNames[4][7] = "   ";
         D.LayerStates[4][7] = 0;
       },
       0, 0},
  };
  for (const TCase& C : Cases) {
    for (const char* Ext : {".sfc", ".p21"}) {
      SCOPED_TRACE(std::string(C.Name) + " " + Ext);
      // A new drawing for each case and form keeps the change of one case out of the next.
      auto Doc = Base();
      C.Change(*Doc);
      const QStringList Box = SxfSaveLossLines(*Doc, SxfFormOf(QLatin1String(Ext)));
      const auto Back = Trip(*Doc, Dir.filePath(QStringLiteral("states") + QLatin1String(Ext)));
      EXPECT_EQ(ShownApart(*Doc, *Back), C.Display);
      EXPECT_EQ(WritePlacesApart(*Doc, *Back), C.Write);
      const std::string Said = Box.join(QLatin1Char('\n')).toStdString();
      EXPECT_EQ(Count(Box, QStringLiteral("グループ・レイヤの表示")), C.Display) << Said;
      EXPECT_EQ(Count(Box, QStringLiteral("書込みグループ・レイヤ")), C.Write) << Said;
      EXPECT_EQ(Back->LayerNames, Doc->LayerNames);
      EXPECT_EQ(Back->GroupNames, Doc->GroupNames);
    }
  }
}

// Hatching, shape and symbol marks on points, lines, polylines, arcs and
// texts: each one is counted, and each comes back an ordinary entity.
TEST(SxfStatesAndKinds, EverySubKindIsCounted) {
  RegisterSxfDrawingFormats();
  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Dir;
  auto Doc = Base();
  TMvkWorkData& D = *Doc;
  auto Curve = std::make_unique<TMvkCurve>(TFPoint{0, 0}, 0, 1, 1, 0, 2, 0);
  Curve->Add(std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{5, 0}, 1, 1, 0, 2, 0));
  Curve->Add(std::make_unique<TMvkLine>(TFPoint{5, 0}, 0, TFPoint{5, 5}, 1, 1, 0, 2, 0));
  // Held as the base class so that one loop can mark all six; Lists names the list for the entity
  // at the same index.
  std::unique_ptr<TMvkData> Marked[] = {
      std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{9, 0}, 1, 1, 0, 2, 0),
      std::make_unique<TMvkLine>(TFPoint{0, 5}, 0, TFPoint{9, 5}, 1, 1, 0, 2, 0),
      std::make_unique<TMvkDot>(TFPoint{3, 3}, 0, 1, 0, 2, 0),
      std::move(Curve),
      std::make_unique<TMvkArc>(TFPoint{20, 20}, 0, 0.0f, 2.0f, 1.0f, 1.0f, 5.0f, 1, 1, 0, 2, 0),
      std::make_unique<TMvkText>(TFPoint{30, 30}, 0, 3, "A", 0.0f, TFPoint{33, 30}, 0, 2, 0),
  };
  const int Lists[] = {lkLines, lkLines, lkDots, lkCurves, lkArcs, lkTexts};
  for (int i = 0; i < 6; ++i) {
    // The kinds go 1, 2, 3, 1, 2, 3: the lines get 1 and 2, the point 3, the polyline 1, the arc 2
    // and the text 3. The mark must be set before the move, which leaves Marked[i] null.
    Marked[i]->SetSubKind(static_cast<uint8_t>(1 + i % 3));
    D.Lists[Lists[i]]->InsertData(std::move(Marked[i]));
  }
  for (const char* Ext : {".sfc", ".p21"}) {
    SCOPED_TRACE(Ext);
    const QStringList Box = SxfSaveLossLines(D, SxfFormOf(QLatin1String(Ext)));
    // Six and not seven, because the line from Base has no mark. The polyline counts once, without
    // its two segments.
    EXPECT_EQ(Count(Box, QStringLiteral("図形の種別")), 6) << Box.join(QLatin1Char('\n')).toStdString();
    const auto Back = Trip(D, Dir.filePath(QStringLiteral("kinds") + QLatin1String(Ext)));
    for (const int List : {lkDots, lkLines, lkCurves, lkArcs, lkTexts}) {
      for (int i = 0; i < Back->Lists[List]->Count(); ++i) EXPECT_EQ(Back->Lists[List]->Item(i)->SubKind, 0);
    }
  }
}

}  // namespace sxf_states_and_kinds
}  // namespace
