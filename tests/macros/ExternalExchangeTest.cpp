// The exchange with an outside program: the numbers and records sent, the
// result read back (or refused whole), and a real run of the test program
// tests/fixtures/macros/joinpoints.sh.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkCurve.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkUndoLog.h"
#include "macros/ExternalTransform.h"
#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"

namespace {

QString Fixture(const QString& Name) {
  return QString::fromLocal8Bit(qgetenv("MORVEK_FIXTURES")) + QStringLiteral("/macros/") + Name;
}

QByteArray ReadAll(const QString& Path) {
  QFile F(Path);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

class ExternalRunTest : public ::testing::Test {
 protected:
  // The test program copied into a scratch folder under Name.
  QString Install(const QString& Name) {
    const QString Path = Dir.filePath(Name);
    EXPECT_TRUE(QFile::copy(Fixture(QStringLiteral("joinpoints.sh")), Path));
    QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return Path;
  }
  void Load(const QString& Path) {
    TBatchDefinition Def;
    QString Error;
    ASSERT_TRUE(LoadBatchFile(Path, Def, Error)) << Error.toStdString();
    T.Reset(Def);
  }
  // Gives the two points and runs the exchange.
  TExchangeOutcome RunWithPoints(TFPoint A, TFPoint B) {
    TPointPrompt P;
    EXPECT_TRUE(T.PointPrompt(P));
    T.AddPoint(A);
    EXPECT_TRUE(T.PointPrompt(P));
    T.AddPoint(B);
    EXPECT_FALSE(T.PointPrompt(P));
    return T.Run(Canvas, Settings, Counts);
  }
  // Makes the test program hand back Text as its result.
  void Reply(const char* Text) {
    QFile F(Dir.filePath(QStringLiteral("reply.txt")));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(Text);
  }
  QStringList Calls() const {
    return QString::fromUtf8(ReadAll(Dir.filePath(QStringLiteral("calls.log")))).split('\n', Qt::SkipEmptyParts);
  }
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Settings.InvScale = 0.5;  // 1:2
    Canvas.DocLists[lkLines]->InsertInLayer(
        0, 0, std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{5, 0}, 1, 1, stSelected, 0, 0));
  }
  QTemporaryDir Dir;
  TMvkCanvasModel Canvas;
  TExchangeSettings Settings;
  TExternalTransform T;
  int Counts[10] = {};
};

}  // namespace

TEST(ExchangeFile, NumbersInTheExchangeForm) {
  const struct {
    double V;
    const char* Text;
  } Cases[] = {{0, "0.0000000E+000"}, {12.5, "1.2500000E+001"}, {-0.001, "-1.0000000E-003"}, {1e120, "1.0000000E+120"}};
  for (const auto& C : Cases) EXPECT_EQ(ExchangeNumber(C.V), QString::fromLatin1(C.Text));
}

