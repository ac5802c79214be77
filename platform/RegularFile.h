#pragma once
// Opening for reading only a file that is a regular file. A named pipe, a
// device or a folder under a name where a file is expected would block the
// read for ever or never end; it is refused before anything is read, and
// the check and the read are of the same file.

#include <QFile>
#include <QString>

namespace mvk {

// Opens Path into File (read-only). False with Reason (Japanese) when it
// cannot be opened or is not a regular file.
bool OpenRegularFile(const QString& Path, QFile& File, QString& Reason);
// The same where the reason is not told.
bool OpenRegularFile(const QString& Path, QFile& File);

// A file opened as OpenRegularFile opens it that still answers the name it
// was opened by: a QFile opened on a handle forgets its name, and a reader
// that maps the file asks the name afterwards whether it still leads to the
// file read (platform/MappedFile.h).
class TRegularFile : public QFile {
 public:
  bool Open(const QString& Path, QString& Reason);
  QString fileName() const override;

 private:
  QString Name;
};

}  // namespace mvk
