#pragma once
// Picks of the texts that belong to other data: the labels of survey
// points and parcels, and the parts of dimensions. The labels count only
// where the canvas shows them (the survey point's kind and the label's
// own switch); the dimensions of shown groups and layers count, deleted
// ones included.

#include <QPoint>

class TMvkServey;
class TMvkSize;
class TMvkText;
class TOperationHost;

// The first shown label of a shown survey point under the pointer (points
// in list order, labels in order), its point into Point; null (Point too)
// when none. No beep.
TMvkText* PickSurveyLabel(TOperationHost& Host, QPoint Pixel, TMvkServey*& Point);
// The first shown label of a parcel under the pointer; null when none.
TMvkText* PickLotLabel(TOperationHost& Host, QPoint Pixel);

// Mode 0: extension lines. With Part -1 on entry the first dimension whose
// first or second extension line passes (Part 1 or 2); otherwise every
// passing dimension is marked (state 6 by the first line, 7 by the second)
// and the last marked one returned, Index left at the last visited.
// Mode 1: the first dimension whose first or second dimension-line part
// passes (Part 1 or 2). Mode 3: the first whose value text is under the
// pointer, set to state 1. Index receives the dimension's list index. A
// miss (and any other mode) returns null; with ReportMiss it beeps and
// says "読み取り可能データ無し".
TMvkSize* PickDimensionPart(TOperationHost& Host, QPoint Pixel, bool ReportMiss, int Mode, int& Index, int& Part);
