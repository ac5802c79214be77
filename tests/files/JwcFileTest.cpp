// The Jw_cad format through the file component, and the list of what a save
// as .jwc would lose.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/MvkImage.h"
#include "core/MvkObj.h"
#include "core/MvkServey.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkJwcFile.h"
#include "files/MvkJwcFormat.h"
#include "files/MvkJwcLosses.h"
#include "tests/files/JwTestSupport.h"
#include "tests/support/ScriptedUi.h"

using namespace jwtest;

TEST(JwcFile, SavesAndOpensThroughTheFileComponent) {
  RegisterJwcDrawingFormat();
  QTemporaryDir Dir;
  const QString Name = Dir.filePath(QStringLiteral("plan.jwc"));
  auto Doc = MakeDoc();
  // The entity constructors end in the layer, then the group: 3, 4 is layer 3 of group 4.
  // LayerCount and AppendInLayer take the group first, hence LayerCount(4, 3) below.
  AddTo(*Doc, lkLines,
        std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{100, 50}, 1, 2, 0, 3, 4));
  Doc->DimensionSettings.Pen = 9;
  TMvkFileCtrl Ctrl;
  std::vector<int32_t> Progress;
  Ctrl.OnGaugeProgress = [&](TMvkFileCtrl*, int32_t V) { Progress.push_back(V); };
  ASSERT_TRUE(Ctrl.WriteFile(Name, false, *Doc)) << Ctrl.LastError().toStdString();
  // MakeDoc names the document plan.mvk, so this shows that a save gives the document the name of
  // the written file.
  EXPECT_EQ(Doc->FileName, "plan.jwc");
  // The callback stays attached during the reads below, so the steps of the save are compared
  // before them.
  EXPECT_EQ(Progress, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

  auto Opened = MakeDoc();
  QString Path;
  ASSERT_TRUE(Ctrl.ReadFile(Name, rmOpen, Path, *Opened));
  EXPECT_EQ(Path, Dir.path() + QLatin1Char('/'));
  EXPECT_EQ(Opened->FileName, "plan.jwc");
  EXPECT_EQ(Entities(*Opened, lkLines), Entities(*Doc, lkLines));
  // MakeDoc gives the opened document pen 2 and the source holds 9, so a 1 can only have been read
  // from the file.
  EXPECT_EQ(Opened->DimensionSettings.Pen, 1);  // the file holds the normalised pen
  EXPECT_EQ(Opened->KindCounts[lkLines], 1);

  // Merged into a drawing that uses group 4: the file's group 4 moves to group 0.
  QString MergePath;
  // Doc still holds its own line on group 4, layer 3. If the merge kept the stored group, the
  // counts would be 0 and 2 instead of 1 and 1; the layer stays 3 in the move.
  ASSERT_TRUE(Ctrl.ReadFile(Name, rmMerge, MergePath, *Doc));
  EXPECT_EQ(Doc->Lists[lkLines]->LayerCount(0, 3), 1);
  EXPECT_EQ(Doc->Lists[lkLines]->LayerCount(4, 3), 1);
}

TEST(JwcFile, RefusedFileShowsItsReasonAndChangesNothing) {
  RegisterJwcDrawingFormat();
  QTemporaryDir Dir;
  const QString Name = Dir.filePath(QStringLiteral("bad.jwc"));
  auto Source = MakeDoc();
  TBytes B = WriteJwc(*Source);
  // Field 12 of record 1 is the paper code. SetParamText rewrites the record in place, so the
  // offsets of the records after it do not move.
  SetParamText(B, 1, WithField(ParamText(B, 1), 12, "13"));
  QFile F(Name);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(reinterpret_cast<const char*>(B.data()), static_cast<qint64>(B.size()));
  F.close();

  auto Doc = MakeDoc();
  // With an entity in the document, the snapshot also catches a reader that empties the lists
  // before it refuses the file.
  AddTo(*Doc, lkLines, std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{1, 1}, 1, 1, 0, 0, 0));
  const std::string Before = JwSnapshot(*Doc);
  TMvkFileCtrl Ctrl;
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  // The path starts filled, so that finding it empty proves that a refused read clears it.
  QString Path = QStringLiteral("x");
  EXPECT_FALSE(Ctrl.ReadFile(Name, rmOpen, Path, *Doc));
  EXPECT_TRUE(Path.isEmpty());
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].startsWith(QString::fromUtf8(JwcMsgCannotRead)));
  EXPECT_TRUE(Ui.Messages()[0].endsWith(QString::fromUtf8(JwcMsgBadPaper)));
  EXPECT_EQ(JwSnapshot(*Doc), Before);

  // A preview fails quietly.
  QString PreviewPath;
  EXPECT_FALSE(Ctrl.ReadFile(Name, rmPreview, PreviewPath, *Doc));
  // The count is still the one message of the refused open; the preview added none.
  EXPECT_EQ(Ui.Messages().size(), 1);
}

