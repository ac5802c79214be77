/*
 * Fills a new job with what the canvas holds; print setting, frames, scale and printer metrics are
 * not set here and keep the job's initial values.
 */
#include "printing/CanvasPrintJob.h"

#include "core/MvkCanvasBase.h"

TPrintJob CanvasPrintJob(const TMvkCanvasBase& C) {
  TPrintJob Job;
  Job.Lists = C.DocLists;
  Job.SurveyPoints = C.SurveyPoints;
  Job.Parcels = C.Parcels;
  // Kinds count from 1, so slot 0 is not copied.
  for (int k = 1; k <= 11; ++k) Job.TextKinds[static_cast<std::size_t>(k)] = C.CharSets[static_cast<std::size_t>(k)];
  Job.SurveyKindShown = C.SurveyKindShown;
  Job.SurveyLabelShown = C.SurveyLabelShown;
  Job.SurveyLabelKind = C.SurveyLabelKind;
  Job.ParcelLabelShown = C.ParcelLabelShown;
  Job.ParcelLabelKind = C.ParcelLabelKind;
  Job.SurveyLabelFill = C.SurveyLabelFill;
  Job.PaperLength = C.PaperLength;
  return Job;
}
