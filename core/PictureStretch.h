#pragma once
// A picture stretched over a rectangle of device pixels that may reach far
// beyond the device: the screen zoomed deep into a picture, a page printed
// at a large scale. Only the picture's pixels that land on the visible part
// are scaled, so that what shows is exactly what the whole stretch would
// show there, whatever the magnification, and nothing giant is ever made.
// The screen's renderers and the printer's draw pictures and OLE previews
// through it alike.

#include <QImage>
#include <QRect>

#include "core/MvkTypes.h"
#include "platform/Canvas.h"

// Device pixels: left and top inclusive, right and bottom exclusive.
struct TStretchRect {
  Extended Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Draws Picture stretched over Target as far as it falls inside Visible
// (in copy mode, without smoothing, as TCanvas::StretchDraw draws).
void StretchPictureOver(mvk::TCanvas& Canvas, const TStretchRect& Target, const QRect& Visible, const QImage& Picture);
