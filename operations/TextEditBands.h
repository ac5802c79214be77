#pragma once
// The previews of the text edit command's even spacing and leader, as the
// band dispatcher draws them on a mouse move and takes them off when the
// mode ends:
//  - even spacing (kTextJustifyMode): the frame of the stretched text;
//  - the leader's text waiting for its start (kTextLeaderTextMode): the
//    text's outline at its place, moved by the leader offset; it stays
//    put, so a mouse move leaves it and only a repaint draws it again;
//  - the leader from its start to the mouse (kTextLeaderStartMode) with
//    the text's outline at its end;
//  - the leader text placed (kTextLeaderPlaceMode): the fixed leader and
//    the text's outline at its end turned towards the mouse.
// Every preview is drawn in XOR (the canvas keeps no back buffer), so what
// is shown is taken off by drawing it again; State.RubberMode 1 says none
// is shown.

#include <array>
#include <cstdint>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"
#include "operations/TextBlocks.h"

struct TCommandState;

inline constexpr int32_t kTextLeaderPlaceMode = 21;
inline constexpr int32_t kTextJustifyMode = 39;

// What the previews need beyond the command state: filled by the command
// when the text is picked or a leader setting changes. One text is edited
// at a time, so one is kept for the program.
struct TTextEditBands {
  TJustifyFrame Justify;
  TFPoint JustifyEnd{};  // the picked text's end point
  bool LeaderStep30 = false;
  std::array<int32_t, 2> LeaderOffset{};  // the leader text's offset, 0.1 mm
  // The fixed leader of kTextLeaderPlaceMode: whether it is on the screen,
  // where it was drawn and the canvas's paint count then (a repaint since
  // has wiped it).
  bool LeaderLineShown = false;
  std::array<TFPoint, 2> LeaderLineEnds{};
  uint64_t LeaderLinePaint = 0;
};

TTextEditBands& TextEditBands();

// Whether CmdMode is one of the modes above.
bool IsTextEditBandMode(int32_t CmdMode);

// The band dispatcher's call: the preview of the running mode at P (the
// one shown before taken off first). Marker 2 (the canvas was just
// painted: nothing is left on the screen) and 14 (the view is about to
// move: the preview only comes off) as the dispatcher passes them.
void TextEditBand(TMvkCanvasModel& Canvas, TCommandState& State, TFPoint P, uint8_t Marker);
// The preview of the running mode taken off when one is shown.
void EraseTextEditBand(TMvkCanvasModel& Canvas, TCommandState& State);
// The leader text's outline at its place (kTextLeaderTextMode), drawn when
// none is shown.
void ShowLeaderTextPreview(TMvkCanvasModel& Canvas, TCommandState& State);
// The fixed leader from State.SecondPoint to State.StartPoint put on the
// screen, or the one shown taken off where it was drawn (nothing when a
// repaint has wiped it).
void ShowFixedLeader(TMvkCanvasModel& Canvas, const TCommandState& State, bool Shown);
// The end of the modes above from outside the command (the category
// switch): nothing of the previews stays on the screen.
void EndTextEditBand(TMvkCanvasModel& Canvas, TCommandState& State);
