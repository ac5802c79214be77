// The HEADER section: extents, version and code page.
#include <cmath>
#include <limits>

#include "files/MvkDxfReader.h"
#include "files/MvkDxfSections.h"

namespace {

constexpr int32_t ProgressStep = 4096;  // lines between two gauge reports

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

}  // namespace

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
  const int32_t Line = In.NextLine();
  if (State.Ctx.OnGaugeProgress && Line - State.ReportedLine >= ProgressStep) {
    State.ReportedLine = Line;
    State.Ctx.OnGaugeProgress(Line);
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

void ApplyDxfExtents(const TDxfExtents& E, TDxfReadState& State) {
  if (!E.HasMax) {
    if (E.HasMin && E.Finite) {
      State.OriginX = E.MinX;
      State.OriginY = E.MinY;
    }
    return;
  }
  const long double Scale = E.Finite ? DxfScaleForWidth(static_cast<long double>(E.MaxX) - E.MinX,
                                                        DxfPaperLongSide(State.Doc.PaperSizeIndex))
                                     : 0;
  // Extents that give no scale (the ±1e20 of an empty drawing, a zero
  // width) say nothing about the drawing: neither its scale nor its origin.
  if (Scale <= 0) return;
  State.OriginX = E.MinX;
  State.OriginY = E.MinY;
  State.NewScale = Scale;
  State.Factor = static_cast<double>(1.0L / Scale);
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
    } else if (Variable == "$ACADVER" && P.Code == 1) {
      State.Decoder.SetVersion(DxfTrim(P.Value));
    } else if (Variable == "$DWGCODEPAGE" && P.Code == 3) {
      State.Decoder.SetCodePage(P.Value);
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
