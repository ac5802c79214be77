/*
 * Turns a clothoid's parameter, radius and intersection angle into its elements, its main points
 * on paper and the stations along the route. ComputeClothoid works in metres, and LayOutClothoid
 * scales the result by Paper and places it around IP. ClothoidStations needs both results, built
 * from the same elements and with the same Paper, since it mixes lengths from the elements with
 * points from the layout. The range checks stand apart: ComputeClothoid and LayOutClothoid don't
 * call them, so a caller has to test A, R and IA first.
 */
#include "operations/Clothoid.h"

#include <QStringList>
#include <cmath>
#include <numbers>

namespace {

constexpr Extended kPi = std::numbers::pi_v<Extended>;

Extended Rad(Extended Deg) { return Deg * kPi / 180; }

TFPoint Offset(TFPoint P, Extended Distance, Extended Angle) {
  return {static_cast<float>(P.X + Distance * std::cos(Angle)), static_cast<float>(P.Y + Distance * std::sin(Angle))};
}

// A station and its edge points: Left and Right are the directions of the
// two edges from the station.
void AddStation(std::vector<TClothoidPoint>& Points, TFPoint P, Extended Left, Extended Right, Extended WL,
                Extended WR) {
  Points.push_back({P, 3});
  if (WL != 0) Points.push_back({Offset(P, WL, Left), 4});
  if (WR != 0) Points.push_back({Offset(P, WR, Right), 4});
}

}  // namespace

// Q is the squared ratio of arc length to end radius, so Rho must not be 0. For S = 36 and Rho =
// 100, Q is 0.1296 and X comes to about 35.884.
Extended ClothoidX(Extended S, Extended Rho) {
  const Extended Q = S * S / (Rho * Rho);
  return S * (1 - Q / 40 + Q * Q / 3456 - std::pow(Q, 3) / 599040 + std::pow(Q, 4) / 175472640 -
              std::pow(Q, 5) / 7.8033715e10);
}

Extended ClothoidY(Extended S, Extended Rho) {
  const Extended Q = S * S / (Rho * Rho);
  return S * S / (6 * Rho) *
         (1 - Q / 56 + Q * Q / 7040 - std::pow(Q, 3) / 1612800 + std::pow(Q, 4) / 588349440 -
          std::pow(Q, 5) / 3.1337349e11);
}

TClothoidElements ComputeClothoid(Extended A, Extended R, Extended IADegrees) {
  TClothoidElements E;
  E.A = A;
  E.R = R;
  E.IA = IADegrees;
  E.L = A * A / R;
  E.X = ClothoidX(E.L, R);
  E.Y = ClothoidY(E.L, R);
  E.Tau = E.L * E.L / (2 * A * A);
  // Each clothoid turns the route by Tau and the arc takes the rest. With A = 60, R = 100 and IA =
  // 60, L is 36, Tau 0.18 rad (10.31 degrees) and Alpha about 39.37. If the two clothoids turn
  // more than IA, Alpha and Lc go negative, which ClothoidStations refuses.
  E.Alpha = IADegrees - 2 * E.Tau * 180 / kPi;
  E.DeltaR = R * std::cos(E.Tau) + E.Y - R;
  E.XM = E.X - R * std::sin(E.Tau);
  E.Lc = Rad(E.Alpha) * R;
  E.CL = 2 * E.L + E.Lc;
  // The arc's centre lies R + DeltaR off the tangent, with its foot XM from KA1; W is the rest of
  // the way from that foot to IP.
  E.W = (R + E.DeltaR) * std::tan(Rad(IADegrees) / 2);
  E.D = E.XM + E.W;
  E.So = std::hypot(E.X, E.Y);
  return E;
}

QString DmsText(Extended Degrees) {
  const int D = static_cast<int>(Degrees);
  const Extended MinutesAll = (Degrees - D) * 60;
  const int M = static_cast<int>(MinutesAll);
  const Extended S = (MinutesAll - M) * 60;
  return QString::asprintf("%3d_%2d_%2.0f", D, M, static_cast<double>(S));
}

bool ParseDms(const QString& Text, Extended& Degrees) {
  const QStringList Parts = Text.split(QLatin1Char('_'));
  if (Parts.size() > 3) return false;
  Extended V[3] = {0, 0, 0};
  for (int i = 0; i < static_cast<int>(Parts.size()); ++i) {
    const QString Field = Parts[i].trimmed();
    // An empty minutes or seconds field counts as 0, but degrees must be given: "12_30" gives
    // 12.5, "_30" fails. Degrees is written only on success.
    bool Ok = Field.isEmpty() && i > 0;
    V[i] = Ok ? 0 : Field.toUInt(&Ok);
    if (!Ok || (i > 0 && Field.size() > 2)) return false;
  }
  if (V[1] >= 60 || V[2] >= 60) return false;
  Degrees = V[0] + V[1] / 60 + V[2] / 3600;
  return true;
}