TEST(ExchangeFile, ResultRecordsAreCheckedWhole) {
  const TExchangeContext Start;
  const struct {
    const char* Text;
    bool Ok;
    int Ops;
    int Skipped;  // records left out
  } Cases[] = {
      {"lg A\r\nly1\r\nlc3\r\n 0 0 10 10\r\npl\r\n1 2 3 4\r\n#\r\npt 1 2\r\nci 0 0 10\r\nci 0 0 10 0 90\r\n", true, 7,
       0},
      {"ch 0 0 1 0 \"abc\r\nhd\r\nh#note\r\nunknown\r\n\r\n", true, 3, 0},
      {" 0 0 10\r\n", false, 0, 0},             // a line with three numbers
      {" 0 0 10 10\r\n 1 2 3", false, 0, 0},    // the last line cut short
      {"ch 0 0 1 0 abc\r\n", false, 0, 0},      // a text without its quote
      {"lgG\r\n", false, 0, 0},                 // no hexadecimal digit
      {"lt 99\r\n", false, 0, 0},
      {" 0 0 x 1\r\n", false, 0, 0},            // a number that cannot be read
      {"hq\r\n 0 0 1 1\r\n", true, 0, 0},       // the program did not run
      // Records whose numbers make no entity: that record alone is left out.
      {"ci 0 0 10 5\r\npt 1 2\r\n", true, 1, 1},  // a circle of four numbers
      {"ci 1 2 3 4 5 6 7 8\r\npt 1 2\r\n", true, 1, 1},  // of eight
      {"ci 1 2\r\nci 1 2 3 4 5 6 7 8 9\r\n", true, 0, 2},
      {" 0 0 nan 1\r\n 0 0 1 1\r\n", true, 1, 1},
      {" 0 0 -inf 1\r\n", true, 0, 1},
      // Finite numbers are real lengths, judged once on the paper.
      {" 0 0 1e300 1\r\n", true, 1, 0},
      {"pt 1e10 0\r\n", true, 1, 0},
      {"ch 0 0 nan 0 \"abc\r\n", true, 0, 1},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    TExchangeResult R;
    QString Error;
    EXPECT_EQ(ParseExchangeResult(QByteArray(C.Text), Start, R, Error), C.Ok);
    EXPECT_EQ(static_cast<int>(R.Ops.size()), C.Ops);
    EXPECT_EQ(R.Skipped, C.Skipped);
    EXPECT_EQ(Error.isEmpty(), C.Ok);
  }
  TExchangeResult R;
  QString Error;
  // The program's own message stands on the line after the box's heading.
  const std::string He = mvk::QStringToCp932(QStringLiteral("he範囲が違います\r\n"));
  ASSERT_TRUE(ParseExchangeResult(QByteArray::fromStdString(He), Start, R, Error));
  EXPECT_TRUE(R.Stopped);
  EXPECT_EQ(R.StopMessage, QStringLiteral("外部プログラムからのメッセージ\n範囲が違います"));
  R = TExchangeResult{};
  ASSERT_TRUE(ParseExchangeResult("lg A\r\nly1\r\nlc3\r\n 0 0 10 10\r\n", Start, R, Error));
  EXPECT_EQ(R.Ops[0].Context().Group, 10);
  EXPECT_EQ(R.Ops[0].Context().Layer, 1);
  EXPECT_EQ(R.Ops[0].Context().Color, 3);
}

// Records that change nothing make no operation, however many there are:
// a result of them is held at no cost beyond its file.
TEST(ExchangeFile, RecordsThatChangeNothingMakeNoOperation) {
  const struct {
    const char* Record;
    int Ops;  // for 1000 of them
  } Cases[] = {
      {"#\r\n", 0},                             // no polyline open
      {"pl\r\n", 0},                            // polylines without a segment
      {"pl\r\n#\r\n", 0},
      {"pl\r\npt 1 2\r\n#\r\n", 3000},          // the points, within a start and an end
      {"hd\r\n", 1},                            // the first deletion only
      {"lc1\r\nlt2\r\nlgA\r\nly0\r\npn3\r\ncn4\r\n", 0},
      {"pl\r\n 0 0 1 1\r\n#\r\n#\r\n", 3000},   // a polyline: start, segment, end
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Record);
    TExchangeResult R;
    QString Error;
    ASSERT_TRUE(ParseExchangeResult(QByteArray(C.Record).repeated(1000), TExchangeContext{}, R, Error));
    EXPECT_EQ(static_cast<int>(R.Ops.size()), C.Ops);
  }
}

