// Copy files of random and hostile numbers pasted back: nothing the shape
// check refuses reaches the floating copy, what was left out is counted in
// the message, and every sound entity is pasted.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <random>

#include "core/MvkCanvasModel.h"
#include "files/MvkCopyFile.h"
#include "mainwindow/SkippedShapes.h"
#include "operations/CopyDataFile.h"
#include "tests/operations/HostileCopyLists.h"
#include "tests/support/ScriptedUi.h"

TEST(CopyDataFileHostile, RefusedEntitiesAreLeftOutCountedAndTheSoundOnesPasted) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Name = CopyDataFilePath(Dir.path());
  std::mt19937 Random(8603);
  for (int Round = 0; Round < 300; ++Round) {
    SCOPED_TRACE(Round);
    hostile::TRandomCopy Copy;
    hostile::FillRandomCopy(Random, Copy);
    TMvkCanvasModel From;
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
      std::swap(From.CopyLists[static_cast<std::size_t>(Kind)], Copy.Lists[static_cast<std::size_t>(Kind)]);
    }
    mvk::TScopedScriptedUi Ui;
    ASSERT_TRUE(CopyToClipFile(From, Name, true, Random() % 2 == 0));

    // What the file holds, read without the check.
    hostile::TRandomCopy Read;
    QString Error;
    ASSERT_EQ(LoadCopyFile(Name, From.CharSets, Read.Lists, Error), CopyFileOk);
    hostile::Judge(Read);
    Copy = std::move(Read);
    TMvkCanvasModel To;
    if (Copy.Refused > 0) Ui.AnswerMessage(mvk::mrOk);
    ASSERT_TRUE(PasteFromClipFile(To, Name));
    const QStringList Expected =
        Copy.Refused > 0 ? QStringList{SkippedShapesMessage(Copy.Refused)} : QStringList{};
    EXPECT_EQ(Ui.Messages(), Expected);
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
      TMvkList& Pasted = *To.CopyLists[static_cast<std::size_t>(Kind)];
      const auto& Sound = Copy.Sound[static_cast<std::size_t>(Kind)];
      ASSERT_EQ(Pasted.Count(), static_cast<int>(Sound.size())) << "kind " << Kind;
      for (int I = 0; I < Pasted.Count(); ++I) {
        const TMvkData& Got = *Pasted.Item(I);
        EXPECT_TRUE(MakesShape(Got)) << hostile::Describe(Got);
        EXPECT_EQ(hostile::Describe(Got), hostile::Describe(*Sound[static_cast<std::size_t>(I)])) << "kind " << Kind;
      }
    }
    if (HasFatalFailure()) return;
  }
}
