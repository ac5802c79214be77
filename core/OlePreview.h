#pragma once
// The preview picture an embedded OLE object keeps in its compound file
// (the cached presentation "\2OlePres000"), for showing and printing it
// without its server. Only a device-independent bitmap can be read; a
// metafile or a damaged stream gives a null image.

#include <QImage>
#include <cstdint>
#include <span>
#include <vector>

QImage OlePreviewImage(const std::vector<uint8_t>& ObjectData);

// The picture of one presentation stream (its header, then a
// device-independent bitmap); null for any other content.
QImage PresentationImage(std::span<const uint8_t> Stream);
