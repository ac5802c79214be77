// Every field the DXF and Jw_cad files can hold comes back, and every one
// they cannot is named: a table of small drawings (the sub-kinds that the
// selection filter uses on each kind of entity, the display states and
// write layers of groups and layers, names with blanks, texts, names and
// a memo that look like escapes, an empty group at the write group's
// scale, ellipses flatter about their second axis than a Jw_cad record
// holds, a sun-shadow line) goes through each format once and twice.
// After the first trip the drawing is the same as before unless the
// save's losses (the box and mvkdump --write) name what changed, and the
// second trip changes nothing more. Then the box of a partial export, the layer names of
// other programs' files that do not fit, and their current layer.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "files/MvkDxfFile.h"
#include "files/MvkDxfLosses.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkFileFormats.h"
#include "files/MvkJwcFile.h"
#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"
#include "tools/mvkdump/MvkDump.h"

namespace {
namespace field_trips {

// A new window's drawing: A3, every group at 1:1, each group's layer 0
// its write layer, group 0 the write group.
std::unique_ptr<TMvkWorkData> NewDrawing() {
  auto D = std::make_unique<TMvkWorkData>("made.mvk", "made.mvk");
  D->PaperSizeIndex = 3;
  D->GroupScales.fill(100);
  ShowGroupsAndLayersOfStatelessDrawing(*D);
  for (std::size_t k = 1; k < D->CharSets.size(); ++k) {
    D->CharSets[k].Height = static_cast<int16_t>(20 + 5 * k);
    D->CharSets[k].Width = static_cast<int16_t>(20 + 5 * k);
  }
  return D;
}

// A text of kind 3 in its kind's pen, as the text command makes it.
std::unique_ptr<TMvkText> Text(const TMvkWorkData& D, const std::string& S, TFPoint At, uint8_t Layer = 2) {
  auto T = std::make_unique<TMvkText>(At, 0, 3, S, 0.0f, At, 0, Layer, 0);
  T->Color = D.CharSets[3].Color;
  T->FitToString(D.CharSets[3].Width, D.CharSets[3].Spacing);
  return T;
}

// A line that every case has, so that no drawing is empty.
void Base(TMvkWorkData& D) {
  D.Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{10, 10}, 0, TFPoint{60, 40}, 1, 2, 0, 1, 0));
}

// One entity of each kind that carries a sub-kind.
const std::vector<std::pair<std::string, std::function<std::unique_ptr<TMvkData>(const TMvkWorkData&)>>> Kinds{
    {"line", [](const TMvkWorkData&) { return std::make_unique<TMvkLine>(TFPoint{5, 50}, 0, TFPoint{80, 50}, 1, 3, 0, 4, 0); }},
    {"arc",
     [](const TMvkWorkData&) {
       return std::make_unique<TMvkArc>(TFPoint{100, 100}, 0, 0.0f, 2.0f, 0.5f, 1.0f, 20.0f, 1, 3, 0, 4, 0);
     }},
    {"polyline",
     [](const TMvkWorkData&) {
       auto C = std::make_unique<TMvkCurve>(TFPoint{10, 80}, 0, 1, 4, 0, 4, 0);
       C->Add(std::make_unique<TMvkLine>(TFPoint{10, 80}, 0, TFPoint{40, 90}, 1, 4, 0, 4, 0));
       C->Add(std::make_unique<TMvkLine>(TFPoint{40, 90}, 0, TFPoint{70, 80}, 1, 4, 0, 4, 0));
       return C;
     }},
    {"point", [](const TMvkWorkData&) { return std::make_unique<TMvkDot>(TFPoint{30, 30}, 0, 2, 0, 4, 0); }},
    {"text", [](const TMvkWorkData& D) { return Text(D, "ABC", {50, 120}, 4); }},
};

int ListOf(const TMvkData& E) {
  if (dynamic_cast<const TMvkText*>(&E)) return lkTexts;
  if (dynamic_cast<const TMvkCurve*>(&E)) return lkCurves;
  if (dynamic_cast<const TMvkArc*>(&E)) return lkArcs;
  if (dynamic_cast<const TMvkLine*>(&E)) return lkLines;
  return lkDots;
}

