#pragma once
// The line command (5) with the rectangle (7) and circle (21) commands that
// place one figure for it: added to the dispatcher together, each knowing
// the other's entry.

class TMvkCommandDispatcher;

void AddLineAndShapeCommands(TMvkCommandDispatcher& Dispatcher);
