#pragma once
// Category 4 ("ハッチ"): paints and hatches of closed outlines. The top menu
// offers paint (level 1 and its sub-levels 11, 16, 17, 18), hatch (level 2
// and its sub-levels 22, 23), picture and object. Paint and hatch build an
// outline by picking the drawing's lines (and, for paint, arcs) one after
// another (operations/PaintOutline.h); the paint levels live in
// CmdPaint.cpp, the outline picks shared by both in CmdPaintOutline.cpp and
// the hatch levels in CmdHatch.cpp.

#include <memory>

#include "commands/CommandHandler.h"
#include "core/MvkWorkData.h"
#include "platform/CanvasTypes.h"

class TMvkData;

// What the paint and hatch steps need of the window beyond the command
// host: the brush sample, the colour dialogs and the hatch panel.
class TPaintHatchHost {
 public:
  virtual ~TPaintHatchHost() = default;
  // The tool window's brush sample shows the canvas's paint colour and brush.
  virtual void ShowPaintStyle() {}
  // The paint colour samples; true when one was taken into Color.
  virtual bool PaintColorDialog(TColor& /*Color*/) { return false; }
  // The brush-style chooser; true on OK with Style the choice.
  virtual bool BrushStyleDialog(TColor /*Color*/, uint8_t& /*Style*/) { return false; }
  // The colour dialog starting at Color; true on OK.
  virtual bool ColorDialog(TColor& /*Color*/) { return false; }
  // The hatch panel shown or closed; Unit its tag (the unit option).
  virtual void ShowHatchPanel(bool /*Show*/, int /*Unit*/) {}
  // The hatch panel's pitch field takes the focus, the panel's tag Unit.
  virtual void FocusHatchPanel(int /*Unit*/) {}
  // The panel's angle field shows the hatch angle again.
  virtual void ShowHatchAngle() {}
  // The drawing's hatch values (the panel edits them).
  virtual THatchValues& HatchValues() = 0;
};

class TCmdPaint : public TCommandHandler {
 public:
  static constexpr int Category = 4;

  explicit TCmdPaint(std::unique_ptr<TPaintHatchHost> Host);

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  void ResetRememberedValues() override;
  std::vector<TCommandMenu> Menus() const override;

  // The point every hatch line pattern passes through.
  TFPoint HatchBasePoint;

 private:
  // ---- paint (CmdPaint.cpp) ----
  bool PaintStep(TCommandContext& Context, const TItemClick& Click);
  bool PaintEscStep(TCommandContext& Context, int32_t Index);
  void ShowPaintIdle(TCommandContext& Context);
  void ShowPaintStarted(TCommandContext& Context);
  void ShowPaintLevel(TCommandContext& Context, int32_t Level, int Items);
  void StartPaint(TCommandContext& Context);
  void ColourSamples(TCommandContext& Context);
  void BrushPattern(TCommandContext& Context);
  void ColourPalette(TCommandContext& Context);
  void TogglePaintKind(TCommandContext& Context);
  void TakeColour(TCommandContext& Context, bool WithPattern);
  void PaintCircle(TCommandContext& Context);
  void EditPaint(TCommandContext& Context);
  void ArcSide(TCommandContext& Context);
  void AutoOutline(TCommandContext& Context);

  // ---- the outline (CmdPaintOutline.cpp) ----
  // A pick for the outline; Hatch: lines only, the closing pick hatches.
  void OutlinePick(TCommandContext& Context, bool Hatch);
  void FirstPick(TCommandContext& Context, TMvkData& Entity, TFPoint Click, bool Hatch);
  void ClosingPick(TCommandContext& Context, TMvkData& Entity, bool Hatch);
  void FurtherPick(TCommandContext& Context, TMvkData& Entity, TFPoint Click);
  // The pending part goes and the part before it is picked again; with
  // PendingClick its side click goes too.
  void TakeBackPart(TCommandContext& Context, bool PendingClick);
  // The outline under way is dropped; the drawing is shown again.
  void DropOutline(TCommandContext& Context);
  // The closed region becomes the drawing's paint: one undo step.
  void FinishPaint(TCommandContext& Context);

  // ---- hatch (CmdHatch.cpp) ----
  bool HatchStep(TCommandContext& Context, const TItemClick& Click);
  bool HatchEscStep(TCommandContext& Context, int32_t Index);
  void ShowHatchIdle(TCommandContext& Context, bool Rerun = false);
  void ShowHatchStarted(TCommandContext& Context);
  void StartHatch(TCommandContext& Context);
  void HatchClick(TCommandContext& Context);
  // Hatches the closed outline; on success the outline is kept for another
  // run after Esc.
  void RunHatch(TCommandContext& Context);
  void HatchAngleByMouse(TCommandContext& Context);
  void HatchAngleTyped(TCommandContext& Context, const TItemClick& Click);
  void ToggleUnit(TCommandContext& Context);
  void HatchBaseStep(TCommandContext& Context, bool Read);

  std::unique_ptr<TPaintHatchHost> PaintHost;
};