// One drawing of the table, and the words of the loss line that must name
// what a format changes of it ("": the format keeps all of it).
struct TCase {
  std::string Name;
  std::function<void(TMvkWorkData&)> Make;
  const char* Dxf;
  const char* Jwc;
};

std::vector<TCase> Cases() {
  std::vector<TCase> C;
  // Sub-kinds 1..3 (hatching, shape, symbol): a Jw_cad record has room
  // only for a line's or an arc's hatching.
  for (const auto& [Kind, Make] : Kinds) {
    for (uint8_t Sub = 1; Sub <= 3; ++Sub) {
      const bool JwcKeeps = Sub == skHatching && (Kind == "line" || Kind == "arc");
      C.push_back({Kind + " of sub-kind " + std::to_string(Sub),
                   [Make = Make, Sub](TMvkWorkData& D) {
                     auto E = Make(D);
                     E->SubKind = Sub;
                     const int List = ListOf(*E);
                     D.Lists[List]->InsertData(std::move(E));
                   },
                   "", JwcKeeps ? "" : "ハッチング・図形・シンボルの区分"});
    }
  }
  // Display states 0..2 of a group and of a layer; the write layers and
  // the write group.
  for (uint8_t State = 0; State <= 2; ++State) {
    C.push_back({"group of state " + std::to_string(State), [State](TMvkWorkData& D) { D.GroupStates[1] = State; }, "", ""});
    C.push_back({"layer of state " + std::to_string(State), [State](TMvkWorkData& D) { D.LayerStates[0][5] = State; }, "", ""});
    C.push_back({"hidden group with a layer of state " + std::to_string(State),
                 [State](TMvkWorkData& D) {
                   D.GroupStates[3] = 0;
                   D.LayerStates[3][2] = State;
                   D.Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{5, 5}, 0, TFPoint{9, 9}, 1, 2, 0, 2, 3));
                 },
                 "", ""});
  }
  for (const auto& [G, L] : {std::pair{0, 3}, std::pair{5, 7}}) {
    C.push_back({"write layer " + std::to_string(L) + " of group " + std::to_string(G),
                 [G = G, L = L](TMvkWorkData& D) {
                   D.LayerStates[G][0] = 2;
                   D.LayerStates[G][L] = 3;
                   D.GroupWriteLayers[G] = static_cast<uint8_t>(L);
                 },
                 "", ""});
  }
  // A drawing whose write layers only its layer states name (as a drawing
  // read from a file for mvkdump --write is).
  C.push_back({"write layers in the layer states only",
               [](TMvkWorkData& D) {
                 D.LayerStates[0][0] = 2;
                 D.LayerStates[0][3] = 3;
                 D.LayerStates[9][0] = 2;
                 D.LayerStates[9][12] = 3;
               },
               "", ""});
  C.push_back({"write group 2",
               [](TMvkWorkData& D) {
                 D.GroupStates[0] = 2;
                 D.GroupStates[2] = 3;
               },
               "", ""});
  // Names with blanks of their own.
  C.push_back({"group names with blanks",
               [](TMvkWorkData& D) {
                 D.GroupNames[0] = "  PLAN";
                 D.GroupNames[6] = mvk::Utf8ToCp932(" 平面 ");
               },
               "", ""});
  // Texts, names and a memo that look like escapes of DXF strings.
  for (const char* S : {"C:\\Users\\U+0041", "\\M+1815A", "a^b", "^I", "\\u+00e9^ ", "^", "50%%d\\U+005C"}) {
    C.push_back({std::string("escape-like text ") + S,
                 [S = std::string(S)](TMvkWorkData& D) { D.Lists[lkTexts]->InsertData(Text(D, S, {40, 160})); }, "", ""});
  }
  C.push_back({"escape-like memo and names",
               [](TMvkWorkData& D) {
                 D.DrawingMemo = "\\U+0041 ^J \\M+1815A";
                 D.GroupNames[1] = "^\\U+0041";
                 D.LayerNames[0][1] = "^\\U+004";
               },
               "", ""});
  C.push_back({"escape-like font of a one-point text",
               [](TMvkWorkData& D) {
                 auto T = Text(D, "F", {40, 180});
                 T->SetTextKind(0);
                 T->SetAttr(2, 40);
                 T->SetAttr(3, 40);
                 T->SetFontName("Font^\\U+0041");
                 T->FitToString(40, 0);
                 D.Lists[lkTexts]->InsertData(std::move(T));
               },
               "", "文字ごと"});
  // Whole circles and ellipses from 0 round to a full turn, from 0 to 0 and
  // from elsewhere: a DXF CIRCLE has no angles, a Jw_cad record takes
  // 0 to 0 for a full turn.
  constexpr float Turn = 6.2831855f;
  struct TWhole {
    float Flatness, Start, End;
    const char *Dxf, *Jwc;
  };
  for (const TWhole& W : {TWhole{1, 0, Turn, "", ""}, TWhole{1, 0, 0, "0°～360°でない円", "0°～0°の円・楕円"},
                          TWhole{1, 2, 2 + Turn, "0°～360°でない円", ""}, TWhole{1, 2, 2, "0°～360°でない円", ""},
                          TWhole{0.5f, 0, Turn, "", ""}, TWhole{0.5f, 0, 0, "", "0°～0°の円・楕円"},
                          TWhole{0.5f, 2, 2 + Turn, "", ""}, TWhole{0.5f, 2, 2, "", ""}}) {
    C.push_back({"whole figure of flatness " + std::to_string(W.Flatness) + " from " + std::to_string(W.Start) +
                     " to " + std::to_string(W.End),
                 [W](TMvkWorkData& D) {
                   const float Tilt = W.Flatness == 1 ? 0.0f : 0.7f;
                   D.Lists[lkArcs]->InsertData(
                       std::make_unique<TMvkArc>(TFPoint{60, 60}, 0, Tilt, W.End, W.Start, W.Flatness, 10.0f, 1, 2, 0, 1, 0));
                 },
                 W.Dxf, W.Jwc});
  }
  // An ellipse whose second axis is the longer, more than a Jw_cad record's
  // flatness holds: the record describes it about that axis.
  for (const float Flatness : {3.2f, 5.0f}) {
    C.push_back({"ellipse of flatness " + std::to_string(Flatness),
                 [Flatness](TMvkWorkData& D) {
                   D.Lists[lkArcs]->InsertData(
                       std::make_unique<TMvkArc>(TFPoint{60, 60}, 0, 0.3f, 2.0f, 0.5f, Flatness, 10.0f, 1, 2, 0, 1, 0));
                 },
                 "", Flatness > 3.2767f ? "楕円比率が3.2767を超える楕円" : ""});
  }
  // A line of the sun-shadow commands: a DXF file keeps it in this
  // program's own data; a Jw_cad record has no room for its heights.
  C.push_back({"sun-shadow line",
               [](TMvkWorkData& D) {
                 auto H = std::make_unique<TMvkHLine>(TFPoint{5, 5}, TFPoint{50, 20}, 1, 2, 0, 3, 0);
                 H->StartHeight = 1.5f;
                 H->EndHeight = 4;
                 D.Lists[lkLines]->InsertData(std::move(H));
               },
               "", "日影の線の端の高さ"});
  // Groups without data at the write group's scale, which is not the
  // reading drawing's.
  C.push_back({"empty groups at the write group's scale", [](TMvkWorkData& D) { D.GroupScales.fill(5000); }, "", ""});
  return C;
}

