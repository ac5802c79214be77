/*
 * Turns computed shadow outlines and equal-time lines into curves, paints and labels of the
 * drawing. Curves and paints are built as free objects first, then handed to the document's list
 * of their kind and logged as added; labels go through the canvas's text tool. Each is also
 * appended to the caller's Made list as a raw pointer with its list kind, and TakeBackMade works
 * from that list later. An undo may have removed an entity by then, so a pointer is looked up in
 * the document before it is used. Animation paints bypass both the log and Made.
 */
#include "shadow/ShadowEntities.h"

#include <array>
#include <cmath>
#include <memory>

#include "core/MvkCanvasModel.h"
#include "core/MvkCurve.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "platform/Cp932.h"
#include "shadow/ShadowSun.h"

namespace {

TFPoint F(const QPointF& P) { return TFPoint{static_cast<float>(P.x()), static_cast<float>(P.y())}; }

// Closed: a last segment runs back to the first point.
std::unique_ptr<TMvkCurve> NewPolyline(const QPolygonF& P, uint8_t LineType, uint8_t Colour, uint8_t Layer,
                                       uint8_t Group, bool Closed = true) {
  // P must have a point, since first() is read here; the callers drop outlines with too few points
  // beforehand.
  auto Curve = std::make_unique<TMvkCurve>(F(P.first()), 0, LineType, Colour, 0, Layer, Group);
  // A closed polyline has one segment per point, the index wrapping to 0 after the last; an open
  // one stops a point earlier. Four points give four segments closed, three open.
  for (qsizetype i = 0; i + (Closed ? 0 : 1) < P.size(); ++i) {
    Curve->Add(std::make_unique<TMvkLine>(F(P[i]), 0, F(P[(i + 1) % P.size()]), LineType, Colour, 0, Layer, Group));
  }
  return Curve;
}

template <class T>
T* Insert(TMvkCanvasModel& Canvas, std::unique_ptr<T> Entity, int Kind, std::vector<TMadeEntity>& Made) {
  // Taken before the move empties Entity: the log and Made still need the address afterwards.
  T* Raw = Entity.get();
  Canvas.DocLists[static_cast<std::size_t>(Kind)]->InsertInLayer(Raw->LayerGroup, Raw->Layer, std::move(Entity));
  Canvas.LogChange(Raw, ckAdded, static_cast<uint8_t>(Kind));
  Made.push_back({Raw, Kind});
  return Raw;
}

TMvkText* Label(TMvkCanvasModel& Canvas, TFPoint At, const QString& Text, int Kind, int Anchor, float Angle,
                std::vector<TMadeEntity>& Made) {
  std::array<TFPoint, 2> Box{};
  TMvkText* T = Canvas.TextTool(At, mvk::QStringToCp932(Text), Kind, 0, Anchor, {0, 0}, -1.0f, Angle, 14, 1,
                                false, Box);
  // The tool may return no text, and a null is not recorded as made.
  if (T != nullptr) Made.push_back({T, lkTexts});
  return T;
}

std::unique_ptr<TMvkPaint> NewPaint(const QPolygonF& P, TColor Color, int16_t Tag, uint8_t Layer, uint8_t Group) {
  auto Paint = std::make_unique<TMvkPaint>(F(P.first()), Tag, F(P.last()), 0, Color, 0, Layer, Group);
  for (qsizetype i = 0; i < P.size(); ++i) {
    Paint->AddBoundary(std::make_unique<TMvkLine>(F(P[i]), 0, F(P[(i + 1) % P.size()]), 1, 1, 0, Layer, Group));
  }
  return Paint;
}

}  // namespace

