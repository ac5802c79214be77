#pragma once
// Small drawings of every entity kind, built in code: the seed corpus of the
// fuzz targets and the source of the tools' test fixtures. Each is valid for
// the native writer and reads back as written.

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TMvkWorkData;

// Named drawings: "empty", one per entity family ("points", "lines",
// "curves", "arcs", "paints", "pictures", "texts", "sizes", "survey",
// "objects"), "all" with every family and settings of its own (A2 at
// 1/100) and "all-a3", the same on A3.
std::vector<std::pair<std::string, std::unique_ptr<TMvkWorkData>>> SampleDrawings();
// One of them by name; null for an unknown name.
std::unique_ptr<TMvkWorkData> SampleDrawing(const std::string& Name);