// The dump without the lines that name the file, its numbers to 0.001
// (whole ones too: an angle of 2 comes back as 2.0000001): the Jw_cad
// format holds coordinates and angles in its own units.
std::vector<std::string> DumpLines(const TMvkWorkData& D) {
  static const QRegularExpression Number(QStringLiteral("-?\\d+(\\.\\d+)?(e-?\\d+)?"));
  std::vector<std::string> Lines;
  std::istringstream In(DumpDocument(D));
  for (std::string L; std::getline(In, L);) {
    if (L.rfind("file ", 0) == 0 || L.rfind("path ", 0) == 0) continue;
    QString Q = QString::fromStdString(L);
    QString Out;
    qsizetype At = 0;
    for (auto It = Number.globalMatch(Q); It.hasNext();) {
      const auto M = It.next();
      const double V = M.captured().toDouble();
      Out += Q.mid(At, M.capturedStart() - At) + QString::number(std::fabs(V) < 0.0005 ? 0.0 : V, 'f', 3);
      At = M.capturedEnd();
    }
    Lines.push_back((Out + Q.mid(At)).toStdString());
  }
  return Lines;
}

std::string Changes(const std::vector<std::string>& A, const std::vector<std::string>& B) {
  std::string Out;
  for (const std::string& L : A) {
    if (std::find(B.begin(), B.end(), L) == B.end()) Out += "\n- " + L;
  }
  for (const std::string& L : B) {
    if (std::find(A.begin(), A.end(), L) == A.end()) Out += "\n+ " + L;
  }
  return Out;
}

