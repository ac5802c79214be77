#pragma once
// Helpers of the file component's tests: a folder of files, a record of the
// component's events, and a snapshot of a document that shows any change.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "core/MvkWorkData.h"
#include "files/MvkFileCtrl.h"

// A temporary folder; Path(name) is the full name of a file in it.
class TTestFolder {
 public:
  QString Path(const QString& Name) const { return Dir.path() + QLatin1Char('/') + Name; }
  QString Folder() const { return Dir.path() + QLatin1Char('/'); }
  // The names of the files in the folder, sorted (leftover temporary files show).
  QStringList Files() const;

 private:
  QTemporaryDir Dir;
};

QByteArray FileBytes(const QString& Path);
void PutFileBytes(const QString& Path, const QByteArray& Bytes);
QByteArray ToBytes(const std::vector<uint8_t>& Bytes);

// Every event of a component, in order: "max N", "progress N", "readerror N",
// "saveerror N", "status TEXT".
struct TEventLog {
  explicit TEventLog(TMvkFileCtrl& Ctrl);
  std::vector<std::string> Events;
  std::vector<std::string> Only(const std::string& Kind) const;
};

// Everything a read may change, as text: names, settings the header holds,
// counts, and each entity's class, group, layer and first point.
std::string Snapshot(const TMvkWorkData& Doc);

// A document whose line list holds one line per (group, X) pair given.
std::unique_ptr<TMvkWorkData> DocWithLines(const std::vector<std::pair<int, float>>& Lines);
