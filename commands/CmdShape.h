#pragma once
// Category 22 ("図　形"): the shape library. Registering (item 1) takes a
// range and an origin and writes the selection as a shape file; placing
// (item 2 a shape file, item 3 a Jw_cad symbol) loads the shape chosen in
// the shape browser into the floating copy and places it by the mouse with
// a scale, an angle, quarter turns, a mirror, a mouse-given direction and
// a layer option, each placement one undo step "図形貼付".
//
// Menu levels: 1 / 11 / 111 / 1113 the registration's range start, range
// end, additions and origin; 2 (shape file) or 3 (Jw_cad) placing, 20 or 30
// placed, 26 or 36 the direction point, 23 / 33 the scale, 24 / 34 the
// angle.
//
// Split: CmdShape.cpp (dispatch and placing), CmdShapeRegister.cpp (the
// registration).

#include <functional>

#include "commands/CommandHandler.h"
#include "core/MvkTypes.h"
#include "operations/ShapeSource.h"

class TCmdShape : public TCommandHandler {
 public:
  static constexpr int Category = 22;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  void ResetRememberedValues() override;
  std::vector<TCommandMenu> Menus() const override;

  // Placement scale and angle (degrees); they stay from one shape to the
  // next.
  TFPoint ShapeScale{1, 1};
  Extended ShapeAngle = 0;
  // The folder the last shape file was registered in.
  QString ShapeFolder;
  // Set while a shape a line symbol asks for is placed as an interrupt
  // (StartMacroShape): called once, after the interrupt has ended, with
  // whether a placement closed a step.
  std::function<void(TCommandContext&, bool Placed)> MacroReturn;
  // Starts the placement of a shape file (Jwc: a Jw_cad symbol) as an
  // interrupt of the running command; MacroReturn comes back.
  void StartMacroShape(TCommandContext& Context, bool Jwc, std::function<void(TCommandContext&, bool)> Return);

  // ---- collections drawn by other programs (CmdShapeAutomation.cpp) ----
  // The entities in the copy lists become the shape and follow the mouse
  // for pasting at scale 1 and angle 0; the first paste after it tells the
  // host (RaiseAutoDrawEnd), when the command is reached through
  // ShapeCommandForCollections.
  void PlaceCollection(TCommandContext& Context);
  bool CollectionPending = false;

 private:
  // ---- registration (CmdShapeRegister.cpp) ----
  bool RegisterStep(TCommandContext& Context, const TItemClick& Click);
  void ShowRegisterStart(TCommandContext& Context);
  void RangeStart(TCommandContext& Context, bool Right);
  void RangeEnd(TCommandContext& Context, bool Right);
  void ToggleEntity(TCommandContext& Context, bool Texts);
  void ShowAddMenu(TCommandContext& Context);
  void ShowOriginMenu(TCommandContext& Context);
  void EscapeSelection(TCommandContext& Context);
  void Register(TCommandContext& Context, bool Right);

  // ---- placing (CmdShape.cpp) ----
  bool PlaceStep(TCommandContext& Context, const TItemClick& Click);
  bool OptionStep(TCommandContext& Context, int32_t Level, int32_t Tag);
  bool NumberStep(TCommandContext& Context, int32_t Level, int32_t Tag, const TItemClick& Click);
  // The browser of the kind (Jw_cad symbols or shape files); true with the
  // new shape following the mouse.
  bool Load(TCommandContext& Context, bool Jwc);
  void StartPlacing(TCommandContext& Context, bool Jwc);
  void ShowPastePrompt(TCommandContext& Context);
  void Rebuild(TCommandContext& Context);
  void Preview(TCommandContext& Context, bool Erase);
  void ResumePreview(TCommandContext& Context);
  void PlaceClick(TCommandContext& Context, int32_t Level, bool Right);
  void Place(TCommandContext& Context, TFPoint P, bool FromPlacing);
  void ShowNumberLevel(TCommandContext& Context, int32_t Level, bool WithEsc);
  void LoadAnother(TCommandContext& Context);
  void EscapePlacing(TCommandContext& Context);
  void EscapePlaced(TCommandContext& Context);
  void ReleaseLock(TCommandContext& Context);
  // Ends the macro's shape interrupt and hands back to it.
  bool EndMacroShape(TCommandContext& Context, bool Placed);
  // The placing level, State.PickedIndex: 2 shape files, 3 Jw_cad symbols.
  static int32_t PlacingLevel(const TCommandContext& Context);

  TShapeSource Source;
  // Entities of the chosen shape that make no shape: every placement of it
  // leaves them out, and says so.
  int SourceLeftOut = 0;
};

class TMvkCommandDispatcher;
// The shape command of Dispatcher, watched from now on for the first paste
// of a collection; null when the category has no shape command.
TCmdShape* ShapeCommandForCollections(TMvkCommandDispatcher& Dispatcher);
