#pragma once
// The outside picture editor of the picture popup menu: which program it is
// (the "PlugIns" settings value Image) and starting it on a picture's file.

#include <QDateTime>
#include <QString>

// The chosen editor; when none was chosen yet the default is stored and
// given.
QString PictureEditorProgram();
// Stores Program as the editor. False when the settings cannot be written.
bool SetPictureEditorProgram(const QString& Program);

// Starts Program with File as its only argument: no shell stands between,
// so blanks, semicolons or quotes in the name reach the editor as they are.
// False when the program cannot be started (or either text is empty).
bool StartPictureEditor(const QString& Program, const QString& File);

// The file handed to the editor and its age then, so that the picture is
// read again once the editor has saved it.
struct TPictureEditWatch {
  QString File;
  QDateTime Age;  // invalid: nothing handed over

  void Start(const QString& Name);
  // True once when the file's age differs from the one at Start; the watch
  // then ends.
  bool FileChanged();
};
