#pragma once
// The shape commands on the engine with a fake window, registered as the
// program registers them: the line command first (its rectangle and circle
// placements), then the rectangle, circle and arc categories.

#include <array>

#include "commands/CmdArc.h"
#include "commands/CmdCircle.h"
#include "commands/CmdLine.h"
#include "commands/CmdRectangle.h"
#include "commands/LineAndShapeCommands.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkArc.h"
#include "operations/LineBand.h"
#include "operations/ShapeBand.h"
#include "tests/commands/EngineFixture.h"

// The fake window, also keeping the counter panel's message lines.
class TShapeHost : public TFakeCommandHost {
 public:
  void SetCounterMessage(int Line, const QString& Text) override { Messages[static_cast<std::size_t>(Line)] = Text; }
  Extended AxisAngle() const override { return Axis; }
  void SetAxisAngle(Extended Degrees) override { Axis = Degrees; }
  void HideGridPanel() override { ++GridHidden; }
  std::array<QString, 3> Messages;
  Extended Axis = 0;
  int GridHidden = 0;
};

class ShapeCommandTest : public EngineTest {
 protected:
  explicit ShapeCommandTest(int Category) {
    Context.Host = &H;
    ResetShapes();
    AddLineAndShapeCommands(Dispatcher);
    Dispatcher.AddHandler(std::make_unique<TCmdArc>(), {TCmdArc::Category});
    Choose(Category);
  }
  ~ShapeCommandTest() override { ResetShapes(); }
  static void ResetShapes() {
    ShapeToolState() = TShapeToolState{};
    LineToolState() = TLineToolState{};
  }

  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = H.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
  // The mouse moved there: the band follows as the window draws it.
  void MoveTo(float X, float Y) {
    State.MousePixel = H.Model.WorldToScreen(TFPoint{X, Y});
    if (State.CmdMode == 10 || State.CmdMode == 17) State.CmdStep = 4;
    State.CurrentPoint = TFPoint{X, Y};
  }
  void Enter(Extended Value1, Extended Value2 = 0, int Count = 1) {
    TItemClick Click;
    Click.Index = MenuP.MenuLevel * 10;
    Click.Value1 = Value1;
    Click.Value2 = Count == 1 ? Value1 : Value2;
    Click.Count = Count;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  void Item(int Tag) { Send(MenuP.MenuLevel * 10 + Tag); }
  void Esc() { Send(-MenuP.MenuLevel); }
  int Lines() { return H.Doc(lkLines).Count(); }
  int Arcs() { return H.Doc(lkArcs).Count(); }
  TMvkArc& NewestArc() { return *static_cast<TMvkArc*>(H.Doc(lkArcs).Item(0)); }
  QString Prompt() const { return MenuP.Prompt(); }

  TShapeHost H;
};
