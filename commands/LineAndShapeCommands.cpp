/*
 * Creates the line, rectangle and circle handlers, joins them through callbacks in both directions
 * and gives them to the dispatcher, which owns them from then on.
 */
#include "commands/LineAndShapeCommands.h"

#include <memory>

#include "commands/CmdCircle.h"
#include "commands/CmdLine.h"
#include "commands/CmdRectangle.h"
#include "commands/MvkCommandDispatcher.h"

void AddLineAndShapeCommands(TMvkCommandDispatcher& Dispatcher) {
  auto Line = std::make_unique<TCmdLine>();
  auto Rectangle = std::make_unique<TCmdRectangle>();
  auto Circle = std::make_unique<TCmdCircle>();
  // The callbacks capture these raw pointers because the moves below empty the unique_ptrs; they
  // stay valid as long as the dispatcher keeps all three handlers.
  TCmdLine* L = Line.get();
  TCmdRectangle* R = Rectangle.get();
  TCmdCircle* C = Circle.get();
  L->StartRectanglePlacement = [R](TCommandContext& Context) { R->StartLinePlacement(Context); };
  L->StartCirclePlacement = [C](TCommandContext& Context, TFPoint P) { C->StartLinePlacement(Context, P); };
  R->SetLineMenu([L](TCommandContext& Context) { L->ShowTopMenu(Context); });
  C->SetLineMenu([L](TCommandContext& Context) { L->ShowTopMenu(Context); });
  Dispatcher.AddHandler(std::move(Line), {TCmdLine::Category});
  Dispatcher.AddHandler(std::move(Rectangle), {TCmdRectangle::Category});
  Dispatcher.AddHandler(std::move(Circle), {TCmdCircle::Category});
}
