#pragma once
// Documents and byte helpers shared by the native-format tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/MvkLine.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "files/MvkNativeReader.h"

std::unique_ptr<TMvkWorkData> NewDoc();

// Gives every setting the file stores a value of its own, each one that the
// reader takes back as written.
void FillStoredSettings(TMvkWorkData& Doc);
// Entities of every kind: auxiliary points, points, an arrow, lines,
// polylines of line types 4, 6, 8 and 9, circle, arc and ellipse, paints
// with line, polyline and arc boundaries, a picture link, texts (vertical,
// own style, 200 bytes, empty, elevation label), dimensions with line and
// arc parts and both kinds of end mark, survey points 1, 2 and 5, a parcel,
// an OLE object and two registered layer states.
void AddEveryKind(TMvkWorkData& Doc);
// Both of the above on a new document.
std::unique_ptr<TMvkWorkData> EveryKindDoc();

std::vector<uint8_t> WriteBytes(const TMvkWorkData& Doc);
int ReadBytes(const std::vector<uint8_t>& Bytes, TMvkWorkData& Doc, int Mode = NativeModeOpen);
int ReadBytes(const std::vector<uint8_t>& Bytes, TMvkWorkData& Doc, int Mode,
              TNativeReadContext& Ctx);

// A text kind, survey or parcel label: a plain text at P on group 0, layer 0.
std::unique_ptr<TMvkText> Label(const std::string& Text, TFPoint P = {});
// Puts Entity last in bucket (Group, Layer) of the document's list Kind.
void Put(TMvkWorkData& Doc, int Kind, int Group, int Layer, std::unique_ptr<TMvkData> Entity);
std::unique_ptr<TMvkLine> Line(TFPoint A, TFPoint B, uint8_t LineType = 1, uint8_t Colour = 1,
                               uint8_t Group = 0, uint8_t Layer = 0);

// Total entities in the document's lists.
int EntityCount(const TMvkWorkData& Doc);
// Expects every setting the file stores to be equal in both documents.
void ExpectStoredSettingsEqual(const TMvkWorkData& A, const TMvkWorkData& B);

// Little-endian patching of a written file.
void PokeU8(std::vector<uint8_t>& Bytes, std::size_t At, uint8_t V);
void PokeI32(std::vector<uint8_t>& Bytes, std::size_t At, int32_t V);
int32_t PeekI32(const std::vector<uint8_t>& Bytes, std::size_t At);
