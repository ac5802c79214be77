#pragma once
// The survey point list of the window's current drawing with the frame and
// label style every survey point placed from the window uses: the survey
// group's scale and origin, the canvas's label kinds and text kinds.

#include "survey/SurveyPlacement.h"

class TMainForm;

namespace survey {

// The placement over List, logging into Log (none: nothing is logged).
TSurveyPlacement WindowSurveyPlacement(const TMainForm& Form, TSurveySlots& List, TMvkUndoLog* Log);

}  // namespace survey
