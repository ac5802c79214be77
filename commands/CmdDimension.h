#pragma once
// Category 27 ("寸　法"): linear dimensions in chains (an extension line or
// a start point, then measured points one after another), the free
// two-point dimension, moving a dimension line, changing a definition
// point (CmdDimensionLinear.cpp); diameter, radius and arc-length
// dimensions, plain value texts, decomposition and deletion
// (CmdDimensionCircle.cpp, CmdDimensionEdit.cpp); angle dimensions between
// two lines or from a vertex and two points (here).
//
// Menu levels: 1 the extension line, 13/132 its direction, 11 the first
// measured point, 111 the next ones, 10 a new or continued chain, 101/102
// and 1013/1023 the direction of a chain started from a point, 201/2011
// the two-point dimension, 6/61 the move, 7/71 the definition point;
// 3/31 circles, 32 to 32111 arc lengths; 4 to 4111 angles; 5/51 value
// texts; 8 to 811 decomposition; 9/91 deletion.

#include <array>
#include <cstdint>
#include <memory>

#include "commands/CommandHandler.h"
#include "operations/DimensionBuild.h"

// What the command needs of the window around it.
class TDimensionWindow {
 public:
  virtual ~TDimensionWindow() = default;
  // 0: value texts read upright; 1: along the measuring direction.
  virtual uint8_t TextDirection() const { return 0; }
  // True once after a preset button of the dimension panel started the
  // command.
  virtual bool TakePresetStart() { return false; }
  // The colours of decomposed lines, marks and texts; false when the user
  // cancelled.
  virtual bool AskDecomposeColours(TDecomposeColours& Colours) {
    Colours = {1, 1, 1};
    return true;
  }
};

class TCmdDimension : public TCommandHandler {
 public:
  static constexpr int Category = 27;

  TCmdDimension();
  ~TCmdDimension() override;
  void SetWindow(std::unique_ptr<TDimensionWindow> Window);

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  // Linear dimensions (CmdDimensionLinear.cpp); false for codes of other items.
  bool LinearStep(TCommandContext& Context, int32_t Index);
  void StartExtension(TCommandContext& Context, bool Read);
  void EndExtension(TCommandContext& Context, bool Read);
  void DirectionByLine(TCommandContext& Context, int32_t NextMode, int32_t Level);
  void DirectionByPoints(TCommandContext& Context, int32_t NextMode, int32_t Level);
  void FirstMeasured(TCommandContext& Context);
  void NextMeasured(TCommandContext& Context, bool Continue);
  void StopChain(TCommandContext& Context);
  void EscInChain(TCommandContext& Context, int32_t Index);
  void StartFromPoint(TCommandContext& Context, bool Right);
  void ChainDirection(TCommandContext& Context, bool FromLevel101);
  void TwoPointSecond(TCommandContext& Context);
  void TwoPointPlace(TCommandContext& Context, int32_t Index);
  void CycleKind(TCommandContext& Context, int32_t Level);
  void PickToMove(TCommandContext& Context);
  void PlaceMoved(TCommandContext& Context, int32_t Index);
  void PickDefinitionPoint(TCommandContext& Context);
  void MoveDefinitionPoint(TCommandContext& Context);
  void ShowChainEnd(TCommandContext& Context, bool WithFinish, const char* Prompt);
  void ShowChainStart(TCommandContext& Context, int Variant);

  // Circles, value texts, decomposition, deletion (CmdDimensionCircle.cpp,
  // CmdDimensionEdit.cpp).
  bool CircleStep(TCommandContext& Context, int32_t Index);
  bool EditStep(TCommandContext& Context, int32_t Index);
  void PickCircle(TCommandContext& Context, bool ArcLength);
  void PlaceCircleDimension(TCommandContext& Context);
  void ArcLengthStart(TCommandContext& Context);
  void ArcLengthEnd(TCommandContext& Context);
  void ArcLengthLeader(TCommandContext& Context);
  void ArcLengthPlace(TCommandContext& Context);
  void ValueTextStart(TCommandContext& Context);
  void ValueTextEnd(TCommandContext& Context, bool Continue);
  void ValueTextEsc(TCommandContext& Context, bool AtEnd);
  void DecomposeWindowEnd(TCommandContext& Context);
  void DecomposeSelected(TCommandContext& Context, bool PickedOnly);
  void ToggleDecomposePick(TCommandContext& Context);
  void DeleteDimension(TCommandContext& Context);

  // Angle dimensions between two lines (CmdDimension.cpp).
  void FirstLine(TCommandContext& Context);
  void SecondLine(TCommandContext& Context);
  void Place(TCommandContext& Context, bool Snap);
  void BackToSecondLine(TCommandContext& Context);
  void BackToFirstLine(TCommandContext& Context);
  void EscAtFirstLine(TCommandContext& Context);

  // The values the builders read, fresh from the drawing and the window.
  TDimensionCommandValues& Values(TCommandContext& Context);

  std::unique_ptr<TDimensionWindow> Window;
  int32_t ClickIndex = 0;  // the Index of the step running
};
