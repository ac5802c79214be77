// Drawings of random and hostile numbers opened and merged through the file
// component: whatever the reader accepted, only what makes a shape reaches
// the document (a text may be empty, as drawings hold such texts), and the
// user is told how many entities stayed out.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "core/MvkWorkData.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkFileFormats.h"
#include "files/MvkFileMerge.h"
#include "mainwindow/SkippedShapes.h"
#include "operations/CopyDataFile.h"
#include "platform/RegularFile.h"
#include "tests/operations/HostileCopyLists.h"
#include "tests/support/ScriptedUi.h"

namespace {

std::unique_ptr<TMvkWorkData> NewDocument() { return std::make_unique<TMvkWorkData>("load.mvk", "/tmp/"); }

// A drawing of random entities in group 0, layer 0.
std::unique_ptr<TMvkWorkData> HostileDrawing(std::mt19937& Random) {
  auto Doc = NewDocument();
  hostile::TRandomCopy Copy;
  hostile::FillRandomCopy(Random, Copy);
  for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
    for (auto& Data : Copy.Lists[static_cast<std::size_t>(Kind)]->Reset()) {
      Data->SetState(stNormal);
      Doc->Lists[static_cast<std::size_t>(Kind)]->InsertInLayer(0, 0, std::move(Data));
    }
  }
  return Doc;
}

// What the reader itself gives for File, before the component moves it
// into a document: sound entities by kind and how many the check refuses.
hostile::TRandomCopy ReaderResult(const QString& File) {
  hostile::TRandomCopy Read;
  const TDrawingFormat* Format = FindDrawingFormat(File);
  if (Format == nullptr) return Read;
  mvk::TRegularFile Device;
  QString Reason;
  if (!Device.Open(File, Reason)) return Read;
  TMvkFileCtrl Ctrl;
  const auto Target = NewDocument();
  const auto Scratch = MakeReadScratch(*Target);
  TDrawingReadJob Job(Ctrl, File, QStringLiteral("/tmp/"), rmOpen, *Scratch, *Target);
  if (!Format->Read(Device, Job)) return Read;
  for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
    for (auto& Data : Scratch->Lists[static_cast<std::size_t>(Kind)]->Reset()) {
      Read.Lists[static_cast<std::size_t>(Kind)]->InsertData(std::move(Data));
    }
  }
  // Judged as a read drawing is: an empty text stays.
  Read.Refused = 0;
  for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
    auto& Sound = Read.Sound[static_cast<std::size_t>(Kind)];
    Sound.clear();
    const TMvkList& List = *Read.Lists[static_cast<std::size_t>(Kind)];
    for (int I = 0; I < List.Count(); ++I) {
      if (KeepsShape(*List.Item(I))) {
        Sound.push_back(List.Item(I));
      } else {
        ++Read.Refused;
      }
    }
  }
  return Read;
}

}  // namespace

TEST(ShapelessLoad, OpenAndMergeKeepTheSoundEntitiesAndCountTheRest) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  std::mt19937 Random(8611);
  int Refusing = 0;
  for (int Round = 0; Round < 120; ++Round) {
    SCOPED_TRACE(Round);
    const QString File = Dir.filePath(QStringLiteral("hostile.mvk"));
    TMvkFileCtrl Ctrl;
    {
      const auto Source = HostileDrawing(Random);
      ASSERT_TRUE(Ctrl.WriteFile(File, false, *Source));
    }
    const hostile::TRandomCopy Read = ReaderResult(File);
    Refusing += Read.Refused > 0 ? 1 : 0;
    // Opened as a new document, then merged into it a second time: each
    // read says what it left out, and the second adds the same again.
    const auto Doc = NewDocument();
    for (const int Mode : {rmOpen, rmMerge}) {
      SCOPED_TRACE(Mode);
      mvk::TScopedScriptedUi Ui;
      if (Read.Refused > 0) Ui.AnswerMessage(mvk::mrOk);
      QString Path;
      ASSERT_TRUE(Ctrl.ReadFile(File, Mode, Path, *Doc));
      EXPECT_EQ(Ui.Messages(),
                Read.Refused > 0 ? QStringList{ShapelessReadMessage(Read.Refused)} : QStringList{});
      const int Times = Mode == rmOpen ? 1 : 2;
      for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
        const TMvkList& List = *Doc->Lists[static_cast<std::size_t>(Kind)];
        EXPECT_EQ(List.Count(), Times * static_cast<int>(Read.Sound[static_cast<std::size_t>(Kind)].size()))
            << "kind " << Kind;
        for (int I = 0; I < List.Count(); ++I) {
          EXPECT_TRUE(KeepsShape(*List.Item(I))) << hostile::Describe(*List.Item(I));
        }
      }
    }
    if (HasFailure()) return;
  }
  // The writer kept enough hostile numbers for the door to be tested.
  EXPECT_GT(Refusing, 20);
}

