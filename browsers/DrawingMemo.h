#pragma once
// The memo column of the drawing-file list: a few bytes read from the head of
// each drawing, work group or transform batch file, and the file-kind filter
// that decides which files the list shows.
//
// The files are the user's and may be anything: every reader reads a bounded
// number of bytes and gives an empty memo for a file that cannot be opened.

#include <QString>
#include <cstdint>

// Bits of TMvkShellListView::FileKinds.
enum : uint8_t {
  fkMvk = 1,        // .mvk
  fkJwc = 2,        // .jwc
  fkBackup = 4,     // .$vk
  fkWorkGroup = 8,  // .mvg
  fkBatch = 16,     // .bat holding a transform directive line
};

inline const QString kBadMvkMemo = QStringLiteral("異常なMVKファイルです！");
inline const QString kBadJwcMemo = QStringLiteral("異常なJWCファイルです！");

// Native drawing and backup: the 64-byte memo at offset 68 after the magic.
void ReadMvkFileMemo(const QString& Path, QString& Memo);
// Jw_cad drawing: the two 32-byte comments at offsets 40 and 72, joined.
void ReadJwcFileMemo(const QString& Path, QString& Memo);
// Work group: line 2 after the first line "Mvk_Work_Group".
void ReadWorkGroupMemo(const QString& Path, QString& Memo);
// External transform batch: the memo is the first non-empty line without its
// first four characters ("REM "); true when a later line holds a "#jw"
// directive within its first ten characters.
bool IsJwBatchFile(const QString& Path, QString& Memo);

// The filter of a list whose FileKinds is Kinds (0 keeps everything).
bool MatchesFileKinds(uint8_t Kinds, const QString& Path);
// The memo of Path chosen by its extension; false for a file of no memo kind.
bool FileMemoOf(const QString& Path, QString& Memo);
