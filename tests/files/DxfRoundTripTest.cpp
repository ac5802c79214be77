// Written and read back: every kind the writer writes keeps its geometry
// (in drawing units: paper millimetres times the group scale, which the
// reader chooses afresh from the extents), and texts keep their bytes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkDxfFile.h"
#include "files/MvkDxfWriter.h"
#include "files/MvkFileCtrl.h"
#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/CNumbers.h"

namespace {

using std::numbers::pi;

// One thing the file holds, in drawing units.
struct TPrim {
  // V is laid out by kind. P holds x, y; L both ends; C every vertex in order. A holds centre and
  // radius, followed by start and end points only if the arc is open. E holds centre, radius,
  // flatness, tilt, start, end. T holds x, y, angle, 1 or 0 for vertical, and height. Matches and
  // OnEllipse index into this layout, so change them together.
  char Kind;  // P point, L line, C polyline, A circle or arc, E ellipse, T text
  std::vector<double> V;
  std::string Text;
  int LineType = 0;
  std::string Describe() const {
    std::string S(1, Kind);
    for (double X : V) S += " " + DxfNumber(X);
    return S + (Text.empty() ? "" : " \"" + mvk::Cp932ToUtf8(Text) + "\"");
  }
};

// Line types as a DXF reader tells them apart by their names.
int ReadBackLineType(int T) {
  // Types 2, 3 and 4 all become 3, for instance, and anything outside 0 to 9 becomes 1. Each
  // result maps to itself (3 stays 3), so the same call can be applied to the written and to the
  // read drawing.
  static const int Map[] = {1, 1, 3, 3, 3, 5, 5, 7, 7, 9};
  return T >= 0 && T <= 9 ? Map[T] : 1;
}

// Flattens a drawing into primitives that can be compared without regard to how entities are
// grouped. The document is held by reference and must outlive the collector.
class TPrimCollector {
 public:
  TPrimCollector(const TMvkWorkData& D, double S) : Doc(D), Scale(S) {}
  std::vector<TPrim> Prims;

