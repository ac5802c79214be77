// Linked pictures that are missing when a drawing is read: the questions of
// the picture-missing dialog, the remembered answers, and the modes that
// never ask.

#include <gtest/gtest.h>

#include <QImage>
#include <deque>

#include "FileCtrlSupport.h"
#include "NativeTestDocs.h"
#include "core/MvkImage.h"
#include "files/MvkFileCtrl.h"
#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"

namespace {

// Drawings holding two linked pictures are written to a temporary folder and read back, with
// scripted callbacks standing in for the two dialogs. DocWithPictures builds the drawing, and
// ReadWith feeds the answers in order and returns the kept paths with the numbers of questions and
// beeps. The table test compares these with what each answer should give, and the other tests
// cover reads that must stay silent and how long an answer is remembered. The folder named here
// must not exist, as the tests rely on its pictures being missing.
const QString StoredFolder = QStringLiteral("/nowhere-morvek/pics/");

// Folder is joined to the names as it stands, so it must end with a slash. Paths are stored in
// CP932, the form the image objects hold.
std::unique_ptr<TMvkWorkData> DocWithPictures(const QString& Folder) {
  auto Doc = NewDoc();
  // Shown, so that a preview keeps them.
  Doc->GroupStates[0] = 2;
  Doc->LayerStates[0][0] = 2;
  for (const char* Name : {"a.png", "b.png"}) {
    const std::string Path = mvk::QStringToCp932(Folder + QLatin1String(Name));
    auto Image = std::make_unique<TMvkImage>(TFPoint{1, 1}, 0.0f, Path, stNormal, 0, 0);
    Image->SetEndPos({20, 20});
    Put(*Doc, lkImages, 0, 0, std::move(Image));
  }
  return Doc;
}

// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the test
// that called it.
void MakePicture(const QString& Path) { ASSERT_TRUE(QImage(2, 2, QImage::Format_RGB32).save(Path, "PNG")); }

// Asks counts calls of the picture-missing handler, while Beeps comes from the scripted user
// interface, so the two can be checked against each other.
struct TPictureRun {
  std::vector<QString> Kept;  // the kept pictures' paths, in list order
  int Asks = 0;
  int Beeps = 0;
};

// Reads Drawing with the dialog answering Answers in turn and the picture
// open dialog returning Chosen in turn.
TPictureRun ReadWith(const QString& Drawing, int Mode, std::deque<int> Answers,
                     std::deque<QString> Chosen, bool WithHandler = true) {
  TMvkFileCtrl Ctrl;
  TPictureRun Run;
  // Without the handler neither callback is set, which is how a component without dialogs is
  // tried.
  if (WithHandler) {
    Ctrl.OnPictureMissing = [&](TMvkFileCtrl*, const QString& Folder, const QString& Name) {
      ++Run.Asks;
      EXPECT_EQ(Folder, StoredFolder);
      EXPECT_TRUE(Name == "a.png" || Name == "b.png") << Name.toStdString();
      // A question beyond the script is a failure, but it is still answered with skip all, so that
      // the read ends instead of asking for ever.
      if (Answers.empty()) {
        ADD_FAILURE() << "asked once too often";
        return int{pcSkipAll};
      }
      const int A = Answers.front();
      Answers.pop_front();
      return A;
    };
    Ctrl.OnChoosePicture = [&](TMvkFileCtrl*, const QString& Start) {
      EXPECT_TRUE(Start.startsWith(StoredFolder));
      // An empty path means the open dialog was cancelled; a script that has run out gives the
      // same.
      QString C = Chosen.empty() ? QString() : Chosen.front();
      if (!Chosen.empty()) Chosen.pop_front();
      return C;
    };
  }
  mvk::TScopedScriptedUi Ui;
  auto Doc = NewDoc();
  QString Path;
  EXPECT_TRUE(Ctrl.ReadDrawing(Drawing, Mode, Path, *Doc));
  for (int i = 0; i < Doc->Lists[lkImages]->Count(); ++i) {
    Run.Kept.push_back(
        mvk::Cp932ToQString(static_cast<TMvkImage*>(Doc->Lists[lkImages]->Item(i))->FileName));
  }
  Run.Beeps = Ui.BeepCount();
  // The handler takes answers from this function's own copy, so any still here mean that fewer
  // questions were asked than expected.
  EXPECT_TRUE(Answers.empty()) << "answers left over";
  return Run;
}

// An answer that cannot be carried out, or is none of the dialog's choices, brings the same
// question again. With only a.png in the folder, "all from the folder" settles a, then b is asked
// about after all: two questions. With 0, skip, 7, skip, each picture is asked about twice: four.
TEST(FileCtrlPictures, EachAnswerOfTheDialogDoesWhatItSays) {
  const struct {
    const char* Name;
    const char* InFolder;  // which of a and b exist in the drawing's folder
    std::deque<int> Answers;
    std::deque<const char*> Chosen;    // "" cancels the open dialog
    std::vector<const char*> Kept;     // "stored:a", "folder:a" or a chosen file's name
    int Asks;
  } Cases[] = {
      {"skip each", "", {pcSkip, pcSkip}, {}, {}, 2},
      {"skip all", "ab", {pcSkipAll}, {}, {}, 1},
      {"this one from the folder", "ab", {pcFromDrawingFolder, pcFromDrawingFolder}, {},
       {"folder:a", "folder:b"}, 2},
      {"all from the folder", "ab", {pcAllFromDrawingFolder}, {}, {"folder:a", "folder:b"}, 1},
      {"all from the folder, one not there", "a", {pcAllFromDrawingFolder, pcSkip}, {}, {"folder:a"}, 2},
      {"from the folder, not there: asked again", "", {pcFromDrawingFolder, pcSkip, pcSkip}, {}, {}, 3},
      {"closed another way: asked again", "", {0, pcSkip, 7, pcSkip}, {}, {}, 4},
      {"browse", "", {pcBrowse, pcSkip}, {"chosen.png"}, {"chosen.png"}, 2},
      {"browse cancelled: asked again", "", {pcBrowse, pcSkip, pcSkip}, {""}, {}, 3},
      {"keep as stored", "", {pcKeepAsStored, pcKeepAsStored}, {}, {"stored:a", "stored:b"}, 2},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TTestFolder Dir;
    const QString Drawing = Dir.Path("plan.mvk");
    PutFileBytes(Drawing, ToBytes(WriteBytes(*DocWithPictures(StoredFolder))));
    // Each letter of InFolder is one picture, so "ab" creates a.png and b.png beside the drawing.
    for (const char* F = C.InFolder; *F; ++F) MakePicture(Dir.Path(QString(QChar(*F)) + ".png"));
    // Present in every case, so that a browsed path names a real file and the rows that never
    // browse show it is not picked up by itself.
    MakePicture(Dir.Path("chosen.png"));
    std::deque<QString> Chosen;
    for (const char* Ch : C.Chosen) Chosen.push_back(*Ch ? Dir.Path(Ch) : QString());
    std::vector<QString> Expected;
    for (const std::string K : C.Kept) {
      // Searching backwards from position 0 tests for a prefix. Both prefixes are seven characters
      // long, so "stored:a" leaves "a".
      if (K.rfind("stored:", 0) == 0) Expected.push_back(StoredFolder + QString::fromStdString(K.substr(7)) + ".png");
      else if (K.rfind("folder:", 0) == 0) Expected.push_back(Dir.Path(QString::fromStdString(K.substr(7)) + ".png"));
      else Expected.push_back(Dir.Path(QString::fromStdString(K)));
    }

    const TPictureRun Run = ReadWith(Drawing, rmOpen, C.Answers, Chosen);
    EXPECT_EQ(Run.Kept, Expected);
    EXPECT_EQ(Run.Asks, C.Asks);
    EXPECT_EQ(Run.Beeps, C.Asks);  // a beep before every question
  }
}

TEST(FileCtrlPictures, NobodyIsAskedForPicturesThatExistOrInAPreview) {
  TTestFolder Dir;
  MakePicture(Dir.Path("a.png"));
  MakePicture(Dir.Path("b.png"));
  const QString Present = Dir.Path("present.mvk");
  PutFileBytes(Present, ToBytes(WriteBytes(*DocWithPictures(Dir.Folder()))));
  const QString Missing = Dir.Path("missing.mvk");
  PutFileBytes(Missing, ToBytes(WriteBytes(*DocWithPictures(StoredFolder))));

  // No answers are scripted in these runs, so a single question would already fail inside the
  // handler.
  TPictureRun Run = ReadWith(Present, rmOpen, {}, {});
  EXPECT_EQ(Run.Kept, (std::vector<QString>{Dir.Path("a.png"), Dir.Path("b.png")}));
  EXPECT_EQ(Run.Asks, 0);
  // A preview shows empty frames and never looks for the files.
  Run = ReadWith(Missing, rmPreview, {}, {});
  EXPECT_EQ(Run.Kept.size(), 2u);
  EXPECT_EQ(Run.Asks + Run.Beeps, 0);
  // Without a dialog a missing picture is left out without a sound.
  Run = ReadWith(Missing, rmOpen, {}, {}, false);
  EXPECT_TRUE(Run.Kept.empty());
  EXPECT_EQ(Run.Beeps, 0);
}

// Both pictures are missing, yet skip all must cost one question per read. The total is 1 after
// the first read and 2 after the second; it would stay at 1 if the component carried the answer
// over to its next read.
TEST(FileCtrlPictures, TheRememberedAnswerLastsForOneRead) {
  TTestFolder Dir;
  const QString Drawing = Dir.Path("plan.mvk");
  PutFileBytes(Drawing, ToBytes(WriteBytes(*DocWithPictures(StoredFolder))));
  TMvkFileCtrl Ctrl;
  int Asks = 0;
  Ctrl.OnPictureMissing = [&](TMvkFileCtrl*, const QString&, const QString&) {
    ++Asks;
    return int{pcSkipAll};
  };
  mvk::TScopedScriptedUi Ui;
  for (int Read = 1; Read <= 2; ++Read) {
    auto Doc = NewDoc();
    QString Path;
    ASSERT_TRUE(Ctrl.ReadDrawing(Drawing, rmOpen, Path, *Doc));
    EXPECT_EQ(Asks, Read);
  }
}

}  // namespace
