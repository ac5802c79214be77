#include "macros/MacroInterpreter.h"

#include <cmath>
#include <memory>

#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

constexpr double kMacroPi = 3.14159265358979323846;
constexpr int kDrawPreview = 1;  // dmXorPreview
constexpr int kDrawCommit = 3;   // dmCommit

double Angle(TFPoint A, TFPoint B) {
  return std::atan2(static_cast<double>(B.Y) - A.Y, static_cast<double>(B.X) - A.X);
}

TFPoint EndOf(const TMvkLine& L) {
  TFPoint E;
  L.GetEndPos(E);
  return E;
}

// Left of A->B is positive.
double Side(TFPoint A, TFPoint B, TFPoint P) {
  return (static_cast<double>(B.X) - A.X) * (static_cast<double>(P.Y) - A.Y) -
         (static_cast<double>(B.Y) - A.Y) * (static_cast<double>(P.X) - A.X);
}

TFPoint Foot(TFPoint A, TFPoint B, TFPoint P) {
  const double DX = static_cast<double>(B.X) - A.X;
  const double DY = static_cast<double>(B.Y) - A.Y;
  const double L2 = DX * DX + DY * DY;
  if (L2 == 0) return A;
  const double T = ((static_cast<double>(P.X) - A.X) * DX + (static_cast<double>(P.Y) - A.Y) * DY) / L2;
  return TFPoint{static_cast<float>(A.X + T * DX), static_cast<float>(A.Y + T * DY)};
}

bool Meet(TFPoint A1, TFPoint A2, TFPoint B1, TFPoint B2, TFPoint& X) {
  const double D1X = static_cast<double>(A2.X) - A1.X, D1Y = static_cast<double>(A2.Y) - A1.Y;
  const double D2X = static_cast<double>(B2.X) - B1.X, D2Y = static_cast<double>(B2.Y) - B1.Y;
  const double Den = D1X * D2Y - D1Y * D2X;
  if (std::fabs(Den) < 1e-12) return false;
  const double T = ((static_cast<double>(B1.X) - A1.X) * D2Y - (static_cast<double>(B1.Y) - A1.Y) * D2X) / Den;
  X = TFPoint{static_cast<float>(A1.X + T * D1X), static_cast<float>(A1.Y + T * D1Y)};
  return true;
}

const char* BadModeMessage(int Code) {
  switch (Code) {
    case 3: return "このマクロはArc命令のAssignModeが不正です。";
    case 4: return "このマクロはDot命令のAssignModeが不正です。";
    case 5: return "このマクロはText命令のAssignModeが不正です。";
    case 9: return "このマクロはLnCutのAssignModeが不正です。";
    default: return "このマクロはLine命令のAssignModeが不正です。";
  }
}

uint8_t StyleFlags(int Code) {
  switch (Code - Code % 10) {
    case 10: return 4;
    case 30: return 1;
    case 40: return 5;
    case 50: return 2;
    case 60: return 6;
    case 80: return 3;
    case 90: return 7;
    default: return 0;
  }
}

class TMacroRunner {
 public:
  TMacroRunner(TMvkCanvasModel& Canvas, const TMacroSymbol& Symbol, TMacroRun& Run, TFPoint P, int Mode)
      : Canvas(Canvas), Symbol(Symbol), Run(Run), Cursor(P), B(P), Mode(Mode) {}
  bool Go();

 private:
  // The frame's base angles (mathematical radians) of line 1 and 2.
  bool Select(int Index, int SelectMode);
  TFPoint Plain(double X, double Y) const {
    return TFPoint{static_cast<float>(B.X + X * Run.Scale.X * J), static_cast<float>(B.Y + Y * Run.Scale.Y * J)};
  }
  TFPoint Frame(double X, double Y) const {
    const double LX = X * Run.Scale.X * J, LY = Y * Run.Scale.Y * J;
    const double C = std::cos(T), S = std::sin(T);
    return TFPoint{static_cast<float>(B.X + LX * C - LY * S), static_cast<float>(B.Y + LX * S + LY * C)};
  }
  TFPoint At(int Tens, double X, double Y) const { return Tens == 0 ? Plain(X, Y) : Frame(X, Y); }
  TMvkLine* RefLine(int Tens) const { return Tens == 2 ? Run.Line2 : Tens == 1 ? Run.Line1 : nullptr; }
  uint8_t ColourOf(double V, int Tens) const;
  uint8_t LineTypeOf(double V, int Tens) const;
  uint8_t LayerOf(double V, int Tens) const;
  void Put(std::unique_ptr<TMvkData> Data, int Kind);
  bool Instruction(int Code, int Assign, const QString& Next);

  TMvkCanvasModel& Canvas;
  const TMacroSymbol& Symbol;
  TMacroRun& Run;
  TFPoint Cursor;
  TFPoint B;
  int Mode;
  double J = 1;
  double F = 0, G = 0, T = 0;
  bool Flipped = false;
  bool Delete1 = false, Delete2 = false;
  double V[11] = {};
};

