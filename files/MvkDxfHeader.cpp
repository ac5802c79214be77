// The HEADER section: extents, version and code page.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "files/MvkDxfReader.h"
#include "files/MvkDxfSections.h"

namespace {

constexpr std::size_t ReadProgressBytes = 64 * 1024;  // bytes between two gauge reports

// Paper long sides in mm: A0, A1, A2, A3, A4, 2A, 3A, 4A, 5A.
constexpr int PaperLongSides[] = {1189, 841, 594, 420, 297, 1682, 2378, 3364, 4756};
constexpr int DefaultPaper = 3;

// An extents value: unlike entity values, a value out of range only makes
// the extents unusable rather than failing the read.
void TakeExtent(const TDxfPair& Pair, double& Into, TDxfExtents& Extents) {
  const auto V = DxfToDouble(Pair.Value);
  if (V) {
    Into = *V;
  } else {
    Extents.Finite = false;
  }
}

// Millimetres of one drawing unit by $INSUNITS code, 0 for a code that
// names no length (0, unitless, is read as millimetres).
constexpr double UnitMillimetres[] = {
    0,                  // unitless
    25.4,               // inches
    304.8,              // feet
    1609344,            // miles
    1,                  // millimetres
    10,                 // centimetres
    1000,               // metres
    1e6,                // kilometres
    25.4e-6,            // microinches
    0.0254,             // mils
    914.4,              // yards
    1e-7,               // ångströms
    1e-6,               // nanometres
    1e-3,               // micrometres
    100,                // decimetres
    1e4,                // decametres
    1e5,                // hectometres
    1e12,               // gigametres
    1.495978707e14,     // astronomical units
    9.4607304725808e18, // light years
    3.0856775814913673e19,  // parsecs
    1200.0 / 3937 * 1000,   // US survey feet
    1.0 / 39.37 * 1000,     // US survey inches
    3600.0 / 3937 * 1000,   // US survey yards
    6336000.0 / 3937 * 1000,  // US survey miles
};
// The largest unit a drawing is taken in: beyond it no sheet at any scale
// a group holds shows more than a speck of a drawing.
constexpr double MaxUnitMillimetres = 1e7;

}  // namespace

void DxfTakeUnits(int32_t Code, TDxfReadState& State) {
  const bool Known = Code >= 0 && Code < static_cast<int32_t>(std::size(UnitMillimetres));
  const double MM = Known ? UnitMillimetres[Code] : 0;
  State.UnitsCode = Code;
  State.UnitsTaken = MM > 0 && MM <= MaxUnitMillimetres;
  State.Units = State.UnitsTaken ? MM : 1;
}

int DxfPaperLongSide(int PaperSizeIndex) {
  const bool Known =
      PaperSizeIndex >= 0 && PaperSizeIndex < static_cast<int>(std::size(PaperLongSides));
  return PaperLongSides[Known ? PaperSizeIndex : DefaultPaper];
}

long double DxfScaleForWidth(long double Width, long double PaperLong) {
  if (!(PaperLong > 0)) return 0;
  const long double Ratio = Width / PaperLong;
  if (!std::isfinite(Ratio) || !(Ratio > 0)) return 0;
  // Keep the leading digit of the whole part, one more, in its decade.
  long double V = std::trunc(Ratio);
  long double Decade = 1;
  while (V >= 10) {
    V = std::trunc(V / 10);
    Decade *= 10;
  }
  const long double Scale = (V + 1) * Decade;
  // A group scale is stored as the denominator x 100 in 32 bits.
  if (Scale * 100 > std::numeric_limits<int32_t>::max()) return 0;
  return Scale;
}

bool DxfNextPair(TDxfTokenizer& In, TDxfReadState& State, TDxfPair& Pair) {
  if (!In.Next(Pair)) return false;
  const std::size_t At = In.Position();
  if (State.Pages) State.Pages->ReleaseBefore(At);
  if (State.Ctx.OnGaugeProgress && !State.GaugeDone && At - State.ReportedBytes >= ReadProgressBytes) {
    State.ReportedBytes = At;
    State.Ctx.OnGaugeProgress(static_cast<int32_t>(std::min<std::size_t>(At, INT32_MAX)));
  }
  return true;
}

