// Line symbols of random and hostile numbers: what the placement inserts is
// never a shape the drawing cannot keep, every row it leaves out is counted,
// and the shape browser's preview shows what the placement draws.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <random>
#include <vector>

#include "browsers/LineSymbolFile.h"
#include "browsers/SymbolRow.h"
#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "macros/MacroInterpreter.h"
#include "tests/commands/FakeCommandHost.h"
#include "tests/support/ScriptedUi.h"

namespace {

// Numbers as a symbol file may hold them: sound ones, and those a drawing
// cannot keep or that cannot be read at all.
const char* const kFields[] = {
    "0",     "1",      "-1",     "5",       "12.5",   "-7.25",  "90",      "360",   "0.5",     "3",
    "1e9",   "-1e9",   "1e10",   "-1.5e9",  "1e-50",  "1e-40",  "1e-300",  "nan",   "-nan",    "inf",
    "-inf",  "1e400",  "1e-400", "abc",     "",       " 4 ",    "+2",      "0x10",  "999999999", "1e38",
};

QString RandomField(std::mt19937& Random) {
  return QString::fromLatin1(kFields[Random() % std::size(kFields)]);
}

struct TRandomSymbol {
  TSymbolBlock Block;      // as the line-symbol file gives it
  QStringList Rows;        // its instruction rows
  int RowsToPlace = 0;     // rows that draw an entity or are skipped
};

// A symbol of drawing commands in the drawing's axes (mode 0), whose other
// numbers are random: the preview maps (x, y) to (50 + x, 30 + y) mm, as the
// placement at (50, 30) does at a scale of 1.
TRandomSymbol MakeSymbol(std::mt19937& Random) {
  static const char* const kCommands[] = {"line", "arc", "dot", "text"};
  TRandomSymbol S;
  S.Block.Name = QStringLiteral("乱");
  S.Block.Lines << QStringLiteral("scale(47.5,0,0)");
  const int Commands = 1 + static_cast<int>(Random() % 12);
  for (int C = 0; C < Commands; ++C) {
    const int Kind = static_cast<int>(Random() % 4);
    QStringList Args{QStringLiteral("0")};
    const int Fields = static_cast<int>(Random() % 11);
    for (int F = 0; F < Fields; ++F) Args << RandomField(Random);
    QString Line = QString::fromLatin1(kCommands[Kind]) + QLatin1Char('(') + Args.join(QLatin1Char(','));
    if (Kind == 3) Line += Random() % 4 == 0 ? QStringLiteral(",\"\"") : QStringLiteral(",\"W\"");
    S.Block.Lines << Line + QLatin1Char(')');
  }
  S.Rows = ConvertSymbolBlock(S.Block);
  // What each row does, as a row is read.
  double V[kSymbolRowValues] = {};
  for (qsizetype I = 1; I < S.Rows.size(); ++I) {
    const TSymbolRow Row = ReadSymbolRow(S.Rows[I], V);
    if (Row.Code == 5) ++I;
    if (Row.OutOfRange || Row.Count > 0) ++S.RowsToPlace;
  }
  return S;
}

std::vector<const TMvkData*> Entities(TMvkCanvasModel& Model, int Kind) {
  std::vector<const TMvkData*> Out;
  TMvkList& List = *Model.DocLists[static_cast<std::size_t>(Kind)];
  for (int I = 0; I < List.Count(); ++I) Out.push_back(List.Item(I));
  return Out;
}

int EntityCount(TMvkCanvasModel& Model) {
  int N = 0;
  for (int Kind = lkDots; Kind <= lkSizes; ++Kind) N += Model.DocLists[static_cast<std::size_t>(Kind)]->Count();
  return N;
}

void ExpectSameGeometry(TMvkCanvasModel& Placed, TMvkCanvasModel& Shown, int Kind) {
  const auto A = Entities(Placed, Kind), B = Entities(Shown, Kind);
  ASSERT_EQ(A.size(), B.size()) << "kind " << Kind;
  for (std::size_t I = 0; I < A.size(); ++I) {
    EXPECT_EQ(A[I]->GetPos(), B[I]->GetPos()) << "kind " << Kind << " #" << I;
    TFPoint EndA{}, EndB{};
    A[I]->GetEndPos(EndA);
    B[I]->GetEndPos(EndB);
    if (Kind == lkLines) {
      EXPECT_EQ(EndA, EndB) << "#" << I;
    }
    if (Kind == lkArcs) {
      const auto& ArcA = static_cast<const TMvkArc&>(*A[I]);
      const auto& ArcB = static_cast<const TMvkArc&>(*B[I]);
      EXPECT_EQ(ArcA.Radius, ArcB.Radius) << "#" << I;
      EXPECT_EQ(ArcA.Flatness, ArcB.Flatness) << "#" << I;
    }
  }
}

TEST(SymbolHostileRows, NothingRefusedIsPlacedEverySkipIsCountedAndThePreviewAgrees) {
  mvk::TScopedScriptedUi Ui;
  std::mt19937 Random(8602);
  for (int Round = 0; Round < 400; ++Round) {
    const TRandomSymbol S = MakeSymbol(Random);
    SCOPED_TRACE(S.Block.Lines.join(QLatin1Char('\n')).toStdString());
    TFakeCommandHost Host;
    TMacroRun Run;
    ASSERT_TRUE(RunMacro(Host.Model, TMacroSymbol{S.Block.Name, S.Rows, 0}, Run, {50, 30}, 2));
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
      for (const TMvkData* Made : Entities(Host.Model, Kind)) ASSERT_TRUE(MakesShape(*Made));
    }
    // Each drawing row in the drawing's axes makes one entity or is skipped.
    EXPECT_EQ(EntityCount(Host.Model) + Run.Skipped, S.RowsToPlace);

    TMvkCanvasModel Preview;
    Preview.SetSize(125, 143);
    PreviewSymbolBlock(S.Block, Preview);
    // Texts are sized to whole millimetres in the preview only.
    for (const int Kind : {lkLines, lkArcs, lkDots}) ExpectSameGeometry(Host.Model, Preview, Kind);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