uint8_t TMacroRunner::ColourOf(double Value, int Tens) const {
  const int C = static_cast<int>(std::lround(Value));
  if (C >= 1 && C <= 6) return static_cast<uint8_t>(C);
  if (C == 0 && RefLine(Tens) != nullptr) return RefLine(Tens)->Color;
  return Canvas.CurColor;
}

uint8_t TMacroRunner::LineTypeOf(double Value, int Tens) const {
  const int L = static_cast<int>(std::lround(Value));
  if (L == -1) return 9;
  if (L >= 1 && L <= 8) return static_cast<uint8_t>(L);
  if (L == 0 && RefLine(Tens) != nullptr) return RefLine(Tens)->LineType;
  return Canvas.CurLineType;
}

uint8_t TMacroRunner::LayerOf(double Value, int Tens) const {
  if (std::lround(Value) == 0 && RefLine(Tens) != nullptr) return RefLine(Tens)->Layer;
  return Canvas.CurLayer;
}

void TMacroRunner::Put(std::unique_ptr<TMvkData> Data, int Kind) {
  if (Mode != 2) {
    Canvas.DrawData(*Data, kDrawPreview);
    if (Run.Drawn != nullptr) Run.Drawn->push_back(std::move(Data));
    return;
  }
  Data->SetSubKind(3);
  TMvkData* Made = Data.get();
  Canvas.DocLists[static_cast<std::size_t>(Kind)]->InsertInLayer(Made->LayerGroup, Made->Layer, std::move(Data));
  Canvas.DrawData(*Made, kDrawCommit);
  Canvas.LogChange(Made, ckAdded, static_cast<uint8_t>(Kind));
  ++Run.Counts[Kind];
}

bool TMacroRunner::Select(int Index, int SelectMode) {
  if (Index == 1) {
    if (Run.Line1 == nullptr) return true;
    const TFPoint S = Run.Line1->GetPos(), E = EndOf(*Run.Line1);
    B = Foot(S, E, B);
    F = Angle(S, E);
    if (Symbol.SelectCount < 2 && Side(S, E, Cursor) < 0) {
      F += kMacroPi;
      Flipped = true;
    }
    if (SelectMode == 9) Delete1 = true;
    return true;
  }
  if (Run.Line1 == nullptr || Run.Line2 == nullptr) return true;
  if (SelectMode == 9) Delete2 = true;
  TFPoint X;
  if (!Meet(Run.Line1->GetPos(), EndOf(*Run.Line1), Run.Line2->GetPos(), EndOf(*Run.Line2), X)) return false;
  B = X;
  // Each frame runs from the corner toward the picked side of its line.
  auto Toward = [&](const TMvkLine& L, TFPoint Pick) {
    const TFPoint S = L.GetPos(), E = EndOf(L);
    const double DS = std::hypot(S.X - Pick.X, S.Y - Pick.Y), DE = std::hypot(E.X - Pick.X, E.Y - Pick.Y);
    return Angle(B, DS < DE ? S : E);
  };
  F = Toward(*Run.Line1, Run.Pick1);
  G = Toward(*Run.Line2, Run.Pick2);
  return true;
}

