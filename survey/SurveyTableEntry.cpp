/*
 * Runs the table dialog modally in one of two modes, point list or traverse, and turns its final
 * state into a plain value, empty when the user did not confirm.
 */
#include "survey/SurveyTableEntry.h"

#include "platform/UiServices.h"
#include "survey/ServeyListDlg.h"

namespace survey {

std::optional<TSurveyTable> RunSurveyPointTable(const TSurveyPointList& Points, const TSurveyTableRequest& Request) {
  TServeyListDlg Dialog(TTableMode::List, Request.Parent);
  Dialog.DrawingFileName = Request.DrawingFileName;
  Dialog.Folder = Request.Folder;
  Dialog.SetKindNames(Request.KindNames);
  Dialog.LoadPoints(Points);
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return std::nullopt;
  return Dialog.ShownTable();
}

std::optional<TRadialTraverseOutcome> RunRadialTraverse(const TRadialTraverseRequest& Request) {
  // Without a station there is nothing to compute from, so no dialog appears.
  if (!Request.Station) return std::nullopt;
  TServeyListDlg Dialog(TTableMode::Traverse, Request.Parent);
  Dialog.DrawingFileName = Request.DrawingFileName;
  Dialog.Folder = Request.Folder;
  Dialog.SetupTraverse(*Request.Station, Request.BackSight, Request.NextFreeNumber);
  // An OK alone is not enough: FirstNumber below is read from the traverse result, which must
  // exist.
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk || !Dialog.TraverseResult()) return std::nullopt;
  TRadialTraverseOutcome Outcome;
  Outcome.Results = Dialog.ShownTable();
  Outcome.FirstNumber = Dialog.TraverseResult()->FirstNumber;
  return Outcome;
}

}  // namespace survey
