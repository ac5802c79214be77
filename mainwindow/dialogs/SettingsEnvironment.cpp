/*
 * Copies the environment fields between a document and the dialog's values through one shared
 * field list. EachField hands over the document's field first and the dialog's second, and the
 * lambda of each public copy decides which side is written. BringIntoRange uses both copies: the
 * values go into a scratch document, the repair functions correct it, and the result comes back
 * only when they named something. OutOfRangeMessage turns those names into the text for the user.
 */
#include "mainwindow/dialogs/SettingsEnvironment.h"

#include "mainwindow/MvkEnvFileDefaults.h"

namespace {

// Every field both sides hold, each assigned in the direction given, so that
// the two directions cannot drift apart.
template <class TDoc, class TValues, class TAssign>
void EachField(TDoc& Doc, TValues& V, TAssign Assign) {
  Assign(Doc.GroupNames, V.GroupNames);
  Assign(Doc.GroupScales, V.GroupScales);
  Assign(Doc.LayerNames, V.LayerNames);
  Assign(Doc.LayerColors, V.LayerColors);
  Assign(Doc.LayerLineTypes, V.LayerLineTypes);
  Assign(Doc.LayerCommands, V.LayerCommands);
  Assign(Doc.SwitchTables, V.SwitchTables);
  Assign(Doc.CommandWriteLayers, V.CommandWriteLayers);
  Assign(Doc.Grid, V.Grid);
  // Slot 0 takes no part, so the target keeps whatever its CharSets[0] held before the copy.
  for (std::size_t k = 1; k <= 11; ++k) Assign(Doc.CharSets[k], V.CharSets[k]);
  Assign(Doc.TextAnchor, V.TextAnchor);
  Assign(Doc.TextAnchorOffsets, V.TextAnchorOffsets);
  Assign(Doc.LeaderType, V.LeaderType);
  Assign(Doc.LeaderOffsets, V.LeaderOffsets);
  Assign(Doc.LeaderColors, V.LeaderColors);
  Assign(Doc.DimensionSettings, V.Dimension);
  Assign(Doc.PrintSetting, V.Print[0]);
  Assign(Doc.SurveyKindShown, V.SurveyKindShown);
  Assign(Doc.SurveyKindNames, V.SurveyKindNames);
  Assign(Doc.SurveyMarkColor, V.SurveyMarkColor);
  Assign(Doc.SurveyLabelShown, V.SurveyLabelShown);
  Assign(Doc.SurveyLabelKind, V.SurveyLabelKind);
  Assign(Doc.ParcelLabelShown, V.ParcelLabelShown);
  Assign(Doc.ParcelLabelKind, V.ParcelLabelKind);
  Assign(Doc.SurveyGroup, V.SurveyGroup);
  Assign(Doc.SurveyLabelFill, V.SurveyLabelFill);
}

}  // namespace

void EnvironmentToSettings(const TMvkWorkData& Doc, TSettingsValues& Values) {
  EachField(Doc, Values, [](const auto& From, auto& To) { To = From; });
}

void SettingsToEnvironment(const TSettingsValues& Values, TMvkWorkData& Doc) {
  EachField(Doc, Values, [](auto& To, const auto& From) { To = From; });
}

QStringList BringIntoRange(TSettingsValues& Values, bool GroupTables) {
  TMvkWorkData Doc("", "");
  SettingsToEnvironment(Values, Doc);
  QStringList Names = GroupTables ? RepairGroupTables(Doc) : QStringList();
  Names += RepairDrawingSettings(Doc);
  // With nothing repaired the values stay exactly as given. Fields outside the list, such as
  // PrintIndex, keep their values in both cases, because the copy back does not reach them.
  if (!Names.isEmpty()) EnvironmentToSettings(Doc, Values);
  return Names;
}

QString OutOfRangeMessage(const QStringList& Names) {
  if (Names.isEmpty()) return QString();
  return QStringLiteral("現図面の次の値は設定できる範囲にないため、既定値にしました。\n") + Names.join(QStringLiteral("、"));
}
