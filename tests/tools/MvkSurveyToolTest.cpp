// mvksurvey run as a program on the survey fixtures: the rows it prints,
// conversion with --write, and its failures.

#ifdef MVKSURVEY_PATH

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <clocale>
#include <string>

#include "tests/survey/TwoDecimalRectangles.h"

namespace {

// Exit stays -1 until a run has ended normally, so a crash or a timeout can't be taken for one of
// the exit codes the tests expect (0, 1 or 2).
struct TSurveyRun {
  int Exit = -1;
  QString Out, Err;
};

// LOCALE, when given, is the tool's whole locale (LC_ALL).
TSurveyRun RunSurveyTool(const QStringList& Args, const char* Locale = nullptr) {
  QProcess P;
  if (Locale != nullptr) {
    // setProcessEnvironment replaces the whole environment, so the copy starts from the system's.
    // LC_ALL overrides LANG and the other LC_ variables, whatever the machine running the tests
    // has set.
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(Locale));
    P.setProcessEnvironment(Env);
  }
  P.start(QStringLiteral(MVKSURVEY_PATH), Args);
  TSurveyRun R;
  // waitForFinished is also false when the program can't be started. ADD_FAILURE marks the test
  // failed but doesn't leave the function; ASSERT_ macros can't be used here because the function
  // returns a value.
  if (!P.waitForFinished(60000) || P.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << "mvksurvey did not finish normally";
    return R;
  }
  R.Exit = P.exitCode();
  R.Out = QString::fromUtf8(P.readAllStandardOutput());
  R.Err = QString::fromUtf8(P.readAllStandardError());
  return R;
}

// A file of BYTES named NAME in DIR; its path.
QString WriteFile(const QTemporaryDir& Dir, const char* Name, const char* Bytes) {
  const QString Path = Dir.filePath(QString::fromLatin1(Name));
  QFile F(Path);
  EXPECT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(Bytes);
  // F closes as it goes out of scope on return, so the bytes are out of its buffer before a caller
  // hands the path to another process.
  return Path;
}

QString SurveyFixture(const char* Name) { return QStringLiteral(MORVEK_FIXTURES_DIR "/survey/") + Name; }

}  // namespace

TEST(MvkSurvey, PrintsTheNamedRowsOfEachFormat) {
  // FirstLine is compared whole, padding blanks included, so a changed column width fails as well
  // as a changed value. Lines counts all the rows printed.
  struct {
    const char* File;
    const char* FirstLine;
    int Lines;
  } Cases[] = {
      {"blocks-lf.sim", "   1|境界１|  -1234.567|   5678.901|  12.345|3|1.0|0|||2|", 3},
      {"points.csv", "   1|境界１|  -1234.567|   5678.901|  12.345|3|1.2|2|木杭|メモ|2|", 2},
      {"two-stations.nst", "   1|P1|  19.4500| 12.345|  88.3000|3|1.2|0||1.600||", 2},
  };
  for (const auto& C : Cases) {
    const TSurveyRun R = RunSurveyTool({SurveyFixture(C.File)});
    EXPECT_EQ(R.Exit, 0) << C.File << R.Err.toStdString();
    // Empty parts are skipped because the newline that ends the output would otherwise count as
    // one more line.
    const QStringList Lines = R.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // ASSERT, not EXPECT: first() must not be called on an empty list. It also ends the test, so
    // the cases after a wrong count aren't run.
    ASSERT_EQ(Lines.size(), C.Lines) << C.File;
    EXPECT_EQ(Lines.first(), QString::fromUtf8(C.FirstLine)) << C.File;
  }
}