// Numbers in every form a program may write: each record gives the values
// (or the refusal) it always gave, whether it is read from its bytes or as
// text.
TEST(ExchangeFile, EveryFormOfANumberReadsAsBefore) {
  const struct {
    const char* Text;
    bool Ok;
    std::vector<double> V;
  } Cases[] = {
      {" 1.0000000E+001 -2.5 .5 5.\r\n", true, {10, -2.5, 0.5, 5}},
      {"+1 +2 3 4\r\n", true, {}},                       // a leading plus starts no record
      {" +1 +2 3 4\r\n", true, {1, 2, 3, 4}},
      {" 1\t 2  3 4\r\n", true, {1, 2, 3, 4}},           // blanks around each part
      {" 1\t2 3 4\r\n", false, {}},                      // no blank between two numbers
      {" 1 2 3 4 5 6 7 8 x\r\n", true, {1, 2, 3, 4, 5, 6, 7}},  // past the eighth nothing is read
      {" 1 2 3 x\r\n", false, {}},
      {" 1 2 3 0x10\r\n", false, {}},
      {" 1 2 3 1e9\r\n", true, {1, 2, 3, 1e9}},
      {" 1 2 3 -1.0000001e9\r\n", true, {1, 2, 3, -1.0000001e9}},  // judged on the paper
      {" 1 2 3 inf\r\n", true, {}},
      {"pt 7 -8\r\n", true, {7, -8}},
      {"pt 7\r\n", false, {}},
      {"ci 1 2 3 4 5 6 7\r\n", true, {1, 2, 3, 4, 5, 6, 7}},
      {"ci 1 2 3 4\r\n", true, {}},
      {" 1 2 3 \x81\x40 4\r\n", false, {}},             // a full-width blank is no separator
      {"\x81\x40\r\n 1 2 3 4\r\n", true, {1, 2, 3, 4}},  // a line of full-width blanks is blank
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    TExchangeResult R;
    QString Error;
    ASSERT_EQ(ParseExchangeResult(QByteArray(C.Text), TExchangeContext{}, R, Error), C.Ok);
    if (!C.Ok) continue;
    ASSERT_EQ(R.Ops.size(), C.V.empty() ? 0u : 1u);
    if (C.V.empty()) continue;
    ASSERT_EQ(R.Ops[0].Count, static_cast<int>(C.V.size()));
    for (std::size_t i = 0; i < C.V.size(); ++i) EXPECT_EQ(R.Number(R.Ops[0], static_cast<int>(i)), C.V[i]) << i;
  }
}

TEST_F(ExternalRunTest, TwoPointsRunTheProgramOnceAndItsLineIsDrawn) {
  Load(Install(QStringLiteral("join.sh")));
  EXPECT_EQ(T.Def.ModeDigit(), 0);
  EXPECT_TRUE(T.Def.HasMode);
  mvk::TScopedScriptedUi Ui;
  ASSERT_EQ(RunWithPoints({10, 20}, {30, 40}), TExchangeOutcome::Done);
  // Sent as real lengths at 1:2.
  ASSERT_EQ(Calls(), QStringList{QStringLiteral(" 2.0000000E+001 4.0000000E+001| 6.0000000E+001 8.0000000E+001|")});
  ASSERT_EQ(Canvas.DocLists[lkLines]->Count(), 1);
  const TMvkData* L = Canvas.DocLists[lkLines]->Item(0);
  TFPoint E;
  L->GetEndPos(E);
  EXPECT_EQ(L->GetPos(), (TFPoint{10, 20}));
  EXPECT_EQ(E, (TFPoint{30, 40}));
  EXPECT_EQ(Counts[lkLines], 0);  // one deleted, one added
  EXPECT_FALSE(QFile::exists(Dir.filePath(kExchangeFileName)));
  // One step takes the whole exchange back.
  ASSERT_TRUE(Canvas.UndoList->CloseUndoStep("外部変形"));
  int Undone[10] = {};
  std::string Caption;
  ASSERT_TRUE(Canvas.UndoList->Undo(Undone, Caption, false));
  ASSERT_EQ(Canvas.DocLists[lkLines]->Count(), 1);
  EXPECT_EQ(Canvas.DocLists[lkLines]->Item(0)->GetPos(), (TFPoint{0, 0}));
}

