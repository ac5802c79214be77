#pragma once
// The table of the program's file doors: every door that opens or writes a
// file, given the name of each condition of tests/support/DoorConditions.h
// in turn, as the user would give it. Each answers within two seconds (a
// bound on a door that waits, never a measure of speed), refuses with the
// reason the one check gives for what it met, keeps the file that was
// there, makes nothing where a link points nowhere, and leaves the program
// working. A door that never comes back ends the test program with its
// name (tests/support/FileStandIns.h).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "platform/UiServices.h"
#include "tests/support/DoorConditions.h"

namespace mvk {

// The user at a door: answers every box as one who wants the file opened
// or written (Yes where it is asked, else OK), every input box with Typed,
// and each modal dialog with the next answer queued (Cancel when none is);
// the boxes' texts are kept in order.
class TDoorUi : public TUiHandler {
 public:
  using TDialogAnswer = std::function<int(QObject* Dialog)>;
  TDoorUi& Dialog(TDialogAnswer Answer) {
    Dialogs.push_back(std::move(Answer));
    return *this;
  }
  void Clear() {
    Boxes.clear();
    Dialogs.clear();
  }
  // The boxes' texts, one a line.
  QString Said() const { return Boxes.join(QLatin1Char('\n')); }

  TModalResult MessageBox(const QString& Text, const QString&, TMsgButtons Buttons, TMsgIcon) override;
  void Beep() override {}
  void SetStatusText(int, const QString&) override {}
  bool InputBox(const QString&, const QString&, QString& Value) override;
  int ShowModal(QObject* Dialog) override;

  QString Typed;
  QStringList Boxes;

 private:
  std::deque<TDialogAnswer> Dialogs;
};

class TScopedDoorUi : public TDoorUi {
 private:
  TUiHandlerGuard Guard{*this};
};

// What a door did with a name: refused it (saying Said, when it says
// anything), or went on as with a good file.
struct TDoorAnswer {
  bool Refused = false;
  QString Said;
};

struct TDoor {
  const char* Name;
  const char* FileName;  // the name the condition takes: the door may go by its extension
  bool Writes;
  std::function<TDoorAnswer(const QString& Path)> Open;
  // What a door that reads says of a 10 GB file, when not its size (a door
  // that reads only a head and finds it no file of its kind); empty: the
  // size is named.
  QString SparseSays = QString();
  // What a door that writes says of a full disk; empty: the system's reason.
  QString FullDiskSays = QString();
  // False for a door that says nothing (it falls back to a default).
  bool Tells = true;
  // The bytes a regular file under the name holds before the door runs.
  QByteArray Old = QByteArray("old contents\r\n");
  // Extra time a door that starts a program of its own may take to start.
  int StartMs = 0;
  // Where a door goes on, or refuses, otherwise than by the rule
  // (ExpectedRefusal), each for a reason told where the door is listed.
  std::map<TDoorCondition, bool> Refuses = {};
  // What the door says otherwise than by the rule (ExpectedSay); an empty
  // text where it refuses without a word.
  std::map<TDoorCondition, QString> Says = {};
  // Where the door may refuse or go on, each for a reason told where the
  // door is listed.
  std::vector<TDoorCondition> EitherWay = {};
  // Run on the name before the condition takes hold (the disk filled, the
  // user's rights given up): what the door needs beside the file.
  std::function<void(const QString& Path)> Before = {};
  // A door that writes a list the user first sees in a window (the phrase
  // list) reads the file there first: what it meets is refused as a file
  // to read, and an edit of a list that was not read is refused so.
  bool ReadsFirst = false;
  // A door that writes a list back keeps the form of the file there, which
  // it reads after the write check: a file too large to read is refused.
  bool KeepsForm = false;
};

// Runs every door under every condition that concerns it, each in a folder
// of its own under Folder; Alive, when given, must hold after each case
// (the program still working). Doors that start programs of their own may
// run Workers cases side by side; doors of this process's window run one
// at a time.
void RunDoorTable(const std::vector<TDoor>& Doors, const QString& Folder,
                  const std::function<void(const std::string& Case)>& Alive = {}, int Workers = 1);

// What the door is to say of Condition; empty where anything may be said
// (a file that grows while it is read may be read whole before it grew,
// refused as changed, or refused as too large).
QString ExpectedSay(const TDoor& Door, TDoorCondition Condition);
// Whether the door is to refuse under Condition: a door that writes
// replaces a 10 GB file or a growing file as any other.
bool ExpectedRefusal(const TDoor& Door, TDoorCondition Condition);

}  // namespace mvk
