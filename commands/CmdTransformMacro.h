#pragma once
// Category 2's items 3 "線変形マクロ" (line symbols drawn by the macro
// interpreter) and 4 "外部変形" (an outside program changes the drawing
// through the exchange file). TCmdTransform hands these levels over.
//
// External transform levels: 4 / 41 the range start and end, 411 adding and
// removing, 4113 the reference points and entities the batch file asks for,
// 43 done (again, another file, end).
// Line symbol levels: 3 / 31 the first and second reference line, 32 the
// position (the preview follows the mouse), 324 the symbol's scale.
//
// Split: CmdTransformMacro.cpp (dispatch and the line symbols),
// CmdTransformMacroExternal.cpp (the external transform),
// CmdTransformMacroMainFormHost.cpp (the window's browsers and settings).

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

#include "commands/CommandHandler.h"
#include "core/MvkTypes.h"
#include "macros/ExternalTransform.h"
#include "macros/MacroInterpreter.h"

class TCmdShape;

// What the two items need of the window.
class TTransformMacroWindow {
 public:
  virtual ~TTransformMacroWindow() = default;
  // The file browser in its batch-file mode, opened in Folder; false when
  // cancelled.
  virtual bool ChooseBatchFile(const QString& /*Folder*/, QString& /*Path*/) { return false; }
  // The shape browser in its line-symbol mode; false when cancelled.
  virtual bool ChooseLineSymbol(TMacroSymbol& /*Symbol*/) { return false; }
  // The drawing's group scales (denominators x 100), 1:1 where unknown.
  virtual std::array<int32_t, 16> GroupScales() const {
    std::array<int32_t, 16> S;
    S.fill(100);
    return S;
  }
};

class TCmdTransformMacro {
 public:
  // True when Click belongs to items 3 or 4.
  bool ItemClick(TCommandContext& Context, const TItemClick& Click);
  std::vector<TCommandMenu> Menus() const;
  void SetWindow(std::unique_ptr<TTransformMacroWindow> NewWindow) { Window = std::move(NewWindow); }
  // The shape library command that places the shapes a symbol asks for.
  void SetShapeCommand(TCmdShape* Command) { Shapes = Command; }

  // The folder the last batch file came from.
  QString BatchFolder;
  TExternalTransform External;
  // The symbol being placed and its scale.
  TMacroSymbol Symbol;
  TFPoint SymbolScale{1, 1};

 private:
  // ---- external transform (CmdTransformMacroExternal.cpp) ----
  bool ExternalStep(TCommandContext& Context, const TItemClick& Click);
  // Loads Path, or the file the user chooses when it is empty; false when
  // nothing was loaded.
  bool LoadBatch(TCommandContext& Context, const QString& Path);
  void ExternalRangeStart(TCommandContext& Context, bool Right);
  void ExternalRangeEnd(TCommandContext& Context, bool Right);
  void ExternalToggle(TCommandContext& Context, bool Texts);
  void EscapeExternalSelection(TCommandContext& Context);
  void InputClick(TCommandContext& Context, bool Right);
  void EscapeInput(TCommandContext& Context);
  // Asks for the next input or runs the exchange.
  void NextInput(TCommandContext& Context);
  void ShowExternalRangeMenu(TCommandContext& Context, bool End);
  void ShowExternalAddMenu(TCommandContext& Context);
  void ShowExternalDone(TCommandContext& Context);
  TExchangeSettings ExchangeSettings(TCommandContext& Context) const;

  // ---- line symbols (CmdTransformMacro.cpp) ----
  bool SymbolStep(TCommandContext& Context, const TItemClick& Click);
  void ChooseSymbol(TCommandContext& Context);
  void FirstLine(TCommandContext& Context);
  void SecondLine(TCommandContext& Context);
  void PlaceSymbol(TCommandContext& Context, bool Right);
  void PlacementTail(TCommandContext& Context);
  // A shape's interrupt came back (Placed: it closed a step).
  void ShapeReturned(TCommandContext& Context, bool Placed);
  void AskScale(TCommandContext& Context);
  void TakeScale(TCommandContext& Context, const TItemClick& Click);
  void EscapeScale(TCommandContext& Context);
  void EscapeLines(TCommandContext& Context);
  void EscapePosition(TCommandContext& Context);
  // Undoes the last placement (its own step and those of its shapes).
  void TakeBackPlacement(TCommandContext& Context);
  bool Run(TCommandContext& Context, int Mode);
  void ShowLineMenu(TCommandContext& Context, int32_t Level);
  void ShowPositionMenu(TCommandContext& Context);

  std::unique_ptr<TTransformMacroWindow> Window = std::make_unique<TTransformMacroWindow>();
  // The undo steps of the last placement (its own and its shapes').
  int PlacementSteps = 0;
  // The shapes the last placement still asks for.
  std::deque<TMacroCall> PendingCalls;
  TCmdShape* Shapes = nullptr;
};
