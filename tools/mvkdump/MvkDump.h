#pragma once
// A document as text, for tests and for looking into drawing files: the
// settings first, then every entity of every list in list order, one per
// line, then the survey points and parcels. The format is stable (numbers in
// their shortest exact form, texts in UTF-8 between double quotes with \",
// \\ and \xNN escapes), so two dumps compare equal exactly when the
// documents hold the same values.

#include <string>

class TMvkData;
class TMvkWorkData;

std::string DumpDocument(const TMvkWorkData& Doc);
// One entity: its kind, group, layer, colour, line type, state, sub-kind
// and geometry, with the parts of composite entities in brackets.
std::string DescribeEntity(const TMvkData& Data);