// Two runs in a chain: CSV to SIMA, then that SIMA file to CSV. The second run prints the rows it
// read, so its output shows what the SIMA file kept. Row 1 goes in with 1.2, 2, 木杭 and メモ and
// comes back with 1.0, 0 and two blank fields.
TEST(MvkSurvey, WritesThroughTheWriterOfTheExtensionAndReadsItBack) {
  QTemporaryDir Dir;
  const QString Csv = Dir.filePath(QStringLiteral("out.csv"));
  const QString Sima = Dir.filePath(QStringLiteral("out.sim"));
  const TSurveyRun First = RunSurveyTool({SurveyFixture("points.csv"), QStringLiteral("--write"), Sima});
  ASSERT_EQ(First.Exit, 0) << First.Err.toStdString();
  const TSurveyRun Second = RunSurveyTool({Sima, QStringLiteral("--write"), Csv});
  ASSERT_EQ(Second.Exit, 0);
  // SIMA keeps number, name, coordinates and elevation only.
  EXPECT_EQ(Second.Out.split(QLatin1Char('\n')).first(),
            QStringLiteral("   1|境界１|  -1234.567|   5678.901|  12.345|3|1.0|0|||2|"));
  EXPECT_TRUE(QFile::exists(Csv));
}

TEST(MvkSurvey, AFieldBookWrittenReadsBackWithItsStationAndFirstNumber) {
  QTemporaryDir Dir;
  const QString Out = Dir.filePath(QStringLiteral("out.nst"));
  const TSurveyRun First = RunSurveyTool({SurveyFixture("two-stations.nst"), QStringLiteral("--write"), Out});
  ASSERT_EQ(First.Exit, 0) << First.Err.toStdString();
  QFile Written(Out);
  ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
  // Latin-1 turns each byte into one character, so the checks below look at the bytes as written,
  // with their CR LF line ends.
  const QString Text = QString::fromLatin1(Written.readAll());
  // The \r\n in front ties the record to the start of a line; the one behind makes sure that no
  // further field follows.
  EXPECT_TRUE(Text.contains(QStringLiteral("\r\nD,T1,,1.500,0,9911003,,,\r\n"))) << Text.toStdString();
  EXPECT_TRUE(Text.contains(QStringLiteral("\r\nF,T2,,1.000,r9001,0.0000,90.0000,25.000,"))) << Text.toStdString();
  // endsWith rather than contains: nothing may come after the # line.
  EXPECT_TRUE(Text.endsWith(QStringLiteral("\r\nZ,\r\n#,15\r\n"))) << Text.toStdString();
  const TSurveyRun Second = RunSurveyTool({Out});
  ASSERT_EQ(Second.Exit, 0) << Second.Err.toStdString();
  // Equal output for the original and the written copy means that the round trip changed none of
  // the values the tool prints.
  EXPECT_EQ(Second.Out, First.Out);
  EXPECT_TRUE(Second.Err.isEmpty()) << Second.Err.toStdString();
}

TEST(MvkSurvey, AFailedReadExitsWithTheReadersMessage) {
  QTemporaryDir Dir;
  // The message counts lines and fields from 1: "north" is in the second line, after A01, 1 and A,
  // which makes it field 4.
  const QString Bad = WriteFile(Dir, "bad.sim", "A00,\r\nA01,1,A,north,1,\r\n");
  const TSurveyRun R = RunSurveyTool({Bad});
  EXPECT_EQ(R.Exit, 1);
  EXPECT_TRUE(R.Err.contains(QStringLiteral("2行目4列目（Ｘ座標）：座標値が数値ではありません"))) << R.Err.toStdString();
  // Exit 2 stands for a command line that can't be used, here one without a file; exit 1 for a
  // proper command whose file can't be read.
  EXPECT_EQ(RunSurveyTool({}).Exit, 2);
  EXPECT_EQ(RunSurveyTool({Dir.filePath(QStringLiteral("x.txt"))}).Exit, 1);
}

