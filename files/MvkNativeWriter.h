#pragma once
// Writes a document as a native drawing file of the current version. The
// auto-save backup (.$vk) is the same bytes under another name, so the one
// writer serves both; the document is never changed by writing.
//
// What the format cannot hold is dealt with before the first byte is
// written: a polyline of more segments than a 16-bit count holds is written
// as consecutive polylines, a picture path longer than its length byte is
// stored relative to the drawing's folder, and a paint whose boundary cannot
// be counted in 16 bits, or a path that stays too long, refuses the whole
// write with a message.

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/MvkWorkData.h"

struct TNativeWriteOptions {
  // Folder of the file being written, for picture paths stored relative to it.
  QString DrawingFolder;
  // Progress: 12 once, then 1..11 before the blocks and 12 at the end.
  std::function<void(int32_t)> OnGaugeMaxValKnow;
  std::function<void(int32_t)> OnGaugeProgress;
};

// The exact number of bytes WriteNativeDrawing writes for Doc, or -1 (with
// Error set when given) when Doc cannot be written.
int64_t NativeDrawingSize(const TMvkWorkData& Doc, const TNativeWriteOptions& Options,
                          QString* Error = nullptr);

// Writes Doc at Out's position. False, with Error set when given, when Doc
// cannot be written (then nothing is written) or the device refuses bytes.
bool WriteNativeDrawing(QIODevice& Out, const TMvkWorkData& Doc,
                        const TNativeWriteOptions& Options = {}, QString* Error = nullptr);
// The same, appending to a byte buffer.
bool WriteNativeDrawing(std::vector<uint8_t>& Out, const TMvkWorkData& Doc,
                        const TNativeWriteOptions& Options = {}, QString* Error = nullptr);

// What the names and texts of Doc lose in the file's fields (FieldText):
// a zero byte, or more bytes than a field holds; and the entities and line
// parts the file would not give back (CountUnkept), which no door makes but
// a drawing may still hold; empty when nothing.
QStringList NativeLossLines(const TMvkWorkData& Doc);
// The line of those entities and parts, with their count.
QString NativeUnkeptLine(int Count);

// Messages of a refused write; the path or count follows the colon.
QString NativePaintTooLargeMessage();
QString NativePathTooLongMessage();
