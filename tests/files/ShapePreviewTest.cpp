// Symbol (.jwk) and shape-file (.mvz) previews drawn into a canvas.

#include <gtest/gtest.h>

#include <QDir>

#include "core/MvkCanvasBase.h"
#include "files/MvkJwcFormat.h"
#include "files/MvkJwkReader.h"
#include "files/MvkMvzReader.h"
#include "files/MvkShapeFilePreview.h"
#include "platform/Cp932.h"
#include "tests/files/JwTestSupport.h"

using namespace jwtest;

namespace {

QString FixtureFolder() { return QString::fromStdString(FixturePath("jwc")) + QLatin1Char('/'); }

// Colours run from 1 to 7 and start again at kind 7, so kind 3 has colour 4 and kind 4 has colour
// 5. The tests use this to see whether a text took the colour of its kind or one of its own.
TPreviewCharSets Kinds() {
  TPreviewCharSets K{};
  for (int i = 0; i < 13; ++i)
    K[static_cast<std::size_t>(i)].Color = static_cast<uint8_t>(i % 7 + 1);
  return K;
}

// Whether every item of the list lies in the bucket its own group and layer name.
bool InOwnBuckets(const TMvkList& L) {
  // Counts the items met while walking the 16 x 16 buckets. An item is found by the start of its
  // bucket plus its place within it.
  int Index = 0;
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      for (int i = 0; i < L.LayerCount(g, l); ++i, ++Index) {
        const TMvkData* D = L.Item(L.LayerStart(g, l) + i);
        if (D->LayerGroup != g || D->Layer != l) return false;
      }
    }
  }
  // Items outside the buckets would not be met by the walk, so the number met must equal the size
  // of the list.
  return Index == L.Count();
}

// Keeps the order of the list, so the expected strings in the tests also check the order: group
// first, then layer.
std::vector<std::string> CanvasList(const TMvkCanvasBase& C, int Kind) {
  std::vector<std::string> Out;
  const TMvkList& L = *C.DocLists[static_cast<std::size_t>(Kind)];
  for (int i = 0; i < L.Count(); ++i) Out.push_back(Describe(*L.Item(i)));
  return Out;
}

}  // namespace

TEST(ShapePreview, SymbolFileDrawsIntoTheCanvas) {
  TMvkCanvasBase Canvas;
  // The caption is what names the file: "door" and the folder lead to door.jwk here and to
  // door.mvz in the next test.
  Canvas.Caption = QStringLiteral("door");
  // Whatever the canvas showed before goes.
  Canvas.DocLists[lkPaints]->AppendInLayer(
      0, 0, std::make_unique<TMvkPaint>(TFPoint{}, 0, TFPoint{}, 0, 0, 0, 0, 0));
  QString Path;
  // An assertion that stops the test, since the checks below make sense only on a drawn canvas.
  ASSERT_EQ(DrawJwkSymbol(Canvas, FixtureFolder(), Path, Kinds()), JwcReadOk);
  // Both sides are cleaned, so a doubled or differently written separator does not matter.
  EXPECT_EQ(QDir::cleanPath(Path), QDir::cleanPath(FixtureFolder() + QStringLiteral("door.jwk")));
  EXPECT_EQ(Canvas.DocLists[lkPaints]->Count(), 0);
  // The base point in (1, 1) and the file's point of colour 0, each in its own bucket.
  EXPECT_EQ(CanvasList(Canvas, lkDots),
            (std::vector<std::string>{"g0 l1 c0 t0 s2 dot (2.000 2.000)",
                                      "g1 l1 c1 t0 s0 dot (0.000 0.000)"}));
  EXPECT_EQ(CanvasList(Canvas, lkLines),
            (std::vector<std::string>{"g1 l0 c2 t1 s2 line (0.000 0.000)(0.000 40.000)",
                                      "g2 l3 c2 t1 s2 line (0.000 0.000)(20.000 0.000)"}));
  EXPECT_EQ(CanvasList(Canvas, lkArcs),
            (std::vector<std::string>{
                "g4 l5 c3 t1 s2 arc (10.000 10.000) r6.000 f1.000 a0.000..3.142 tilt0.000 rev0"}));
  // Has to stop on failure: the next line takes item 0 and casts it without a check.
  ASSERT_EQ(Canvas.DocLists[lkTexts]->Count(), 1);
  const auto& T = *static_cast<TMvkText*>(Canvas.DocLists[lkTexts]->Item(0));
  EXPECT_EQ(T.Text, "door");
  EXPECT_EQ(T.Kind, 3);
  // Kind 3 gives 3 % 7 + 1 = 4, so the colour comes from the table passed in.
  EXPECT_EQ(T.Color, Kinds()[3].Color);
  EXPECT_EQ(T.LayerGroup, 1);
  EXPECT_EQ(T.Layer, 2);
  EXPECT_EQ(T.ScaleFactor, 2.0f);
  // Goes through the ten lists, including those the file puts nothing into.
  for (int Kind = 0; Kind < 10; ++Kind)
    EXPECT_TRUE(InOwnBuckets(*Canvas.DocLists[static_cast<std::size_t>(Kind)])) << Kind;
  EXPECT_EQ(Canvas.View.Origin, (TFPoint{-10.0f, 21.0f}));
}

