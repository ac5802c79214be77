#pragma once
// The files of the phrase list in its folder: the category list "Dirs3.tre"
// and one phrase file "<category>.mvt" per category, both files of lines
// (mainwindow/dialogs/TextLinesFile.h).
//
// A category's name becomes a file name, so a name that would lead out of
// the folder ("../x"), name no file of its own or collide with another
// category's file is refused before anything is written.

#include <QString>
#include <QtGlobal>
#include <QStringList>

inline const QString kPhraseCategoryFile = QStringLiteral("Dirs3.tre");
inline const QString kPhraseFileExtension = QStringLiteral(".mvt");

// The largest category list and phrase file read: far above any list kept
// by hand (some ten thousand categories, fifty thousand phrases), so that a
// stray large file under one of the names is refused at once instead of
// filling the window for minutes.
inline constexpr qint64 kMaxPhraseCategoryBytes = 256 * 1024;
inline constexpr qint64 kMaxPhraseFileBytes = 1024 * 1024;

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
