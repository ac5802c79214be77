#pragma once
// The basic symmetric clothoid (clothoid - circular arc - clothoid) between
// two tangents meeting at IP: its elements from the parameter A, the radius
// R and the intersection angle IA (lengths in metres of the real world), the
// main points and the arc on paper, and the stations every L2 along the
// route starting L1 from KA1, with optional edge points at the widths WL and
// WR. The first tangent runs along +X into IP; the route turns
// counter-clockwise by IA.

#include <QString>
#include <vector>

#include "core/MvkTypes.h"

struct TClothoidElements {
  Extended A = 0, R = 0, IA = 0;  // IA in degrees
  Extended L = 0, X = 0, Y = 0;
  Extended Tau = 0;    // radians
  Extended Alpha = 0;  // degrees
  Extended DeltaR = 0, XM = 0, Lc = 0, CL = 0, W = 0, D = 0, So = 0;
};

// The clothoid's offsets at arc length S on a clothoid whose radius there
// is Rho (the truncated series, last coefficients as tabled).
Extended ClothoidX(Extended S, Extended Rho);
Extended ClothoidY(Extended S, Extended Rho);

TClothoidElements ComputeClothoid(Extended A, Extended R, Extended IADegrees);

// Degrees, minutes and seconds as "%3d_%2d_%2.0f" (whole degrees and
// minutes truncated, seconds rounded).
QString DmsText(Extended Degrees);
// "ddd_mm_ss" (blanks allowed; minutes and seconds may be left out) into
// degrees; false when a field is no whole number or minutes or seconds are
// 60 or more.
bool ParseDms(const QString& Text, Extended& Degrees);

// The accepted input ranges.
bool ClothoidParameterValid(Extended A);  // 0 < A < 1000
bool ClothoidRadiusValid(Extended R);     // R > 0
bool ClothoidAngleValid(Extended IA);     // 0 < IA < 180
bool StationSpacingValid(Extended L);     // 0 < L < 100 (L1, L2)
bool EdgeWidthValid(Extended W);          // 0 <= W < 100 (WL, WR)

struct TClothoidPoint {
  TFPoint P;
  uint8_t Colour = 1;
};

// Main points on paper (Paper: millimetres per metre).
struct TClothoidLayout {
  TFPoint IP, KA1, KE1, KE2, KA2, M;
  Extended Radius = 0;  // paper
};
TClothoidLayout LayOutClothoid(const TClothoidElements& E, TFPoint IP, Extended Paper);

// The most stations one run sets out.
inline constexpr int kMaxClothoidStations = 5000;

struct TStationRule {
  Extended L1 = 10, L2 = 5;  // metres
  Extended WL = 0, WR = 0;   // metres
};
// The stations (colour 3) each followed by its left and right edge points
// (colour 4) where WL, WR are not 0; false (nothing) for a rule outside the
// accepted ranges or more than kMaxClothoidStations stations.
bool ClothoidStations(const TClothoidElements& E, const TClothoidLayout& Layout, Extended Paper,
                      const TStationRule& Rule, std::vector<TClothoidPoint>& Points);