void MakeTimeOutlines(TMvkCanvasModel& Canvas, const std::vector<QPolygonF>& Outlines, double HourAngle,
                      int TextKind, TColor Color, std::vector<TMadeEntity>& Made) {
  // Time items lie 7.5 degrees apart: -60 is a multiple of 15 and so a full hour, while -52.5
  // rounds to -53 and is a half hour.
  const bool FullHour = std::lround(HourAngle) % 15 == 0;
  const uint8_t LineType = FullHour ? 1 : 2;
  bool First = true;
  for (const QPolygonF& P : Outlines) {
    // Skipped before First is cleared, so the first outline really drawn gets the label at the
    // start of its side.
    if (P.size() < 3) continue;
    TMvkCurve* Curve =
        Insert(Canvas, NewPolyline(P, LineType, Canvas.CurColor, Canvas.CurLayer, Canvas.CurGroup), lkCurves, Made);
    Canvas.DrawData(*Curve, 0);
    const QLineF Second(P[1], P[2 % P.size()]);
    const float Angle = static_cast<float>(std::atan2(Second.dy(), Second.dx()));
    Label(Canvas, F(First ? Second.p1() : Second.p2()), TimeLabelOf(HourAngle), TextKind, First ? 1 : 3, Angle,
          Made);
    First = false;
    if (Color != 0xFFFFFF) Insert(Canvas, NewPaint(P, Color, 0, Canvas.CurLayer, Canvas.CurGroup), lkPaints, Made);
  }
}

QString EqualTimeLabel(int Minutes) {
  const int Hours = Minutes / 60, Rest = Minutes % 60;
  if (Rest == 0) return QStringLiteral("%1時間日影線").arg(Hours, 2);
  return QStringLiteral("%1時間%2分日影線").arg(Hours, 2).arg(Rest, 2);
}

void MakeEqualTimeLines(TMvkCanvasModel& Canvas, const std::vector<TEqualTimeLine>& Lines, int Minutes, int TextKind,
                        std::vector<TMadeEntity>& Made) {
  // Far below a paper coordinate. If every line is too short to draw, the value stays and the test
  // after the loop leaves the label out.
  QPointF Highest(0, -1e30);
  for (const TEqualTimeLine& Line : Lines) {
    const QPolygonF& P = Line.Points;
    if (P.size() < (Line.Closed ? 3 : 2)) continue;
    for (const QPointF& V : P) {
      if (V.y() > Highest.y()) Highest = V;
    }
    TMvkCurve* Curve = Insert(
        Canvas, NewPolyline(P, 1, Canvas.CurColor, Canvas.CurLayer, Canvas.CurGroup, Line.Closed), lkCurves, Made);
    Canvas.DrawData(*Curve, 0);
  }
  if (Highest.y() > -1e29) Label(Canvas, F(Highest), EqualTimeLabel(Minutes), TextKind, 2, 0.0f, Made);
}

void AddFramePaints(TMvkList& List, const std::vector<QPolygonF>& Outlines, int Frame) {
  for (const QPolygonF& P : Outlines) {
    // The frame number is carried in the paint's tag, which is 16 bits wide.
    if (P.size() >= 3) List.InsertData(NewPaint(P, 0xC0C0C0, static_cast<int16_t>(Frame), 0, 0));
  }
}

bool DocumentHolds(TMvkCanvasModel& Canvas, const TMadeEntity& Made) {
  // The upper bound also protects TakeBackMade, which indexes its ten counters with ListKind once
  // this check has passed.
  if (Made.Data == nullptr || Made.ListKind < 0 || Made.ListKind > 9) return false;
  const TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(Made.ListKind)];
  if (List == nullptr) return false;
  // Compared by address only: an entity no longer held may be freed.
  for (int i = 0; i < List->Count(); ++i) {
    if (List->Item(i) == Made.Data) return true;
  }
  return false;
}

// An erase in the background colour would wipe the building's lines and
// labels under what goes: the canvas is painted again whole instead.
void TakeBackMade(TMvkCanvasModel& Canvas, std::vector<TMadeEntity>& Made, int (&Counts)[10]) {
  bool Taken = false;
  // Newest first, the reverse of the order in which the entities were made.
  for (auto It = Made.rbegin(); It != Made.rend(); ++It) {
    // Taken back already (an undo, another command): nothing of ours is left.
    if (!DocumentHolds(Canvas, *It)) continue;
    Canvas.LogChange(It->Data, ckDeleted, static_cast<uint8_t>(It->ListKind));
    ++Counts[It->ListKind];
    Taken = true;
  }
  Made.clear();
  if (Taken) Canvas.Invalidate();
}