TEST(ShapelessLoad, APreviewLeavesTheRefusedOutWithoutAWord) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString File = Dir.filePath(QStringLiteral("hostile.mvk"));
  auto Source = NewDocument();
  // Group 0 and its layer 0 shown, as a preview reads only what is shown.
  Source->GroupStates[0] = 3;
  Source->LayerStates[0][0] = 3;
  Source->Lists[lkLines]->InsertInLayer(
      0, 0, std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{10, 0}, 1, 1, stNormal, 0, 0));
  Source->Lists[lkLines]->InsertInLayer(
      0, 0, std::make_unique<TMvkLine>(TFPoint{5, 5}, 0, TFPoint{5, 5}, 1, 1, stNormal, 0, 0));
  Source->Lists[lkDots]->InsertInLayer(0, 0, std::make_unique<TMvkDot>(TFPoint{2e9f, 0}, 0, 1, stNormal, 0, 0));
  // Drawings hold empty texts: one stays.
  Source->Lists[lkTexts]->InsertInLayer(
      0, 0, std::make_unique<TMvkText>(TFPoint{1, 1}, 0, 1, std::string(), 0.0f, TFPoint{1, 1}, stNormal, 0, 0));
  TMvkFileCtrl Ctrl;
  ASSERT_TRUE(Ctrl.WriteFile(File, false, *Source));
  mvk::TScopedScriptedUi Ui;
  const auto Preview = NewDocument();
  QString Path;
  ASSERT_TRUE(Ctrl.ReadFile(File, rmPreview, Path, *Preview));
  EXPECT_EQ(Ui.Messages(), QStringList{});
  EXPECT_EQ(Preview->Lists[lkLines]->Count(), 1);
  EXPECT_EQ(Preview->Lists[lkDots]->Count(), 0);
  EXPECT_EQ(Preview->Lists[lkTexts]->Count(), 1);
}

// A line of no length, with an end that is no number, or too short for
// the file to recreate it (a thousandth of a millimetre) is counted among
// what a read leaves out, by every door that reads the drawing's records: a
// drawing opened, the copy data pasted.
TEST(ShapelessLoad, LinesOfNoLengthOrNoNumberAreCountedByEveryReader) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const float Nan = std::nanf("");
  const std::vector<std::pair<TFPoint, TFPoint>> Lines = {
      {{0, 0}, {10, 0}},          // sound
      {{5, 5}, {5, 5}},           // no length
      {{Nan, 0}, {10, 0}},        // no number
      {{0, Nan}, {Nan, 3}},       // none at either end
      {{7, 7}, {7.0003f, 7}},     // too short to be recreated
  };
  auto Source = NewDocument();
  for (const auto& [A, B] : Lines) {
    Source->Lists[lkLines]->InsertInLayer(0, 0, std::make_unique<TMvkLine>(A, 0, B, 1, 1, stNormal, 0, 0));
  }
  const QString Drawing = Dir.filePath(QStringLiteral("lines.mvk"));
  TMvkFileCtrl Ctrl;
  ASSERT_TRUE(Ctrl.WriteFile(Drawing, false, *Source));
  {
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerMessage(mvk::mrOk);
    const auto Doc = NewDocument();
    QString Path;
    ASSERT_TRUE(Ctrl.ReadFile(Drawing, rmOpen, Path, *Doc));
    EXPECT_EQ(Ui.Messages(), QStringList{ShapelessReadMessage(4)});
    EXPECT_EQ(Doc->Lists[lkLines]->Count(), 1);
  }
  // The same lines as copy data, pasted.
  TMvkCanvasModel From;
  for (const auto& [A, B] : Lines) {
    From.CopyLists[lkLines]->InsertInLayer(0, 0, std::make_unique<TMvkLine>(A, 0, B, 1, 1, stSelected, 0, 0));
  }
  const QString Copy = Dir.filePath(QStringLiteral("MvkTemp.ctp"));
  ASSERT_TRUE(CopyToClipFile(From, Copy, true, false));
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  TMvkCanvasModel To;
  ASSERT_TRUE(PasteFromClipFile(To, Copy));
  EXPECT_EQ(Ui.Messages(), QStringList{SkippedShapesMessage(4)});
  EXPECT_EQ(To.CopyLists[lkLines]->Count(), 1);
}
