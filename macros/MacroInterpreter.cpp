/*
 * Runs a line symbol by reading its rows in turn into V and handing each to the method for its
 * code. V, the base point B and the turns F, G and D outlive a row, so selects must come before
 * the instructions that lean on them. Arcs and texts are built from scaled points and attributes
 * and passed to Put, which previews them or files them in the drawing. Asked texts and shape calls
 * go back to the caller in Run.
 */
#include "macros/MacroInterpreter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "browsers/SymbolRow.h"
#include "core/MvkArc.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "macros/MacroRunner.h"
#include "platform/CanvasTypes.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

constexpr double kRunPi = 3.14159265358979323846;
constexpr int kDrawPreview = 1;  // dmXorPreview
constexpr int kDrawCommit = 3;   // dmCommit

double Radians(double Degrees) { return Degrees * kRunPi / 180; }

const char* BadModeMessage(int Code) {
  switch (Code) {
    case 3: return "このマクロはArc命令のAssignModeが不正です。";
    case 4: return "このマクロはDot命令のAssignModeが不正です。";
    case 5: return "このマクロはText命令のAssignModeが不正です。";
    case 9: return "このマクロはLnCutのAssignModeが不正です。";
    default: return "このマクロはLine命令のAssignModeが不正です。";
  }
}

// The units are dropped because they carry the text's anchor. The tens combine as bits: 10 gives
// 4, 30 gives 1 and 50 gives 2, so 40 (10 + 30) gives 5 and 90 gives 7. Style 32 thus yields flag
// 1, and Text uses the 2 as anchor.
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

// The end of L farther from P.
TFPoint FarEnd(const TMvkLine& L, TFPoint P) {
  const TFPoint S = L.GetPos(), E = L.GetEndPos();
  return FPointDistance(S, P) > FPointDistance(E, P) ? S : E;
}

}  // namespace

TFPoint TMacroRunner::Plain(double X, double Y) const {
  return TFPoint{static_cast<float>(B.X + X * Run.Scale.X * J), static_cast<float>(B.Y + Y * Run.Scale.Y * J)};
}

// Scales before turning, so an uneven Scale stretches the symbol along its own axes. With T a
// quarter turn and unit scale, local (1, 0) lands at (B.X, B.Y + 1).
TFPoint TMacroRunner::Frame(double X, double Y) const {
  const double LX = X * Run.Scale.X * J, LY = Y * Run.Scale.Y * J;
  const double C = std::cos(T), S = std::sin(T);
  return TFPoint{static_cast<float>(B.X + LX * C - LY * S), static_cast<float>(B.Y + LX * S + LY * C)};
}

double TMacroRunner::LengthOf(double X, double Y) const {
  return std::hypot(X * Run.Scale.X, Y * Run.Scale.Y) * J;
}

TFPoint TMacroRunner::Toward(TFPoint Z, double L) const {
  TFPoint Q = Z;
  PointTowards(B, Q, L);
  return Q;
}

TMvkLine* TMacroRunner::RefLine(int Tens) const {
  return Tens == 2 ? Run.Line2 : Tens == 1 ? Run.Line1 : nullptr;
}

bool TMacroRunner::RightOfLine1() const {
  return Run.Line1 != nullptr && VertexAngle(Run.Line1->GetPos(), Run.Line1->GetEndPos(), Cursor, 2) > 0;
}

// 0 borrows the reference line's colour; where the mode names no picked line (tens 0 or 3) it
// falls back to the current colour, as does any number outside 1 to 6.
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

// Value is a switch, not a layer number: 0 takes the reference line's layer, anything else the
// current one.
uint8_t TMacroRunner::LayerOf(double Value, int Tens) const {
  if (std::lround(Value) == 0 && RefLine(Tens) != nullptr) return RefLine(Tens)->Layer;
  return Canvas.CurLayer;
}

void TMacroRunner::Put(std::unique_ptr<TMvkData> Data, int Kind) {
  if (!Sound(MakesShape(*Data))) return;
  if (Mode != 2) {
    if (TealPreview) {
      // A held entity keeps the pen colour in XOR; the pen stays teal after
      // it, so that drawing the same preview again takes it off.
      Data->SetState(stSelected);
      Canvas.Canvas.Pen.Color = clTeal;
    }
    Canvas.DrawData(*Data, kDrawPreview);
    if (Run.Drawn != nullptr) Run.Drawn->push_back(std::move(Data));
    return;
  }
  Data->SetSubKind(3);
  // Taken before Data is moved away: the list owns the entity from the insert on, and the draw and
  // log calls still need it.
  TMvkData* Made = Data.get();
  Canvas.DocLists[static_cast<std::size_t>(Kind)]->InsertInLayer(Made->LayerGroup, Made->Layer, std::move(Data));
  Canvas.DrawData(*Made, kDrawCommit);
  Canvas.LogChange(Made, ckAdded, static_cast<uint8_t>(Kind));
  ++Run.Counts[Kind];
}