TEST_F(ExternalRunTest, BadResultLeavesTheDrawingUnchanged) {
  const char* Replies[] = {"hd\r\n 1 2 3\r\n", "hd\r\n 0 0 1 1\r\nch 0 0 1 0 cut"};
  for (const char* Text : Replies) {
    SCOPED_TRACE(Text);
    Reply(Text);
    Load(Install(QStringLiteral("join.sh")));
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerMessage(mvk::mrOk);
    EXPECT_EQ(RunWithPoints({10, 20}, {30, 40}), TExchangeOutcome::Ended);
    ASSERT_EQ(Ui.Messages().size(), 1);
    EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("図面は変更していません")));
    ASSERT_EQ(Canvas.DocLists[lkLines]->Count(), 1);
    EXPECT_EQ(Canvas.DocLists[lkLines]->Item(0)->GetPos(), (TFPoint{0, 0}));
    EXPECT_EQ(Canvas.UndoPending(), 0);
    QFile::remove(Dir.filePath(QStringLiteral("join.sh")));
  }
}

// What a program hands back that makes no shape the drawing could keep (or
// save and read back as it was) is left out, each record counted in one
// message; the rest of its result is drawn in the one step.
TEST_F(ExternalRunTest, RecordsThatMakeNoShapeAreLeftOutAndCounted) {
  Reply(
      "hd\r\n"
      "ci 0 0 0\r\nci 0 0 -500\r\nci 0 0 1e-48\r\n"                      // no radius
      " 1 1 1 1\r\n"                                                     // no length
      "ci 0 0 10 0 90 0 0\r\nci 0 0 10 0 90 -2 0\r\nci 0 0 10 0 90 1e9 0\r\n"  // flatness
      "ch 0 0 1 0 \"\r\n"                                                // no characters
      "ci 0 0 10 5\r\nci 0 0 10 0 90 1 0 7\r\n"                            // no circle's count
      "pl\r\n 0 0 4 0\r\n 4 0 4 0\r\n 4 0 4 4\r\n#\r\n"                  // a polyline's segment
      " 0 0 10 10\r\nci 0 0 10\r\nch 0 0 1 0 \"A\r\n");
  Load(Install(QStringLiteral("join.sh")));
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  ASSERT_EQ(RunWithPoints({10, 20}, {30, 40}), TExchangeOutcome::Done);
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("外部変形の結果のうち図形にならない11行を飛ばしました")});
  EXPECT_EQ(Canvas.DocLists[lkLines]->Count(), 1);
  EXPECT_EQ(Canvas.DocLists[lkArcs]->Count(), 1);
  EXPECT_EQ(Canvas.DocLists[lkTexts]->Count(), 1);
  ASSERT_EQ(Canvas.DocLists[lkCurves]->Count(), 1);
  EXPECT_EQ(static_cast<TMvkCurve*>(Canvas.DocLists[lkCurves]->Item(0))->Count(), 2);
  EXPECT_EQ(Counts[lkLines] + Counts[lkArcs] + Counts[lkTexts] + Counts[lkCurves], 3);  // one deleted
}

