/*
 * Walks the survey point list from number 1 and copies labels that are present and switched on, of
 * points whose kind is shown, into plain texts. An inserted text is drawn and logged straight
 * away, while the screen is refreshed once at the end if anything was made.
 */
#include "survey/SurveyLabelTexts.h"

#include <memory>

#include "core/MvkCanvasModel.h"
#include "core/MvkCanvasRender.h"
#include "core/MvkList.h"
#include "core/MvkServey.h"
#include "core/MvkUndoLog.h"

namespace survey {

namespace {

std::unique_ptr<TMvkText> TextOfLabel(const TMvkCanvasModel& Canvas, const TMvkText& Label) {
  auto Text = std::make_unique<TMvkText>(Label.GetPos(), 0, Label.Kind, Label.Text, Label.Angle, Label.EndPos, 0,
                                         Canvas.CurLayer, Canvas.CurGroup);
  // The text takes Label.Kind whole, but the character sets are indexed without the vertical flag;
  // a kind past their end leaves the colour as constructed.
  const std::size_t Kind = Label.Kind % TMvkText::VerticalFlag;
  if (Kind < Canvas.CharSets.size()) Text->Color = Canvas.CharSets[Kind].Color;
  return Text;
}

bool KindShown(const TMvkCanvasModel& Canvas, const TMvkServey& Point) {
  return Point.PointKind < Canvas.SurveyKindShown.size() && Canvas.SurveyKindShown[Point.PointKind] != 0;
}

}  // namespace

int SurveyLabelsToTexts(TMvkCanvasModel& Canvas) {
  if (Canvas.SurveyPoints == nullptr || Canvas.DocLists[lkTexts] == nullptr) return 0;
  int Count = 0;
  TSurveyPointList& Points = *Canvas.SurveyPoints;
  for (std::size_t k = 1; k < Points.size(); ++k) {
    const TMvkServey* Point = Points[k].get();
    if (Point == nullptr || !KindShown(Canvas, *Point)) continue;
    for (std::size_t Label = 0; Label < TMvkServey::LabelCount; ++Label) {
      if (Canvas.SurveyLabelShown[Label] == 0 || !Point->Labels[Label]) continue;
      std::unique_ptr<TMvkText> Text = TextOfLabel(Canvas, *Point->Labels[Label]);
      // Taken before the move, which leaves Text null; drawing and logging need it afterwards. A
      // negative insert result skips both and the count.
      TMvkData* Raw = Text.get();
      if (Canvas.DocLists[lkTexts]->InsertInLayer(Canvas.CurGroup, Canvas.CurLayer, std::move(Text)) < 0) continue;
      Canvas.DrawData(*Raw, dmNormal);
      Canvas.LogChange(Raw, ckAdded, lkTexts);
      ++Count;
    }
  }
  if (Count > 0) Canvas.ScreenChanged();
  return Count;
}

}  // namespace survey