std::unique_ptr<TMvkWorkData> TripThrough(TMvkWorkData& Doc, const QString& Path) {
  TMvkFileCtrl Ctrl;
  EXPECT_TRUE(Ctrl.WriteFile(Path, true, Doc)) << Path.toStdString();
  // The reading drawing is a new window's, at other scales than some cases'.
  auto Back = NewDrawing();
  QString Folder;
  EXPECT_TRUE(Ctrl.ReadFile(Path, rmOpen, Folder, *Back)) << Path.toStdString();
  return Back;
}

TEST(DrawingFieldTrips, EveryFieldComesBackOrIsNamedAndASecondTripChangesNothing) {
  RegisterJwcDrawingFormat();
  RegisterDxfDrawingFormat();
  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Dir;
  for (const char* Ext : {"dxf", "jwc"}) {
    const TDrawingFormat* Format = FindDrawingFormat(QStringLiteral("x.") + Ext);
    ASSERT_TRUE(Format && Format->Losses) << Ext;
    for (const TCase& Case : Cases()) {
      SCOPED_TRACE(std::string(Ext) + ": " + Case.Name);
      auto Doc = NewDrawing();
      Base(*Doc);
      Case.Make(*Doc);
      const QString Named = Format->Losses(*Doc).join(QLatin1Char('\n'));
      const std::string Words = std::string(Ext) == "dxf" ? Case.Dxf : Case.Jwc;
      const std::vector<std::string> Before = DumpLines(*Doc);
      auto Once = TripThrough(*Doc, Dir.filePath(QStringLiteral("once.") + Ext));
      auto Twice = TripThrough(*Once, Dir.filePath(QStringLiteral("twice.") + Ext));
      const std::vector<std::string> After = DumpLines(*Once);
      if (Words.empty()) {
        EXPECT_EQ(Changes(Before, After), "") << "changed; the box says: " << Named.toStdString();
        EXPECT_TRUE(Named.isEmpty()) << "named but kept: " << Named.toStdString();
      } else {
        EXPECT_NE(Changes(Before, After), "") << "kept, but named: " << Named.toStdString();
        EXPECT_TRUE(Named.contains(QString::fromStdString(Words))) << "the box says only: " << Named.toStdString();
      }
      EXPECT_EQ(Changes(After, DumpLines(*Twice)), "") << "the second trip changes it again";
    }
  }
}

