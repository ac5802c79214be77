#pragma once
// The files of the phrase list in its folder: the category list "Dirs3.tre"
// and one phrase file "<category>.mvt" per category, both files of lines
// (mainwindow/dialogs/TextLinesFile.h).
//
// A category's name becomes a file name, so a name that would lead out of
// the folder ("../x"), name no file of its own or collide with another
// category's file is refused before anything is written.

#include <QString>
#include <QStringList>

inline const QString kPhraseCategoryFile = QStringLiteral("Dirs3.tre");
inline const QString kPhraseFileExtension = QStringLiteral(".mvt");

// Folder + "Dirs3.tre" (Folder ends with '/').
QString PhraseCategoryListPath(const QString& Folder);

// Folder + Category + ".mvt"; empty when the name cannot be a file of the
// folder (see PhraseCategoryNameProblem).
QString PhraseFilePath(const QString& Folder, const QString& Category);

// Why Name cannot be a category beside Categories, in Japanese; empty when
// it can. Self is the index of the category being renamed (its own old name
// is no duplicate), -1 for a new one. Names that differ only in case count
// as duplicates, since their files could not be told apart on every disk.
QString PhraseCategoryNameProblem(const QString& Name, const QStringList& Categories, int Self = -1);
