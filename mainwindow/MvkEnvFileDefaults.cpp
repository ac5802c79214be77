/*
 * Checks the settings of a work document and replaces each value outside its accepted range,
 * collecting the names of what was replaced. The two public halves, one for groups and layers and
 * one for the remaining settings, each build a document holding the built-in defaults and pass it,
 * with a log, to the helpers. Many limits are not written here but asked of the settings dialog's
 * own cell rules, so a value that is kept is one the dialog accepts. The names end up in the
 * message shown after a read.
 */
#include "mainwindow/MvkEnvFileDefaults.h"

#include <cmath>

#include "mainwindow/dialogs/SettingsCellRules.h"
#include "platform/Cp932.h"

namespace {

// Lies above every upper bound tested for the tables below, the highest being 27, so it cannot be
// mistaken for a real entry.
constexpr uint8_t kNotSet = 99;

// --- Repair -------------------------------------------------------------------

// The names of the values put back, each once, in the order met.
class TRepairs {
 public:
  // One name may stand for a whole table, so a table with many bad cells still gives a single
  // entry in the message.
  void Note(const QString& Name) {
    if (!Names.contains(Name)) Names.append(Name);
  }
  // VALUE becomes FALLBACK unless OK; NAME is noted when it does.
  template <class T, class U>
  void Keep(T& Value, bool Ok, U Fallback, const QString& Name) {
    // A good value is left exactly as read, with no rounding or conversion.
    if (Ok) return;
    Value = static_cast<T>(Fallback);
    Note(Name);
  }
  QStringList Names;
};

// A NaN fails both comparisons and so counts as out of range.
bool InRange(double value, double lo, double hi) { return value >= lo && value <= hi; }

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Layer numbers, and the other tables' entries, either in range or not set.
template <class TTable>
void KeepOrNotSet(TTable& table, int lo, int hi, TRepairs& Log, const char* Name) {
  // A bad entry becomes not set rather than its built-in default, which is why no default table is
  // passed in: a layer colour of 7 turns into 99.
  for (auto& row : table) {
    for (uint8_t& value : row) Log.Keep(value, value == kNotSet || InRange(value, lo, hi), kNotSet, Text(Name));
  }
}

// A value the settings dialog shows as TEXT is one it can take back on OK
// when its rule accepts that text: nothing read can make OK impossible.
bool Takes(const TCellEntry& Entry) { return Entry.Ok; }

// The scale is turned into the text the dialog would show and put through the dialog's rule, so
// the limits live in one place. Groups are named by a hexadecimal digit: index 10 is reported as
// "グループAの縮尺".
void RepairGroupsAndLayers(TMvkWorkData& Doc, const TMvkWorkData& Def, TRepairs& Log) {
  for (std::size_t g = 0; g < 16; ++g) {
    const int32_t Scale = Doc.GroupScales[g];
    Log.Keep(Doc.GroupScales[g], Takes(settingscells::GroupScale(settingscells::ScaleText(Scale))),
             Def.GroupScales[g], QStringLiteral("グループ%1の縮尺").arg(QString::number(g, 16).toUpper()));
  }
  KeepOrNotSet(Doc.LayerColors, 1, 6, Log, "レイヤの線色");
  KeepOrNotSet(Doc.LayerLineTypes, 1, 9, Log, "レイヤの線種");
  KeepOrNotSet(Doc.LayerCommands, 0, 27, Log, "レイヤの切替コマンド");
  KeepOrNotSet(Doc.SwitchTables, 0, 15, Log, "線色・線種切替時のレイヤ");
  KeepOrNotSet(Doc.CommandWriteLayers, 0, 15, Log, "コマンド切替時の書込レイヤ");
}

void RepairGrid(TGridSettings& g, const TGridSettings& def, TRepairs& Log) {
  using namespace settingscells;
  Log.Keep(g.Display, InRange(g.Display, 0, 3), def.Display, Text("グリッド表示"));
  Log.Keep(g.Reading, InRange(g.Reading, 0, 2), def.Reading, Text("グリッド読取"));
  Log.Keep(g.LineType, InRange(g.LineType, 0, 2), def.LineType, Text("グリッドの線種"));
  // Infinities and NaN are ruled out before the value is made into text. The test sees the value
  // at two decimals, but the float that is kept retains its full precision.
  const auto Pitch = [](float V) { return std::isfinite(V) && Takes(GridPitch(TwoDecimals(V))); };
  const auto Origin = [](float V) { return std::isfinite(V) && Takes(GridOrigin(TwoDecimals(V))); };
  Log.Keep(g.PitchX, Pitch(g.PitchX), def.PitchX, Text("グリッドの間隔（横）"));
  Log.Keep(g.PitchY, Pitch(g.PitchY), def.PitchY, Text("グリッドの間隔（縦）"));
  Log.Keep(g.OriginX, Origin(g.OriginX), def.OriginX, Text("グリッドの原点（Ｘ）"));
  Log.Keep(g.OriginY, Origin(g.OriginY), def.OriginY, Text("グリッドの原点（Ｙ）"));
}

// Height, width and spacing as the text-kind grid (and the dimension page)
// takes them: 0.5 (spacing 0.0) up to 99.9 mm.
void RepairTextKindSizes(TCharSet& Kind, const TCharSet& Def, const QString& Name, TRepairs& Log) {
  using settingscells::TextKindCell;
  using settingscells::TenthsText;
  // The three sizes are judged separately, so one bad size does not reset the other two.
  Log.Keep(Kind.Height, Takes(TextKindCell(2, TenthsText(Kind.Height))), Def.Height, Name + Text("の高さ"));
  Log.Keep(Kind.Width, Takes(TextKindCell(3, TenthsText(Kind.Width))), Def.Width, Name + Text("の幅"));
  Log.Keep(Kind.Spacing, Takes(TextKindCell(4, TenthsText(Kind.Spacing))), Def.Spacing, Name + Text("の間隔"));
}

void RepairTexts(TMvkWorkData& Doc, const TMvkWorkData& Def, TRepairs& Log) {
  // Starts at 1: entry 0 is neither checked nor changed. ReadEnvironmentTextKinds picks out these
  // names by their "文字種f" prefix, so a change of wording here must be made there too.
  for (std::size_t k = 1; k <= 10; ++k) {
    const QString Name = QStringLiteral("文字種f%1").arg(k);
    Log.Keep(Doc.CharSets[k].Color, InRange(Doc.CharSets[k].Color, 0, 6), Def.CharSets[k].Color, Name + Text("のペン"));
    RepairTextKindSizes(Doc.CharSets[k], Def.CharSets[k], Name, Log);
  }
  // Set whatever the file held, and not noted as a repair. The value lies outside the 0..6 allowed
  // for kinds 1 to 10, so this entry must stay out of the loop above.
  Doc.CharSets[11].Color = 7;
  RepairTextKindSizes(Doc.CharSets[11], Def.CharSets[11], Text("寸法の文字"), Log);
  Log.Keep(Doc.TextAnchor, InRange(Doc.TextAnchor, 1, 9), Def.TextAnchor, Text("文字列の基点位置"));
  Log.Keep(Doc.LeaderType, InRange(Doc.LeaderType, 0, 1), Def.LeaderType, Text("引出線の端処理"));
  const char* const Distances[3] = {"引出線の横離れ", "引出線の縦離れ", "引出線の矢印長さ"};
  for (std::size_t i = 0; i < 3; ++i) {
    const int16_t V = Doc.LeaderOffsets[i];
    // The offsets are integers, so unlike the grid's floats they need no finite test before
    // becoming text.
    Log.Keep(Doc.LeaderOffsets[i], Takes(settingscells::TenthsEdit(settingscells::TenthsText(V), 4)),
             Def.LeaderOffsets[i], Text(Distances[i]));
  }
  const char* const Pens[2] = {"引出線の矢印の色", "引出線の点の色"};
  for (std::size_t i = 0; i < 2; ++i) {
    // Starts at 1, where the pens of the text kinds also allow 0.
    Log.Keep(Doc.LeaderColors[i], InRange(Doc.LeaderColors[i], 1, 6), Def.LeaderColors[i], Text(Pens[i]));
  }
}

void RepairDimensions(TDimensionSettings& d, const TDimensionSettings& def, TRepairs& Log) {
  using namespace settingscells;
  // Max is the largest value the edit field takes, so each caller gives its own: 4 for the text
  // gap, 10 for the extension overshoot.
  const auto Tenths = [](float V, double Max) { return std::isfinite(V) && Takes(TenthsEdit(TenthsEditText(V), Max)); };
  const auto Size = [](float V) { return std::isfinite(V) && Takes(DimensionNumber(OneDecimal(V))); };
  Log.Keep(d.TextGap, Tenths(d.TextGap, 4), def.TextGap, Text("寸法の文字と線の離れ"));
  Log.Keep(d.ExtensionOver, Tenths(d.ExtensionOver, 10), def.ExtensionOver, Text("寸法の引出線の突出"));
  Log.Keep(d.ArrowLength, Size(d.ArrowLength), def.ArrowLength, Text("寸法の矢印の長さ"));
  Log.Keep(d.ArrowAngle, Size(d.ArrowAngle), def.ArrowAngle, Text("寸法の矢印の内角"));
  // Option bytes beyond their lists read as the first option.
  const QString Options = Text("寸法値の設定");
  // These fall back to 0 and not to the built-in settings. All nine share one name, so Decimals =
  // 7 together with Rounding = 5 sets both to 0 and adds a single entry.
  Log.Keep(d.DiameterMark, InRange(d.DiameterMark, 0, 2), 0, Options);
  Log.Keep(d.ThousandsComma, InRange(d.ThousandsComma, 0, 1), 0, Options);
  Log.Keep(d.UnitShown, InRange(d.UnitShown, 0, 1), 0, Options);
  Log.Keep(d.EndMark, InRange(d.EndMark, 0, 1), 0, Options);
  Log.Keep(d.Unit, InRange(d.Unit, 0, 1), 0, Options);
  Log.Keep(d.Decimals, InRange(d.Decimals, 0, 3), 0, Options);
  Log.Keep(d.Rounding, InRange(d.Rounding, 0, 2), 0, Options);
  Log.Keep(d.FullWidthDigits, InRange(d.FullWidthDigits, 0, 1), 0, Options);
  Log.Keep(d.TrailingZeros, InRange(d.TrailingZeros, 0, 1), 0, Options);
}

template <class TArray>
void RepairEach(TArray& values, const TArray& def, int lo, int hi, TRepairs& Log, const char* Name) {
  // Each bad element takes the default at its own index, so def must be as long as values. With
  // limits 1..50, the widths 3, 60, 5 lose only the 60, which becomes def[1].
  for (std::size_t i = 0; i < values.size(); ++i) Log.Keep(values[i], InRange(values[i], lo, hi), def[i], Text(Name));
}

// Widths and point sizes 1..50, dash pitches 0.1..99.9 mm.
void RepairPrintSetting(PrintSetting& p, const PrintSetting& def, TRepairs& Log) {
  RepairEach(p.LineW, def.LineW, 1, 50, Log, "印刷の線太さ");
  RepairEach(p.DotS, def.DotS, 1, 50, Log, "印刷の点サイズ");
  const char* const Pitches = "印刷の線ピッチ";
  // Pitches are held in tenths of a millimetre, so 999 stands for 99.9 mm. All seven tables report
  // under the same name.
  RepairEach(p.DotPich, def.DotPich, 1, 999, Log, Pitches);
  RepairEach(p.DashPich, def.DashPich, 1, 999, Log, Pitches);
  RepairEach(p.DashPich2, def.DashPich2, 1, 999, Log, Pitches);
  RepairEach(p.DashDotPich, def.DashDotPich, 1, 999, Log, Pitches);
  RepairEach(p.DashDotPich2, def.DashDotPich2, 1, 999, Log, Pitches);
  RepairEach(p.DashDotDotPich, def.DashDotDotPich, 1, 999, Log, Pitches);
  RepairEach(p.DashDotDotPich2, def.DashDotDotPich2, 1, 999, Log, Pitches);
}

void RepairSurvey(TMvkWorkData& Doc, const TMvkWorkData& Def, TRepairs& Log) {
  Log.Keep(Doc.SurveyMarkColor, InRange(Doc.SurveyMarkColor, 1, 6), Def.SurveyMarkColor, Text("プロットマークの線色"));
  // The kinds stop at 10, which keeps labels off entry 11, the dimension text. Both label tables
  // share one name in the message.
  RepairEach(Doc.SurveyLabelKind, Def.SurveyLabelKind, 0, 10, Log, "測量の項目の文字種");
  RepairEach(Doc.ParcelLabelKind, Def.ParcelLabelKind, 0, 10, Log, "測量の項目の文字種");
  // After a dialog read this and the next value come from the file's own bytes; after a start-up
  // read they are what the block reader set.
  Log.Keep(Doc.SurveyGroup, InRange(Doc.SurveyGroup, 0, 16), Def.SurveyGroup, Text("測量データが帰属するグループ"));
  Log.Keep(Doc.SurveyLabelFill, InRange(Doc.SurveyLabelFill, 0, 1), Def.SurveyLabelFill, Text("背景抜文字"));
}

}  // namespace

// The halves change different fields, so neither depends on the other having run. The group and
// layer names come first in the joined list.
QStringList RepairEnvironmentSettings(TMvkWorkData& Doc) {
  return RepairGroupTables(Doc) + RepairDrawingSettings(Doc);
}

QStringList RepairGroupTables(TMvkWorkData& Doc) {
  TMvkWorkData Def("", "");
  SetBuiltInEnvironment(Def);
  TRepairs Log;
  RepairGroupsAndLayers(Doc, Def, Log);
  return Log.Names;
}

// Has its own log and its own defaults, so it can be called without RepairGroupTables; the group
// and layer tables are then left unchecked.
QStringList RepairDrawingSettings(TMvkWorkData& Doc) {
  TMvkWorkData Def("", "");
  SetBuiltInEnvironment(Def);
  TRepairs Log;
  RepairGrid(Doc.Grid, Def.Grid, Log);
  RepairTexts(Doc, Def, Log);
  RepairDimensions(Doc.DimensionSettings, Def.DimensionSettings, Log);
  RepairPrintSetting(Doc.PrintSetting, Def.PrintSetting, Log);
  RepairSurvey(Doc, Def, Log);
  return Log.Names;
}