// The box of a DXF export names only what the chosen range writes: a
// paint, a line of pen 0 and a group at another scale, all in group 1,
// are named when every group is written and when group 1 shows, and not
// when only the write group is, or group 1 is hidden.
TEST(DrawingFieldTrips, TheDxfBoxNamesOnlyWhatTheRangeWrites) {
  auto Doc = NewDrawing();
  Base(*Doc);
  Doc->GroupScales[1] = 500000;
  Doc->Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{5, 5}, 0, TFPoint{9, 9}, 1, 0, 0, 2, 1));
  auto Paint = std::make_unique<TMvkPaint>(TFPoint{0, 0}, 0, TFPoint{10, 10}, 0, 0xFF0000u, 0, 3, 1);
  Doc->Lists[lkPaints]->InsertData(std::move(Paint));
  const char* const Named[] = {"塗りつぶし", "色0の点・線・円弧", "縮尺の違うグループ"};
  struct TRange {
    int Range;
    uint8_t Group1State;
    bool Names;
  };
  for (const TRange R : {TRange{dwAllData, 2, true}, TRange{dwActiveGroup, 2, false}, TRange{dwShownData, 1, true},
                         TRange{dwShownData, 0, false}, TRange{dwAllData, 0, true}}) {
    SCOPED_TRACE("range " + std::to_string(R.Range) + ", group 1 state " + std::to_string(R.Group1State));
    Doc->GroupStates[1] = R.Group1State;
    TDxfWriteOptions Options;
    Options.Range = R.Range;
    const QString Box = DxfLossLines(*Doc, Options).join(QLatin1Char('\n'));
    for (const char* Line : Named) EXPECT_EQ(Box.contains(QString::fromUtf8(Line)), R.Names) << Line << "\n" << Box.toStdString();
  }
}

// Layer names of other programs longer than a layer name holds are cut,
// and the read says which; the file's current layer becomes the write
// layer of the group its entities go to. "Defpoints", which holds a
// dimension's definition points that the read leaves out, takes a layer
// (and is named among the cut names) only when an entity the drawing keeps
// lies on it.
TEST(DrawingFieldTrips, OtherProgramsLayersThatDoNotFitAreNamedAndTheCurrentLayerIsTheWriteLayer) {
  const TDxfPairs Layers = {{0, "TABLE"}, {2, "LAYER"},          {0, "LAYER"}, {2, "0"},         {0, "LAYER"},
                            {2, "LongLayerA"}, {0, "LAYER"}, {2, "LongLayerB"}, {0, "LAYER"}, {2, "Defpoints"},
                            {0, "LAYER"},  {2, "WALL"},            {0, "ENDTAB"}};
  const TDxfPairs Line = {{0, "LINE"}, {8, "WALL"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "10"}};
  for (const bool OnDefpoints : {false, true}) {
    SCOPED_TRACE(OnDefpoints ? "a line on Defpoints" : "nothing on Defpoints");
    TDxfPairs Entities = Line;
    if (OnDefpoints) {
      for (const auto& Pair : TDxfPairs{{0, "LINE"}, {8, "Defpoints"}, {10, "0"}, {20, "5"}, {11, "10"}, {21, "5"}}) {
        Entities.push_back(Pair);
      }
    }
    mvk::TScopedScriptedUi Ui;
    auto Doc = NewDrawing();
    TDxfReadContext Ctx;
    Ctx.Quiet = true;
    ASSERT_EQ(
        ReadDxfDrawing(QByteArray::fromStdString(DxfFile({{9, "$CLAYER"}, {8, "WALL"}}, Entities, Layers)), *Doc, Ctx),
        drOk);
    const QString Cut = OnDefpoints ? QStringLiteral("LongLayerA, LongLayerB, Defpoints を")
                                    : QStringLiteral("LongLayerA, LongLayerB を");
    EXPECT_TRUE(Ctx.Message.contains(Cut)) << Ctx.Message.toStdString();
    EXPECT_FALSE(Ctx.Message.contains(QStringLiteral("WALL")));
    EXPECT_EQ(Doc->LayerNames[0][1], "LongLaye");
    EXPECT_EQ(Doc->LayerNames[0][3], "WALL");
    EXPECT_EQ(Doc->LayerNames[0][4], OnDefpoints ? "Defpoint" : "");
    EXPECT_EQ(Doc->LayerStates[0][3], 3);
    EXPECT_EQ(Doc->LayerStates[0][0], 2);
    EXPECT_EQ(Doc->WriteLayer(0), 3);
    EXPECT_EQ(Doc->GroupWriteLayers[0], 3);
  }
}

}  // namespace field_trips
}  // namespace