  void Entity(const TMvkData& D) {
    // The first cast that succeeds decides the kind, so a derived class has to be tested before
    // its base. An arrow is reduced to two lines from its tip to the head points of sides 1 and 2,
    // and so equals two plain lines read from a file.
    if (const auto* A = dynamic_cast<const TMvkArrow*>(&D)) {
      TFPoint H;
      for (int Side : {1, 2}) {
        A->GetHeadPoint(Side, H);
        Add('L', {A->GetPos(), H}, 1);
      }
    } else if (const auto* P = dynamic_cast<const TMvkDot*>(&D)) {
      Add('P', {P->GetPos()});
    } else if (const auto* T = dynamic_cast<const TMvkText*>(&D)) {
      const int Kind = T->GetTextKind();
      // Kind 0 carries its own height; other kinds take it from this document's character sets.
      // Both are in tenths of a millimetre: 50 gives 5 mm, and at a scale of 100 that is 500
      // drawing units.
      const double H =
          (Kind == 0 ? T->CharHeight : Doc.CharSets[static_cast<std::size_t>(Kind)].Height) / 10.0;
      // Brings angles from -4 pi upwards into one turn, so -pi/2 and 3 pi/2 compare equal. A value
      // that rounding leaves just under a full turn would otherwise be far from 0, hence the next
      // line.
      double Angle = std::fmod(T->Angle + 4 * pi, 2 * pi);
      if (Angle > 2 * pi - 1e-6) Angle = 0;
      Prims.push_back({'T',
                       {T->GetPos().X * Scale, T->GetPos().Y * Scale, Angle,
                        T->IsVertical() ? 1.0 : 0.0, H * Scale},
                       T->Text});
    } else if (const auto* L = dynamic_cast<const TMvkLine*>(&D)) {
      Add('L', {L->GetPos(), L->GetEndPos()}, ReadBackLineType(L->LineType));
    } else if (const auto* C = dynamic_cast<const TMvkCurve*>(&D)) {
      // Takes the start of each segment and then the end of the last, so three segments give four
      // vertices. The curve must have at least one segment, because back() is called on the list.
      std::vector<TFPoint> Points;
      for (const auto& S : C->Segments) Points.push_back(S->GetPos());
      Points.push_back(C->Segments.back()->GetEndPos());
      Add('C', Points, ReadBackLineType(C->LineType));
    } else if (const auto* A = dynamic_cast<const TMvkArc*>(&D)) {
      TFPoint S, E;
      A->GetStartPoint(S);
      A->GetEndPoint(E);
      const std::vector<double> Shape = {A->GetPos().X * Scale, A->GetPos().Y * Scale,
                                         A->GetRadius() * Scale};
      // The comparison with 1 is exact. An ellipse keeps its end points even when it is closed,
      // while a full circle is stored by centre and radius alone, since where it starts makes no
      // visible difference. An open arc has seven values and a circle three, so the two can never
      // match.
      if (A->Flatness != 1.0f) {
        Prims.push_back({'E',
                         {Shape[0], Shape[1], Shape[2], A->Flatness, A->Tilt, S.X * Scale,
                          S.Y * Scale, E.X * Scale, E.Y * Scale},
                         "",
                         ReadBackLineType(A->LineType)});
      } else if (A->IsOpenArc()) {
        Prims.push_back(
            {'A',
             {Shape[0], Shape[1], Shape[2], S.X * Scale, S.Y * Scale, E.X * Scale, E.Y * Scale},
             "",
             ReadBackLineType(A->LineType)});
      } else {
        Prims.push_back({'A', Shape, "", ReadBackLineType(A->LineType)});
      }
    } else if (const auto* Z = dynamic_cast<const TMvkSize*>(&D)) {
      // A dimension is broken into its parts, and absent ones are skipped. Its lines, marks and
      // label therefore compare like free entities, whether or not they come back as one
      // dimension.
      for (const TMvkData* Part : Z->Parts()) {
        if (Part) Entity(*Part);
      }
    }
  }
  void List(int Kind) {
    const TMvkList& L = *Doc.Lists[static_cast<std::size_t>(Kind)];
    for (int i = 0; i < L.Count(); ++i) Entity(*L.Item(i));
  }