bool DxfEndsSection(const TDxfPair& Pair, bool& AtEof) {
  if (Pair.Code != 0) return false;
  if (Pair.Value == "ENDSEC") return true;
  if (Pair.Value == "EOF") {
    AtEof = true;
    return true;
  }
  return false;
}

namespace {

// An extents value equal to a limits value, or to it rounded to whole
// units (the extents of the sheet are written rounded).
bool Same(double Extent, double Limit) {
  const double Tolerance = 1e-9 * std::max(1.0, std::fabs(Limit));
  return std::fabs(Extent - Limit) <= Tolerance ||
         std::fabs(Extent - std::round(Limit)) <= Tolerance;
}

// The paper and scale of a sheet Width x Height drawing units large: a
// paper whose long side and rounded short side (long / sqrt 2) it is at a
// scale whose hundredfold is whole, as group scales are stored. The
// papers of the A sizes are alike (A2 at 1/50 is A4 at 1/100): the paper
// at the file's dimension scale is taken first, then the current paper;
// false when no paper fits.
bool SheetOf(double Width, double Height, double DimScale, int CurrentPaper, int& Paper,
             long double& Scale) {
  const int Count = static_cast<int>(std::size(PaperLongSides));
  for (int i = 0; i < Count && DimScale > 0; ++i) {
    if (std::fabs(Width / DimScale - PaperLongSides[i]) <= 1e-6 * PaperLongSides[i]) {
      CurrentPaper = i;
      break;
    }
  }
  for (int i = -1; i < Count; ++i) {
    const int P = i < 0 ? CurrentPaper : i;
    if (P < 0 || P >= Count || (i >= 0 && P == CurrentPaper)) continue;
    const int Long = PaperLongSides[P];
    const long Short = std::lround(Long / std::sqrt(2.0));
    const long double S = static_cast<long double>(Width) / Long;
    const long double Hundreds = std::round(S * 100);
    if (!(S > 0) || !std::isfinite(S) || Hundreds < 1 ||
        Hundreds > std::numeric_limits<int32_t>::max() ||
        std::fabs(S * 100 - Hundreds) > 1e-6L * Hundreds ||
        std::fabs(Height - static_cast<double>(Short * Hundreds / 100)) > 1e-6 * Height) {
      continue;
    }
    Paper = P;
    Scale = Hundreds / 100;
    return true;
  }
  return false;
}

// A sheet written by a program that puts its sheet into both the extents
// and the limits: those give the paper, scale and origin exactly, where
// the leading-digit rule would take the next scale up.
bool ApplyDxfSheet(const TDxfExtents& E, TDxfReadState& State) {
  if (!E.HasMax || !E.HasMin || !E.Finite || !E.HasLimits || !E.LimitsFinite) return false;
  if (!Same(E.MinX, E.LimMinX) || !Same(E.MinY, E.LimMinY) || !Same(E.MaxX, E.LimMaxX) ||
      !Same(E.MaxY, E.LimMaxY)) {
    return false;
  }
  int Paper = -1;
  long double Scale = 0;
  const double U = State.Units;
  if (!SheetOf((E.LimMaxX - E.LimMinX) * U, (E.LimMaxY - E.LimMinY) * U, E.DimScale, State.Doc.PaperSizeIndex,
               Paper, Scale)) {
    return false;
  }
  State.OriginX = E.LimMinX;
  State.OriginY = E.LimMinY;
  State.NewScale = Scale;
  State.NewPaper = Paper;
  State.Factor = static_cast<double>(U / Scale);
  return true;
}

}  // namespace

