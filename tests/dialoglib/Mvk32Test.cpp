// The dialog library: the exports driven by scripted answers, the window's
// service over them, and the dialogs' own rules (row labels, brush styles,
// the folder check, the colour table, the string grid's line selection).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "dialoglib/BrushStyleDlg.h"
#include "dialoglib/GNameDlg.h"
#include "dialoglib/Mvk32.h"
#include "dialoglib/Mvk32DialogLibrary.h"
#include "dialoglib/MvkStringGrid.h"
#include "dialoglib/SmallDialogs.h"
#include "platform/Cp932.h"

namespace {

// MVK32_SCRIPT for one test.
class ScriptedRun {
 public:
  // The variable belongs to the whole process. A second run replaces the script of the first, and
  // the destructor removes the variable instead of restoring an earlier value, so an outer script
  // does not come back when an inner run ends.
  explicit ScriptedRun(const char* Script) { qputenv("MVK32_SCRIPT", Script); }
  ~ScriptedRun() { qunsetenv("MVK32_SCRIPT"); }
};

TEST(Mvk32Service, NamesComeBackOnlyWhenEdited) {
  TMvk32DialogLibrary Library;
  std::array<std::string, 16> Names;
  for (std::size_t i = 0; i < 16; ++i) Names[i] = "name" + std::to_string(i);
  // A name of double-byte characters, to show that an unedited name comes through the dialog with
  // its bytes unchanged.
  Names[5] = mvk::QStringToCp932(QStringLiteral("階段"));
  const auto Before = Names;
  {
    // Escape closes the list in both runs. The result depends on whether a name was edited, not on
    // how the dialog was left: here nothing was, so the answer is false.
    ScriptedRun Run("key Escape");
    EXPECT_FALSE(Library.GNameDlgExec(0, 600, false, Names, 15));
    EXPECT_EQ(Names, Before);
  }
  {
    ScriptedRun Run("edit 0 新しい名前; edit 15 last; key Escape");
    // Slots 0 and 15 are the two ends of the list. The edits are kept although the dialog is
    // closed with Escape.
    EXPECT_TRUE(Library.GNameDlgExec(0, 600, true, Names, 15));
  }
  EXPECT_EQ(mvk::Cp932ToQString(Names[0]), QStringLiteral("新しい名前"));
  EXPECT_EQ(Names[15], "last");
  EXPECT_EQ(Names[5], Before[5]);
}

// The caption and version text of the modal box that Open shows, read while
// it is open; the box is then closed with OK. Empty when no box opened.
struct TSeenBox {
  QString Caption;
  QString Version;
};

// Open blocks while its modal box runs, so the box has to be read from inside the box's own event
// loop. A timer started beforehand does that: it fires once the loop turns, notes the texts and
// closes the box, and then Open returns.
TSeenBox BoxShownBy(const std::function<void()>& Open) {
  TSeenBox Seen;
  // Declared after Seen and so destroyed before it, which keeps the reference held by the timer's
  // handler valid.
  QTimer Probe;
  Probe.setSingleShot(true);
  QObject::connect(&Probe, &QTimer::timeout, [&Seen] {
    auto* Box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // The timer fires once, so there is no second look: with no modal dialog up at that moment,
    // Seen stays empty.
    if (Box == nullptr) return;
    Seen.Caption = Box->windowTitle();
    if (const auto* Label = Box->findChild<QLabel*>(QStringLiteral("VersionLabel"))) Seen.Version = Label->text();
    // Without this the box would wait for a user and Open would never return.
    Box->accept();
  });
  Probe.start(0);
  Open();
  return Seen;
}

TEST(Mvk32Service, TheVersionBoxShowsTheCallersText) {
  TMvk32DialogLibrary Library;
  const std::pair<std::string, QString> Cases[] = {
      {"2.70", QStringLiteral("2.70")},
      {mvk::QStringToCp932(QStringLiteral("2.70 試用版")), QStringLiteral("2.70 試用版")},
  };
  for (const auto& Case : Cases) {
    // Named references instead of structured bindings, which a lambda cannot capture before C++20.
    const std::string& Version = Case.first;
    const QString& Shown = Case.second;
    const TSeenBox Seen = BoxShownBy([&Library, &Version] { Library.AboutBoxExec(Version); });
    EXPECT_EQ(Seen.Caption, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報")) << Version;
    EXPECT_EQ(Seen.Version, Shown) << Version;
  }
  // No slot at all: the box still opens, with no version.
  const TSeenBox Bare = BoxShownBy([] { AboutBoxExec(nullptr); });
  // The caption is read only from an open box, so it tells a box without a version from no box at
  // all, where both texts stay empty.
  EXPECT_EQ(Bare.Caption, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  EXPECT_TRUE(Bare.Version.isEmpty());
}

// The paint category's pattern item hands the window's current style in and
// takes the chosen one back only on OK.
TEST(Mvk32Service, TheBrushStyleComesBackOnlyOnOk) {
  TMvk32DialogLibrary Library;
  struct TCase {
    const char* Script;
    uint8_t Before;
    bool Ok;
    uint8_t After;
  };
  // OK can change the style without any choice being made: style 1 has no sample of its own and is
  // offered as sample 0, so it comes back as 0. After cancel or Escape the style is the one passed
  // in, even though a sample was chosen.
  const TCase Cases[] = {
      {"choose 4; ok", 0, true, 2},      // the horizontal sample
      {"ok", 1, true, 0},                // clear is offered as solid
      {"choose 1; cancel", 6, false, 6},
      {"choose 3; key Escape", 2, false, 2},
  };
  for (const TCase& C : Cases) {
    ScriptedRun Run(C.Script);
    uint8_t Style = C.Before;
    EXPECT_EQ(Library.BrushStyleDlgExec(0x0000FF, Style), C.Ok) << C.Script;
    EXPECT_EQ(Style, C.After) << C.Script;
  }
}

// The list holds 16 names whatever high bound the caller passes.
TEST(Mvk32Service, TheNameListReadsAndWritesAll16SlotsWhateverTheHighBound) {
  // High bounds below 15, even -1, must not shorten the list: slot 14 is edited and slot 15 read
  // each time.
  for (const int32_t High : {15, 1, 0, -1}) {
    SCOPED_TRACE(High);
    TMvkShortString Slots[16] = {};
    // A slot is a length byte followed by its characters, so this makes the one-character name
    // "p". The checks below read the slots back in the same way.
    Slots[15][0] = 1;
    Slots[15][1] = 'p';
    ScriptedRun Run("edit 0 x; edit 14 y; key Escape");
    EXPECT_NE(GNameDlgExec(0, 600, 0, Slots, High), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Slots[0] + 1), Slots[0][0]), "x");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Slots[14] + 1), Slots[14][0]), "y");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Slots[15] + 1), Slots[15][0]), "p") << "read and kept";
  }
  // No script is set at this point, so the call has to return 0 by itself instead of opening a
  // dialog that nobody would close.
  EXPECT_EQ(GNameDlgExec(0, 600, 0, nullptr, 15), 0);
}

