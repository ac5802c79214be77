// Line-symbol files: loading, command parsing, conversion and the preview's
// scale.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "browsers/LineSymbolFile.h"
#include "core/MvkLine.h"
#include "core/MvkText.h"
#include "platform/BoundedRead.h"
#include "tests/support/EveryTextEncoding.h"

namespace {

// Follows a line symbol from hand-written text to drawn preview. ParseLineSymbolText splits the
// text into blocks and puts each block's lines in order; LoadLineSymbolFile does the same from
// disk and reports a refusal in Error. ParseSymbolCommand and ConvertSymbolBlock turn those lines
// into numbered instruction rows, and SymbolScaleOf and PreviewSymbolBlock turn the numbers into
// canvas geometry. The expected values lean on one rule throughout: a block's first line is its
// scale, and scale(12,0,0) stands there when the text gives no usable one.
QString Blocks(int N) {
  QString Text = QStringLiteral("mvh\n");
  for (int i = 0; i < N; ++i) Text += QStringLiteral("begin \"b%1\"\nline(0,0,0,1,1,0,0,0)\nend\n").arg(i);
  return Text;
}

TEST(LineSymbolFile, LoadingOrdersScaleAndSelectsFirst) {
  const struct {
    const char* Name;
    QString Text;
    int Blocks;
    QStringList Lines;  // of the first block
    // Counts only the select lines that were kept, so a third select in the text leaves this at 2.
    int Selects;
  } Cases[] = {
      {"no header", "begin \"x\"\nline(0,0,0,1,1,0,0,0)\nend\n", 0, {}, 0},
      {"comments and blank lines anywhere", "# c\n\n  MVH file\n# c\nBEGIN \"door\"\n  # c\nLine(0,0,0,1,1,0,0,0)\nEnd\n", 1,
       {"scale(12,0,0)", "Line(0,0,0,1,1,0,0,0)"}, 0},
      {"select after drawing moves ahead, third select dropped",
       "mvh\nbegin \"w\"\nline(0,0,0,1,1,0,0,0)\nselect(1)\nscale(10,5,1)\nselect(0)\nselect(9)\nscale(3,3,0)\nend\n", 1,
       {"scale(10,5,1)", "select(1)", "select(0)", "line(0,0,0,1,1,0,0,0)"}, 2},
      {"a command without ) becomes empty, text cut after )",
       "mvh\nbegin \"t\"\nline(0,0\ntext(0,1,2,0,1,0,1,35,0,0,\"a)b\")\nend\n", 1,
       {"scale(12,0,0)", "", "text(0,1,2,0,1,0,1,35,0,0,\"a)"}, 0},
      {"block to the end of the file", "mvh\nbegin \"open\"\ndot(0,1,1,1,0)\n", 1, {"scale(12,0,0)", "dot(0,1,1,1,0)"}, 0},
      {"sixteen blocks keep fifteen", Blocks(16), 15, {"scale(12,0,0)", "line(0,0,0,1,1,0,0,0)"}, 0},
      {"zero scale refused", "mvh\nbegin \"z\"\nscale(0,0,0)\nend\n", 1, {"scale(12,0,0)"}, 0},
      {"negative scale refused", "mvh\nbegin \"n\"\nscale(-4,8,0)\nend\n", 1, {"scale(12,0,0)"}, 0},
  };
  for (const auto& C : Cases) {
    const TLineSymbolFile F = ParseLineSymbolText(C.Text);
    // An assertion rather than an expectation, because the checks below index Blocks[0] and would
    // read past an empty vector.
    ASSERT_EQ(static_cast<int>(F.Blocks.size()), C.Blocks) << C.Name;
    if (C.Blocks == 0) continue;
    // The whole order is compared: scale first, then at most two selects, then the drawing
    // commands. In the "w" case select(1) and select(0) move ahead of the line that preceded them,
    // select(9) is dropped, and the later scale(3,3,0) does not replace scale(10,5,1).
    EXPECT_EQ(F.Blocks[0].Lines, C.Lines) << C.Name;
    EXPECT_EQ(F.Blocks[0].SelectCount, C.Selects) << C.Name;
  }
  // Index 6 is the zero-scale case, counted from 0. A case inserted above it shifts the index, and
  // the caption check below would then look at another block.
  const TLineSymbolFile Zero = ParseLineSymbolText(Cases[6].Text);
  EXPECT_TRUE(Zero.Blocks[0].ScaleRefused);
  EXPECT_EQ(SymbolPreviewCaption(Zero.Blocks[0]), QStringLiteral("z（scale不正：既定値）"));
  EXPECT_EQ(ParseLineSymbolText(Blocks(1)).Blocks[0].Name, QStringLiteral("b0"));
}

TEST(LineSymbolFile, CommandsConvertToInstructionLines) {
  const struct {
    QString Line;
    int Code;
    QString Args;
    QString Text;
  } Cases[] = {
      {"scale(12,0,0)", scScale, "12,0,0", ""},
      {"SELECT (1)", scSelect, "1", ""},
      {"line(0,1,2,3,4,1,1,0)", scLine, "0,1,2,3,4,1,1,0", ""},
      {"Arc(0,0,0,5,0,90,1,1,1,0)", scArc, "0,0,0,5,0,90,1,1,1,0", ""},
      {"text(0,1,2,0,1,0,1,35,0,0,\"窓\")", scText, "0,1,2,0,1,0,1,35,0,0", "窓"},
      {"gettxt(0,1,2,0,1,0,1,35,0,0, \"W\")", scGetText, "0,1,2,0,1,0,1,35,0,0,", "W"},
      {"corner(1,3,1,0)", scCorner, "1,3,1,0", ""},
      {"call(22,1,2)", scCall, "22,1,2", ""},
      {"lncut(0,0,0,1,0,2)", scLineCut, "0,0,0,1,0,2", ""},
      {"circle(1)", scUnknown, "1", ""},
      {"", scUnknown, "", ""},
  };
  for (const auto& C : Cases) {
    QString Args, Text;
    // The call fills Args and Text as well as returning the code, so it has to run before the two
    // checks that follow. The unknown command circle(1) still hands back its argument, and the
    // gettxt case keeps the comma that stood before the quoted text.
    EXPECT_EQ(ParseSymbolCommand(C.Line, Args, Text), C.Code) << C.Line.toStdString();
    EXPECT_EQ(Args, C.Args) << C.Line.toStdString();
    EXPECT_EQ(Text, C.Text) << C.Line.toStdString();
  }
  TSymbolBlock Block;
  Block.Lines = QStringList{"scale(12,0,0)", "select(1)", "text(0,1,2,0,1,0,1,35,0,0,\"窓\")", ""};
  // Each row is the command's code, a comma and its arguments. A text command adds a second row
  // holding only its string, so four block lines give five rows here; the empty line becomes the
  // code -1 with nothing after the comma.
  EXPECT_EQ(ConvertSymbolBlock(Block),
            QStringList({"0,12,0,0", "1,1", "5,0,1,2,0,1,0,1,35,0,0", "窓", "-1,"}));
  // The numbers before a trailing comma are read.
  EXPECT_EQ(SymbolNumbers("0,1,2,"), (std::vector<double>{0, 1, 2}));
}

// A file is read whole or not at all: a block after 5 MB of comments keeps
// every one of its lines; a file beyond the limit is refused, saying so,
// and gives no block (never the part of one).
TEST(LineSymbolFile, ALargeFileIsReadWholeOrRefused) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Large = Dir.filePath(QStringLiteral("large.mvh"));
  {
    // The enclosing braces end F's life, which flushes and closes the file before it is loaded
    // below.
    QFile F(Large);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("mvh\r\n");
    // Each comment is 2 + 98 + 2 = 102 bytes, so 50000 of them put 5,100,000 bytes ahead of the
    // block. A reader that stopped early would lose the block or part of it.
    const QByteArray Comment = "# " + QByteArray(98, 'c') + "\r\n";
    for (int I = 0; I < 50000; ++I) F.write(Comment);
    F.write("begin \"late\"\r\n");
    // Both %1 marks take the same I, so every line has its own height and the last one, 199, shows
    // that the end was reached.
    for (int I = 0; I < 200; ++I) F.write(QStringLiteral("line(0,0,%1,10,%1,1,1,1)\r\n").arg(I).toLatin1());
    F.write("end\r\n");
  }
  const TLineSymbolFile Read = LoadLineSymbolFile(Large);
  EXPECT_TRUE(Read.Error.isEmpty());
  ASSERT_EQ(Read.Blocks.size(), 1u);
  // 200 drawn lines plus the default scale line put in front of them.
  EXPECT_EQ(Read.Blocks[0].Lines.size(), 201);
  EXPECT_EQ(Read.Blocks[0].Lines.last(), QStringLiteral("line(0,0,199,10,199,1,1,1)"));

