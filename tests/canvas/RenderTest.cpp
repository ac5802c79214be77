// Every entity kind through DrawData: normal, selected, grey, erase and XOR
// preview; the drawing never changes the entity.
#include <functional>
#include <memory>

#include "RenderFixture.h"
#include "tests/support/ScriptedUi.h"

namespace {

using mvk::Utf8ToCp932;

// The constructor takes no colour, so it is set afterwards; the default 3 is the index that the
// case table expects to see as lime. The caption is written in UTF-8 and converted, because the
// entity holds CP932 bytes.
std::unique_ptr<TMvkText> TextEntity(TFPoint P1, TFPoint P2, uint8_t Kind, const char* Utf8,
                                     float Angle = 0, uint8_t Color = 3) {
  auto T = std::make_unique<TMvkText>(P1, 0, Kind, Utf8ToCp932(Utf8), Angle, P2, stNormal, 0, 0);
  T->Color = Color;
  return T;
}

// Both segments share the point (20, 30), and the curve's own position repeats the start of the
// first one.
std::unique_ptr<TMvkData> MakeCurve() {
  auto C = std::make_unique<TMvkCurve>(TFPoint{5, 5}, 0, 1, 3, stNormal, 0, 0);
  C->Add(Line({5, 5}, {20, 30}));
  C->Add(Line({20, 30}, {40, 10}));
  return C;
}

// Note the order: the end angle comes before the start angle. Equal angles, as in the circle and
// ellipse cases, give the whole turn. The largest radius used, 15 mm, is 120 pixels about pixel
// (200, 156), so the shape stays inside the 400 x 300 view.
std::unique_ptr<TMvkData> MakeArc(float Tilt, float End, float Start, float Flat, float R) {
  return std::make_unique<TMvkArc>(TFPoint{25, 18}, 0, Tilt, End, Start, Flat, R, 1, 3, stNormal, 0,
                                   0);
}

// The four edges run head to tail and the last returns to (5, 5), so the outline closes. The fill
// takes a colour value, clLime, where lines take an index.
std::unique_ptr<TMvkData> MakePaint() {
  auto P = std::make_unique<TMvkPaint>(TFPoint{5, 5}, 0, TFPoint{30, 25}, bsSolid, clLime, stNormal,
                                       0, 0);
  P->AppendBoundary(Line({5, 5}, {30, 5}));
  P->AppendBoundary(Line({30, 5}, {30, 25}));
  P->AppendBoundary(Line({30, 25}, {5, 25}));
  P->AppendBoundary(Line({5, 25}, {5, 5}));
  return P;
}

// Kind 0 with height, width and font set on the text itself; the other texts here leave those
// fields as constructed.
std::unique_ptr<TMvkData> MakeOwnStyleText() {
  auto T = TextEntity({5, 10}, {45, 10}, 0, "Ab明朝");
  T->CharHeight = 40;
  T->CharWidth = 40;
  T->FontName = Utf8ToCp932("ＭＳ 明朝");
  return T;
}

// The extension lines run to y = 20, 2 mm past the dimension line at y = 18. The lines and end
// marks carry colour 3, which draws lime on its own, yet the case table expects olive: the
// dimension's colour has to override that of its parts.
std::unique_ptr<TMvkData> MakeDimension() {
  auto D = std::make_unique<TMvkSize>(TFPoint{5, 5}, 0, 0, 0, TFPoint{40, 5}, 3, stNormal, 0, 0);
  D->ExtLine1 = Line({5, 5}, {5, 20});
  D->ExtLine2 = Line({40, 5}, {40, 20});
  D->DimLine1 = Line({5, 18}, {40, 18});
  D->Mark1 = std::make_unique<TMvkArrow>(TFPoint{5, 18}, 1.5708f, 0.3f, 3.0f, 3, stNormal, 0, 0);
  D->Mark2 = std::make_unique<TMvkDot>(TFPoint{40, 18}, 0, 3, stNormal, 0, 0);
  D->Label = TextEntity({15, 19}, {30, 19}, 11, "350");
  return D;
}

// Size 40 at 8 pixels per mm makes the mark's half-size 40 / 20 x 8 = 16 pixels. The label sits in
// slot 1, with kind 1 and colour 1.
std::unique_ptr<TMvkData> MakeSurveyPoint() {
  auto P = std::make_unique<TMvkServey>(TFPoint{25, 18}, "P1", 0, 40, 10, 0.0f, 0.0, 0.0, stNormal,
                                        0, 0);
  P->Labels[1] = TextEntity({27, 19}, {32, 19}, 1, "P1", 0, 1);
  return P;
}

// The second corner is set after construction, giving the frame (10, 30)-(30, 10), which is pixels
// (80, 60)-(240, 220).
std::unique_ptr<TMvkData> MakeFramed(std::unique_ptr<TMvkFramedData> F) {
  F->SetEndPos({30, 10});
  return F;
}

// Survey points go through their own SetState; for other kinds only the entity's own field is
// written. The parts of a dimension therefore stay stNormal, and the renderer must take the state
// from the whole for the selected and grey checks to hold.
void SetStateOf(TMvkData& Data, uint8_t State) {
  if (auto* P = dynamic_cast<TMvkServey*>(&Data)) {
    P->SetState(State);
  } else {
    Data.State = State;
  }
}

// Make builds a new entity on each call, so a test may move or delete its copy without affecting
// later tests, although the table itself is shared.
struct TKindCase {
  const char* Name;
  std::function<std::unique_ptr<TMvkData>()> Make;
  TColor Normal, Selected, Grey;
};

const TColor Grey = clGray;  // Colors[8]

const std::vector<TKindCase>& KindCases() {
  static const std::vector<TKindCase> Cases = {
      {"line",
       [] {
         return Line({5, 5}, {40, 30});
       },
       clLime, clRed, Grey},
      {"dashed line",
       [] {
         return Line({5, 5}, {40, 30}, 4);
       },
       clLime, clRed, Grey},
      {"dotted line",
       [] {
         // Type 9 keeps its own colour on the screen; it turns silver only in print colour mode,
         // which has its own test below.
         return Line({5, 5}, {40, 30}, 9);
       },
       clLime, clRed, Grey},
      {"polyline", MakeCurve, clLime, clRed, Grey},
      {"circle", [] { return MakeArc(0, 0, 0, 1, 10); }, clLime, clRed, Grey},
      {"arc", [] { return MakeArc(0, 1.5708f, 0, 1, 10); }, clLime, clRed, Grey},
      {"ellipse", [] { return MakeArc(0.3f, 0, 0, 0.5f, 15); }, clLime, clRed, Grey},
      {"point",
       [] {
         return std::make_unique<TMvkDot>(TFPoint{25, 18}, 0, 3, stNormal, 0, 0);
       },
       clLime, clRed, Grey},
      // Auxiliary points keep their white mark in every state.
      {"auxiliary point",
       [] {
         // Colour 9 is the only difference from the point above, and is what makes this one
         // auxiliary.
         return std::make_unique<TMvkDot>(TFPoint{25, 18}, 0, 9, stNormal, 0, 0);
       },
       clWhite, clWhite, clWhite},
      {"arrow",
       [] {
         return std::make_unique<TMvkArrow>(TFPoint{25, 18}, 0.5f, 0.3f, 5.0f, 3, stNormal, 0, 0);
       },
       clLime, clRed, Grey},
      {"paint", MakePaint, clLime, clRed, Grey},
      {"text",
       [] {
         return TextEntity({5, 10}, {45, 10}, 1, "AB日本");
       },
       clLime, clRed, Grey},
      {"own-style text", MakeOwnStyleText, clLime, clRed, Grey},
      {"vertical text",
       [] {
         // The angle is 270 degrees in radians, in line with a text that runs down from y = 35 to
         // y = 5.
         return TextEntity({25, 35}, {25, 5}, 101, "縦書き", 4.712389f);
       },
       clLime, clRed, Grey},
      {"dimension", MakeDimension, clOlive, clRed, Grey},
      {"survey point", MakeSurveyPoint, clAqua, clRed, Grey},
      // Outside the paint's own pass pictures and objects are grey frames.
      {"picture",
       [] {
         return MakeFramed(std::make_unique<TMvkImage>(TFPoint{10, 30}, 0.0f, "", 0, 0, 0));
       },
       Grey, Grey, Grey},
      {"OLE object",
       [] {
         return MakeFramed(std::make_unique<TMvkObj>(TFPoint{10, 30}, 0, 0, 0));
       },
       Grey, Grey, Grey},
  };
  return Cases;
}

// Holds both positions and the state, compared exactly; a change to any other field goes unnoticed
// here.
struct TSnapshot {
  TFPoint P1, P2;
  uint8_t State;
  friend bool operator==(const TSnapshot&, const TSnapshot&) = default;
};

TSnapshot Snap(const TMvkData& D) {
  TSnapshot S{D.GetPos(), {}, D.State};
  D.GetEndPos(S.P2);
  return S;
}

}  // namespace

