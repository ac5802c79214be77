#pragma once
// Entry points of the survey point table for the survey command: each
// creates the dialog for one use, fills it, shows it through the modal
// hook (mvk::Ui().ShowModal) and hands back what the user confirmed with
// "保存終了". Rebuilding the survey point entities from the rows is the
// command's part.

#include <QString>
#include <array>
#include <optional>
#include <string>

#include "survey/SurveyTable.h"

class QWidget;
class TMvkServey;

namespace survey {

struct TSurveyTableRequest {
  QString DrawingFileName;                  // CurFileName
  std::array<std::string, 10> KindNames;    // SurveyKindNames (CP932)
  QString Folder;                           // where the file dialogs start
  QWidget* Parent = nullptr;
};

// The survey point list of the current drawing in the table. On OK the
// table as the user left it: every named row is a point of that number.
std::optional<TSurveyTable> RunSurveyPointTable(const TSurveyPointList& Points, const TSurveyTableRequest& Request);

struct TRadialTraverseRequest {
  const TMvkServey* Station = nullptr;    // TraverseStation
  const TMvkServey* BackSight = nullptr;  // TraverseBackSight
  int NextFreeNumber = 1;
  QString DrawingFileName;
  QString Folder;
  QWidget* Parent = nullptr;
};

struct TRadialTraverseOutcome {
  TSurveyTable Results{TTableMode::List};  // result row R holds point Number(R)
  int FirstNumber = 1;
  // The point number of result row ROW.
  int Number(int Row) const { return Row + FirstNumber - 1; }
};

// The traverse sheet for one station. On OK the computed points.
std::optional<TRadialTraverseOutcome> RunRadialTraverse(const TRadialTraverseRequest& Request);

}  // namespace survey
