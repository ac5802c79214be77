#pragma once
// The reasons a save gives the user, in Japanese. The system's own texts
// (strerror, Qt's file errors) are English whatever the user's language,
// and the program speaks Japanese throughout, so every reason a save can
// meet has its own text here; an errno the program has no text for is
// still named in Japanese, with its number for a support request.

#include <QFileDevice>
#include <QString>

namespace mvk {

// The reason for an errno value.
QString SystemErrorText(int Errno);

// The reason for a Qt file error that came without an errno.
QString FileDeviceErrorText(QFileDevice::FileError Error);

}  // namespace mvk
