#pragma once
// The control's entry in the registry store: the class, its ProgID, the
// type library, the two interfaces and the property page, as a COM server
// registers them, with the library's path as the in-process server.

#include <QString>

// Writes the entry (replacing any earlier one); false with Error set when
// the store cannot be written.
bool RegisterMorvekXcontrol(const QString& LibraryPath, QString& Error);
// Removes the entry; keys that are not there are no error.
bool UnregisterMorvekXcontrol(QString& Error);