void ApplyDxfExtents(const TDxfExtents& E, TDxfReadState& State) {
  if (State.Preset) return;
  // The factor in force takes drawing units of the file's units.
  const Extended Active = State.Doc.ActiveGroupScale();
  State.Factor = State.Units / static_cast<double>(Active > 0 ? Active : 1.0L);
  if (ApplyDxfSheet(E, State)) {
    State.NoExtents = false;
    return;
  }
  if (!E.HasMax) {
    if (E.HasMin && E.Finite) {
      State.OriginX = E.MinX;
      State.OriginY = E.MinY;
    }
    return;
  }
  const long double Scale =
      E.Finite ? DxfScaleForWidth((static_cast<long double>(E.MaxX) - E.MinX) * State.Units,
                                  DxfPaperLongSide(State.Doc.PaperSizeIndex))
               : 0;
  // Extents that give no scale (the ±1e20 of an empty drawing, a zero
  // width) say nothing about the drawing: neither its scale nor its origin.
  if (Scale <= 0) return;
  State.NoExtents = false;
  State.OriginX = E.MinX;
  State.OriginY = E.MinY;
  State.NewScale = Scale;
  State.Factor = static_cast<double>(State.Units / Scale);
}

TDxfSectionEnd ReadDxfHeader(TDxfTokenizer& In, TDxfReadState& State) {
  TDxfExtents Extents;
  std::string_view Variable;
  TDxfPair P;
  bool AtEof = false;
  TDxfSectionEnd End = TDxfSectionEnd::EndOfFile;
  while (DxfNextPair(In, State, P)) {
    if (DxfEndsSection(P, AtEof)) {
      End = AtEof ? TDxfSectionEnd::EndOfFile : TDxfSectionEnd::EndSec;
      break;
    }
    if (P.Code == 9) {
      Variable = P.Value;
    } else if (Variable == "$EXTMIN" && (P.Code == 10 || P.Code == 20)) {
      Extents.HasMin = true;
      TakeExtent(P, P.Code == 10 ? Extents.MinX : Extents.MinY, Extents);
    } else if (Variable == "$EXTMAX" && (P.Code == 10 || P.Code == 20)) {
      Extents.HasMax = true;
      TakeExtent(P, P.Code == 10 ? Extents.MaxX : Extents.MaxY, Extents);
    } else if ((Variable == "$LIMMIN" || Variable == "$LIMMAX") && (P.Code == 10 || P.Code == 20)) {
      Extents.HasLimits = true;
      const bool Min = Variable == "$LIMMIN";
      double& Into = P.Code == 10 ? (Min ? Extents.LimMinX : Extents.LimMaxX)
                                  : (Min ? Extents.LimMinY : Extents.LimMaxY);
      if (const auto V = DxfToDouble(P.Value)) {
        Into = *V;
      } else {
        Extents.LimitsFinite = false;
      }
    } else if (Variable == "$DIMSCALE" && P.Code == 40) {
      const auto V = DxfToDouble(P.Value);
      Extents.DimScale = V && *V > 0 ? *V : 0;
    } else if (Variable == "$ACADVER" && P.Code == 1) {
      State.Decoder.SetVersion(DxfTrim(P.Value));
    } else if (Variable == "$CLAYER" && P.Code == 8) {
      State.CurrentLayer = P.Value;
    } else if (Variable == "$INSUNITS" && P.Code == 70) {
      if (const auto Code = DxfToInt(P.Value)) {
        DxfTakeUnits(*Code, State);
      } else {
        // A code that is no integer names no unit either: millimetres, named.
        DxfTakeUnits(0, State);
        State.UnitsUnread = true;
        State.UnitsText = P.Value;
      }
    } else if (Variable == "$DWGCODEPAGE" && P.Code == 3) {
      State.Decoder.SetCodePage(DxfTrim(P.Value));
    }
  }
  ApplyDxfExtents(Extents, State);
  return End;
}

TDxfSectionEnd SkipDxfSection(TDxfTokenizer& In, TDxfReadState& State) {
  TDxfPair P;
  bool AtEof = false;
  while (DxfNextPair(In, State, P)) {
    if (DxfEndsSection(P, AtEof)) return AtEof ? TDxfSectionEnd::EndOfFile : TDxfSectionEnd::EndSec;
  }
  return TDxfSectionEnd::EndOfFile;
}