bool TMacroRunner::Sound(bool Ok) {
  if (!Ok) ++Run.Skipped;
  return Ok;
}

// The tens tell how many picked lines a mode needs: 21 in a symbol with one select is refused, as
// 2 > 1. Arc mode 30 spans both lines, so it needs two, not three.
bool TMacroRunner::BadAssignMode(int Code, int Assign) const {
  if (Assign == 99) return false;
  if (Code == 3 && Assign == 30) return Symbol.SelectCount < 2;
  const bool Checked = Code == 2 || Code == 3 || Code == 4 || Code == 5 || Code == 6 || Code == 9;
  return Checked && Assign / 10 > Symbol.SelectCount;
}

bool TMacroRunner::Instruction(int Code, int Assign, const QString& Next) {
  const int Tens = Assign / 10;
  const int Units = Assign % 10;
  if (BadAssignMode(Code, Assign)) {
    if (!Run.Quiet) {
      mvk::Beep();
      mvk::ShowMessage(QString::fromUtf8(BadModeMessage(Code == 6 ? 2 : Code)));
    }
    return false;
  }
  // Tens 0 and 3 leave T as an earlier row set it, which matters to ask-texts: they go through
  // Frame even in mode 0.
  if (Tens == 1) T = F;
  if (Tens == 2) T = G;
  switch (Code) {
    case 2: Line(Tens, Units); return true;
    case 3: Arc(Tens, Units); return true;
    case 4: Dot(Tens, Units); return true;
    case 5:
    case 6: Text(Code, Tens, Units, Next); return true;
    case 7:
      // The corner changes the reference lines themselves: only for real.
      if (Mode == 2 && Symbol.SelectCount == 2 && Run.Line1 != nullptr && Run.Line2 != nullptr) Corner(Assign);
      return true;
    case 8:
      // A preview passes over shape calls whatever their mode; a committing run stops without a
      // message at any mode but 22.
      if (Mode != 2) return true;
      if (Assign != 22) return false;
      Run.Calls.push_back({V[2], V[3]});
      return true;
    case 9:
      if (Mode == 2) LineCut(Tens, Units);
      return true;
    default: return true;
  }
}

void TMacroRunner::Arc(int Tens, int Units) {
  if (Units != 0 || Tens < 0 || Tens > 3) return;
  double Start = Radians(V[5]) + D, End = Radians(V[6]) + D;
  TFPoint Centre = Tens == 1 || Tens == 2 ? Frame(V[2], V[3]) : Plain(V[2], V[3]);
  if (Tens == 1 || Tens == 2) {
    if (RefLine(Tens) == nullptr) return;
    Start += RefLine(Tens)->GetAngle();
    End += RefLine(Tens)->GetAngle();
  } else if (Tens == 3) {
    // From the far part of line 1 round to the far part of line 2.
    if (Run.Line1 == nullptr || Run.Line2 == nullptr) return;
    Start = FPointAngle(B, FarEnd(*Run.Line1, B), 2);
    End = FPointAngle(B, FarEnd(*Run.Line2, B), 2);
  }
  // The X scale alone sets the radius, so an uneven Scale does not flatten the arc; only V[7]
  // does, and zero or less there counts as 1.
  const double Radius = V[4] * Run.Scale.X * J;
  const double Flat = V[7] > 0 ? V[7] : 1;
  Put(std::make_unique<TMvkArc>(Centre, 0, 0.0f, FoldAngle(End), FoldAngle(Start), static_cast<float>(Flat),
                                static_cast<float>(Radius), LineTypeOf(V[9], Tens),
                                ColourOf(V[8], Tens), stNormal, LayerOf(V[10], Tens), Canvas.CurGroup),
      lkArcs);
}

