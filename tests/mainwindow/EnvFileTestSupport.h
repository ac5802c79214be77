/*
 * Loads files as bytes, finds fixtures and compares two documents setting by setting. The
 * comparison checks text kinds through a helper that looks at the stored fields only. Its checks
 * do not stop at the first difference, so one run reports every setting that differs. The
 * functions are inline because several test sources include them.
 */
#pragma once
// Helpers of the environment-file tests: comparing the settings that the
// file carries, and reading a whole file into memory.

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/MvkWorkData.h"
#include "tests/support/Fixtures.h"

// A file that cannot be opened gives an empty vector, just as an empty file does, so callers that
// need the difference must check the size.
inline std::vector<uint8_t> FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  return std::vector<uint8_t>(data.begin(), data.end());
}

// The name is taken relative to the env folder of the fixtures.
inline QString EnvFixture(const std::string& name) {
  return QString::fromStdString(FixturePath("env/" + name));
}

// The stored fields of a text kind (the pixel fields are never stored).
inline void ExpectSameTextKind(const TCharSet& a, const TCharSet& b, int kind) {
  // Adds the kind to each failure message, which would otherwise look the same for all eleven.
  SCOPED_TRACE(kind);
  EXPECT_EQ(a.Color, b.Color);
  EXPECT_EQ(a.Height, b.Height);
  EXPECT_EQ(a.Width, b.Width);
  EXPECT_EQ(a.Spacing, b.Spacing);
  EXPECT_EQ(a.FontName, b.FontName);
}

// Every setting the environment file holds.
inline void ExpectSameEnvironment(const TMvkWorkData& a, const TMvkWorkData& b) {
  EXPECT_EQ(a.GroupNames, b.GroupNames);
  EXPECT_EQ(a.GroupScales, b.GroupScales);
  EXPECT_EQ(a.GroupStates, b.GroupStates);
  EXPECT_EQ(a.CommandWriteLayers, b.CommandWriteLayers);
  EXPECT_EQ(a.LayerNames, b.LayerNames);
  EXPECT_EQ(a.LayerStates, b.LayerStates);
  EXPECT_EQ(a.LayerColors, b.LayerColors);
  EXPECT_EQ(a.LayerLineTypes, b.LayerLineTypes);
  EXPECT_EQ(a.LayerCommands, b.LayerCommands);
  EXPECT_EQ(a.SwitchTables, b.SwitchTables);
  EXPECT_EQ(a.Grid, b.Grid);
  // Kind 0 is left out of the comparison; kind 11 is the dimension text.
  for (int k = 1; k <= 11; ++k) ExpectSameTextKind(a.CharSets[k], b.CharSets[k], k);
  EXPECT_EQ(a.TextAnchor, b.TextAnchor);
  EXPECT_EQ(a.TextAnchorOffsets, b.TextAnchorOffsets);
  EXPECT_EQ(a.LeaderType, b.LeaderType);
  EXPECT_EQ(a.LeaderOffsets, b.LeaderOffsets);
  EXPECT_EQ(a.LeaderColors, b.LeaderColors);
  EXPECT_EQ(a.DimensionSettings, b.DimensionSettings);
  EXPECT_EQ(a.PrintSetting, b.PrintSetting);
  EXPECT_EQ(a.SurveyKindShown, b.SurveyKindShown);
  EXPECT_EQ(a.SurveyMarkColor, b.SurveyMarkColor);
  EXPECT_EQ(a.SurveyLabelShown, b.SurveyLabelShown);
  EXPECT_EQ(a.SurveyLabelKind, b.SurveyLabelKind);
  EXPECT_EQ(a.SurveyKindNames, b.SurveyKindNames);
  EXPECT_EQ(a.ParcelLabelShown, b.ParcelLabelShown);
  EXPECT_EQ(a.ParcelLabelKind, b.ParcelLabelKind);
  // A start-up read does not take this or the blanking value from the file, so comparing a file's
  // full content needs a dialog read.
  EXPECT_EQ(a.SurveyGroup, b.SurveyGroup);
  EXPECT_EQ(a.SurveyLabelFill, b.SurveyLabelFill);
  EXPECT_EQ(a.SurveyOriginPoint, b.SurveyOriginPoint);
  EXPECT_EQ(a.SurveyOriginX, b.SurveyOriginX);
  EXPECT_EQ(a.SurveyOriginY, b.SurveyOriginY);
}
