#pragma once
// Small helpers of the browsers' tests: files with given bytes in a
// temporary folder.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/canvas/MvkCanvas.h"

inline QString WriteBytes(const QString& Path, const QByteArray& Bytes) {
  QDir().mkpath(QFileInfo(Path).absolutePath());
  QFile File(Path);
  EXPECT_TRUE(File.open(QIODevice::WriteOnly)) << Path.toStdString();
  File.write(Bytes);
  return Path;
}

// A native drawing head: magic, version, 48 bytes, the 64-byte memo field.
inline QByteArray MvkHead(const QByteArray& Memo, const QByteArray& Magic = "morvek(c)dataMVK") {
  QByteArray Head = Magic + QByteArray("0260") + QByteArray(48, '\0');
  QByteArray Field = Memo.left(64);
  Field.append(QByteArray(64 - Field.size(), '\0'));
  return Head + Field;
}

// A Jw_cad drawing head: magic at 0, comments at 40 and 72.
inline QByteArray JwcHead(const QByteArray& First, const QByteArray& Second,
                          const QByteArray& Magic = "jw_cad(c)data") {
  QByteArray Head(104, '\0');
  Head.replace(0, Magic.size(), Magic);
  Head.replace(40, First.size(), First);
  Head.replace(72, Second.size(), Second);
  return Head;
}

// Whether the canvas drew anything but its background below the caption bar.
inline bool DrewSomething(TMvkCanvas& C) {
  C.PaintNow();
  const QImage& S = C.Screen;
  const QRgb Back = S.pixel(S.width() / 2, S.height() - 2);
  int Other = 0;
  for (int y = TMvkCanvasBase::CaptionBarHeight + 2; y < S.height() - 2; ++y) {
    for (int x = 2; x < S.width() - 2; ++x) Other += S.pixel(x, y) != Back;
  }
  return Other > 20;
}