TEST(ShapePreview, ShapeFileDrawsIntoTheCanvas) {
  TMvkCanvasBase Canvas;
  Canvas.Caption = QStringLiteral("door");
  QString Path;
  ASSERT_EQ(DrawShapeFile(Canvas, FixtureFolder(), Path, Kinds()), JwcReadOk);
  EXPECT_FALSE(Path.isEmpty());
  EXPECT_EQ(Canvas.DrawScale, 50.0L);
  EXPECT_EQ(Canvas.View.Origin, (TFPoint{-13.0f, 3.0f}));
  for (int Kind = 0; Kind < 10; ++Kind)
    EXPECT_TRUE(InOwnBuckets(*Canvas.DocLists[static_cast<std::size_t>(Kind)])) << Kind;
  // Base point, a dot and an arrow; coordinates read at the file's scale 0.5.
  EXPECT_EQ(CanvasList(Canvas, lkDots),
            (std::vector<std::string>{"g0 l0 c3 t10 s2 arrow (1.000 1.000) 1.000",
                                      "g1 l1 c1 t0 s0 dot (0.000 0.000)",
                                      "g3 l4 c2 t0 s2 dot (0.500 0.500)"}));
  // The line too short to be a line is not recreated.
  EXPECT_EQ(CanvasList(Canvas, lkLines),
            std::vector<std::string>{"g2 l5 c1 t1 s2 line (0.000 0.000)(5.000 0.000)"});
  ASSERT_EQ(Canvas.DocLists[lkCurves]->Count(), 1);
  EXPECT_EQ(static_cast<TMvkCurve*>(Canvas.DocLists[lkCurves]->Item(0))->Count(), 2);
  // The bucket is checked through the list, not the item: one curve in group 6, layer 7. The paint
  // and text below are checked the same way.
  EXPECT_EQ(Canvas.DocLists[lkCurves]->LayerCount(6, 7), 1);
  ASSERT_EQ(Canvas.DocLists[lkArcs]->Count(), 1);
  EXPECT_EQ(static_cast<TMvkArc*>(Canvas.DocLists[lkArcs]->Item(0))->Reversed, 1);
  ASSERT_EQ(Canvas.DocLists[lkPaints]->Count(), 1);
  const auto& Paint = *static_cast<TMvkPaint*>(Canvas.DocLists[lkPaints]->Item(0));
  EXPECT_EQ(Paint.Count(), 2);
  EXPECT_EQ(Paint.FillColor, 0x00FF00u);
  EXPECT_EQ(Canvas.DocLists[lkPaints]->LayerCount(10, 11), 1);
  ASSERT_EQ(Canvas.DocLists[lkTexts]->Count(), 1);
  const auto& T = *static_cast<TMvkText*>(Canvas.DocLists[lkTexts]->Item(0));
  EXPECT_EQ(T.Text, "label");
  EXPECT_EQ(T.Color, 6);  // the record's own colour
  EXPECT_EQ(T.FontStyle, 3);
  EXPECT_EQ(T.Anchor, 5);
  EXPECT_EQ(T.FillBack, 1);
  EXPECT_EQ(T.SubKind, skShape);
  EXPECT_EQ(Canvas.DocLists[lkTexts]->LayerCount(12, 13), 1);
  ASSERT_EQ(Canvas.DocLists[lkSizes]->Count(), 1);
  const auto& S = *static_cast<TMvkSize*>(Canvas.DocLists[lkSizes]->Item(0));
  EXPECT_EQ(S.LayerGroup, 14);
  EXPECT_EQ(S.Layer, 15);
  // The parts of a dimension are optional pointers, and this one has only some of them. The label
  // must be known to exist before its text is read, while the second extension line has to stay
  // null.
  ASSERT_TRUE(S.ExtLine1 && S.DimLine1 && S.Label);
  EXPECT_FALSE(S.ExtLine2);
  EXPECT_EQ(S.Label->Text, "30");
  // The file's scale of 0.5 reaches the label inside the dimension too.
  EXPECT_EQ(S.Label->ScaleFactor, 0.5f);
  EXPECT_EQ(S.Color, 7);
}