  // Beyond the limit: the same file grown (with zeros, which cost no disk).
  QFile Grown(Large);
  // One byte over is the smallest size that must be refused, so this also pins the comparison at
  // the limit itself.
  ASSERT_TRUE(Grown.resize(kMaxSymbolFileBytes + 1));
  const TLineSymbolFile Refused = LoadLineSymbolFile(Large);
  EXPECT_FALSE(Refused.HasHeader);
  EXPECT_TRUE(Refused.Blocks.empty());
  EXPECT_EQ(Refused.Error, QStringLiteral("線記号ファイル\n") + QDir::toNativeSeparators(Large) +
                               QStringLiteral("\nを読み込めません。\n") +
                               mvk::FileTooLargeText(kMaxSymbolFileBytes + 1, kMaxSymbolFileBytes));
}

TEST(LineSymbolFile, PreviewScaleAndPlacement) {
  const struct {
    // The larger of the first two numbers sets the scale: R is 95 over twice that number, so {10,
    // 20, 1} gives 95 / 40 = 2.375. The fourth and fifth numbers shift the drawing by that many
    // units times R, so 2 and -4 at R = 4.75 give 9.5 and -19; a fourth without a fifth shifts
    // nothing.
    std::vector<double> N;
    bool Ok;
    double R, TextFactor, Px, Py;
  } Cases[] = {
      {{12, 0, 0}, true, 95.0 / 24, 95.0 / 24, 0, 0},
      {{10, 20, 1}, true, 95.0 / 40, 3.8, 0, 0},
      {{10, 5, 0, 2, -4}, true, 95.0 / 20, 95.0 / 20, 2 * 95.0 / 20, -4 * 95.0 / 20},
      {{10, 5, 0, 2}, true, 95.0 / 20, 95.0 / 20, 0, 0},
      {{0, 0, 0}, false, 0, 0, 0, 0},
      {{-3, 5, 0}, false, 0, 0, 0, 0},
      {{}, false, 0, 0, 0, 0},
  };
  for (const auto& C : Cases) {
    TSymbolScale S;
    ASSERT_EQ(SymbolScaleOf(C.N, S), C.Ok);
    // A refused scale is checked only by its return value; what S then holds is not part of the
    // test.
    if (!C.Ok) continue;
    EXPECT_DOUBLE_EQ(S.R, C.R);
    EXPECT_DOUBLE_EQ(S.TextFactor, C.TextFactor);
    EXPECT_DOUBLE_EQ(S.Px, C.Px);
    EXPECT_DOUBLE_EQ(S.Py, C.Py);
  }

  const TLineSymbolFile F =
      ParseLineSymbolText("mvh\nbegin \"d\"\nscale(0,0,0)\nselect(1)\nline(0,0,0,12,0,3,1,0)\ntext(0,0,0,0,1,0,2,1,0,0,\"A\")\nend\n");
  TMvkCanvasModel Canvas;
  Canvas.SetSize(125, 143);
  PreviewSymbolBlock(F.Blocks[0], Canvas);
  // The refused scale draws with the default 12: 12 units are 47.5 mm.
  TMvkList& Lines = *Canvas.DocLists[lkLines];
  // One line comes from select(1), the reference drawn first, and one from the line command. The
  // text goes to its own list, counted at the end.
  ASSERT_EQ(Lines.Count(), 2);
  const auto& Reference = static_cast<TMvkLine&>(*Lines.Item(0));
  EXPECT_EQ(Reference.LineType, 9);
  EXPECT_FLOAT_EQ(Reference.EndPos.X, 50.0f);
  const auto& Drawn = static_cast<TMvkLine&>(*Lines.Item(1));
  EXPECT_EQ(Drawn.Layer, 1);
  // The symbol's origin lies at x = 50, so the 12-unit line ends at 50 + 47.5 = 97.5.
  EXPECT_FLOAT_EQ(Drawn.EndPos.X, static_cast<float>(50 + 12 * 95.0 / 24));
  EXPECT_EQ(Canvas.DocLists[lkTexts]->Count(), 1);
}

}  // namespace

