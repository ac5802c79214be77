#pragma once
// Helpers of the SXF tests: the example files, a document with known
// settings, and counts of what a read produced.

#include <QByteArray>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/MvkWorkData.h"
#include "files/sxf/SxfModel.h"

// The bytes of tests/fixtures/sxf/<Name>.
QByteArray SxfFixture(const char* Name);
// An empty document on A3 with every group and layer shown, scales 1:1.
std::unique_ptr<TMvkWorkData> SxfTestDoc();
// Entities per list.
std::array<int, 10> SxfListCounts(const TMvkWorkData& Doc);
// Features per SXF type name over every curve, figure and sheet.
std::map<std::string, int> SxfFeatureKindCounts(const sxf::TDrawing& D);
// Parses feature-comment text; fails the test when it is refused.
sxf::TDrawing ParseSfc(const std::string& Text);
// A feature-comment file of the given blocks ("#10 = line_feature(...)"
// lines, one per block) with the standard header.
std::string SfcFile(const std::vector<std::string>& Features);
// One line per feature of every curve, figure and sheet: its kind, its
// numbers (to 1e-6 mm) and strings. What the two file forms number or
// order differently is left out: widths, the values of extension lines of
// flag 0, the order of a hatching's sets.
std::vector<std::string> SxfFeatureDump(const sxf::TDrawing& D);