// The rows of a SIMA file as survey points on a new drawing at 1:500: 10 m
// is 20 mm on the paper, every point with its four labels.
TEST(MvkSurvey, PlacesTheRowsOnANewDrawingAtTheSurveyGroupsScale) {
  QTemporaryDir Dir;
  const QString Out = Dir.filePath(QStringLiteral("five.mvk"));
  const QString Sima = QStringLiteral(TOOLS_TEST_DIR "/fixtures/five-points.sim");
  const TSurveyRun R = RunSurveyTool({Sima, QStringLiteral("--drawing"), Out, QStringLiteral("--scale"), QStringLiteral("500")});
  ASSERT_EQ(R.Exit, 0) << R.Err.toStdString();
  QProcess Dump;
  Dump.start(QStringLiteral(MVKDUMP_PATH), {Out});
  ASSERT_TRUE(Dump.waitForFinished(60000));
  const QString Text = QString::fromUtf8(Dump.readAllStandardOutput());
  // The dump gives the scale in hundredths, so 1:500 appears as 50000. The blank after the number
  // keeps a longer number from matching.
  EXPECT_TRUE(Text.contains(QStringLiteral("group 0 state 3 scale 50000 "))) << Text.toStdString();
  EXPECT_TRUE(Text.contains(QStringLiteral("list survey 5")));
  const struct {
    int Number;
    const char* Position;
    const char* Name;
  } Points[] = {{1, "(20,20)", "T1"}, {2, "(80,40)", "T2"}, {3, "(120,100)", "T3"}, {4, "(60,160)", "K4"}, {5, "(200,200)", "K5"}};
  for (const auto& P : Points) {
    // Position is in paper millimetres, worked out as metres x 1000 / 500: 40 m on the ground
    // gives 80 in T2's position. The text in front of it also fixes the attributes each new point
    // gets.
    const QString Head = QStringLiteral("survey[%1] survey g=0 l=0 c=0 lt=0 st=0 sk=0 %2 ").arg(P.Number).arg(QLatin1String(P.Position));
    EXPECT_TRUE(Text.contains(Head)) << P.Number;
    EXPECT_TRUE(Text.contains(QStringLiteral("text=\"%1\" style=0 anchor=1").arg(QLatin1String(P.Name)))) << P.Name;
  }
  // The elevation label shows two decimals, 0.6 mm right of the point.
  EXPECT_TRUE(Text.contains(QStringLiteral("(20.6,18.75)-(25.6,18.75) angle=0 kind=2 text=\"1.50\"")));
}

// The tool takes a scale as the window's scale doors take it: cut to the
// hundredth (1.155 is 1:1.15, never 1:1.16), from 1:0.01 to the largest a
// drawing keeps, and nothing else.
TEST(MvkSurvey, TakesAScaleAsEveryDoorTakesIt) {
  QTemporaryDir Dir;
  const QString Out = Dir.filePath(QStringLiteral("scale.mvk"));
  const QString Sima = QStringLiteral(TOOLS_TEST_DIR "/fixtures/five-points.sim");
  // Kept is the scale in hundredths as the dump prints it. 1.155 is 115.5 hundredths and is cut to
  // 115; 0.009 is cut to 0 and refused. 21474836.47 gives 2147483647, the largest signed 32-bit
  // number, so 21474836.48 is one step too many. "4,5" is refused because a comma is no decimal
  // point.
  const struct {
    const char* Typed;
    const char* Kept;  // empty: refused
  } Cases[] = {{"1.155", "115"}, {"1.15", "115"}, {"0.01", "1"}, {"21474836.47", "2147483647"},
               {"0.009", ""},    {"21474836.48", ""}, {"4,5", ""}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Typed);
    const TSurveyRun R = RunSurveyTool({Sima, QStringLiteral("--drawing"), Out, QStringLiteral("--scale"), QString::fromUtf8(C.Typed)});
    if (*C.Kept == 0) {
      // A refused run has no drawing of its own to dump. All cases share Out, so a dump here could
      // at best show the drawing of an earlier case.
      EXPECT_EQ(R.Exit, 2);
      continue;
    }
    ASSERT_EQ(R.Exit, 0) << R.Err.toStdString();
    QProcess Dump;
    Dump.start(QStringLiteral(MVKDUMP_PATH), {Out});
    ASSERT_TRUE(Dump.waitForFinished(60000));
    const QString Text = QString::fromUtf8(Dump.readAllStandardOutput());
    // The blank after %1 matters here: without it "1" would also be found in a scale of 115. Only
    // the first 600 characters go into a failure message, since the dump can be long.
    EXPECT_TRUE(Text.contains(QStringLiteral("group 0 state 3 scale %1 ").arg(QLatin1String(C.Kept)))) << Text.left(600).toStdString();
  }
}