// Results of random records of random and hostile numbers, every one of
// which can be read: no entity the check refuses reaches the drawing, and
// every entity record is drawn or counted as left out.
TEST(ExchangeFile, RandomRecordsInsertNothingRefusedAndCountWhatTheyLeaveOut) {
  static const char* const kNumbers[] = {
      "0", "1", "-1", "10", "2.5e1", "-3.75", "90", "360", "1e9", "-1e9", "999999999", "0.5", "1e-48", "1e-300",
      "1e-40", "1e30", "1e10", "nan", "inf", "-inf", "1.0000000E+001", "+4",
  };
  std::mt19937 Random(8603);
  const auto Number = [&Random] { return QByteArray(kNumbers[Random() % std::size(kNumbers)]); };
  const auto Numbers = [&Number](int N) {
    QByteArray Out;
    for (int I = 0; I < N; ++I) Out += ' ' + Number();
    return Out;
  };
  for (int Round = 0; Round < 300; ++Round) {
    QByteArray Text;
    int EntityRecords = 0;
    const int Records = 1 + static_cast<int>(Random() % 30);
    for (int I = 0; I < Records; ++I) {
      switch (Random() % 7) {
        case 0: Text += Numbers(4); break;
        case 1: Text += "pt" + Numbers(2); break;
        case 2: Text += "ci" + Numbers(1 + static_cast<int>(Random() % 9)); break;
        case 3: Text += "ch" + Numbers(4) + (Random() % 3 == 0 ? " \"" : " \"AB"); break;
        case 4: Text += "pl"; break;
        case 5: Text += "#"; break;
        default: Text += Random() % 2 == 0 ? "lc2" : "ly3"; break;
      }
      Text += "\r\n";
    }
    // Entity records: the lines, points, circles and texts.
    for (const QByteArray& Line : Text.split('\n')) {
      if (Line.startsWith(' ') || Line.startsWith("pt") || Line.startsWith("ci") || Line.startsWith("ch")) {
        ++EntityRecords;
      }
    }
    SCOPED_TRACE(Text.toStdString());
    TExchangeResult Result;
    QString Error;
    ASSERT_TRUE(ParseExchangeResult(Text, TExchangeContext{}, Result, Error)) << Error.toStdString();
    TMvkCanvasModel Canvas;
    TExchangeSettings Settings;
    Settings.InvScale = Round % 2 == 0 ? 1 : 1000;  // paper lengths a thousand times the real ones
    int Counts[10] = {};
    const int Skipped = Result.Skipped + ApplyExchangeResult(Canvas, Result, Settings, {0, 0}, Counts);
    int Made = 0;
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
      TMvkList& List = *Canvas.DocLists[static_cast<std::size_t>(Kind)];
      for (int I = 0; I < List.Count(); ++I) {
        const TMvkData& Data = *List.Item(I);
        ASSERT_TRUE(MakesShape(Data));
        if (Kind != lkCurves) {
          ++Made;
          continue;
        }
        const auto& Curve = static_cast<const TMvkCurve&>(Data);
        Made += Curve.Count();
        for (int S = 0; S < Curve.Count(); ++S) ASSERT_TRUE(MakesShape(*Curve.Segments[static_cast<std::size_t>(S)]));
      }
    }
    EXPECT_EQ(Made + Skipped, EntityRecords);
    if (HasFailure()) return;
  }
}

TEST_F(ExternalRunTest, ShellMetacharactersReachNoShell) {
  // The file name and the option answer would each create a file if a shell
  // saw them.
  const QString Name = QStringLiteral("join;touch name1;$(touch name2)`touch name3`.sh");
  const QString Path = Install(Name);
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::Append));
  F.write("#c オプション\n#h/x;touch chained\n");
  F.close();
  Load(Path);
  EXPECT_EQ(T.Def.NextBatchPath, Dir.path() + QStringLiteral("/x;touch chained"));
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerInput(QStringLiteral("a;touch option1 $(touch option2)"));
  ASSERT_EQ(RunWithPoints({1, 1}, {2, 2}), TExchangeOutcome::Done);
  ASSERT_EQ(Calls().size(), 1);
  EXPECT_TRUE(Calls()[0].endsWith(QStringLiteral("|a;touch option1 $(touch option2)")));
  const QStringList Files = QDir(Dir.path()).entryList(QDir::Files);
  EXPECT_EQ(Files, (QStringList{QStringLiteral("calls.log"), Name}));
}

