#pragma once
// The readers of the DXF sections that come before the entities: HEADER
// (extents, version, code page), TABLES (layer names, vertical text
// styles) and BLOCKS (kept as pairs for expansion when inserted), and the
// pass over sections that hold nothing for the drawing. Each reads from the
// pair after the section's name up to its ENDSEC.

#include "files/MvkDxfReadState.h"
#include "files/MvkDxfTokenizer.h"

// How a section ended: at its ENDSEC, or at the file's EOF marker, the end
// of the data or a syntax fault (after which nothing more is read).
enum class TDxfSectionEnd { EndSec, EndOfFile };

// The next pair, reporting progress to the read's gauge now and then.
bool DxfNextPair(TDxfTokenizer& In, TDxfReadState& State, TDxfPair& Pair);
// Whether Pair ends a section: ENDSEC, or EOF (then AtEof is set).
bool DxfEndsSection(const TDxfPair& Pair, bool& AtEof);

TDxfSectionEnd ReadDxfHeader(TDxfTokenizer& In, TDxfReadState& State);
TDxfSectionEnd ReadDxfTables(TDxfTokenizer& In, TDxfReadState& State);
TDxfSectionEnd ReadDxfBlocks(TDxfTokenizer& In, TDxfReadState& State);
TDxfSectionEnd ReadDxfEntities(TDxfTokenizer& In, TDxfReadState& State);
TDxfSectionEnd SkipDxfSection(TDxfTokenizer& In, TDxfReadState& State);

// Group 0's scale and the origin from the header's extents: the extents
// give a scale only when both corners are finite and the width positive
// and gives a usable scale; otherwise the factor in force is kept.
struct TDxfExtents {
  bool HasMin = false;
  bool HasMax = false;
  bool Finite = true;  // every extents value read was a finite number
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  // The drawing limits, read the same way.
  bool HasLimits = false;
  bool LimitsFinite = true;
  double LimMinX = 0, LimMinY = 0, LimMaxX = 0, LimMaxY = 0;
  double DimScale = 0;  // $DIMSCALE, 0 when absent or unreadable
};
void ApplyDxfExtents(const TDxfExtents& Extents, TDxfReadState& State);
// The drawing unit of $INSUNITS code Code, into State (see its Units).
void DxfTakeUnits(int32_t Code, TDxfReadState& State);