TEST(MvkSurvey, RefusesAWrongDrawingRequest) {
  QTemporaryDir Dir;
  const QString Out = Dir.filePath(QStringLiteral("x.mvk"));
  const QString Sima = QStringLiteral(TOOLS_TEST_DIR "/fixtures/five-points.sim");
  // Three command lines refused with 2: a scale of zero, a scale without --drawing, and --drawing
  // without a file name after it.
  EXPECT_EQ(RunSurveyTool({Sima, QStringLiteral("--drawing"), Out, QStringLiteral("--scale"), QStringLiteral("0")}).Exit, 2);
  EXPECT_EQ(RunSurveyTool({Sima, QStringLiteral("--scale"), QStringLiteral("500")}).Exit, 2);
  EXPECT_EQ(RunSurveyTool({Sima, QStringLiteral("--drawing")}).Exit, 2);
  // A field book holds angles and distances, not coordinates.
  const TSurveyRun Book = RunSurveyTool({SurveyFixture("two-stations.nst"), QStringLiteral("--drawing"), Out});
  // The command line is in order and the file can be read; its content doesn't fit the request,
  // hence 1 and not 2.
  EXPECT_EQ(Book.Exit, 1);
  // Checked last, so that it covers the run with scale 0 too, which named the same file.
  EXPECT_FALSE(QFile::exists(Out));
}

// Every named row becomes a point or nothing is written: a point that
// would lie off the paper at 1:1 fails the run and names how many.
TEST(MvkSurvey, ADrawingWithARowThatMakesNoPointIsNotWritten) {
  QTemporaryDir Dir;
  // At 1:1 a metre is 1000 mm on the paper. P1 lies at 10000 mm and still makes a point; P2 would
  // lie at 9999999000 mm. So the message counts one row, and P1 isn't written alone.
  const QString Sima = WriteFile(Dir, "far.sim", "A00,\r\nA01,1,P1,10.000,10.000,,\r\nA01,2,P2,9999999.000,10.000,,\r\nA99,\r\n");
  const QString Out = Dir.filePath(QStringLiteral("far.mvk"));
  const TSurveyRun R = RunSurveyTool({Sima, QStringLiteral("--drawing"), Out, QStringLiteral("--scale"), QStringLiteral("1")});
  EXPECT_EQ(R.Exit, 1);
  EXPECT_TRUE(R.Err.contains(QStringLiteral("測点にならない行が1行あります"))) << R.Err.toStdString();
  EXPECT_FALSE(QFile::exists(Out));
}