// A batch file the system cannot start: the box names the file and says why,
// and nothing is written beside it.
TEST_F(ExternalRunTest, FileThatCannotRunIsNamedWithItsReason) {
  const struct {
    const char* Name;
    QByteArray Text;
    bool Executable;
    QString Why;
  } Cases[] = {
      {"no permission", "#!/bin/sh\n#jw\n#1\n#2\n#h0\n", false,
       QStringLiteral("実行が許可されていません（chmod +x で許可してください）")},
      {"no interpreter line", "#jw\n#1\n#2\n#h0\n", true,
       QStringLiteral("先頭の行に実行するプログラムの指定（#!/bin/sh など）がありません")},
      {"interpreter missing", "#!/nowhere-morvek/sh\n#jw\n#1\n#2\n#h0\n", true,
       QStringLiteral("先頭の行が指定するプログラム /nowhere-morvek/sh がありません")},
      {"line ends of another system", "#!/bin/sh\r\n#jw\r\n#1\r\n#2\r\n#h0\r\n", true,
       QStringLiteral("先頭の行が CR LF で終わっています（改行を LF にしてください）")},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QString Path = Dir.filePath(QStringLiteral("bad.sh"));
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(C.Text);
    F.close();
    QFile::setPermissions(Path, C.Executable ? (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
                                             : (QFile::ReadOwner | QFile::WriteOwner));
    Load(Path);
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerMessage(mvk::mrOk);
    EXPECT_EQ(RunWithPoints({1, 1}, {2, 2}), TExchangeOutcome::Ended);
    EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("外部プログラム未実行\n%1\n%2").arg(Path, C.Why)});
    EXPECT_FALSE(QFile::exists(Dir.filePath(kExchangeFileName)));
    EXPECT_EQ(Canvas.DocLists[lkLines]->Count(), 1);
  }
}

// A result's numbers are real millimetres: they are judged as the entity
// they make on the paper at the drawing's scale. At 1:100 a point ten
// billion millimetres out lies a hundred million out on the paper and is
// drawn; a line no longer on the paper than the drawing file keeps is none
// and is counted; what lies beyond the reach on the paper is counted too.
TEST(ExchangeFile, NumbersAreJudgedOnThePaperAtTheDrawingsScale) {
  const struct {
    const char* Record;
    int Made;  // at 1:100
  } Cases[] = {
      {"pt 1e10 0\r\n", 1},
      {" 0 0 2e9 0\r\n", 1},
      {"ci 2e9 -2e9 1e10\r\n", 1},
      {" 0 0 1e-39 0\r\n", 0},
      {" 0 0 1e-30 0\r\n", 0},                    // 1e-32 mm of paper: no line the file keeps
      {" 0 0 0.12 0\r\n", 1},                     // 0.0012 mm of paper: just above what it keeps
      {" 0 0 0.1 0\r\n", 0},                      // at it
      {" 0 0 0.05 0\r\n", 0},                     // below it
      {" 5000 0 5000.0000001 0\r\n", 0},           // one point on the paper at 50 mm
      {"ci 0 0 1e-37\r\n", 0},
      {"pt 1e12 0\r\n", 0},
      {" 0 0 1e300 0\r\n", 0},
      {"ci 0 0 1e300\r\n", 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Record);
    TExchangeResult Result;
    QString Error;
    ASSERT_TRUE(ParseExchangeResult(QByteArray(C.Record), TExchangeContext{}, Result, Error));
    EXPECT_EQ(Result.Skipped, 0);
    TMvkCanvasModel Canvas;
    TExchangeSettings Settings;
    Settings.InvScale = 0.01L;
    int Counts[10] = {};
    const int Skipped = ApplyExchangeResult(Canvas, Result, Settings, {0, 0}, Counts);
    int Made = 0;
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
      const TMvkList& List = *Canvas.DocLists[static_cast<std::size_t>(Kind)];
      for (int I = 0; I < List.Count(); ++I) EXPECT_TRUE(MakesShape(*List.Item(I)));
      Made += List.Count();
    }
    EXPECT_EQ(Made, C.Made);
    EXPECT_EQ(Skipped, 1 - C.Made);
  }
}
