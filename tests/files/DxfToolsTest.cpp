// Other programs accept what the DXF writer writes: ezdxf's audit finds no
// error and LibreCAD draws it. Each test is skipped where its program is
// not installed (python3-ezdxf, librecad).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "DxfTestSupport.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "files/MvkDxfWriter.h"

namespace {

// The defaults describe a run that failed, so RunProgram can return early without setting anything
// more.
struct TRun {
  bool Started = false;
  int ExitCode = -1;
  QString Output;
};

// Error output is merged into the standard output, so a failing test can print whatever the
// program said. The time limit applies to the run itself; the start has 10 seconds of its own.
TRun RunProgram(const QString& Program, const QStringList& Args, int TimeoutMs = 120000) {
  QProcess P;
  P.setProcessChannelMode(QProcess::MergedChannels);
  P.start(Program, Args);
  TRun R;
  R.Started = P.waitForStarted(10000);
  if (!R.Started) return R;
  if (!P.waitForFinished(TimeoutMs)) {
    // After the kill the process is waited for, so that P is not destroyed while it still runs.
    // The exit code stays -1 and the output empty.
    P.kill();
    P.waitForFinished();
    return R;
  }
  // After a crash exitCode() has no valid value, hence -1.
  R.ExitCode = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
  R.Output = QString::fromUtf8(P.readAll());
  return R;
}

// The file is closed when F goes out of scope, so the data is on disk before another program opens
// the returned path. Checks are EXPECT because a function that returns a value cannot use ASSERT.
QString WriteDrawing(const QTemporaryDir& Dir, const TMvkWorkData& Doc, const QString& Name) {
  const QString Path = Dir.filePath(Name);
  QFile F(Path);
  EXPECT_TRUE(F.open(QIODevice::WriteOnly));
  EXPECT_TRUE(WriteDxfDrawing(F, Doc, {}));
  return Path;
}

TEST(DxfTools, EzdxfAuditFindsNoError) {
  const QString Python = PythonWithEzdxf();
  if (Python.isEmpty()) GTEST_SKIP() << "python3-ezdxf is not installed";
  QTemporaryDir Dir;
  const QString Every = WriteDrawing(Dir, *DxfEveryKindDoc(100), "every.dxf");
  // A drawing without entities still needs a valid header and tables.
  const QString Empty = WriteDrawing(Dir, *DxfTestDoc(1), "empty.dxf");
  for (const QString& File : {Every, Empty}) {
    SCOPED_TRACE(File.toStdString());
    const TRun R = RunProgram(Python, {"-m", "ezdxf", "audit", File});
    EXPECT_EQ(R.ExitCode, 0) << R.Output.toStdString();
    // The audit's own words are checked besides the exit code, so a run that ended normally
    // without this verdict does not pass.
    EXPECT_TRUE(R.Output.contains("No errors found")) << R.Output.toStdString();
  }
}

// Texts that look like the escapes of DXF strings ("\U+xxxx", "\M+nxxxx",
// the caret notation) come back as written in ezdxf's reading (its
// recovering reader decodes "\U+" as AutoCAD does).
TEST(DxfTools, EzdxfReadsEscapeLikeTextsAsWritten) {
  const QString Python = PythonWithEzdxf();
  if (Python.isEmpty()) GTEST_SKIP() << "python3-ezdxf is not installed";
  QTemporaryDir Dir;
  auto Doc = DxfTestDoc(1);
  const QStringList Texts{QStringLiteral("C:\\Users\\U+0041"), QStringLiteral("\\M+1815A"), QStringLiteral("a^b ^I")};
  for (int i = 0; i < Texts.size(); ++i) {
    Doc->Lists[lkTexts]->InsertData(std::make_unique<TMvkText>(TFPoint{10, 10.0f + 10 * i}, 0, 1,
                                                               Texts[i].toStdString(), 0.0f, TFPoint{20, 10}, 0, 0, 0));
  }
  const QString File = WriteDrawing(Dir, *Doc, "escapes.dxf");
  // The script writes UTF-8 bytes straight to the output buffer, so the result does not depend on
  // the console's encoding. It sorts the texts, as the test does with its own, which leaves the
  // order of entities in the file out of the comparison.
  const TRun R = RunProgram(Python, {"-c",
                                     "import sys\nfrom ezdxf import recover\n"
                                     "d, a = recover.readfile(sys.argv[1])\n"
                                     "sys.stdout.buffer.write('\\n'.join(sorted(e.plain_text() for e in "
                                     "d.modelspace().query('TEXT'))).encode('utf-8'))",
                                     File});
  ASSERT_EQ(R.ExitCode, 0) << R.Output.toStdString();
  QStringList Sorted = Texts;
  Sorted.sort();
  EXPECT_EQ(R.Output, Sorted.join(QLatin1Char('\n')));
}

TEST(DxfTools, LibreCadDrawsTheFile) {
  const QString LibreCad = QStandardPaths::findExecutable("librecad");
  if (LibreCad.isEmpty()) GTEST_SKIP() << "librecad is not installed";
  QTemporaryDir Dir;
  const QString File = WriteDrawing(Dir, *DxfEveryKindDoc(100), "every.dxf");
  const TRun R = RunProgram(LibreCad, {"dxf2pdf", "-a", "-t", Dir.path(), File});
  ASSERT_EQ(R.ExitCode, 0) << R.Output.toStdString();
  const QString Pdf = Dir.filePath("every.pdf");
  ASSERT_TRUE(QFile::exists(Pdf)) << R.Output.toStdString();
  const QString Pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  // Without pdftoppm the test ends here and passes on the strength of the PDF alone.
  if (Pdftoppm.isEmpty()) return;
  // Something is drawn on the page: the drawing, not an empty sheet.
  ASSERT_EQ(
      RunProgram(Pdftoppm, {"-r", "30", "-png", "-singlefile", Pdf, Dir.filePath("page")}).ExitCode,
      0);
  const QImage Page(Dir.filePath("page.png"));
  ASSERT_FALSE(Page.isNull());
  // Counts pixels clearly darker than white (grey below 200 of 255). More than 200 of them at 30
  // dpi are asked for, so a few stray dots do not count as a drawing.
  int Inked = 0;
  for (int y = 0; y < Page.height(); ++y) {
    for (int x = 0; x < Page.width(); ++x) Inked += qGray(Page.pixel(x, y)) < 200;
  }
  EXPECT_GT(Inked, 200);
}

}  // namespace
