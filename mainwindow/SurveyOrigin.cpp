#include "mainwindow/SurveyOrigin.h"

#include <cmath>

#include "core/MvkServey.h"
#include "core/MvkShapeCheck.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"

namespace {

// 1 / the scale of the survey group (0: group 0, g: group g - 1); a scale
// that is not positive counts as 1:1.
Extended SurveyInvScale(const TCurrentDocValues& V) {
  const int32_t Scale = V.GroupScales[V.SurveyGroup == 0 ? 0 : static_cast<std::size_t>((V.SurveyGroup - 1) & 15)];
  return Scale > 0 ? 100.0L / Scale : 1.0L;
}

// Survey north is paper +y and east paper +x, in metres at the survey
// group's scale; the axis angle turns the point clockwise about the
// origin's place. A point is on the paper where an entity may stand.
bool PlacedOnPaper(const TSurveyOrigin& O, Extended InvScale, double X, double Y) {
  const Extended K = 1000.0L * InvScale;
  const Extended DX = (Y - O.Y) * K;
  const Extended DY = (X - O.X) * K;
  const Extended T = O.AxisAngle * RadiansPerDegree;
  const Extended C = std::cos(T);
  const Extended S = std::sin(T);
  return MakesPoint(O.Point.X + DX * C + DY * S, O.Point.Y - DX * S + DY * C);
}

}  // namespace

TSurveyOrigin CurrentSurveyOrigin(const TMainForm& Form) {
  const TCurrentDocValues& V = Form.Current();
  return {V.SurveyOriginPoint, V.SurveyOriginX, V.SurveyOriginY, V.SurveyAxisAngle};
}

QString SurveyOriginRefusal(const TMainForm& Form, const TSurveyOrigin& Origin) {
  for (const double V : {Origin.X, Origin.Y}) {
    if (!std::isfinite(V) || std::fabs(V) > kPaperReach) return QStringLiteral("許容範囲外の数値です");
  }
  if (!IsStorablePoint(Origin.Point) || !std::isfinite(Origin.AxisAngle)) {
    return QStringLiteral("許容範囲外の数値です");
  }
  const TSurveyPointList* Points = Form.CanvasP != nullptr ? Form.CanvasP->SurveyPoints : nullptr;
  if (Points == nullptr) return QString();
  const Extended InvScale = SurveyInvScale(Form.Current());
  int Off = 0;
  for (const auto& Point : *Points) {
    if (Point && !PlacedOnPaper(Origin, InvScale, Point->SurveyX, Point->SurveyY)) ++Off;
  }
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
  Form.Services().Survey->RepositionSurveyPoints();
  return QString();
}
