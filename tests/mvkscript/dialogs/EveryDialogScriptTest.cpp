// Every dialog the program can open, opened as a user opens it in the real
// window and tried by keys: the field it is for takes the keyboard with its
// text selected and the first key typed; its radio buttons make one choice
// per group; it lies on the screen, over the main window; Esc closes it and
// the drawing and the settings are as before; Enter goes on to the next
// field, or is OK where the dialog asks one thing or offers choices only;
// OK pressed on what it shows, no key typed, leaves the drawing and the
// settings files byte for byte as they were.
//
// The table holds every dialog class of the program's sources: a class
// added later and missing from it fails the completeness test, so that the
// rules are checked for it too.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/mvkscript/ScriptTestEnv.h"
#include "tests/mvkscript/dialogs/DialogDoors.h"
#include "tests/mvkscript/dialogs/DialogProbe.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

using namespace dialogprobe;

// Every class of the program's sources that is a dialog: derived from
// QDialog, or from a class that is.
QSet<QString> DialogClassesInSources() {
  static const QRegularExpression Declaration(
      QStringLiteral(R"(class\s+(\w+)\s*(?:final\s*)?:\s*((?:public|protected|private)?\s*[\w:]+(?:\s*,\s*(?:public|protected|private)?\s*[\w:]+)*))"));
  QMap<QString, QStringList> Bases;
  const QDir Root(QStringLiteral(MORVEK_SOURCE_DIR));
  for (const QString& Folder : Root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (Folder == QLatin1String("tests") || Folder == QLatin1String("tools") || Folder == QLatin1String("bench") ||
        Folder == QLatin1String("fuzz") || Folder.startsWith(QLatin1String("build")) || Folder.startsWith(u'.')) {
      continue;
    }
    QDirIterator It(Root.filePath(Folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (It.hasNext()) {
      QFile File(It.next());
      if (!File.open(QIODevice::ReadOnly)) continue;
      const QString Text = QString::fromUtf8(File.readAll());
      for (auto M = Declaration.globalMatch(Text); M.hasNext();) {
        const auto Match = M.next();
        QStringList Parents;
        for (QString Base : Match.captured(2).split(u',')) {
          Base.remove(QRegularExpression(QStringLiteral(R"(\b(public|protected|private)\b)")));
          Base = Base.trimmed();
          Parents << Base.mid(Base.lastIndexOf(u':') + 1);
        }
        Bases[Match.captured(1)] += Parents;
      }
    }
  }
  QSet<QString> Dialogs;
  for (bool Grew = true; Grew;) {
    Grew = false;
    for (auto C = Bases.cbegin(); C != Bases.cend(); ++C) {
      if (Dialogs.contains(C.key())) continue;
      for (const QString& Base : C.value()) {
        if (Base == QLatin1String("QDialog") || Dialogs.contains(Base)) {
          Dialogs.insert(C.key());
          Grew = true;
          break;
        }
      }
    }
  }
  return Dialogs;
}

TEST(EveryDialog, TheTableHoldsEveryDialogClassOfTheSources) {
  const QSet<QString> Found = DialogClassesInSources();
  ASSERT_GT(Found.size(), 40) << "the sources were not found under " MORVEK_SOURCE_DIR;
  QSet<QString> InTable;
  for (const TDialogDoor& Door : DialogDoors()) InTable.insert(QString::fromLatin1(Door.Class));
  for (const TLeftOut& Out : LeftOutDialogs()) InTable.insert(QString::fromLatin1(Out.Class));
  for (const QString& Class : Found) {
    EXPECT_TRUE(InTable.contains(Class)) << Class.toStdString() << " is a dialog of the program that no door opens here";
  }
  for (const QString& Class : InTable) {
    EXPECT_TRUE(Found.contains(Class)) << Class.toStdString() << " is no dialog class of the sources";
  }
}

QString Joined(const QStringList& Lines) { return Lines.join(QLatin1Char('\n')); }

// One run of the window up to the dialog: the probe sees it as it opens.
class TDialogRun {
 public:
  explicit TDialogRun(const TDialogDoor& Door) : Door(Door) {
    Env.Apply();
    QDir().mkpath(Env.Path(QStringLiteral("files")));
    Session = std::make_unique<TScriptSession>(4, QStringLiteral(MORVEK_PROGRAM_FOLDER));
  }

  bool Start(QString& Error) {
    if (Door.Settings != nullptr) WriteSettings();
    if (!Session->Start(QString(), Error)) return false;
    // On a large screen, a window of 800 x 600 at its corner: a dialog
    // centred on the screen, not over the window, is seen so.
    Session->Form().setGeometry(0, 0, 800, 600);
    TScriptInput::Idle();
    return true;
  }

  // The store the window starts with: the first-start question answered,
  // and the door's settings.
  void WriteSettings() const {
    QFile Registry(Env.Path(QStringLiteral("registry.ini")));
    if (!Registry.open(QIODevice::WriteOnly)) return;
    QByteArray Values = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrevane\\MORVEK_Setings]\n";
    for (const QString& Line : Placed(QString::fromUtf8(Door.Settings)).split(u'\n', Qt::SkipEmptyParts)) {
      const int At = Line.indexOf(u'=');
      Values += "\"" + Line.left(At).toUtf8() + "\"=\"" + Line.mid(At + 1).toUtf8() + "\"\n";
    }
    Registry.write("MORVEK REGISTRY 1\n" + Values +
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrevane\\MORVEK_Setings\\FileTypeSet]\nEND\n");
  }

  QString Placed(QString Text) const {
    return Text.replace(QStringLiteral("@DIR@"), Env.Path(QStringLiteral("files")))
        .replace(QStringLiteral("@SRC@"), QStringLiteral(MORVEK_SOURCE_DIR));
  }

  // The door's lines, the test's folder put for @DIR@ and the sources' for
  // @SRC@.
  QString Lines() const {
    return Placed(QString::fromUtf8(Door.Script).trimmed());
  }

  // Starts the window and runs the door's lines up to the one that opens
  // the dialog; the report then. False with Error when that failed.
  bool Reach(QString& Before, QString& Error) {
    if (!Start(Error)) return false;
    if (RunToDoor(Before)) return true;
    Error = Joined(Session->Failures());
    return false;
  }

  // Runs the door's lines up to its last, which opens the dialog, and the
  // dialog lines and answers queued for it; the report then.
  bool RunToDoor(QString& Before) {
    QStringList Script = Lines().split(u'\n', Qt::SkipEmptyParts);
    // A door that opens its dialog by an action runs every line ahead of it.
    int First = static_cast<int>(Script.size()) - (Door.Act != nullptr ? 0 : 1);
    while (First > 0 && (Script[First - 1].startsWith(QLatin1String("dialog-")) ||
                         Script[First - 1].startsWith(QLatin1String("answer")))) {
      --First;
    }
    const QStringList Ahead = Script.mid(0, First);
    if (!Ahead.isEmpty() && !Session->Run(Ahead.join(u'\n') + u'\n', QStringLiteral("door"))) return false;
    Before = Session->Report();
    DoorLines = Script.mid(First).join(u'\n');
    return true;
  }

  // The door's last line, with Probe called on the dialog of the door's
  // class once it is shown.
  void Open(const std::function<void(QWidget&)>& Probe) {
    Session->ScriptUi().OnDialogShown = [this, &Probe](QDialog& Dialog) {
      // Every dialog on the way lies over the window as well (the file
      // dialogs among them).
      const bool Own = ClassName(Dialog) == QLatin1String(Door.Class);
      for (const QString& Fault : PlacementFaults(Dialog, Session->Form(), !Own || Door.PlacedOnScreen == nullptr)) {
        Passed << ClassName(Dialog) + QStringLiteral(" ") + Fault;
      }
      if (Door.Via != nullptr && !ViaDone && ClassName(Dialog) == QLatin1String(Door.Via)) {
        ViaDone = true;
        static_cast<void>(QTest::qWaitForWindowActive(&Dialog));
        if (!ClickMenuBarItem(Dialog, QString::fromUtf8(Door.ViaMenu))) {
          Passed << QStringLiteral("no menu item ") + QString::fromUtf8(Door.ViaMenu);
        }
        return;
      }
      if (ClassName(Dialog) != QLatin1String(Door.Class) || Seen) return;
      Seen = true;
      static_cast<void>(QTest::qWaitForWindowActive(&Dialog));
      TScriptInput::Idle();
      Probe(Dialog);
    };
    if (!DoorLines.isEmpty()) Session->Run(DoorLines + u'\n', QStringLiteral("open"));
    if (Door.Act != nullptr) {
      // As while a script line runs: a dialog the program runs itself (the
      // dialog library's) is shown to the probe and then closed.
      QTimer StrayCheck;
      StrayCheck.setInterval(50);
      QObject::connect(&StrayCheck, &QTimer::timeout, [this] { Session->ScriptUi().CloseStrayModal(); });
      StrayCheck.start();
      Door.Act(*Session);
      while (Session->ScriptUi().CloseStrayModal()) TScriptInput::Idle();
    }
    Session->ScriptUi().OnDialogShown = nullptr;
    // A window of its own (a tool window): looked for once the line ran.
    if (!Seen) {
      for (QWidget* Top : QApplication::topLevelWidgets()) {
        if (Top->isVisible() && ClassName(*Top) == QLatin1String(Door.Class)) {
          Seen = true;
          static_cast<void>(QTest::qWaitForWindowActive(Top));
          TScriptInput::Idle();
          Probe(*Top);
          break;
        }
      }
    }
  }

  // The files the program writes its settings to (the store, the data and
  // configuration folders), by path, with their bytes; the drawings' folder
  // aside.
  QMap<QString, QByteArray> SettingsWritten() const {
    QMap<QString, QByteArray> Files;
    const QDir Root(Env.Path(QString()));
    QDirIterator It(Root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (It.hasNext()) {
      const QString Name = Root.relativeFilePath(It.next());
      if (Name.startsWith(QLatin1String("files/"))) continue;
      QFile File(Root.filePath(Name));
      if (File.open(QIODevice::ReadOnly)) Files.insert(Name, File.readAll());
    }
    return Files;
  }

  TScriptSession& Script() { return *Session; }
  bool Seen = false;
  bool ViaDone = false;
  // Placement faults of the dialogs shown on the way to the door's.
  QStringList Passed;

 private:
  const TDialogDoor& Door;
  TScriptTestEnv Env;
  std::unique_ptr<TScriptSession> Session;
  QString DoorLines;
};

class EveryDialog : public ::testing::TestWithParam<int> {};


// The drawing and what the window keeps of it, without the prompt and the
// status line, which follow the menu the door's last line chose.
std::string DrawingOf(const QString& Report) {
  QStringList Kept;
  for (const QString& Line : Report.split(u'\n')) {
    if (!Line.startsWith(QLatin1String("prompt:")) && !Line.startsWith(QLatin1String("status:"))) Kept << Line;
  }
  return Joined(Kept).toStdString();
}

TEST_P(EveryDialog, OpensOnItsFieldOverTheWindowAndEscChangesNothing) {
  const TDialogDoor& Door = DialogDoors()[static_cast<std::size_t>(GetParam())];
  TDialogRun Run(Door);
  QString Before, Error;
  ASSERT_TRUE(Run.Reach(Before, Error)) << Error.toStdString();
  QStringList Faults;
  bool Closed = false;
  bool Nested = false;
  QString Opened, Escaped;
  Run.Open([&](QWidget& Dialog) {
    Nested = OpensOverAnother(Dialog);
    Opened = Run.Script().Report();
    Faults << PlacementFaults(Dialog, Run.Script().Form(), Door.PlacedOnScreen == nullptr);
    Faults << FirstFocusFaults(Dialog, QString::fromUtf8(Door.Focus));
    // A dialog worked by the mouse alone gives no field the keyboard.
    const QString Key = Door.Typed != nullptr ? QString::fromUtf8(Door.Typed) : QStringLiteral("7");
    if (*Door.Focus != '\0') Faults << FirstKeyFaults(Dialog, Key.at(0));
    Faults << RadioFaults(Dialog);
    if (Door.EscStays != nullptr) return;
    Closed = PressEsc(Dialog);
    Escaped = Run.Script().Report();
  });
  ASSERT_TRUE(Run.Seen) << "the door opened no " << Door.Class << "\n" << Joined(Run.Script().Failures()).toStdString();
  EXPECT_TRUE(Faults.isEmpty()) << Joined(Faults).toStdString();
  EXPECT_TRUE(Run.Passed.isEmpty()) << Joined(Run.Passed).toStdString();
  if (Door.EscStays != nullptr) return;
  EXPECT_TRUE(Closed) << "Esc left the dialog open";
  EXPECT_EQ(DrawingOf(Escaped), DrawingOf(Opened)) << "Esc left the drawing changed";
  // What the door's command did once its dialog was cancelled: nothing,
  // where the dialog was the only one open.
  if (!Nested && Door.CancelKeeps == nullptr) {
    EXPECT_EQ(DrawingOf(Run.Script().Report()), DrawingOf(Before)) << "the cancelled dialog's door changed the drawing";
  }
}

// Every table a user fills row after row, past its last row: nothing
// typed is written over.
class EveryGrid : public ::testing::TestWithParam<int> {};

TEST_P(EveryGrid, RowsTypedPastTheLastAreKept) {
  const TDialogDoor& Door = DialogDoors()[static_cast<std::size_t>(GetParam())];
  TDialogRun Run(Door);
  QString Before, Error;
  ASSERT_TRUE(Run.Reach(Before, Error)) << Error.toStdString();
  QStringList Faults;
  Run.Script().ScriptUi().SetBoxesCounted(true);
  Run.Open([&](QWidget& Dialog) {
    Faults << GridFaults(Dialog, QString::fromUtf8(Door.GridRow), Door.FixedRows);
    if (Dialog.isVisible()) {
      if (auto* Modal = qobject_cast<QDialog*>(&Dialog)) Modal->reject();
    }
  });
  ASSERT_TRUE(Run.Seen) << "the door opened no " << Door.Class;
  EXPECT_TRUE(Faults.isEmpty()) << Joined(Faults).toStdString();
}

// Enter on field after field: where it brings the keys to OK, Enter there
// presses it, as the user who typed through the fields expects. True when
// it pressed nothing. A table keeps Enter among its cells.
bool EnterLeavesOk(QWidget& Dialog, const bool& OkPressed) {
  for (int Turn = 0; Turn < 16 && Dialog.isVisible(); ++Turn) {
    QWidget* Focus = QApplication::focusWidget();
    for (QWidget* W = Focus; W != nullptr && W != &Dialog; W = W->parentWidget()) {
      if (qobject_cast<QAbstractItemView*>(W) != nullptr) return false;
    }
    const bool OnOk = Focus != nullptr && OkButtons(Dialog).contains(qobject_cast<QAbstractButton*>(Focus));
    PressReturn(Dialog);
    if (OnOk) return !OkPressed && Dialog.isVisible();
  }
  return false;
}

TEST_P(EveryDialog, EnterGoesOnOrIsOk) {
  const TDialogDoor& Door = DialogDoors()[static_cast<std::size_t>(GetParam())];
  TDialogRun Run(Door);
  QString Before, Error;
  ASSERT_TRUE(Run.Reach(Before, Error)) << Error.toStdString();
  QString From, To;
  bool Shown = true;
  bool OkPressed = false;
  bool OkLeftByEnter = false;
  int Result = -1;
  Run.Open([&](QWidget& Dialog) {
    From = WhereKeysGo(Dialog);
    if (Door.Typed != nullptr) TScriptInput(Dialog).Type(Run.Placed(QString::fromUtf8(Door.Typed)));
    // A dialog that checks what OK takes may stay open: pressed is pressed.
    for (QAbstractButton* Ok : OkButtons(Dialog)) {
      QObject::connect(Ok, &QAbstractButton::clicked, &Dialog, [&OkPressed] { OkPressed = true; });
    }
    PressReturn(Dialog);
    Shown = Dialog.isVisible();
    To = WhereKeysGo(Dialog);
    if (auto* Modal = qobject_cast<QDialog*>(&Dialog)) Result = Modal->result();
    if (Shown && Door.Enter == TEnter::Next && Door.OkActs == nullptr) OkLeftByEnter = EnterLeavesOk(Dialog, OkPressed);
    if (Dialog.isVisible()) PressEsc(Dialog);
  });
  ASSERT_TRUE(Run.Seen) << "the door opened no " << Door.Class;
  switch (Door.Enter) {
    case TEnter::Ok:
      EXPECT_TRUE(OkPressed || (!Shown && Result != int{QDialog::Rejected}))
          << "Enter was no OK: the dialog " << (Shown ? "stayed open, the keys on " + To.toStdString() : "was cancelled")
          << "\n" << Joined(Run.Script().Failures()).toStdString();
      break;
    case TEnter::Ends:
      EXPECT_FALSE(Shown) << "Enter left the dialog open";
      break;
    case TEnter::Next:
      EXPECT_TRUE(Shown) << "Enter closed the dialog";
      EXPECT_NE(To.toStdString(), From.toStdString()) << "Enter left the keys where they were";
      EXPECT_FALSE(OkLeftByEnter) << "Enter brought the keys to OK, and Enter there pressed nothing";
      break;
    case TEnter::Own:
      EXPECT_TRUE(Shown) << "Enter closed the dialog";
      break;
  }
}

// Every dialog whose OK only takes what it shows: pressed without a key
// typed, it leaves the drawing and the settings as they were, byte for byte.
class EveryOk : public ::testing::TestWithParam<int> {};

// The lines of Before that After lacks ("- ") and After's new ones ("+ ").
QString LinesChanged(const QString& Before, const QString& After) {
  const QStringList Was = Before.split(u'\n');
  const QStringList Is = After.split(u'\n');
  QStringList Changed;
  for (const QString& Line : Was) {
    if (!Is.contains(Line)) Changed << QStringLiteral("- ") + Line;
  }
  for (const QString& Line : Is) {
    if (!Was.contains(Line)) Changed << QStringLiteral("+ ") + Line;
  }
  return Joined(Changed);
}

// The files of Before and After that differ, each named with its lines
// changed.
QStringList FilesChanged(const QMap<QString, QByteArray>& Before, const QMap<QString, QByteArray>& After) {
  QStringList Changed;
  QSet<QString> Names;
  for (const QString& Name : Before.keys()) Names.insert(Name);
  for (const QString& Name : After.keys()) Names.insert(Name);
  for (const QString& Name : Names) {
    if (Before.value(Name) == After.value(Name)) continue;
    Changed << Name + QStringLiteral(":\n") +
                   LinesChanged(QString::fromUtf8(Before.value(Name)), QString::fromUtf8(After.value(Name)));
  }
  return Changed;
}

TEST_P(EveryOk, OkWithoutTypingChangesNothing) {
  const TDialogDoor& Door = DialogDoors()[static_cast<std::size_t>(GetParam())];
  TDialogRun Run(Door);
  QString Before, Error;
  ASSERT_TRUE(Run.Reach(Before, Error)) << Error.toStdString();
  QString Opened;
  QMap<QString, QByteArray> Settings;
  bool Pressed = false;
  Run.Open([&](QWidget& Dialog) {
    Opened = Run.Script().Report();
    Settings = Run.SettingsWritten();
    Pressed = PressOk(Dialog);
    TScriptInput::Idle();
    // A dialog that refuses what it shows stays open: nothing was taken.
    if (Dialog.isVisible()) PressEsc(Dialog);
  });
  ASSERT_TRUE(Run.Seen) << "the door opened no " << Door.Class;
  ASSERT_TRUE(Pressed) << "the dialog shows no OK";
  const std::string After = DrawingOf(Run.Script().Report());
  EXPECT_TRUE(After == DrawingOf(Opened))
      << "OK without typing changed the drawing:\n"
      << LinesChanged(QString::fromStdString(DrawingOf(Opened)), QString::fromStdString(After)).toStdString();
  const QStringList Changed = FilesChanged(Settings, Run.SettingsWritten());
  EXPECT_TRUE(Changed.isEmpty()) << "OK without typing changed the settings in " << Joined(Changed).toStdString();
}

std::string DoorName(const ::testing::TestParamInfo<int>& Info) {
  return DialogDoors()[static_cast<std::size_t>(Info.param)].Name;
}

INSTANTIATE_TEST_SUITE_P(Doors, EveryDialog, ::testing::Range(0, static_cast<int>(DialogDoors().size())), DoorName);

// The doors of the table that Keep holds.
std::vector<int> DoorsWhere(bool (*Keep)(const TDialogDoor&)) {
  std::vector<int> Doors;
  for (std::size_t i = 0; i < DialogDoors().size(); ++i) {
    if (Keep(DialogDoors()[i])) Doors.push_back(static_cast<int>(i));
  }
  return Doors;
}

// The doors whose dialog opens on a table filled row after row.
INSTANTIATE_TEST_SUITE_P(Doors, EveryGrid,
                         ::testing::ValuesIn(DoorsWhere([](const TDialogDoor& D) { return D.GridRow != nullptr; })),
                         DoorName);

// The doors whose dialog's OK only takes what it shows.
INSTANTIATE_TEST_SUITE_P(Doors, EveryOk,
                         ::testing::ValuesIn(DoorsWhere([](const TDialogDoor& D) { return D.OkActs == nullptr; })),
                         DoorName);

}  // namespace