using RenderKinds = RenderCanvas;

TEST_F(RenderKinds, EveryKindDrawsInItsStateColourAndErasesToTheBackground) {
  mvk::TScopedScriptedUi Ui;  // painting never talks to the user
  for (const TKindCase& K : KindCases()) {
    SCOPED_TRACE(K.Name);
    auto E = K.Make();
    const TSnapshot Before = Snap(*E);
    Clear();
    const QImage Blank = C.Screen.copy();
    struct StateCase {
      uint8_t State;
      TColor Expect;
    };
    for (const StateCase S : {StateCase{stNormal, K.Normal}, StateCase{stSelected, K.Selected},
                              StateCase{stGrey, K.Grey}}) {
      SCOPED_TRACE(int(S.State));
      SetStateOf(*E, S.State);
      Clear();
      C.DrawData(*E, dmNormal);
      EXPECT_GT(Count(S.Expect), 0);
      // Where the expected colour is also the normal one, as for auxiliary points and grey frames,
      // this check would contradict the one above.
      if (S.Expect != K.Normal) {
        EXPECT_EQ(Count(K.Normal), 0);
      }
      C.DrawData(*E, dmErase);
      EXPECT_TRUE(C.Screen == Blank);
      // The screen has just been erased, so the pixels counted next can come only from this call.
      C.DrawData(*E, dmCommit);  // commit draws as normal
      EXPECT_GT(Count(S.Expect), 0);
    }
    // The loop ends in stGrey, while the snapshot was taken in stNormal and includes the state.
    SetStateOf(*E, stNormal);
    EXPECT_TRUE(Snap(*E) == Before);
  }
  EXPECT_TRUE(Ui.Calls().empty());
}