void TMacroRunner::Text(int Code, int Tens, int Units, const QString& Next) {
  // An asked text is always asked for, wherever its mode puts it; its
  // preview (and a plain text) only in the modes that place one.
  const bool Asked = Code == 6 && Mode == 2;
  if (!Asked && (Units != 0 || Tens > 2 || Tens < 0)) return;
  const int Assign = Tens * 10 + Units;
  const int Style = static_cast<int>(std::lround(V[5]));
  double A = Radians(V[4]);
  if (RefLine(Tens) != nullptr) A += RefLine(Tens)->GetAngle();
  // A flipped symbol's frame is turned by half a circle and its text turns along, except in mode
  // 0, which names no line.
  if (Flipped && Assign != 0) A += kRunPi;
  const TFPoint P = Code == 6 ? Frame(V[2], V[3]) : At(Tens, V[2], V[3]);
  // Sizes are checked before they become whole tenths, which would wrap.
  // An asked text is checked here whole but for its string, which the user
  // types; any other when it is put.
  const double SizeTenths = std::round(V[8] * 10), SpacingTenths = std::round(V[9] * 10);
  if (!Sound(SizeTenths >= 1 && SizeTenths <= TMvkText::MaxCharTenths &&
             std::fabs(SpacingTenths) <= TMvkText::MaxCharTenths && std::isfinite(A) && IsStorablePoint(P))) {
    return;
  }
  const auto Vertical = static_cast<uint8_t>(std::lround(V[6]) == 1 ? TMvkText::VerticalFlag : 0);
  auto Made = std::make_unique<TMvkText>(P, 0, Vertical, mvk::QStringToCp932(Next), static_cast<float>(A), P,
                                         stNormal, LayerOf(V[10], Tens), Canvas.CurGroup);
  const int Size = static_cast<int>(SizeTenths);
  const int Spacing = static_cast<int>(SpacingTenths);
  Made->Color = static_cast<uint8_t>(std::clamp<long>(std::lround(V[7]), 1, 9));
  Made->CharHeight = Size;
  Made->CharWidth = Size;
  Made->CharSpacing = Spacing;
  Made->SetFontName(mvk::QStringToCp932(QStringLiteral("ＭＳ ゴシック")));
  Made->SetFontStyle(StyleFlags(Style));
  Made->SetAnchor(static_cast<uint8_t>(Style % 10), Size, Spacing, Size);
  if (Asked) {
    // Typed by the user after the run; what is offered is a default.
    Made->SetSubKind(3);
    // Bypasses Put, so this run neither draws the text, logs it nor adds it to Counts.
    Run.AskedTexts.push_back(std::move(Made));
    return;
  }
  Put(std::move(Made), lkTexts);
}

bool TMacroRunner::Go() {
  // Results are cleared before any refusal, so a reused Run shows no stale ones. Drawn is left
  // alone and keeps growing unless the caller empties it.
  Run.Calls.clear();
  Run.AskedTexts.clear();
  Run.Skipped = 0;
  for (int& C : Run.Counts) C = 0;
  if (RefuseLongMacro(Symbol, Run.Quiet)) return false;
  const int Count = static_cast<int>(Symbol.Lines.size());
  if (Count == 0) return false;
  ReadSymbolRow(Symbol.Lines[0], V);
  J = std::lround(V[3]) == 1 ? static_cast<double>(Run.InvScale) : 1.0;
  for (int i = 1; i < Count; ++i) {
    const TSymbolRow Row = ReadSymbolRow(Symbol.Lines[i], V);
    const bool HasString = Row.Code == 5 || Row.Code == 6;
    const QString Next = HasString && i + 1 < Count ? Symbol.Lines[i + 1] : QString();
    const int Index = i;
    // Steps over the string before the row is judged; otherwise a skipped text would leave its
    // string to be read as an instruction.
    if (HasString) ++i;
    if (Row.OutOfRange) {
      ++Run.Skipped;
      continue;
    }
    Numbers = Row.Count;
    if (Numbers == 0) continue;
    const int Code = Row.Code;
    const int Assign = static_cast<int>(std::lround(V[1]));
    if (Code == 1) {
      if (!Select(Index == 1 ? 1 : 2, Assign)) return false;
      continue;
    }
    if (!Instruction(Code, Assign, Next)) return false;
  }
  // Cuts noted in CutAtEnd1 and CutAtEnd2 come last, so that the rows before still measure from
  // the uncut ends.
  if (Mode == 2) EndOfRun();
  return true;
}

// The header counts too: 4096 lines run, 4097 are refused.
bool RefuseLongMacro(const TMacroSymbol& Symbol, bool Quiet) {
  if (Symbol.Lines.size() <= kMaxMacroLines) return false;
  if (!Quiet) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("このマクロは行数が多すぎます（%1行まで）").arg(kMaxMacroLines));
  }
  return true;
}

QString MacroSkippedMessage(int Skipped) {
  return QStringLiteral("図形にならない命令を%1行飛ばしました").arg(Skipped);
}

bool RunMacro(TMvkCanvasModel& Canvas, const TMacroSymbol& Symbol, TMacroRun& Run, TFPoint P, int Mode) {
  TMacroRunner Runner(Canvas, Symbol, Run, P, Mode);
  return Runner.Go();
}
