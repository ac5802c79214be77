/*
 * Reads, tests and replaces the survey fields of the current document's values; the setter runs
 * the refusal test before its first write.
 */
#include "mainwindow/SurveyOrigin.h"

#include <cmath>

#include "core/MvkShapeCheck.h"
#include "mainwindow/MorvekMain.h"

TSurveyOrigin CurrentSurveyOrigin(const TMainForm& Form) {
  const TCurrentDocValues& V = Form.Current();
  return {V.SurveyOriginPoint, V.SurveyOriginX, V.SurveyOriginY, V.SurveyAxisAngle};
}

QString SurveyOriginRefusal(const TMainForm& Form, const TSurveyOrigin& Origin) {
  // The finite test is needed beside the range test: NaN compares false with kPaperReach and would
  // pass.
  for (const double V : {Origin.X, Origin.Y}) {
    if (!std::isfinite(V) || std::fabs(V) > kPaperReach) return QStringLiteral("許容範囲外の数値です");
  }
  if (!IsStorablePoint(Origin.Point) || !std::isfinite(Origin.AxisAngle)) {
    return QStringLiteral("許容範囲外の数値です");
  }
  // The candidate goes in as arguments because the document still holds the old system here.
  const int Off = Form.Services().Survey->SurveyPointsOffPaper(Origin.Point, Origin.X, Origin.Y, Origin.AxisAngle);
  if (Off == 0) return QString();
  return QStringLiteral("この基点座標では測点%1点が用紙の範囲外になるため、設定できません。").arg(Off);
}

QString SetSurveyOrigin(TMainForm& Form, const TSurveyOrigin& Origin) {
  if (QString Why = SurveyOriginRefusal(Form, Origin); !Why.isEmpty()) return Why;
  TCurrentDocValues& V = Form.Current();
  V.SurveyOriginPoint = Origin.Point;
  V.SurveyOriginX = Origin.X;
  V.SurveyOriginY = Origin.Y;
  V.SurveyAxisAngle = Origin.AxisAngle;
  // The system is stored with the drawing even when no point moves.
  Form.SetModified(true);
  // Must follow the four assignments: the call takes no origin.
  Form.Services().Survey->RepositionSurveyPoints();
  return QString();
}
