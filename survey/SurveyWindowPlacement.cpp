/*
 * Joins the current drawing's survey frame and the canvas's label style with the caller's list and
 * log into one placement.
 */
#include "survey/SurveyWindowPlacement.h"

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"

namespace survey {

TSurveyPlacement WindowSurveyPlacement(const TMainForm& Form, TSurveySlots& List, TMvkUndoLog* Log) {
  // The frame is the current drawing's whichever list is passed, so List should belong to that
  // drawing.
  const TCurrentDocValues& V = Form.Current();
  TSurveyFrame Frame;
  Frame.OriginPoint = V.SurveyOriginPoint;
  Frame.OriginX = V.SurveyOriginX;
  Frame.OriginY = V.SurveyOriginY;
  Frame.AxisAngle = V.SurveyAxisAngle;
  // The scale follows the survey group, not the group being written to.
  Frame.InvScale = SurveyGroupInvScale(V.GroupScales, V.SurveyGroup);
  TSurveyLabelStyle Labels;
  Labels.Kinds = Form.CanvasP->SurveyLabelKind;
  Labels.CharSets = Form.CanvasP->CharSets;
  return TSurveyPlacement{List, Frame, Labels, Log};
}

}  // namespace survey
