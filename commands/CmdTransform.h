#pragma once
// Category 2 ("変　形"): the parametric transform ("ﾊﾟﾗﾒﾄﾘｯｸ変形"), which
// stretches the drawing: a range window selects what lies wholly inside
// and the lines with one end inside, and moving them by the mouse, by a
// typed offset or after typed scale factors moves the inside entities whole
// and only the inside end of each such line; and the envelope ("包絡"),
// which tidies wall junctions inside a range window. Items 3 "線変形マクロ"
// and 4 "外部変形" say that they cannot be used yet.
//
// Menu levels: 1 / 11 the range start and end, 111 adding and removing,
// 1113 the origin, 11133 the typed offset, 11134 / 111341 the scale origin
// and factors, 11131 placing (and done); 2 / 21 the envelope's range.
//
// The stretched entities are placed through the floating copy of the move
// and copy commands, each keeping its own group and layer.
//
// Split: CmdTransform.cpp (dispatch, range and menus), CmdTransformPlace.cpp
// (origin, typed offset, scale, placing and their Esc),
// CmdTransformEnvelope.cpp (the envelope).

#include <array>
#include <functional>

#include "commands/CmdTransformMacro.h"
#include "commands/CommandHandler.h"
#include "core/MvkTypes.h"

class TCmdTransform : public TCommandHandler {
 public:
  static constexpr int Category = 2;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void ResetRememberedValues() override;
  std::vector<TCommandMenu> Menus() const override;
  void CategoryLeft(TCommandContext& Context) override { Macro.CategoryLeft(Context); }

  // The last typed offset (real millimetres) and scale factors, offered
  // again.
  std::array<Extended, 2> OffsetInput{0, 0};
  std::array<Extended, 2> ScaleInput{1, 1};

  // Items 3 and 4: line symbols and external transforms.
  TCmdTransformMacro Macro;

 private:
  // ---- range (CmdTransform.cpp) ----
  bool RangeStep(TCommandContext& Context, const TItemClick& Click);
  void RangeStart(TCommandContext& Context, bool Right);
  void RangeEnd(TCommandContext& Context, bool Right);
  void Toggle(TCommandContext& Context, bool Texts);
  void EscapeSelection(TCommandContext& Context);
  void MouseCursor(TCommandContext& Context);
  // The groups and layers a window selects from.
  static std::function<bool(int, int)> SearchableLayers(TCommandContext& Context);

  // ---- origin, inputs and placing (CmdTransformPlace.cpp) ----
  bool OriginStep(TCommandContext& Context, const TItemClick& Click);
  bool PlaceStep(TCommandContext& Context, const TItemClick& Click);
  void TakeOrigin(TCommandContext& Context, bool Right);
  void TypedOffset(TCommandContext& Context, Extended X, Extended Y);
  void ScaleOrigin(TCommandContext& Context, bool Right);
  void ApplyScale(TCommandContext& Context, Extended X, Extended Y);
  void Place(TCommandContext& Context, bool Right);
  void OtherShape(TCommandContext& Context);
  void EscapePlace(TCommandContext& Context);
  void ShowScaleCounter(TCommandContext& Context);
  void ClearCounterLines(TCommandContext& Context);

  // ---- the envelope (CmdTransformEnvelope.cpp) ----
  bool EnvelopeStep(TCommandContext& Context, const TItemClick& Click);
  void EnvelopeRangeStart(TCommandContext& Context);
  void EnvelopeRangeEnd(TCommandContext& Context);
  void EscapeEnvelopeRange(TCommandContext& Context);
  void EscapeEnvelope(TCommandContext& Context);

  // ---- menus (CmdTransform.cpp) ----
  void ShowTop(TCommandContext& Context);
  void ShowRangeStartMenu(TCommandContext& Context);
  void ShowRangeEndMenu(TCommandContext& Context);
  void ShowAddMenu(TCommandContext& Context);
  void ShowOriginMenu(TCommandContext& Context);
  void ShowScaleOriginMenu(TCommandContext& Context);
  void ShowOffsetMenu(TCommandContext& Context);
  void ShowScaleMenu(TCommandContext& Context);
  // Level 11131: the placing form (the direction option) sets CmdMode 34
  // and Step; the done form offers the same entities again or others.
  void ShowPlacingMenu(TCommandContext& Context, int32_t Step);
  void ShowDoneMenu(TCommandContext& Context);
  // Level 2, with the line-type option's item or without it.
  void ShowEnvelopeMenu(TCommandContext& Context, bool WithOption);
};
