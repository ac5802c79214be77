#pragma once
// A document as text, for tests and for looking into drawing files: the
// settings first, then every entity of every list in list order, one per
// line, then the survey points and parcels. The format is stable (numbers in
// their shortest exact form, texts in UTF-8 between double quotes with \",
// \\ and \xNN escapes), so two dumps compare equal exactly when the
// documents hold the same values.

#include <string>

class TMvkData;
class TMvkKakuti;
class TMvkWorkData;

std::string DumpDocument(const TMvkWorkData& Doc);
// One entity: its kind, group, layer, colour, line type, state, sub-kind
// and geometry, with the parts of composite entities in brackets.
std::string DescribeEntity(const TMvkData& Data);
// One parcel: its area, the numbers of its points and its labels.
std::string DescribeParcel(const TMvkKakuti& Parcel);

// A drawing with no group and layer states (all 0, hidden: one made
// without NewDrawing, or read from a file that holds none) is given those a
// new window's drawing has (SetNewDrawingStates), and the standard text
// kinds' pens and print setting where it has none. A drawing with any state
// set is left.
void ShowGroupsAndLayersOfStatelessDrawing(TMvkWorkData& Doc);

// Loads the pictures of Doc's picture list; each one that cannot be shown is
// named on stderr after Note ("picture not shown: ").
void LoadDocumentPictures(TMvkWorkData& Doc, const char* Note);
