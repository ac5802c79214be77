#pragma once
// What stands under a file's name in its place, for the tests of the
// program's file doors: a named pipe, a folder, the device /dev/zero, a
// link to nowhere and a loop of links, with what the one file check says
// of each, and a watchdog that names a door that never came back.

#include <QString>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace mvk {

enum class TStandIn { Pipe, Folder, Device, Dangling, Loop };
inline constexpr TStandIn kStandIns[] = {TStandIn::Pipe, TStandIn::Folder, TStandIn::Device, TStandIn::Dangling,
                                         TStandIn::Loop};

const char* NameOf(TStandIn Kind);

// Kind made as Folder/FileName (Folder is made); the path. A link to
// nowhere points at Folder/gone; a loop is FileName and Folder/loop
// pointing at each other.
QString MakeStandIn(TStandIn Kind, const QString& Folder, const QString& FileName);

// What a refusal says of each stand-in, when a file was to be read and
// when one was to be written.
QString ReadRefusalOf(TStandIn Kind);
QString WriteRefusalOf(TStandIn Kind);

// Ends the whole test program when the door it watches has not come back
// within a time no refusal comes near: a door blocked on a pipe would
// otherwise hold the run until the test runner's own limit, unnamed.
class TWatchdog {
 public:
  explicit TWatchdog(std::string What);
  ~TWatchdog();
  TWatchdog(const TWatchdog&) = delete;
  TWatchdog& operator=(const TWatchdog&) = delete;

 private:
  void Watch();

  std::string Name;
  std::mutex Mutex;
  std::condition_variable Woken;
  bool Done = false;
  std::thread Thread;
};

}  // namespace mvk