TEST(JwcLosses, NamesWhatTheFormatCannotHold) {
  auto Doc = MakeDoc();
  // A plain MakeDoc loses nothing, so the entries expected below come from what this test adds.
  EXPECT_TRUE(ListJwcLosses(*Doc).empty());
  AddTo(*Doc, lkPaints, std::make_unique<TMvkPaint>(TFPoint{}, 0, TFPoint{1, 1}, 0, 0, 0, 0, 0));
  AddTo(*Doc, lkPaints, std::make_unique<TMvkPaint>(TFPoint{}, 0, TFPoint{1, 1}, 0, 0, 0, 0, 1));
  AddTo(*Doc, lkDots, std::make_unique<TMvkArrow>(TFPoint{}, 0.0f, 0.3f, 2.0f, 1, 0, 0, 0));
  AddTo(*Doc, lkDots, std::make_unique<TMvkDot>(TFPoint{}, 0, 1, 0, 0, 0));
  // The format holds 100 auxiliary points and the loss counts just those over it: 103 - 100 = 3.
  for (int i = 0; i < 103; ++i)
    AddTo(*Doc, lkAuxPoints, std::make_unique<TMvkDot>(TFPoint{}, 0, 9, 0, 0, 0));
  AddTo(*Doc, lkTexts,
        std::make_unique<TMvkText>(TFPoint{}, 0, 0, "own size", 0.0f, TFPoint{}, 0, 0, 0));
  auto Bold = std::make_unique<TMvkText>(TFPoint{}, 0, 2, "bold", 0.0f, TFPoint{}, 0, 0, 0);
  Bold->SetFontStyle(1);
  AddTo(*Doc, lkTexts, std::move(Bold));
  AddTo(*Doc, lkTexts,
        std::make_unique<TMvkText>(TFPoint{}, 0, 3, "plain", 0.0f, TFPoint{}, 0, 0, 0));
  AddTo(*Doc, lkSizes, std::make_unique<TMvkSize>(TFPoint{}, 0, 0, 0, TFPoint{1, 0}, 7, 0, 0, 0));
  // Resizing leaves empty slots; one of the five is filled and the expected count is 1, so null
  // slots are not counted.
  Doc->SurveyPoints.resize(5);
  Doc->SurveyPoints[3] =
      std::make_unique<TMvkServey>(TFPoint{}, "P3", 0, 1, 1, 0.0f, 0.0, 0.0, 0, 0, 0);
  Doc->Parcels.push_back(std::make_unique<TMvkKakuti>());
  AddTo(*Doc, lkImages, std::make_unique<TMvkImage>(TFPoint{}, 0.0f, "a.jpg", 0, 0, 0));
  AddTo(*Doc, lkObjects, std::make_unique<TMvkObj>(TFPoint{}, 0, 0, 0));

  // The comparison includes the order, which is not that of adding: pictures were added after the
  // texts but stand second. One text can count in several entries, as the three texts give
  // TextFonts 1, TextLooks 1 and TextColours 3.
  const std::vector<TJwcLoss> Expected = {
      {TJwcLossKind::Paints, 2},     {TJwcLossKind::Pictures, 1},
      {TJwcLossKind::OleObjects, 1}, {TJwcLossKind::SurveyPoints, 1},
      {TJwcLossKind::Parcels, 1},    {TJwcLossKind::AuxPointsOver, 3},
      {TJwcLossKind::TextFonts, 1},  {TJwcLossKind::TextLooks, 1},
      {TJwcLossKind::TextColours, 3}, {TJwcLossKind::Arrows, 1},
      {TJwcLossKind::Dimensions, 1}};
  EXPECT_EQ(ListJwcLosses(*Doc), Expected);
  EXPECT_EQ(JwcLossText({TJwcLossKind::Paints, 2}),
            QString::fromUtf8("塗りつぶし（保存されません）：2個"));
  const QString Question = JwcLossQuestion(ListJwcLosses(*Doc));
  EXPECT_EQ(Question.count(QLatin1Char('\n')), 12);
}

// Texts and dimension values alike: a text of a kind keeps its size and
// font, so its look and pen have lines of their own; a dimension value
// written as a text loses its base point and pen as a text does.
// A dimension's value, of the dimension kind, another base point and its
// pen, is named once: with its dimension, which goes as its parts.
TEST(JwcLosses, NamesTheLookAndPenOfTextsAndDimensionValuesWithTheirDimensions) {
  auto Doc = MakeDoc();
  // MakeDoc gives kind 3 the colour 3 % 6 + 1 = 4. With 2, the two texts of pen 2 match their kind
  // and count for their look alone, while the text of pen 5 makes the one TextColours entry.
  Doc->CharSets[3].Color = 2;
  Doc->CharSets[11].Height = Doc->CharSets[3].Height;
  auto Text = [](uint8_t Kind, uint8_t Pen) {
    auto T = std::make_unique<TMvkText>(TFPoint{}, 0, Kind, "A", 0.0f, TFPoint{1, 0}, 0, 0, 0);
    T->Color = Pen;
    return T;
  };
  auto Underlined = Text(3, 2);
  Underlined->SetFontStyle(4);
  AddTo(*Doc, lkTexts, std::move(Underlined));
  auto Filled = Text(3, 2);
  Filled->FillBack = 1;
  AddTo(*Doc, lkTexts, std::move(Filled));
  AddTo(*Doc, lkTexts, Text(3, 5));  // not the kind's pen
  auto Dim = std::make_unique<TMvkSize>(TFPoint{}, 0, 0, 0, TFPoint{1, 0}, 7, 0, 0, 0);
  // The value's pen 7 differs from kind 11's colour, 11 % 6 + 1 = 6, yet TextColours stays at 1.
  // The label is set before the move below, which leaves Dim null.
  Dim->Label = Text(11, 7);
  Dim->Label->Anchor = 2;
  AddTo(*Doc, lkSizes, std::move(Dim));
  const std::vector<TJwcLoss> Expected = {{TJwcLossKind::TextLooks, 2},
                                          {TJwcLossKind::TextColours, 1},
                                          {TJwcLossKind::Dimensions, 1}};
  EXPECT_EQ(ListJwcLosses(*Doc), Expected);
  EXPECT_EQ(JwcLossText({TJwcLossKind::TextLooks, 2}),
            QString::fromUtf8("文字の太字・斜体・下線・枠・背景の塗りつぶし（保存されません）：2個"));
  EXPECT_EQ(JwcLossText({TJwcLossKind::TextColours, 2}), QString::fromUtf8("文字の色（文字種の色になります）：2個"));
}
