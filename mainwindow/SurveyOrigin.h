#pragma once
// The survey coordinate system of the current drawing set as one change:
// the origin's place on the paper, the survey coordinates there and the
// north angle, every survey point then placed again from its coordinates.
// Each survey point is drawn where its coordinates put it, so a system
// that would put one of them off the paper is refused whole: the drawing
// keeps the old system and its points. The utility dialog's base point
// and automation's SetServeyOrigin set it here.

#include <QString>

#include "core/MvkTypes.h"

class TMainForm;

struct TSurveyOrigin {
  TFPoint Point;        // on the paper
  double X = 0.0;       // northing there, metres
  double Y = 0.0;       // easting there, metres
  float AxisAngle = 0;  // degrees survey north is turned clockwise from paper +Y
};

// Why Origin cannot be the current drawing's survey coordinate system (a
// coordinate that is no number within the paper's reach, or survey points
// it would put off the paper); empty when it can.
QString SurveyOriginRefusal(const TMainForm& Form, const TSurveyOrigin& Origin);

// Sets Origin and places the survey points again (one undo step of the
// survey service), marking the drawing modified; or, refused, changes
// nothing and returns why.
QString SetSurveyOrigin(TMainForm& Form, const TSurveyOrigin& Origin);

// The survey origin the current drawing has.
TSurveyOrigin CurrentSurveyOrigin(const TMainForm& Form);