TEST(GNameDlg, RowsAreLabelledWithFullWidthDigits) {
  TGNameDlg Dialog;
  Dialog.SetKind(false);
  EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("レイヤー名一覧"));
  EXPECT_EQ(Dialog.NameGrid->Cell(0, 0), QStringLiteral("レイヤー０"));
  // Cell takes the column first, then the row. Rows count in hexadecimal, so row 15 is labelled
  // with a full-width F.
  EXPECT_EQ(Dialog.NameGrid->Cell(0, 15), QStringLiteral("レイヤーＦ"));
  Dialog.SetKind(true);
  EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("グループ名一覧"));
  EXPECT_EQ(Dialog.NameGrid->Cell(0, 10), QStringLiteral("グループＡ"));
  Dialog.SetName(2, "abc");
  EXPECT_FALSE(Dialog.Edited()) << "names set by the program are no edit";
  EXPECT_EQ(Dialog.height(), 17 * 16 + 46);
}

TEST(BrushStyleDlg, StylesMapToTheirSamplesAndBack) {
  const std::pair<int, int> Cases[] = {{0, 0}, {1, 0}, {2, 4}, {3, 5}, {4, 2}, {5, 1}, {6, 6}, {7, 3}, {200, 0}};
  for (const auto& [Style, Sample] : Cases) {
    EXPECT_EQ(TBrushStyleDlg::SampleOfStyle(Style), Sample) << Style;
    // Style 1 shares sample 0 with style 0, and 200 falls back on it too, so neither can be
    // recovered from its sample. The other styles must survive the way there and back.
    if (Style != 1 && Style < 8) {
      EXPECT_EQ(TBrushStyleDlg::StyleOfSample(Sample), Style) << Style;
    }
  }
}

class DirDlgTest : public ::testing::Test {
 protected:
  // Makes a new folder with the given subfolders and, if named, one empty file, and returns its
  // path. Each call uses the next number as the folder's name, so what one case puts in cannot
  // help another to pass.
  QString Folder(const QStringList& Children, const QString& File = QString()) {
    const QString Path = Dir.filePath(QString::number(++Made));
    // EXPECT and not ASSERT, since an ASSERT returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(QDir().mkpath(Path));
    for (const QString& Child : Children) EXPECT_TRUE(QDir(Path).mkdir(Child));
    if (!File.isEmpty()) {
      QFile F(QDir(Path).filePath(File));
      EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    }
    return Path;
  }
  QTemporaryDir Dir;
  int Made = 0;
};