// The tool in a decimal-comma locale reads the survey files and writes
// SIMA, CSV and drawings byte for byte as in the C locale.
TEST(MvkSurvey, ADecimalCommaLocaleChangesNoByte) {
  // The string setlocale returns may be overwritten by the next call, so it is copied before the
  // locale is tried.
  const std::string Saved = std::setlocale(LC_NUMERIC, nullptr);
  const char* Comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") ? "de_DE.UTF-8" : nullptr;
  // The locale is switched only to find out whether it is installed. It is put back at once so the
  // test's own number formatting stays as it was; the tool gets its locale through LC_ALL.
  std::setlocale(LC_NUMERIC, Saved.c_str());
  if (Comma == nullptr) GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup.sh installs it)";
  QTemporaryDir Dir;
  const QString Five = QStringLiteral(TOOLS_TEST_DIR "/fixtures/five-points.sim");
  QMap<QString, QByteArray> Made[2];
  QString Printed[2];
  for (int i = 0; i < 2; ++i) {
    const char* Locale = i == 0 ? "C" : Comma;
    SCOPED_TRACE(Locale);
    for (const char* Ext : {"sim", "csv", "mvk"}) {
      const QString Out = Dir.filePath(QStringLiteral("%1.%2").arg(i).arg(QLatin1String(Ext)));
      // The 'm' of "mvk" selects --drawing; the other two extensions go through --write.
      QStringList Args{Five, QString::fromLatin1(Ext[0] == 'm' ? "--drawing" : "--write"), Out};
      const TSurveyRun R = RunSurveyTool(Args, Locale);
      ASSERT_EQ(R.Exit, 0) << R.Err.toStdString();
      // Printed gathers the output of all four runs in one locale: the three conversions and then
      // the read-back of the CSV file. One comparison below covers them all.
      Printed[i] += R.Out;
      QFile File(Out);
      ASSERT_TRUE(File.open(QIODevice::ReadOnly));
      Made[i][QLatin1String(Ext)] = File.readAll();
    }
    // What it wrote reads back in the same locale.
    const TSurveyRun Back = RunSurveyTool({Dir.filePath(QStringLiteral("%1.csv").arg(i))}, Locale);
    EXPECT_EQ(Back.Exit, 0) << Back.Err.toStdString();
    Printed[i] += Back.Out;
  }
  // Comparing the two locales alone would pass if both wrote the same wrong form, so one row is
  // also checked against fixed text with decimal points.
  EXPECT_TRUE(Made[0][QStringLiteral("sim")].contains("A01,   1,T1,     10.000,     10.000,   1.500,\r\n"));
  EXPECT_EQ(Printed[0], Printed[1]);
  for (const char* Ext : {"sim", "csv"}) EXPECT_EQ(Made[0][QLatin1String(Ext)], Made[1][QLatin1String(Ext)]) << Ext;
  // A drawing holds its own name; the points in it are the same.
  QString Dumps[2];
  for (int i = 0; i < 2; ++i) {
    QProcess Dump;
    // Both dumps run in the test's own environment, not in the locale under test, so a difference
    // between them comes from the drawing files.
    Dump.start(QStringLiteral(MVKDUMP_PATH), {Dir.filePath(QStringLiteral("%1.mvk").arg(i))});
    ASSERT_TRUE(Dump.waitForFinished(60000));
    const QString Text = QString::fromUtf8(Dump.readAllStandardOutput());
    // The text before the survey list is cut off, since it can differ with the drawing's name.
    Dumps[i] = Text.mid(Text.indexOf(QStringLiteral("list survey")));
  }
  // If the list isn't there, indexOf gives -1 and mid returns the whole text. This check catches
  // that before the two dumps are compared.
  EXPECT_TRUE(Dumps[1].startsWith(QStringLiteral("list survey 5"))) << Dumps[1].toStdString();
  EXPECT_EQ(Dumps[0], Dumps[1]);
}

// The area table of the parcel through the four corners of a 30 m x 40 m
// rectangle, with the tsubo row and the calculation part.
TEST(MvkSurvey, PrintsTheAreaTableOfAParcel) {
  const QString Rect = QStringLiteral(TOOLS_TEST_DIR "/fixtures/rect-30x40.sim");
  const TSurveyRun R = RunSurveyTool({Rect, QStringLiteral("--area"), QStringLiteral("1,2,3,4")});
  ASSERT_EQ(R.Exit, 0) << R.Err.toStdString();
  const QStringList Lines = R.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(Lines.size(), 10) << R.Out.toStdString();
  EXPECT_EQ(Lines[1], QStringLiteral("測点名|Ｘ座標|Ｙ座標|Ｘ－Ｘ|Ｙ(X-X)"));
  // R2 has Y 0, so its product is 0 although its X difference is 30.
  EXPECT_EQ(Lines[3], QStringLiteral(" R2|     30.000|      0.000|   30.000|      0.0000000"));
  // The sums follow from one another: 2400 is twice the area, half of it is 1200, and 1200 x
  // 0.3025 gives 363.00 tsubo.
  EXPECT_EQ(Lines[6], QStringLiteral("倍面積|||   2400.0000000|"));
  EXPECT_EQ(Lines[7], QStringLiteral("面　積|||   1200.0000000|"));
  EXPECT_EQ(Lines[8], QStringLiteral("地　積|||   1200.00㎡|"));
  EXPECT_EQ(Lines[9], QStringLiteral("坪　数|||    363.00坪|"));
  // Without the calculation part the summary moves under "Ｘ座標".
  const TSurveyRun Plain = RunSurveyTool({Rect, QStringLiteral("--area"), QStringLiteral("1,2,3,4"),
                                          QStringLiteral("--area-options"), QStringLiteral("000000")});
  // endsWith also shows that no tsubo row follows the area when all six options are 0.
  EXPECT_TRUE(Plain.Out.endsWith(QStringLiteral("地　積|   1200.00㎡|\n"))) << Plain.Out.toStdString();
}

