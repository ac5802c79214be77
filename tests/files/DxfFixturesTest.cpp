// The example DXF files of other programs (tests/fixtures/dxf, from ezdxf):
// each is read without a crash or a hang, the supported ones give their
// entities, the binary one is refused with its message, the broken one
// gives what it could read.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "core/MvkArc.h"
#include "core/MvkLine.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedUi.h"

namespace {

struct TFixtureCase {
  const char* File;
  int Result;
  const char* Message;         // the one message box, or null
  std::array<int, 10> Counts;  // entities per list
};

int ReadFixture(const char* Name, TMvkWorkData& Doc);

QByteArray Fixture(const char* Name) {
  QFile F(QString::fromStdString(FixturePath(std::string("dxf/") + Name)));
  EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Name;
  return F.readAll();
}

int ReadFixture(const char* Name, TMvkWorkData& Doc) {
  TDxfReadContext Ctx;
  return ReadDxfDrawing(Fixture(Name), Doc, Ctx);
}

TEST(DxfFixtures, ReadEveryExampleFile) {
  const std::vector<TFixtureCase> Cases = {
      {"AC1003_LINE_Example.dxf", drOk, nullptr, {0, 0, 13, 0, 9, 0, 0, 0, 0, 0}},
      // Two lines and a block holding one text, inserted once; a layer
      // name longer than a layer name holds.
      {"ASCII_R12.dxf", drOk, "8バイトを超えるレイヤ名 ΛΑΓΕΡﾄﾜﾖ を8バイトまでに切り詰めました",
       {0, 0, 2, 0, 0, 0, 0, 1, 0, 0}},
      {"Minimal_DXF_AC1009.dxf", drOk, nullptr, {}},
      // A circle on a layer the file does not declare: it keeps its name.
      {"R12_with_trash_beyond_EOF.dxf", drOk,
       "8バイトを超えるレイヤ名 Layer_is_a_required_tag を8バイトまでに切り詰めました",
       {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
      {"bin_dxf_r12.dxf", drNotAsciiDxf, DxfBinaryText, {}},
      {"small_r13.dxf", drOk, "8バイトを超えるレイヤ名 3USMM_PKG, FOOT_PRINT を8バイトまでに切り詰めました",
       {0, 0, 0, 16, 0, 0, 0, 0, 0, 0}},
      {"small_r14.dxf", drOk, nullptr, {}},
      // A layer name with a "ü", which CP932 lacks.
      {"dxf_unicode.dxf", drOk,
       "Shift-JISにない文字は「?」で読み込みました: ü\n"
       "8バイトを超えるレイヤ名 Tschüss mit ü を8バイトまでに切り詰めました",
       {}},
      // Hundreds of ENTITIES sections, values with blanks, no EOF.
      {"recover01.dxf", drOk, nullptr, {0, 0, 1441, 0, 0, 0, 0, 63, 0, 0}},
  };
  for (const TFixtureCase& C : Cases) {
    SCOPED_TRACE(C.File);
    auto Doc = DxfTestDoc(100);
    mvk::TScopedScriptedUi Ui;
    if (C.Message) Ui.AnswerMessage(mvk::mrOk);
    TDxfReadContext Ctx;
    EXPECT_EQ(ReadDxfDrawing(Fixture(C.File), *Doc, Ctx), C.Result);
    EXPECT_EQ(Ui.Messages().join('|').toStdString(), C.Message ? C.Message : "");
    std::array<int, 10> Counts{};
    for (std::size_t k = 0; k < Counts.size(); ++k) Counts[k] = Doc->Lists[k]->Count();
    EXPECT_EQ(Counts, C.Counts);
  }
}

TEST(DxfFixtures, KeepWhatTheFilesSay) {
  {
    SCOPED_TRACE("R12 with trash: the circle, at the scale of its extents-less header");
    auto Doc = DxfTestDoc(1);
    ASSERT_EQ(ReadFixture("R12_with_trash_beyond_EOF.dxf", *Doc), drOk);
    const auto Arcs = EntitiesOf<TMvkArc>(*Doc, lkArcs);
    ASSERT_EQ(Arcs.size(), 1u);
    EXPECT_EQ(Arcs[0]->GetRadius(), 1.5f);
    EXPECT_FALSE(Arcs[0]->IsOpenArc());
  }
  {
    SCOPED_TRACE("AC1003: extents 3.625 wide give scale 1");
    auto Doc = DxfTestDoc(100);
    ASSERT_EQ(ReadFixture("AC1003_LINE_Example.dxf", *Doc), drOk);
    EXPECT_EQ(Doc->GroupScales[0], 100);
    EXPECT_EQ(Doc->LayerNames[0][0], "1");
    for (const TMvkLine* L : EntitiesOf<TMvkLine>(*Doc, lkLines)) EXPECT_EQ(L->Layer, 0);
  }
  {
    SCOPED_TRACE("AC1027: the \\U+00FC of a layer name is decoded (CP932 has no ü); Defpoints, empty, is left out");
    auto Doc = DxfTestDoc(100);
    ASSERT_EQ(ReadFixture("dxf_unicode.dxf", *Doc), drOk);
    EXPECT_EQ(Doc->LayerNames[0][1], "Tsch?ss ");
  }
}

// Characters that CP932 lacks in texts and layer names of other programs'
// files: the nearest one where there is one ("²" as "2"), else "?", and the
// read's message names those that became "?". The eight-digit escape of a
// character beyond the basic plane is one character.
TEST(DxfFixtures, CharactersOutsideCp932AreNamedByTheRead) {
  for (const char* Name : {"outside-cp932-r12.dxf", "outside-cp932-r2018.dxf"}) {
    SCOPED_TRACE(Name);
    auto Doc = DxfTestDoc(100);
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerMessage(mvk::mrOk);
    TDxfReadContext Ctx;
    ASSERT_EQ(ReadDxfDrawing(Fixture(Name), *Doc, Ctx), drOk);
    EXPECT_EQ(Ui.Messages().join('|'),
              QString::fromUtf8(MissingCharactersReadText).arg(QStringLiteral("ß ü € ✓ 글 한 𠮷")));
    std::vector<std::string> Texts;
    for (const TMvkText* T : EntitiesOf<TMvkText>(*Doc, lkTexts)) Texts.push_back(T->Text);
    std::sort(Texts.begin(), Texts.end());
    std::vector<std::string> Expected;
    for (const char* T : {"Gr??e", "?100", "??", "?済", "?野家", "φ2"}) Expected.push_back(mvk::Utf8ToCp932(T));
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Texts, Expected);
    EXPECT_NE(std::find(Doc->LayerNames[0].begin(), Doc->LayerNames[0].end(), mvk::Utf8ToCp932("層??")),
              Doc->LayerNames[0].end());
  }
}

TEST(DxfFixtures, CutCopiesNeverCrash) {
  for (const char* Name : {"ASCII_R12.dxf", "small_r13.dxf", "recover01.dxf", "dxf_unicode.dxf"}) {
    const QByteArray Full = Fixture(Name);
    for (int Part = 1; Part < 8; ++Part) {
      SCOPED_TRACE(std::string(Name) + " cut at " + std::to_string(Part) + "/8");
      auto Doc = DxfTestDoc(100);
      TDxfReadContext Ctx;
      Ctx.Quiet = true;
      const int R = ReadDxfDrawing(Full.left(Full.size() * Part / 8), *Doc, Ctx);
      EXPECT_GE(R, drSyntaxError);
    }
  }
}

}  // namespace