bool ClothoidParameterValid(Extended A) { return A > 0 && A < 1000; }
bool ClothoidRadiusValid(Extended R) { return R > 0 && std::isfinite(R); }
bool ClothoidAngleValid(Extended IA) { return IA > 0 && IA < 180; }
bool StationSpacingValid(Extended L) { return L > 0 && L < 100; }
bool EdgeWidthValid(Extended W) { return W >= 0 && W < 100; }

TClothoidLayout LayOutClothoid(const TClothoidElements& E, TFPoint IP, Extended Paper) {
  const Extended IA = Rad(E.IA);
  const Extended X = E.X * Paper, Y = E.Y * Paper, D = E.D * Paper;
  TClothoidLayout Out;
  Out.IP = IP;
  Out.Radius = E.R * Paper;
  Out.KA1 = {static_cast<float>(IP.X - D), IP.Y};
  Out.KE1 = {static_cast<float>(Out.KA1.X + X), static_cast<float>(IP.Y + Y)};
  Out.KA2 = Offset(IP, D, IA);
  // Mirrors KE1 from the far end: back by X along the outgoing tangent, then Y to its left.
  Out.KE2 = Offset(Offset(Out.KA2, -X, IA), Y, IA + kPi / 2);
  Out.M = {static_cast<float>(Out.KA1.X + E.XM * Paper), static_cast<float>(IP.Y + (E.R + E.DeltaR) * Paper)};
  return Out;
}

// Every station lies at a route length P = L1 + k L2 from KA1 short of the
// route's end (KA2, at CL): the end test does not depend on which way the
// outgoing tangent points, and a station is never evaluated on KA2 itself.
bool ClothoidStations(const TClothoidElements& E, const TClothoidLayout& Lay, Extended Paper,
                      const TStationRule& Rule, std::vector<TClothoidPoint>& Points) {
  Points.clear();
  if (!StationSpacingValid(Rule.L1) || !StationSpacingValid(Rule.L2) || !EdgeWidthValid(Rule.WL) ||
      !EdgeWidthValid(Rule.WR) || !(E.L > 0) || !(E.Lc > 0)) {
    return false;
  }
  // Bounds the loop below before any point is made. With CL = 140.72, L1 = 10 and L2 = 5 the
  // quotient is 26.1, which means 27 stations, the last at 140.
  if ((E.CL - Rule.L1) / Rule.L2 > kMaxClothoidStations) return false;
  const Extended IA = Rad(E.IA), WL = Rule.WL * Paper, WR = Rule.WR * Paper;
  const Extended AA = 2 * E.A * E.A;
  const Extended KE1Angle = std::atan2(Lay.KE1.Y - Lay.M.Y, Lay.KE1.X - Lay.M.X);
  for (int K = 0;; ++K) {
    const Extended P = Rule.L1 + K * Rule.L2;
    if (!(P < E.CL)) break;
    if (P < E.L) {
      const Extended Rho = E.A * E.A / P, T = P * P / AA;
      const TFPoint S{static_cast<float>(Lay.KA1.X + ClothoidX(P, Rho) * Paper),
                      static_cast<float>(Lay.KA1.Y + ClothoidY(P, Rho) * Paper)};
      AddStation(Points, S, T + kPi / 2, T - kPi / 2, WL, WR);
    } else if (P <= E.L + E.Lc) {
      // On the arc the left edge points to the centre and the right edge away from it, as the
      // route turns counter-clockwise.
      const Extended Phi = KE1Angle + (P - E.L) / E.R;
      const TFPoint S = Offset(Lay.M, Lay.Radius, Phi);
      AddStation(Points, S, Phi + kPi, Phi, WL, WR);
    } else {
      // The outgoing clothoid is measured backwards from KA2. O is the length still to go, above 0
      // because P < CL, so Rho stays finite.
      const Extended O = E.CL - P, Rho = E.A * E.A / O, Dir = IA - O * O / AA;
      const TFPoint Q = Offset(Lay.KA2, -ClothoidX(O, Rho) * Paper, IA);
      const TFPoint S = Offset(Q, ClothoidY(O, Rho) * Paper, IA + kPi / 2);
      AddStation(Points, S, Dir + kPi / 2, Dir - kPi / 2, WL, WR);
    }
  }
  return true;
}
