#pragma once
// The yellow, blue and red marks of a group or layer cell: whether the cell
// holds shapes, texts or paints and pictures.

#include <span>

class TMvkGrid;
class TMvkList;

// Sets or clears Grid's Cell marks from what Lists (indexed by list kind,
// null entries skipped) hold in layer Layer of group Group, or in the whole
// group when Layer is negative.
void MarkGridContent(TMvkGrid& Grid, int Cell, std::span<TMvkList* const> Lists, int Group, int Layer);
