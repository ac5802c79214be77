#pragma once
// What the survey command's steps share: its menus, the survey points by
// number, their look while a step holds them, the band and the parcel picks.

#include <QString>
#include <vector>

#include "commands/CommandMenu.h"
#include "mainwindow/MvkServices.h"

class TMvkKakuti;
class TMvkServey;

const std::vector<TCommandMenu>& SurveyCommandMenus();
void ShowSurveyMenu(TCommandContext& Context, int32_t Level);
void ShowSurveyTopMenu(TCommandContext& Context);

// The point numbered Number, or null.
TMvkServey* SurveyPointOf(TCommandContext& Context, int Number);
// State 1 shows a point highlighted; Mark is the traverse's work byte.
void MarkSurveyPoint(TCommandContext& Context, int Number, uint8_t State, uint8_t Mark);
// A point's name (its second label).
QString SurveyPointName(TCommandContext& Context, int Number);
// Takes the running band off the screen and ends the command mode.
void EndSurveyBand(TCommandContext& Context);
// The band runs from StartPoint: a new start takes the band drawn from the
// old one off the screen first; the next move draws it from the new.
void MoveSurveyBandStart(TCommandContext& Context, TFPoint P);

// The dotted outline of points collected in turn (the range selection, a
// parcel's registration): its edges, newest first, and from the second
// edge on the dotted closing line from the newest corner back to the
// first, kept in the window's collected list and drawn in XOR under the
// band of mode 46, which runs from the newest corner to the pointer.
void StartDottedOutline(TCommandContext& Context, TFPoint First);
// The band off, an edge from the newest corner to P, P the newest corner.
void AddDottedEdge(TCommandContext& Context, TFPoint P);
// The band and the newest edge off; its start becomes the newest corner.
void DropDottedEdge(TCommandContext& Context, TFPoint NewestCorner);
// The band and every edge off the screen, the edges freed, mode 0.
void EndDottedOutline(TCommandContext& Context);

// The parcel (present and shown) whose outline holds the pointer, its
// index; -1 and, with Beep, a beep and "読み取り可能データ無し" when none.
int PickLot(TCommandContext& Context, bool Beep);
// The side of Parcel near the pointer: side i (1..n-1) from point i-1 to
// point i, side n the closing one; Start and End its ends. -1 when none.
int PickLotSide(TCommandContext& Context, const TMvkKakuti& Parcel, bool Beep, TFPoint& Start, TFPoint& End);