// Sixty rectangles of two-decimal areas in one SIMA file, one --area each:
// every table says its area and tsubo exactly.
TEST(MvkSurvey, PrintsTwoDecimalAreasExactly) {
  const std::vector<TTwoDecimalRectangle> Rects = TwoDecimalRectangles(60);
  QTemporaryDir Dir;
  const QString Sima = Dir.filePath(QStringLiteral("rects.sim"));
  QFile F(Sima);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("G00,03,rects,\r\nZ00,rectangles,\r\nA00,\r\n");
  QStringList Args{Sima};
  int N = 0;
  for (const TTwoDecimalRectangle& R : Rects) {
    // The corners go round the rectangle in order. Listed crosswise, the same four points would
    // give another area.
    const double Corners[4][2] = {{0, 0}, {R.Side1(), 0}, {R.Side1(), R.Side2()}, {0, R.Side2()}};
    QStringList Numbers;
    for (const auto& C : Corners) {
      // N runs on through all the rectangles, so point numbers never repeat in the file: the first
      // parcel is 1,2,3,4, the second 5,6,7,8.
      ++N;
      F.write(QStringLiteral("A01,%1,P%1,%2,%3,0.000,\r\n").arg(N).arg(C[0], 0, 'f', 3).arg(C[1], 0, 'f', 3).toLatin1());
      Numbers << QString::number(N);
    }
    Args << QStringLiteral("--area") << Numbers.join(QLatin1Char(','));
  }
  F.write("A99,\r\n");
  // Closed before the tool starts; bytes still in F's buffer wouldn't be seen by another process.
  F.close();
  const TSurveyRun Run = RunSurveyTool(Args);
  ASSERT_EQ(Run.Exit, 0) << Run.Err.toStdString();
  QStringList Areas, Tsubo;
  for (const QString& Line : Run.Out.split(QLatin1Char('\n'))) {
    if (Line.startsWith(QStringLiteral("地　積|"))) Areas << Line.section(QLatin1Char('|'), 3, 3).trimmed();
    if (Line.startsWith(QStringLiteral("坪　数|"))) Tsubo << Line.section(QLatin1Char('|'), 3, 3).trimmed();
  }
  // The counts come first because the loop indexes both lists up to 59.
  ASSERT_EQ(Areas.size(), 60);
  ASSERT_EQ(Tsubo.size(), 60);
  for (int i = 0; i < 60; ++i) {
    const TTwoDecimalRectangle& R = Rects[static_cast<std::size_t>(i)];
    // The expected text is built from a count of hundredths and compared as text, so no tolerance
    // can hide a last digit that is off by one.
    EXPECT_EQ(Areas[i], HundredthsText(R.AreaHundredths()) + QStringLiteral("㎡")) << R.Metres << " x " << R.Hundredths;
    EXPECT_EQ(Tsubo[i], HundredthsText(R.TsuboHundredths()) + QStringLiteral("坪")) << R.Metres << " x " << R.Hundredths;
  }
}

