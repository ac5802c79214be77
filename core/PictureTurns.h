#pragma once
// Turning a picture's pixels. Pictures are held as 32-bit pixels (QImage
// Format_RGB32, or Format_ARGB32 when they carry transparency); the turns
// copy whole pixels, so a quarter turn and its inverse give back exactly the
// pixels they started from. "Clockwise" is as seen on the screen, where rows
// run downwards.

#include <QImage>
#include <QSize>

#include "core/MvkTypes.h"

// The 32-bit store a picture is kept in: ARGB32 when it has an alpha channel,
// else RGB32. A null picture stays null.
QImage ToPixelStore(const QImage& Picture);

// Kind 1 a quarter turn clockwise, 2 a half turn, 3 a quarter turn
// counter-clockwise; any other kind gives the picture back unchanged.
QImage TurnPictureQuarter(const QImage& Picture, int Kind);

// Size of a W x H picture after a free turn by Angle radians: twice the
// larger half-extents of the turned corners, each rounded.
QSize FreeTurnSize(QSize Size, Extended Angle);

// The picture turned clockwise by Angle radians about its centre, in a
// picture of FreeTurnSize. Pixels are sampled with 10-bit fixed-point
// sines and cosines (nearest pixel, no smoothing); the corners that the
// turned picture does not cover are transparent. Angle 0 gives the picture
// back unchanged; a null result means the turned picture would be too large.
QImage TurnPictureFree(const QImage& Picture, Extended Angle);
