#pragma once
// Opening for reading only a file that is a regular file. A named pipe, a
// device or a folder under a name where a file is expected would block the
// read for ever or never end; it is refused before anything is read, and
// the check and the read are of the same file.

#include <QString>

class QFile;

namespace mvk {

// Opens Path into File (read-only). False with Reason (Japanese) when it
// cannot be opened or is not a regular file.
bool OpenRegularFile(const QString& Path, QFile& File, QString& Reason);

}  // namespace mvk