TEST(MvkSurvey, RefusesAWrongAreaRequest) {
  const QString Rect = QStringLiteral(TOOLS_TEST_DIR "/fixtures/rect-30x40.sim");
  // A well-formed list with a number the file lacks fails with 1 and names that number; the lists
  // in the loop below are malformed and give 2. "0,1" is among them, as 0 is not accepted for a
  // point number.
  const TSurveyRun Missing = RunSurveyTool({Rect, QStringLiteral("--area"), QStringLiteral("1,2,9")});
  EXPECT_EQ(Missing.Exit, 1);
  EXPECT_TRUE(Missing.Err.contains(QStringLiteral("測点がありません：9"))) << Missing.Err.toStdString();
  for (const char* Bad : {"1,x", "", "0,1"}) {
    EXPECT_EQ(RunSurveyTool({Rect, QStringLiteral("--area"), QString::fromUtf8(Bad)}).Exit, 2) << Bad;
  }
  EXPECT_EQ(RunSurveyTool({Rect, QStringLiteral("--area"), QStringLiteral("1,2"), QStringLiteral("--area-options"),
                           QStringLiteral("0012")}).Exit, 2);
  // Six digits are the accepted form, but options without --area are refused.
  EXPECT_EQ(RunSurveyTool({Rect, QStringLiteral("--area-options"), QStringLiteral("001010")}).Exit, 2);
}

// 120 points printed into a PDF: three pages numbered "- n -", every point
// on exactly one line (read back with pdftotext where it is installed).
TEST(MvkSurvey, PrintsAReportOfEveryRowOnceWithPageNumbers) {
  QTemporaryDir Dir;
  const QString Sima = Dir.filePath(QStringLiteral("many.sim"));
  QFile F(Sima);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("G00,03,many,\r\nZ00,points,\r\nA00,\r\n");
  // %1 stands three times and takes N each time, %2 takes 2N: point 3 becomes
  // "A01,3,Q3,3.000,6.000,1.000,".
  for (int N = 1; N <= 120; ++N) F.write(QStringLiteral("A01,%1,Q%1,%1.000,%2.000,1.000,\r\n").arg(N).arg(N * 2).toLatin1());
  F.write("A99,\r\n");
  F.close();
  const QString Pdf = Dir.filePath(QStringLiteral("report.pdf"));
  const TSurveyRun R = RunSurveyTool({Sima, QStringLiteral("--report"), Pdf});
  ASSERT_EQ(R.Exit, 0) << R.Err.toStdString();
  ASSERT_TRUE(QFile::exists(Pdf));
  QProcess ToText;
  ToText.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  // waitForFinished is also false when pdftotext isn't there to start. The tool's exit code and
  // the existence of the PDF have been checked by then.
  if (!ToText.waitForFinished(60000) || ToText.exitCode() != 0) GTEST_SKIP() << "pdftotext is not available";
  const QString Text = QString::fromUtf8(ToText.readAllStandardOutput());
  // "- n -": pdftotext may drop the narrow blanks around the number.
  for (int Page = 1; Page <= 4; ++Page) {
    const QRegularExpression Number(QStringLiteral("-\\s*%1\\s*-").arg(Page));
    EXPECT_EQ(Text.count(Number), Page <= 3 ? 1 : 0) << Page;
  }
  // The title stands once on each of the three pages.
  EXPECT_EQ(Text.count(QStringLiteral("測点座標一覧表")), 3);
  for (int N = 1; N <= 120; ++N) {
    // The word boundaries keep Q1 from being counted in Q10 or Q120. A count of 1 catches a row
    // lost at a page break as well as one printed on both pages.
    const QRegularExpression Name(QStringLiteral("\\bQ%1\\b").arg(N));
    EXPECT_EQ(Text.count(Name), 1) << "Q" << N;
  }
  // --report and --area each work alone, and points 1 to 3 exist, so the exit code 2 comes from
  // asking for both together.
  EXPECT_EQ(RunSurveyTool({Sima, QStringLiteral("--report"), Pdf, QStringLiteral("--area"), QStringLiteral("1,2,3")}).Exit, 2);
}

#endif  // MVKSURVEY_PATH