TEST(ShapePreview, OldShapeFileReadsTheOldTextLayout) {
  TMvkCanvasBase Canvas;
  Canvas.Caption = QStringLiteral("old");
  QString Path;
  ASSERT_EQ(DrawShapeFile(Canvas, FixtureFolder(), Path, Kinds()), JwcReadOk);
  ASSERT_EQ(Canvas.DocLists[lkTexts]->Count(), 1);
  const auto& T = *static_cast<TMvkText*>(Canvas.DocLists[lkTexts]->Item(0));
  // Texts are held as CP932 bytes, so the expected character is converted before comparing.
  EXPECT_EQ(T.Text, mvk::Utf8ToCp932("旧"));
  // The angle stood before the end point's Y.
  EXPECT_NEAR(T.Angle, 0.75f, 1e-6);
  // The stored 12 is multiplied by the file's scale, giving 6. Reading the angle and this value in
  // the wrong order would fail both this check and the one above.
  EXPECT_NEAR(T.GetEndCoord(2), 12.0f * 0.5f, 1e-6);
  // Old records take the colour of their kind; bold and the fourth flag, and the filled box.
  EXPECT_EQ(T.Color, Kinds()[4].Color);
  // Bits 1 and 8 together, a value of 9.
  EXPECT_EQ(T.FontStyle, 1 | 8);
  EXPECT_EQ(T.FillBack, 1);
  EXPECT_TRUE(T.IsVertical());
  EXPECT_EQ(T.Anchor, 1);
  EXPECT_EQ(Canvas.DocLists[lkTexts]->LayerCount(1, 2), 1);
}

TEST(ShapePreview, CaptionsThatLeaveTheFolderAreRefused) {
  struct TCase {
    const char* Caption;
    bool Accepted;
  };
  // Separators of both kinds are refused, and so are two dots in a row even inside a name, as
  // "a..b" shows. A space and Japanese letters are accepted.
  for (const TCase& C : {TCase{"door", true}, TCase{"ドア 1", true}, TCase{"../door", false},
                         TCase{"..", false}, TCase{"sub/door", false}, TCase{"sub\\door", false},
                         TCase{"/etc/passwd", false}, TCase{"a..b", false}}) {
    QString Name;
    EXPECT_EQ(SymbolFileName(QStringLiteral("/sym/"), QString::fromUtf8(C.Caption),
                             QStringLiteral(".jwk"), Name),
              C.Accepted)
        << C.Caption;
    // A refused caption must leave the name empty, so no half-built path can be used by a caller
    // that ignores the result.
    EXPECT_EQ(Name, C.Accepted ? QStringLiteral("/sym/") + QString::fromUtf8(C.Caption) +
                                     QStringLiteral(".jwk")
                               : QString())
        << C.Caption;
  }
  QString Name;
  ASSERT_TRUE(
      SymbolFileName(QStringLiteral("/sym"), QStringLiteral("door"), QStringLiteral(".mvz"), Name));
  // A folder without a closing separator gets one; the cases above pass a folder that has it
  // already, and it is not doubled.
  EXPECT_EQ(Name, QStringLiteral("/sym/door.mvz"));

  TMvkCanvasBase Canvas;
  // This path would lead back to the existing door.jwk, so the refusal comes from the caption and
  // not from a file that cannot be found.
  Canvas.Caption = QStringLiteral("../jwc/door");
  // Filled beforehand to show that a refusal clears it.
  QString Path = QStringLiteral("x");
  QString Error;
  EXPECT_EQ(DrawJwkSymbol(Canvas, FixtureFolder(), Path, Kinds(), &Error), JwcReadBadName);
  EXPECT_TRUE(Path.isEmpty());
  EXPECT_EQ(Error, QString::fromUtf8(JwcMsgBadCaption));
  EXPECT_EQ(Canvas.DocLists[lkDots]->Count(), 0);
}

TEST(ShapePreview, MissingOrForeignFilesLeaveAnEmptyCanvas) {
  TMvkCanvasBase Canvas;
  Canvas.Caption = QStringLiteral("nothing");
  QString Path = QStringLiteral("x");
  EXPECT_EQ(DrawShapeFile(Canvas, FixtureFolder(), Path, Kinds()), JwcReadNoFile);
  EXPECT_TRUE(Path.isEmpty());
  // A drawing is no symbol.
  TShapePreview Out;
  QString Error;
  // A real drawing, so it has content but not the opening bytes of a symbol or shape file. Both
  // readers must turn it down and leave Out empty.
  const TBytes Drawing = LoadFixture("win.jwc");
  EXPECT_EQ(ReadJwkPreview(Drawing, Kinds(), Out, Error), JwcReadNotJwc);
  EXPECT_EQ(ReadMvzPreview(Drawing, Kinds(), Out, Error), JwcReadNotJwc);
  EXPECT_EQ(Out.Lists[lkDots]->Count(), 0);
}

