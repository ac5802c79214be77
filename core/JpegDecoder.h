#pragma once
// JPEG pictures decoded with libjpeg. libjpeg ends the process on a fatal
// error unless told otherwise; here every error comes back as a false
// result with a reason, so a damaged or hostile file never stops the
// program. Data that ends before the picture does counts as damaged.

#include <QFile>
#include <QImage>
#include <QString>
#include <cstdint>
#include <span>

// The picture as Format_RGB32; on failure Picture is null and Error says why.
bool DecodeJpeg(std::span<const uint8_t> Data, QImage& Picture, QString& Error);
bool DecodeJpegFile(const QString& Path, QImage& Picture, QString& Error);
// The same from a file the caller opened through the regular-file check,
// read from where it stands.
bool DecodeJpegFile(QFile& File, QImage& Picture, QString& Error);
