#pragma once
// Batch files of external transforms: an ordinary program file (on this
// system a shell script or any executable) that carries directive lines for
// the drawing program. A directive is the first "#" of a trimmed line at
// character position 1 to 9; the character after it chooses what it does
// (point prompts, options, the mode of the first step, the title, the next
// batch file).

#include <QString>
#include <QStringList>

// The largest batch file read; directive lines are few and short.
inline constexpr qint64 kMaxBatchFileBytes = 1 << 20;

struct TBatchDefinition {
  QString BatchPath;      // the file itself
  QString BatchFolder;    // its folder, with a trailing "/"
  QString NextBatchPath;  // the file to load after this one has run
  QString CommandTitle;   // put in front of every prompt
  // Point lines (a digit first), option lines ("c"), "f" and "g" lines,
  // each without its "#".
  QStringList MacroLines;
  // Tens 10: every group; units: the mode digit (0..5).
  int TransformMode = 0;
  bool HasMode = false;

  int ModeDigit() const { return TransformMode % 10; }
  bool AllGroups() const { return TransformMode >= 10; }
  // Loading it runs the exchange at once without asking the user anything:
  // no range, no reference point, no option.
  bool AsksNothing() const;
};

// Applies the directive lines of Text to Def (which holds the path).
void ParseBatchText(const QString& Text, TBatchDefinition& Def);
// True for a batch file's text: a line after the first has its first "#"
// at position 1 to 9 followed by "jw".
bool IsJwBatchText(const QString& Text);
// Why the batch file Path cannot be started as a program, in the user's
// words; empty when it can: it may not be run, or it is a text without the
// line naming its interpreter ("#!") or names one that is missing.
QString BatchRunProblem(const QString& Path);
// Reads Path (CP932) into a fresh definition. False with Error set for a
// Windows ".bat" file, a file too large or one that cannot be read; Def is
// then empty.
bool LoadBatchFile(const QString& Path, TBatchDefinition& Def, QString& Error);
