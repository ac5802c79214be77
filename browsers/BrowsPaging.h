#pragma once
// The page arithmetic of the file browser's thumbnail views: view mode m
// (2, 3, 4) shows m x m thumbnails, one scroll step is one row of m, and
// the scroll position (from 1) is limited so that the last page is full of
// rows.

#include <algorithm>

// Thumbnails per page: 0 for the list (1), else m x m.
constexpr int ThumbCount(int ViewMode) { return ViewMode >= 2 && ViewMode <= 4 ? ViewMode * ViewMode : 0; }
// Rows of thumbnails for Files files (the scroll bar's maximum): the files
// divided by m rounded up, or m for an empty folder.
constexpr int ThumbRows(int Files, int ViewMode) {
  return Files <= 0 ? ViewMode : (Files + ViewMode - 1) / ViewMode;
}
// The highest position the scroll bar can take: maximum - page size + 1,
// and never below 1.
constexpr int MaxScrollPos(int Files, int ViewMode) {
  return std::max(1, ThumbRows(Files, ViewMode) - ViewMode + 1);
}
// Pos limited to 1 .. MaxScrollPos.
constexpr int LimitScrollPos(int Pos, int Files, int ViewMode) {
  return std::clamp(Pos, 1, MaxScrollPos(Files, ViewMode));
}
// The file in slot 0 at scroll position Pos.
constexpr int TopIndexOf(int Pos, int ViewMode) { return (Pos - 1) * ViewMode; }