TEST(ShapePreview, TruncatedFilesAreRefusedAtEveryLength) {
  struct TCase {
    const char* Fixture;
    // Both preview readers share this signature, so one table can drive them.
    int (*Read)(std::span<const uint8_t>, const TPreviewCharSets&, TShapePreview&, QString&);
    std::size_t MagicSize;
  };
  for (const TCase& C : {TCase{"door.jwk", ReadJwkPreview, JwkMagic.size()},
                         TCase{"door.mvz", ReadMvzPreview, MvzMagic.size()},
                         TCase{"old.mvz", ReadMvzPreview, MvzMagic.size()}}) {
    const TBytes Full = LoadFixture(C.Fixture);
    // An empty fixture would run the loop zero times and pass without checking anything.
    ASSERT_FALSE(Full.empty()) << C.Fixture;
    // Stops one byte short of the full file, so each length tried is a truncated one.
    for (std::size_t N = 0; N < Full.size(); ++N) {
      TShapePreview Out;
      QString Error;
      const int Result = C.Read(TBytes(Full.begin(), Full.begin() + static_cast<std::ptrdiff_t>(N)),
                                Kinds(), Out, Error);
      // Below the size of the opening bytes the format cannot be recognised; from that size on it
      // is known and the file is merely cut short. The result therefore changes exactly at N =
      // MagicSize.
      ASSERT_EQ(Result, N < C.MagicSize ? JwcReadNotJwc : JwcReadTruncated)
          << C.Fixture << " " << N;
      // Records read before the cut must not show up: a refused file gives nothing, not a part of
      // itself.
      for (const auto& L : Out.Lists) ASSERT_EQ(L->Count(), 0) << C.Fixture << " " << N;
    }
  }
}

TEST(ShapePreview, BadValuesAreRefused) {
  struct TCase {
    const char* Name;
    const char* Fixture;
    std::size_t At;
    uint8_t Value;
    const char* Message;
  };
  // door.jwk: the text record at 400 + 2 x 22 + 32 + 12; door.mvz: the paint's first item tag after
  // the head, two points (one an arrow), two lines, a polyline of two segments, an arc and the
  // paint record; old.mvz: the text kind at 77 + 21.
  const std::size_t JwkText = 400 + 2 * 22 + 32 + 12;
  for (const TCase& C :
       {TCase{"jwk text kind 0", "door.jwk", JwkText + 20, 0, JwcMsgBadTextKind},
        TCase{"jwk text kind 11", "door.jwk", JwkText + 20, 11, JwcMsgBadTextKind},
        TCase{"mvz paint tag", "door.mvz", 77 + 54 + 44 + 62 + 35 + 37, 9, JwcMsgBadRecord},
        TCase{"mvz text kind", "old.mvz", 77 + 21, 12, JwcMsgBadTextKind}}) {
    TBytes B = LoadFixture(C.Fixture);
    // Uses at, so an offset past the end of a changed fixture throws and does not write outside
    // the buffer.
    B.at(C.At) = C.Value;
    TShapePreview Out;
    QString Error;
    const auto Read = std::string(C.Fixture).ends_with(".jwk") ? ReadJwkPreview : ReadMvzPreview;
    // Kinds 0 and 11 are refused alike, and the message below has to name the right cause, not
    // just report a failure.
    EXPECT_EQ(Read(B, Kinds(), Out, Error), JwcReadBadValue) << C.Name;
    EXPECT_EQ(Error, QString::fromUtf8(C.Message)) << C.Name;
    for (const auto& L : Out.Lists) EXPECT_EQ(L->Count(), 0) << C.Name;
  }
  // A negative count in a shape file.
  TBytes B = LoadFixture("door.mvz");
  // Minus one is written over the four bytes at offset 49. The reader must refuse the count
  // itself; taken as unsigned it would be over four billion.
  PutI32(B, 49, -1);
  TShapePreview Out;
  QString Error;
  EXPECT_EQ(ReadMvzPreview(B, Kinds(), Out, Error), JwcReadBadValue);
  EXPECT_EQ(Error, QString::fromUtf8(JwcMsgBadCount));
}
