#pragma once
// One run of a line symbol's instruction lines (MacroInterpreter.h). The
// run is split by instruction family: MacroInterpreter.cpp (the loop, the
// selects, arcs and texts), MacroLineModes.cpp (lines and dots by their
// assignment modes), MacroCut.cpp (cutting the reference lines, the corner
// and the line cut).
//
// Angles: the frame turns F, G and T are mathematical (counter-clockwise)
// rotations applied to the symbol's local axes; azimuths appear only where
// they are turned into such rotations.

#include <QString>
#include <memory>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"
#include "macros/MacroInterpreter.h"

class TMvkData;
class TMvkLine;

class TMacroRunner {
 public:
  TMacroRunner(TMvkCanvasModel& Canvas, const TMacroSymbol& Symbol, TMacroRun& Run, TFPoint P, int Mode)
      : Canvas(Canvas), Symbol(Symbol), Run(Run), Cursor(P), B(P), Mode(Mode) {}
  bool Go();

  // The end of Line on Pick's side of Corner: the end when the start is no
  // farther from Corner than from Pick, else the start.
  static TFPoint EndOnPickSide(const TMvkLine& Line, TFPoint Pick, TFPoint Corner);
  // Trims Line at Corner, keeping the part on Pick's side.
  static void TrimToward(TMvkLine& Line, TFPoint Pick, TFPoint Corner);

 private:
  // ---- points and attributes ----
  TFPoint Plain(double X, double Y) const;
  TFPoint Frame(double X, double Y) const;
  TFPoint At(int Tens, double X, double Y) const { return Tens == 0 ? Plain(X, Y) : Frame(X, Y); }
  double LengthOf(double X, double Y) const;
  // The point at distance L from B toward Z.
  TFPoint Toward(TFPoint Z, double L) const;
  TMvkLine* RefLine(int Tens) const;
  bool RightOfLine1() const;
  uint8_t ColourOf(double V, int Tens) const;
  uint8_t LineTypeOf(double V, int Tens) const;
  uint8_t LayerOf(double V, int Tens) const;
  // Previews (modes 0, 1) or commits (mode 2) a new entity of list Kind,
  // unless its numbers make no shape the drawing can keep
  // (core/MvkShapeCheck.h): that one is counted as skipped.
  void Put(std::unique_ptr<TMvkData> Data, int Kind);
  // Ok; when false the instruction is counted as skipped.
  bool Sound(bool Ok);

  // ---- instructions ----
  bool BadAssignMode(int Code, int Assign) const;
  bool Select(int Index, int SelectMode);
  void SelectFirst(int SelectMode);
  bool SelectSecond(int SelectMode);
  void Hide(TMvkLine& Line);
  void DeleteReference(TMvkLine& Line);
  void CutFirstAtBase();
  bool Instruction(int Code, int Assign, const QString& Next);
  void Line(int Tens, int Units);
  bool LineEnds(int Tens, int Units, TFPoint& P1, TFPoint& P2) const;
  TFPoint CornerEnd(const TMvkLine& L, TFPoint Pick) const;
  void Arc(int Tens, int Units);
  void Dot(int Tens, int Units);
  void Text(int Code, int Tens, int Units, const QString& Next);
  void Corner(int Assign);
  void LineCut(int Tens, int Units);
  bool CutSegment(int Tens, int Units, TFPoint& S1, TFPoint& S2) const;
  bool CuttableLine(const TMvkLine& L) const;
  void EndOfRun();

  TMvkCanvasModel& Canvas;
  const TMacroSymbol& Symbol;
  TMacroRun& Run;
  TFPoint Cursor;  // the point passed in
  TFPoint B;       // the base point
  int Mode;
  double J = 1;    // length factor: InvScale for real lengths, else 1
  double F = 0, G = 0, T = 0;
  double D = 0;    // pi when the symbol is turned to the right of line 1
  bool Flipped = false;
  bool CutAtEnd1 = false, CutAtEnd2 = false;
  bool Delete1 = false, Delete2 = false;
  // Set once a select took line 1 off the screen: the preview is then drawn
  // in the teal pen.
  bool TealPreview = false;
  double V[11] = {};
  int Numbers = 0;  // numbers read from the current instruction line
};