bool TMacroRunner::Instruction(int Code, int Assign, const QString& Next) {
  const int Tens = Assign / 10;
  const int Units = Assign % 10;
  if (Assign != 99 && Code >= 2 && Code <= 9 && Code != 7 && Code != 8 &&
      (Tens > Symbol.SelectCount || (Code == 3 && Assign == 30 && Symbol.SelectCount < 2))) {
    if (!Run.Quiet) {
      mvk::Beep();
      mvk::ShowMessage(QString::fromUtf8(BadModeMessage(Code == 6 ? 2 : Code)));
    }
    return false;
  }
  if (Tens == 1) T = F;
  if (Tens == 2) T = G;
  const uint8_t Group = Canvas.CurGroup;
  switch (Code) {
    case 2: {
      TFPoint P1, P2;
      if (Units == 0) {
        P1 = At(Tens, V[2], V[3]);
        P2 = At(Tens, V[4], V[5]);
      } else if (Units == 3 && RefLine(Tens) != nullptr) {
        P1 = RefLine(Tens)->GetPos();
        P2 = EndOf(*RefLine(Tens));
      } else {
        return true;
      }
      Put(std::make_unique<TMvkLine>(P1, 0, P2, LineTypeOf(V[7], Tens), ColourOf(V[6], Tens), stNormal,
                                     LayerOf(V[8], Tens), Group),
          lkLines);
      return true;
    }
    case 3: {
      if (Units != 0 || Tens > 2) return true;
      const double Turn = (Tens == 0 ? 0 : T) + (Flipped ? 0 : 0);
      const double Start = V[5] * kMacroPi / 180 + Turn, End = V[6] * kMacroPi / 180 + Turn;
      const double Flat = V[7] > 0 ? V[7] : 1;
      auto Norm = [](double A) { return std::fmod(std::fmod(A, 2 * kMacroPi) + 2 * kMacroPi, 2 * kMacroPi); };
      Put(std::make_unique<TMvkArc>(At(Tens, V[2], V[3]), 0, 0.0f, static_cast<float>(Norm(End)),
                                    static_cast<float>(Norm(Start)), static_cast<float>(Flat),
                                    static_cast<float>(V[4] * Run.Scale.X * J), LineTypeOf(V[9], Tens),
                                    ColourOf(V[8], Tens), stNormal, LayerOf(V[10], Tens), Group),
          lkArcs);
      return true;
    }
    case 4: {
      if (Units != 0) return true;
      const int C = static_cast<int>(std::lround(V[4]));
      Put(std::make_unique<TMvkDot>(At(Tens, V[2], V[3]), 0, static_cast<uint8_t>(C >= 1 && C <= 6 ? C : Canvas.CurDotColor),
                                    stNormal, LayerOf(V[5], Tens), Group),
          lkDots);
      return true;
    }
    case 5:
    case 6: {
      if (Units != 0) return true;
      const int Style = static_cast<int>(std::lround(V[5]));
      double A = V[4] * kMacroPi / 180 + (Tens == 0 ? 0 : T);
      if (Flipped && Tens != 0) A += kMacroPi;
      const TFPoint P = Code == 6 ? Frame(V[2], V[3]) : At(Tens, V[2], V[3]);
      auto Text = std::make_unique<TMvkText>(P, 0, static_cast<uint8_t>(std::lround(V[6]) == 1 ? TMvkText::VerticalFlag : 0),
                                             mvk::QStringToCp932(Next), static_cast<float>(A), P, stNormal,
                                             LayerOf(V[10], Tens), Group);
      const int Size = static_cast<int>(std::lround(V[8] * 10));
      const int Spacing = static_cast<int>(std::lround(V[9] * 10));
      Text->Color = static_cast<uint8_t>(std::clamp<long>(std::lround(V[7]), 1, 9));
      Text->CharHeight = Size;
      Text->CharWidth = Size;
      Text->CharSpacing = Spacing;
      Text->SetFontName(mvk::QStringToCp932(QStringLiteral("ＭＳ ゴシック")));
      Text->SetFontStyle(StyleFlags(Style));
      Text->SetAnchor(static_cast<uint8_t>(Style % 10), Size, Spacing, Size);
      if (Code == 6 && Mode == 2) {
        // Typed by the user after the run; what is offered is a default.
        Text->SetSubKind(3);
        Run.AskedTexts.push_back(std::move(Text));
        return true;
      }
      Put(std::move(Text), lkTexts);
      return true;
    }
    case 8:
      if (Mode != 2) return true;
      if (Assign != 22) return false;
      Run.Calls.push_back({V[2], V[3]});
      return true;
    default: return true;
  }
}

bool TMacroRunner::Go() {
  Run.Calls.clear();
  Run.AskedTexts.clear();
  for (int& C : Run.Counts) C = 0;
  const int Count = std::min(static_cast<int>(Symbol.Lines.size()), kMaxMacroLines);
  if (Count == 0) return false;
  ParseMacroValues(Symbol.Lines[0], V);
  J = std::lround(V[3]) == 1 ? static_cast<double>(Run.InvScale) : 1.0;
  int Selects = 0;
  for (int i = 1; i < Count; ++i) {
    for (double& X : V) X = std::isfinite(X) ? X : 0;
    if (ParseMacroValues(Symbol.Lines[i], V) == 0) continue;
    const int Code = static_cast<int>(std::lround(V[0]));
    const int Assign = static_cast<int>(std::lround(V[1]));
    const bool HasString = Code == 5 || Code == 6;
    const QString Next = HasString && i + 1 < Count ? Symbol.Lines[i + 1] : QString();
    if (HasString) ++i;
    if (Code == 1) {
      if (!Select(++Selects == 1 ? 1 : 2, Assign)) return false;
      continue;
    }
    if (!Instruction(Code, Assign, Next)) return false;
  }
  if (Mode == 2) {
    for (auto [Line, Delete] : {std::pair{Run.Line1, Delete1}, std::pair{Run.Line2, Delete2}}) {
      if (Line == nullptr || !Delete) continue;
      Canvas.DrawData(*Line, 4);
      Canvas.LogChange(Line, ckDeleted, lkLines);
      --Run.Counts[lkLines];
    }
  }
  return true;
}

}  // namespace

int ParseMacroValues(const QString& Line, double (&Values)[11]) {
  const QStringList Parts = Line.split(QLatin1Char(','));
  int N = 0;
  for (const QString& Part : Parts) {
    if (N == 11) break;
    bool Ok = false;
    const double X = Part.trimmed().toDouble(&Ok);
    // A number that cannot be read (or is no finite number) ends the line.
    if (!Ok || !std::isfinite(X) || std::fabs(X) > 1e9) break;
    Values[N++] = X;
  }
  return N;
}

bool RunMacro(TMvkCanvasModel& Canvas, const TMacroSymbol& Symbol, TMacroRun& Run, TFPoint P, int Mode) {
  TMacroRunner Runner(Canvas, Symbol, Run, P, Mode);
  return Runner.Go();
}