TEST_F(RenderKinds, XorPreviewDrawnTwiceLeavesTheScreenAsItWas) {
  for (const TKindCase& K : KindCases()) {
    SCOPED_TRACE(K.Name);
    auto E = K.Make();
    for (const uint8_t State : {stNormal, stSelected}) {
      SetStateOf(*E, State);
      FillPattern();
      const QImage Before = C.Screen.copy();
      // Set once for the pair of draws: the second cancels the first only if it mixes in the same
      // colour.
      C.Canvas.Pen.Color = clYellow;  // the caller's preview colour
      C.DrawData(*E, dmXorPreview);
      // White in pmNotXor changes nothing: the white auxiliary mark is
      // invisible in a preview, as on the classic platform.
      if (K.Normal != clWhite) {
        EXPECT_FALSE(C.Screen == Before) << int(State);
      }
      // Applying not-xor twice restores a pixel. Yellow, 0x00FFFF, turns black into 0xFF0000, and
      // the second pass gives not (0xFF0000 xor 0x00FFFF) = 0.
      C.DrawData(*E, dmXorPreview);
      EXPECT_TRUE(C.Screen == Before) << int(State);
    }
  }
}

TEST_F(RenderKinds, DeletedAndCulledEntitiesDrawNothing) {
  for (const TKindCase& K : KindCases()) {
    SCOPED_TRACE(K.Name);
    auto E = K.Make();
    SetStateOf(*E, stDeleted);
    Clear();
    C.DrawData(*E, dmNormal);
    EXPECT_FALSE(Ink().isValid());
    // Moved well right of the view.
    SetStateOf(*E, stNormal);
    // 500 mm is 4000 pixels, ten times the view's width. The state is normal again, so only the
    // position can keep the entity from drawing.
    E->Move({500, 0});
    C.DrawData(*E, dmNormal);
    EXPECT_FALSE(Ink().isValid());
  }
}