 private:
  const TMvkWorkData& Doc;
  double Scale;
  void Add(char Kind, const std::vector<TFPoint>& Points, int LineType = 0) {
    TPrim P{Kind, {}, "", LineType};
    for (TFPoint Q : Points) P.V.insert(P.V.end(), {Q.X * Scale, Q.Y * Scale});
    Prims.push_back(P);
  }
};

std::vector<TPrim> PrimsOf(const TMvkWorkData& Doc) {
  // Group scales are stored as the denominator times 100: 1/50 is 5000, which gives 50 here, and
  // 10 mm becomes 500 units. Group 0 speaks for the whole drawing, which holds because DxfTestDoc
  // gives all groups the same scale.
  TPrimCollector C(Doc, static_cast<double>(Doc.GroupScales[0]) / 100);
  for (int K : {lkDots, lkLines, lkCurves, lkArcs, lkTexts, lkSizes}) C.List(K);
  return C.Prims;
}

// Within 1e-6 of the value's size (and of the scale, near the origin).
bool Near(double A, double B, double Scale) {
  // With a scale of 100, a value of 1000 may be off by 0.001, and a value of 0 still by 0.0001.
  return std::fabs(A - B) <= 1e-6 * std::max(Scale, std::fabs(A));
}

// Tells whether polyline C is an outline of ellipse E. At least 17 vertices are required, so a
// coarse polygon is refused even if its corners lie on the curve.
bool OnEllipse(const TPrim& E, const TPrim& C, double Scale) {
  if (C.Kind != 'C' || C.V.size() < 34) return false;
  const double Ct = std::cos(E.V[4]), St = std::sin(E.V[4]);
  for (std::size_t i = 0; i + 1 < C.V.size(); i += 2) {
    const double DX = C.V[i] - E.V[0], DY = C.V[i + 1] - E.V[1];
    // Turns the vertex back by the tilt and divides by the two half axes, so points on the ellipse
    // satisfy U*U + W*W = 1. With radius 30 and flatness 0.5, the end of the short axis is 15 away
    // and gives W = 1.
    const double U = (DX * Ct + DY * St) / E.V[2], W = (-DX * St + DY * Ct) / (E.V[2] * E.V[3]);
    if (std::fabs(U * U + W * W - 1) > 1e-5) return false;
  }
  const std::size_t N = C.V.size();
  // The ends must agree in order too: an open outline that runs the other way is refused.
  return Near(C.V[0], E.V[5], Scale) && Near(C.V[1], E.V[6], Scale) &&
         Near(C.V[N - 2], E.V[7], Scale) && Near(C.V[N - 1], E.V[8], Scale);
}

// The arguments are not interchangeable: only a wanted ellipse may be met by a polyline, and in
// that case line types are not compared.
bool Matches(const TPrim& Want, const TPrim& Got, double Scale) {
  // This program's own file keeps the ellipse; another reader sees its outline.
  if (Want.Kind == 'E' && Got.Kind != 'E') return OnEllipse(Want, Got, Scale);
  if (Want.Kind != Got.Kind || Want.Text != Got.Text || Want.LineType != Got.LineType ||
      Want.V.size() != Got.V.size()) {
    return false;
  }
  for (std::size_t i = 0; i < Want.V.size(); ++i) {
    if (Want.Kind == 'T' && i == 2) {
      // An angle is in radians and does not grow with the drawing, so its tolerance is absolute.
      // Near would allow 0.001 at a scale of 1000.
      if (std::fabs(Want.V[i] - Got.V[i]) > 1e-5) return false;
    } else if (Want.Kind == 'T' && i == 4) {
      // A text's height becomes a text kind, held in 0.1 mm at the scale read.
      if (std::fabs(Want.V[i] - Got.V[i]) > 0.050001 * Scale) return false;
    } else if (!Near(Want.V[i], Got.V[i], Scale)) {
      return false;
    }
  }
  return true;
}

// Compares the two drawings as unordered collections. Each is converted with its own scale, so
// they may differ in paper millimetres and still agree in drawing units.
void ExpectSameDrawing(const TMvkWorkData& Written, const TMvkWorkData& Read) {
  std::vector<TPrim> Got = PrimsOf(Read);
  const double Scale = static_cast<double>(Read.GroupScales[0]) / 100;
  const std::vector<TPrim> Want = PrimsOf(Written);
  EXPECT_EQ(Got.size(), Want.size());
  for (const TPrim& W : Want) {
    const auto It =
        std::find_if(Got.begin(), Got.end(), [&](const TPrim& G) { return Matches(W, G, Scale); });
    if (It == Got.end()) {
      ADD_FAILURE() << "not read back: " << W.Describe();
      continue;
    }
    // A primitive is used up once it is matched, so duplicates must come back as many times as
    // they were written. What remains at the end was read without having been written.
    Got.erase(It);
  }
  for (const TPrim& G : Got) ADD_FAILURE() << "read but not written: " << G.Describe();
}

// A failed read is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the caller still gets a document to compare.
std::unique_ptr<TMvkWorkData> WriteAndRead(const TMvkWorkData& Doc, int Denominator) {
  const std::string Text = DxfDrawingText(Doc, {});
  auto Back = DxfTestDoc(Denominator);
  TDxfReadContext Ctx;
  EXPECT_EQ(ReadDxfText(Text, *Back, Ctx), drOk);
  return Back;
}

TEST(DxfRoundTrip, EveryKindKeepsItsGeometryAtEveryScale) {
  for (int Denominator : {1, 50, 100, 250, 1000}) {
    SCOPED_TRACE(Denominator);
    auto Doc = DxfEveryKindDoc(Denominator);
    auto Back = WriteAndRead(*Doc, Denominator);
    ExpectSameDrawing(*Doc, *Back);
  }
}

TEST(DxfRoundTrip, ComesBackOnItsOwnPaperScaleAndPosition) {
  struct TCase {
    int Paper;
    int Denominator;
  };
  // The reading document below starts at paper 4 and 1/1. The first three cases must change both
  // settings, and the last must leave both as they are.
  for (const TCase C : {TCase{3, 100}, TCase{2, 50}, TCase{0, 300}, TCase{4, 1}}) {
    SCOPED_TRACE(std::to_string(C.Paper) + " at 1/" + std::to_string(C.Denominator));
    auto Doc = DxfEveryKindDoc(C.Denominator);
    Doc->PaperSizeIndex = static_cast<uint8_t>(C.Paper);
    // "%%d" written by the user stays those characters; "%" alone too.
    Doc->Lists[lkTexts]->AppendInLayer(
        0, 0,
        std::make_unique<TMvkText>(TFPoint{30, 40}, 0, 1, "100% %%d", 0.0f, TFPoint{}, 0, 0, 0));
    // Read into a document of other paper and scale, as a new drawing is.
    const std::string Text = DxfDrawingText(*Doc, {});
    auto Back = DxfTestDoc(1);
    Back->PaperSizeIndex = 4;
    TDxfReadContext Ctx;
    ASSERT_EQ(ReadDxfText(Text, *Back, Ctx), drOk);
    EXPECT_EQ(Back->PaperSizeIndex, C.Paper);
    EXPECT_EQ(Back->GroupScales[0], C.Denominator * 100);
    // The same paper millimetres, within 1e-6 of each value.
    std::vector<TPrim> Got, Want;
    for (const auto* D : {Doc.get(), Back.get()}) {
      // A factor of 1 leaves the values in paper millimetres, so a drawing shifted on the sheet or
      // fitted at another scale fails here even if its drawing units agree.
      TPrimCollector Collect(*D, 1.0);
      for (int K : {lkDots, lkLines, lkCurves, lkArcs, lkTexts, lkSizes}) Collect.List(K);
      (D == Doc.get() ? Want : Got) = Collect.Prims;
    }
    EXPECT_EQ(Got.size(), Want.size());
    for (const TPrim& W : Want) {
      const auto It =
          std::find_if(Got.begin(), Got.end(), [&](const TPrim& G) { return Matches(W, G, 1.0); });
      if (It == Got.end()) {
        ADD_FAILURE() << "not read back in place: " << W.Describe();
        continue;
      }
      Got.erase(It);
    }
  }
}

// Elevation labels keep the point they label, their group and layer and
// their sub-kind through this program's own DXF files, trip after trip; a
// file of an earlier writer, which did not carry the point, gives texts.
TEST(DxfRoundTrip, ElevationLabelsKeepThePointTheyLabel) {
  struct TLabel {
    TFPoint At, Point;
    uint8_t Group, Layer;
  };
  // The cases cover group and layer 0, a label in another group and layer, and a label standing
  // exactly on its own point in group and layer 15.
  const std::vector<TLabel> Labels = {{{10, 10}, {12.5f, 8.25f}, 0, 0},
                                      {{50, 60}, {48.0625f, 61.1f}, 3, 5},
                                      {{100.125f, 20}, {100.125f, 20}, 15, 15}};
  auto Doc = DxfTestDoc(100);
  for (const TLabel& L : Labels) {
    auto H = std::make_unique<TMvkHeight>(L.At, 2, "12.500", 0.25f, L.At, 0, L.Layer, L.Group);
    H->InsertPos = L.Point;
    H->SetSubKind(skElevationLabel);
    H->FitToString(Doc->CharSets[2].Width, Doc->CharSets[2].Spacing);
    Doc->Lists[lkTexts]->AppendInLayer(L.Group, L.Layer, std::move(H));
  }
  auto Plain = std::make_unique<TMvkText>(TFPoint{5, 5}, 0, 2, "4.0", 0.0f, TFPoint{9, 5}, 0, 0, 0);
  Plain->SetSubKind(skElevationLabel);  // a text of the sub-kind, but no label
  Doc->Lists[lkTexts]->AppendInLayer(0, 0, std::move(Plain));
  for (int Trip = 1; Trip <= 2; ++Trip) {
    SCOPED_TRACE(Trip);
    // The second trip writes what the first one read, which shows losses that appear only on
    // saving again. The old drawing is released only after the new one has been built from it.
    Doc = WriteAndRead(*Doc, 100);
    const auto Heights = EntitiesOf<TMvkHeight>(*Doc, lkTexts);
    ASSERT_EQ(Heights.size(), Labels.size());
    for (const TLabel& L : Labels) {
      const bool Found = std::any_of(Heights.begin(), Heights.end(), [&](const TMvkHeight* H) {
        // The labelled point must return bit for bit as a float, whereas the label's own X and
        // angle pass through the drawing scale and get a small tolerance.
        return H->InsertPos.X == L.Point.X && H->InsertPos.Y == L.Point.Y && H->LayerGroup == L.Group &&
               H->Layer == L.Layer && H->SubKind == skElevationLabel && H->Text == "12.500" &&
               std::fabs(H->GetPos().X - L.At.X) < 1e-4 && std::fabs(H->Angle - 0.25f) < 1e-6;
      });
      EXPECT_TRUE(Found) << "label at " << L.At.X << ", " << L.At.Y;
    }
    // Three labels and the plain text.
    EXPECT_EQ(Doc->Lists[lkTexts]->Count(), 4);
  }
  // The same file without the points, as an earlier writer wrote it.
  TDxfPairs Pairs = PairsOf(DxfDrawingText(*Doc, {}));
  for (std::size_t At = FindEntity(Pairs, "TEXT"); At < Pairs.size(); At = FindEntity(Pairs, "TEXT", At + 1)) {
    std::size_t End = At + 1;
    while (End < Pairs.size() && Pairs[End].first != 0) ++End;
    // Five values of code 1040 mark a text that carries a point. The entity ends before the next
    // code 0 pair at End, and its last two pairs are cut off. Erasing behind At leaves At valid
    // for the next search.
    if (ValuesIn(Pairs, At, 1040).size() == 5) Pairs.erase(Pairs.begin() + static_cast<std::ptrdiff_t>(End) - 2, Pairs.begin() + static_cast<std::ptrdiff_t>(End));
  }
  auto Old = DxfTestDoc(100);
  TDxfReadContext Ctx;
  ASSERT_EQ(ReadDxfText(DxfLines(Pairs), *Old, Ctx), drOk);
  // Without the point no label object is made, but all four texts survive and keep the sub-kind.
  EXPECT_TRUE(EntitiesOf<TMvkHeight>(*Old, lkTexts).empty());
  const auto Texts = EntitiesOf<TMvkText>(*Old, lkTexts);
  ASSERT_EQ(Texts.size(), 4u);
  for (const TMvkText* T : Texts) EXPECT_EQ(T->SubKind, skElevationLabel);
}

TEST(DxfRoundTrip, JapaneseTextComesBackUnchanged) {
  // In CP932 the second byte of ソ, 表 and 能 is 0x5C, the backslash, so handling the text byte by
  // byte could damage them. Others, such as ㈱ and ∵, have more than one CP932 code; the comparison
  // is made in UTF-8, where these are the same.
  const std::vector<std::string> Texts = {"図面①㎡髙ソ表", "能力", "～－∥￠", "ｱｲｳｴｵ半角",
                                          "㈱①Ⅰ≒∵"};
  auto Doc = DxfTestDoc(100);
  float Y = 10;
  for (const std::string& T : Texts) {
    Doc->Lists[lkTexts]->AppendInLayer(
        0, 0,
        std::make_unique<TMvkText>(TFPoint{10, Y += 10}, 0, 1, mvk::Utf8ToCp932(T), 0.0f, TFPoint{},
                                   0, 0, 0));
  }
  auto Back = WriteAndRead(*Doc, 100);
  std::vector<std::string> Got;
  for (const TMvkText* T : EntitiesOf<TMvkText>(*Back, lkTexts))
    Got.push_back(mvk::Cp932ToUtf8(T->Text));
  // Both lists are sorted because the order of the texts is not part of what is tested.
  std::sort(Got.begin(), Got.end());
  std::vector<std::string> Want = Texts;
  std::sort(Want.begin(), Want.end());
  EXPECT_EQ(Got, Want);
}

// A drawing in survey coordinates (millions of units) opened and saved
// twice, the second time after a trip through the native format: every
// coordinate is written where it was read, to 0.001.
TEST(DxfRoundTrip, RealCoordinatesComeBackWhereTheyWere) {
  RegisterDxfDrawingFormat();
  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Dir;
  // The order is that of Codes below: start x, start y, end x, end y. Near 98765432 a 32-bit float
  // moves in steps of 8, far too coarse for the 0.001 demanded here.
  const std::vector<double> Want = {-12345678.901, 98765432.123, -12345612.345, 98765465.432};
  const std::string Text = DxfFile(
      {{9, "$EXTMIN"}, {10, "-12345700"}, {20, "98765400"}, {9, "$EXTMAX"}, {10, "-12345600"}, {20, "98765470"}},
      {{0, "LINE"}, {8, "0"}, {10, "-12345678.901"}, {20, "98765432.123"}, {11, "-12345612.345"},
       {21, "98765465.432"}});
  QString In = Dir.filePath("real0.dxf");
  {
    QFile F(In);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Text.data(), static_cast<qint64>(Text.size()));
  }
  for (int Trip = 1; Trip <= 2; ++Trip) {
    SCOPED_TRACE(Trip);
    TMvkFileCtrl Ctrl;
    auto Doc = DxfTestDoc(1);
    QString Folder;
    ASSERT_TRUE(Ctrl.ReadFile(In, rmOpen, Folder, *Doc));
    if (Trip == 2) {
      const QString Native = Dir.filePath("real.mvk");
      ASSERT_TRUE(Ctrl.WriteFile(Native, false, *Doc));
      // A fresh document ensures that only what the native file holds reaches the next DXF file.
      Doc = DxfTestDoc(1);
      ASSERT_TRUE(Ctrl.ReadFile(Native, rmOpen, Folder, *Doc));
    }
    const QString Out = Dir.filePath(QStringLiteral("real%1.dxf").arg(Trip));
    ASSERT_TRUE(Ctrl.WriteFile(Out, true, *Doc));
    QFile F(Out);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const TDxfPairs Pairs = PairsOf(F.readAll().toStdString());
    const std::size_t Line = FindEntity(Pairs, "LINE");
    // FindEntity returns the size of the list when there is no such entity, so this must be
    // checked before the values are looked up.
    ASSERT_LT(Line, Pairs.size());
    const int Codes[] = {10, 20, 11, 21};
    for (int i = 0; i < 4; ++i) {
      const auto Values = ValuesIn(Pairs, Line, Codes[i]);
      ASSERT_EQ(Values.size(), 1u);
      EXPECT_NEAR(test_numbers::Parse(Values[0]), Want[static_cast<std::size_t>(i)], 0.001) << Codes[i];
    }
    // The second trip reads the first trip's output but is still held to the original numbers, so
    // errors may not add up beyond 0.001.
    In = Out;
  }
}

}  // namespace
