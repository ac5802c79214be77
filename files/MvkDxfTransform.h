#pragma once
// The affine map from the coordinates of a DXF entity to paper millimetres.
// Entities of the ENTITIES section are mapped by the drawing's origin and
// factor; the contents of an inserted block by that map composed with the
// insert's own move, turn, scales and base point, and so on down through
// nested inserts. Keeping one composed map (rather than separate scale and
// angle values) is what lets a nested insert keep its own scale and turn.

#include <cmath>

#include "core/MvkShapeCheck.h"
#include "core/MvkTypes.h"

struct TDxfAffine {
  // x' = A x + C y + E;  y' = B x + D y + F
  double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;

  static TDxfAffine Translation(double X, double Y) { return {1, 0, 0, 1, X, Y}; }
  static TDxfAffine Scaling(double SX, double SY) { return {SX, 0, 0, SY, 0, 0}; }
  static TDxfAffine Rotation(double Angle) {
    const double Cs = std::cos(Angle), Sn = std::sin(Angle);
    return {Cs, Sn, -Sn, Cs, 0, 0};
  }

  // This map applied after Inner.
  TDxfAffine operator*(const TDxfAffine& Inner) const {
    return {A * Inner.A + C * Inner.B,     B * Inner.A + D * Inner.B,
            A * Inner.C + C * Inner.D,     B * Inner.C + D * Inner.D,
            A * Inner.E + C * Inner.F + E, B * Inner.E + D * Inner.F + F};
  }

  void Apply(double X, double Y, double& OX, double& OY) const {
    OX = A * X + C * Y + E;
    OY = B * X + D * Y + F;
  }
  TFPoint Map(double X, double Y) const {
    double OX, OY;
    Apply(X, Y, OX, OY);
    // Beyond a single's range an infinity, never the undefined conversion.
    return {ToStoredSingle(OX), ToStoredSingle(OY)};
  }
  // A direction (no translation).
  void MapVector(double X, double Y, double& OX, double& OY) const {
    OX = A * X + C * Y;
    OY = B * X + D * Y;
  }
  double Determinant() const { return A * D - B * C; }
};

// The linear part of a map written as R(Tilt) * diag(SX, SY) * R(Turn):
// a unit circle becomes an ellipse with semi-axis SX along Tilt and SY
// across it (SY < 0 when the map mirrors), its parameter t becoming t + Turn.
struct TDxfAxes {
  double Tilt = 0;
  double Turn = 0;
  double SX = 1;
  double SY = 1;
};

inline TDxfAxes DxfAxesOf(const TDxfAffine& M) {
  const double E = (M.A + M.D) / 2, F = (M.A - M.D) / 2;
  const double G = (M.B + M.C) / 2, H = (M.B - M.C) / 2;
  const double Q = std::hypot(E, H), R = std::hypot(F, G);
  const double A1 = std::atan2(G, F), A2 = std::atan2(H, E);
  return {(A2 + A1) / 2, (A2 - A1) / 2, Q + R, Q - R};
}