// A file written by hand is read in the encoding its editor wrote: the
// names of its blocks and the texts it places are the characters typed.
TEST(LineSymbolFile, ReadInTheEncodingItWasWrittenIn) {
  // The block name and the placed text are both non-ASCII, so decoding with the wrong encoding
  // changes a compared string.
  const QStringList Lines = {QStringLiteral("mvh"), QStringLiteral("begin \"扉\""),
                             QStringLiteral("text(0,0,0,0,0,0,1,3,0,1,\"開き\")"), QStringLiteral("end")};
  QTemporaryDir Dir;
  const auto Files = mvk::test::EveryTextEncoding(Dir.path(), QStringLiteral("doors.mvh"), Lines);
  // Keeps the loop from passing with too few files to compare.
  ASSERT_GE(Files.size(), 4u);
  for (const auto& F : Files) {
    const TLineSymbolFile Read = LoadLineSymbolFile(F.Path);
    ASSERT_EQ(Read.Blocks.size(), 1u) << F.Encoding.toStdString();
    EXPECT_EQ(Read.Blocks[0].Name, QStringLiteral("扉")) << F.Encoding.toStdString();
    EXPECT_EQ(Read.Blocks[0].Lines.last(), QStringLiteral("text(0,0,0,0,0,0,1,3,0,1,\"開き\")")) << F.Encoding.toStdString();
  }
}
