#pragma once
// The one check every file the program and its tools open goes through.
// A named pipe, a device or a folder under a name where a file is expected
// would block the read for ever or never end; it is refused before anything
// is read, and the check and the read are of the same file. What Qt opens
// for us (pictures, cursors, print files) is handed to Qt only after the
// check: an image reader reads the checked file, a print file is a regular
// file or a new one. Every refusal says what is wrong, in Japanese: no
// permission to read, a link that points nowhere, a missing folder, not a
// regular file.

#include <QFile>
#include <QImage>
#include <QString>

class QImageReader;

namespace mvk {

// Opens Path into File (read-only). False with Reason (Japanese) when it
// cannot be opened or is not a regular file.
bool OpenRegularFile(const QString& Path, QFile& File, QString& Reason);
// The same where the reason is not told.
bool OpenRegularFile(const QString& Path, QFile& File);

// Why Path could not be opened for reading after open() failed with Errno:
// a link that leads nowhere and a missing folder are told apart from a
// missing file, and a refused permission is one to read.
QString ReadRefusal(const QString& Path, int Errno);

// Whether Path may be written as a file: a regular file the user may write,
// or a new name in a folder that exists (through a symbolic link, the file
// it names). False with Reason for a folder, a pipe, a device, a link that
// leads nowhere (the save would make a file the user never named) or round
// in a loop, a missing folder; nothing is opened, so a pipe cannot block.
// Every save asks it (platform/SafeSaveFile.h), and so does every door
// that hands a name to Qt to write.
bool CheckWriteTarget(const QString& Path, QString& Reason);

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

// Opens Path through the check and sets Reader to read it, the format told
// by the name's extension first and by the contents after. File must
// outlive the reads. False with Reason when the check refused the file.
bool OpenImageFile(const QString& Path, TRegularFile& File, QImageReader& Reader, QString& Reason);

// The picture of Path read through the check; null with Reason when the
// check refused the file or it holds no picture Qt can read.
QImage ReadImageFile(const QString& Path, QString& Reason);

// Image encoded as Format (a Qt image format name such as "PNG") and saved
// whole as Path through the write check and the safe save: Qt's own save
// would open a named pipe and wait for a reader for ever. False with Reason
// (Japanese) when the check refused Path or it could not be written.
bool SaveImageFile(const QImage& Image, const QString& Path, const char* Format, QString& Reason);

}  // namespace mvk