TEST_F(DirDlgTest, TheCheckOfEachModeAcceptsOnlyItsContents) {
  struct TCase {
    int Mode;
    QStringList Children;
    QString File;
    bool Passes;
  };
  // Mode 0 looks for a numbered subfolder: a single digit needs the closing underscore, so
  // "Zukei_7_" passes and "Zukei_7" does not, and 50 passes where 51 fails. Modes 1 and 2 look for
  // a file by its extension, .mvh and .mvz.
  const TCase Cases[] = {
      {0, {QStringLiteral("Zukei_7_")}, {}, true},
      {0, {QStringLiteral("Zukei_50")}, {}, true},
      {0, {QStringLiteral("Zukei_51")}, {}, false},
      {0, {QStringLiteral("Zukei_7")}, {}, false},
      {1, {}, QStringLiteral("a.mvh"), true},
      {1, {}, QStringLiteral("a.mvz"), false},
      {2, {}, QStringLiteral("a.mvz"), true},
      {3, {}, QStringLiteral("a.mvz"), false},
  };
  for (const TCase& C : Cases) {
    // Starts as the wrong answer, so the case passes only if CheckFolder really writes the result.
    bool Passes = !C.Passes;
    const QString Refusal = TDirDlg::CheckFolder(C.Mode, Folder(C.Children, C.File), Passes);
    EXPECT_EQ(Passes, C.Passes) << C.Mode << " " << C.Children.join(',').toStdString();
    // A refusal comes with a message, except in modes above 2, which fail without one.
    EXPECT_EQ(Refusal.isEmpty(), C.Passes || C.Mode > 2);
  }
}

TEST_F(DirDlgTest, TheChosenFolderIsCutToTheCallersLength) {
  const QString Path = Folder({QStringLiteral("Zukei_1_")});
  // Hides the fixture's Dir inside this test; Folder still works in the temporary directory.
  TMvkShortString Dir = {};
  const QByteArray Script = ("folder " + Path + ";press").toUtf8();
  ScriptedRun Run(Script.constData());
  ASSERT_NE(DirDlgExec(nullptr, 0, &Dir, 10), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Dir + 1), Dir[0]), Path.left(10).toStdString());
  // A refused folder keeps the dialog open; the script's end cancels it.
  TMvkShortString Kept = {};
  const QByteArray Refused = ("folder " + Folder({}) + ";press").toUtf8();
  ScriptedRun Again(Refused.constData());
  // The empty folder has no numbered subfolder, so pressing the button does not close the dialog,
  // and the caller's text stays empty.
  EXPECT_EQ(DirDlgExec(nullptr, 0, &Kept, 255), 0);
  EXPECT_EQ(Kept[0], 0);
}

TEST(PrtColorDlg, AColourOfATabIsKeptInItsTableEntry) {
  std::array<uint8_t, 6> Widths{1, 2, 3, 4, 5, 6};
  std::array<uint8_t, 6> Dots{1, 1, 1, 1, 1, 1};
  std::array<int32_t, 96> Lines{};
  std::array<int32_t, 160> Texts{};
  const std::array<int32_t, 7> Colors{0xFFFFFF, 0, 0, 0, 0, 0, 0};
  TPrtColorDlg Dialog(Widths.data(), Dots.data(), Lines.data(), Texts.data(), Colors.data());
  Dialog.ScriptStep(QStringLiteral("tab"), {QStringLiteral("3")});
  Dialog.ScriptStep(QStringLiteral("line"), {QStringLiteral("1"), QStringLiteral("255")});
  Dialog.ScriptStep(QStringLiteral("text"), {QStringLiteral("9"), QStringLiteral("7")});
  Dialog.ScriptStep(QStringLiteral("save"), {});
  Dialog.ReadBack(Widths.data(), Dots.data(), Lines.data(), Texts.data());
  EXPECT_EQ(Lines[19], 255);
  EXPECT_EQ(Texts[39], 7);
  // An entry no step touched comes back with the value it was given.
  EXPECT_EQ(Widths[5], 6);
  EXPECT_TRUE(Dialog.SaveTicked());
}

TEST(MvkStringGrid, FixedCellsSelectWholeLinesAndHeadingsNumberThem) {
  TMvkStringGrid Grid(4, 4);
  Grid.SetDefaultFixedText(true);
  EXPECT_EQ(Grid.Cell(1, 0), QStringLiteral("A"));
  EXPECT_EQ(Grid.Cell(3, 0), QStringLiteral("C"));
  EXPECT_EQ(Grid.Cell(0, 2), QStringLiteral("2"));
  // The cell's place decides what is marked: one in the fixed column marks its row, one in the
  // fixed row its column, and the corner the whole grid.
  Grid.ToggleLineSelection(0, 2);
  EXPECT_TRUE(Grid.CellSelected(3, 2));
  EXPECT_FALSE(Grid.CellSelected(3, 1));
  Grid.ToggleLineSelection(0, 0);
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(Grid.CellSelected(c, 3));
  // The corner a second time takes the marks away again.
  Grid.ToggleLineSelection(0, 0);
  for (int c = 0; c < 4; ++c) EXPECT_FALSE(Grid.CellSelected(c, 3));
  Grid.ToggleLineSelection(2, 2);
  EXPECT_FALSE(Grid.CellSelected(2, 2)) << "a normal cell selects nothing";
  Grid.ToggleLineSelection(0, 1);
  // A line is marked first, so that choosing a normal cell has something to clear.
  Grid.setCurrentCell(3, 3);
  EXPECT_FALSE(Grid.CellSelected(2, 1)) << "choosing a normal cell clears the lines";
}

}  // namespace
