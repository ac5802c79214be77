#pragma once
// Survey labels to texts ("測点→文字"): the labels the drawing shows of its
// shown survey points, copied into ordinary texts of the current group and
// layer that lie on top of them. The points keep their labels.

#include "core/MvkCanvasModel.h"

namespace survey {

// Inserts one text per shown label of every shown point, each logged as
// added (the caller closes the undo step); returns how many were made.
int SurveyLabelsToTexts(TMvkCanvasModel& Canvas);

}  // namespace survey