TEST_F(RenderKinds, PrintColourModeTakesThePrintTableByGroup) {
  TPrintColorTable Table;
  // A different grey for each entry, so that a wrong slot shows: entry 20 is 0x151515. Counting
  // from 1 keeps entry 0 apart from the black background.
  for (std::size_t i = 0; i < Table.Colors.size(); ++i) Table.Colors[i] = 0x010101 * (i + 1);
  Table.Widths.fill(1);
  C.SetPrintColorMode(true, Table, 1);
  auto L = Line({5, 5}, {40, 30}, 1, 2);
  L->LayerGroup = 3;
  Clear();
  C.DrawData(*L, dmNormal);
  EXPECT_GT(Count(C.PrintColors[PrintColorSlot(2, 3)]), 0);
  // Pins the slot number itself; the count above would agree with whatever slot the function
  // returned.
  EXPECT_EQ(PrintColorSlot(2, 3), 20);
  // Auxiliary lines and texts of colour 0 print silver.
  Clear();
  auto Aux = Line({5, 5}, {40, 30}, 9, 2);
  C.DrawData(*Aux, dmNormal);
  EXPECT_GT(Count(clSilver), 0);
  Clear();
  auto T = TextEntity({5, 10}, {45, 10}, 1, "AB", 0, 0);
  C.DrawData(*T, dmNormal);
  EXPECT_GT(Count(clSilver), 0);
}

TEST_F(RenderKinds, TextColoursFollowTheTextRules) {
  struct Case {
    uint8_t Color, LineType, State;
    TColor Expect;
  };
  // The last four rows start from colour 5, type 1, normal, and change at most one thing, so each
  // result can be put down to the type or the state alone.
  const Case Cases[] = {
      {0, 1, stNormal, clWhite},                              // colour 0 shows as entry 7
      {5, 1, stNormal, clFuchsia}, {5, 9, stNormal, clTeal},  // auxiliary-type texts are teal
      {5, 1, stGrey, clGray},      {5, 1, stSelected, clRed},
  };
  for (const Case& K : Cases) {
    auto T = TextEntity({5, 10}, {45, 10}, 1, "AB", 0, K.Color);
    T->LineType = K.LineType;
    T->State = K.State;
    Clear();
    C.DrawData(*T, dmNormal);
    EXPECT_GT(Count(K.Expect), 0) << int(K.Color) << " " << int(K.LineType) << " " << int(K.State);
  }
  // A selected text in an XOR preview is teal, whatever the caller chose.
  auto T = TextEntity({5, 10}, {45, 10}, 1, "AB");
  T->State = stSelected;
  Clear();
  // If the caller's yellow were used, black would become 0xFF0000, so the value counted below
  // tells the two colours apart.
  C.Canvas.Pen.Color = clYellow;
  C.DrawData(*T, dmXorPreview);
  // pmNotXor of teal on black: not (0x808000) = 0x7F7FFF.
  EXPECT_GT(Count(0x7F7FFF), 0);
}
