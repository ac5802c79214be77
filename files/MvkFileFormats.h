#pragma once
// The table of drawing-file formats that TMvkFileCtrl reads and writes,
// chosen by the extension of the file name without regard to case. A format
// brings a reader, a writer, or both; a new format joins with
// RegisterDrawingFormat and needs no change to the component.
//
// A reader works on a scratch document and never on the open document, so
// it may fail at any point without cleaning up: the component moves what it
// read into the target only after it returns true. A writer writes to a
// device that the component turns into the file only after it returns true.

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "files/MvkLayerTable.h"

class TMvkFileCtrl;
class TMvkWorkData;

// One read: what the reader is given and what it reports back.
struct TDrawingReadJob {
  TDrawingReadJob(TMvkFileCtrl& C, QString File, QString Dir, int M, TMvkWorkData& S,
                  const TMvkWorkData& T)
      : Ctrl(C), FileName(std::move(File)), Folder(std::move(Dir)), Mode(M), Scratch(S), Target(T) {}

  TMvkFileCtrl& Ctrl;   // events and the picture-missing protocol
  QString FileName;
  QString Folder;       // absolute, with a trailing '/'
  int Mode = -1;        // reader mode (rmOpen ... rmMerge)
  // Receives everything read. It starts with the target's settings, memo
  // and layer patterns and no entities; in the modes below 0 the settings it
  // ends with become the target's.
  TMvkWorkData& Scratch;
  // The document the read goes to: the groups it uses and its active group
  // steer the merge modes. Read only.
  const TMvkWorkData& Target;

  // ---- filled by the reader
  int32_t ReadError = 0;  // for OnMvkReadError; 0 raises nothing
  QString ErrorText;      // why the read failed (LastError)
  // Mode 2: the target group each stored group went to (-1: none), and the
  // names and scales stored for each group; they are copied into the target
  // groups when the read succeeds.
  std::array<int8_t, 16> GroupTargets{-1, -1, -1, -1, -1, -1, -1, -1,
                                      -1, -1, -1, -1, -1, -1, -1, -1};
  TLayerTableNames Names;
  // Entities the reader left out before making them (points beyond what
  // a single holds): named with those CommitRead leaves behind.
  int32_t LeftOut = 0;
  // Bit i set: the reader put the entities of list i first in their buckets
  // rather than last, so they go before the target's entities of the bucket.
  uint16_t FrontInsertedLists = 0;
};

// One write.
struct TDrawingWriteJob {
  TDrawingWriteJob(TMvkFileCtrl& C, QString File, QString Dir, const TMvkWorkData& D)
      : Ctrl(C), FileName(std::move(File)), Folder(std::move(Dir)), Doc(D) {}

  TMvkFileCtrl& Ctrl;
  QString FileName;
  QString Folder;  // absolute, with a trailing '/'
  const TMvkWorkData& Doc;
  QString ErrorText;  // why the document cannot be written (message shown to the user)
};

struct TDrawingFormat {
  QString Extension;  // with the dot, lower case: ".mvk"
  // Reads the opened file into Job.Scratch. False on any failure.
  std::function<bool(QIODevice& File, TDrawingReadJob& Job)> Read;
  // The bytes the file will take (for the free-space check), or -1 with
  // Job.ErrorText set when the document cannot be written in this format.
  // Unset: no check.
  std::function<int64_t(TDrawingWriteJob& Job)> Size;
  // Writes the whole document to File. False on any failure.
  std::function<bool(QIODevice& File, TDrawingWriteJob& Job)> Write;
  // What a file of this format leaves out of Doc or changes, one line per
  // kind of content (the lines of the question asked before saving).
  // Unset or empty: the file holds the whole drawing.
  std::function<QStringList(const TMvkWorkData& Doc)> Losses;
};

// Adds Format, replacing a format of the same extension.
void RegisterDrawingFormat(TDrawingFormat Format);
// The format for FileName's extension, or null.
const TDrawingFormat* FindDrawingFormat(const QString& FileName);
// The registered extensions, in the order they were first registered.
std::vector<QString> DrawingFormatExtensions();

// The native format, under the given extension (".mvk" and ".$vk" are
// registered from the start).
TDrawingFormat NativeDrawingFormat(const QString& Extension);
