#pragma once
// Category 2's items 3 "線変形マクロ" (line symbols drawn by the macro
// interpreter) and 4 "外部変形" (an outside program changes the drawing
// through the exchange file). TCmdTransform hands these levels over.
//
// External transform levels: 4 / 41 the range start and end, 411 adding and
// removing, 4113 the reference points and entities the batch file asks for,
// 43 done (again, another file, end).
// Line symbol levels: 3 / 31 the first and second reference line, 32 the
// position (the preview follows the mouse), 324 the symbol's scale, 321 the
// texts a placement asks for.
//
// Split: CmdTransformMacro.cpp (dispatch and the line symbols),
// CmdTransformMacroExternal.cpp (the external transform),
// CmdTransformMacroTexts.cpp (the texts a placement asks for),
// CmdTransformMacroMainFormHost.cpp (the window's browsers and settings).

#include <QString>
#include <QStringList>
#include <array>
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
  // The folder the batch-file browser starts in, which the window keeps
  // between runs of the program; the folder of each batch file taken.
  virtual QString BatchFolder() const { return QString(); }
  virtual void SetBatchFolder(const QString& /*Folder*/) {}
  // The drawing's groups and layers, their names and states.
  virtual TExchangeLayers ExchangeLayers() const { return TExchangeLayers{}; }
  // Renames a layer of the drawing (CP932, cut to a layer name's length).
  virtual void SetLayerName(int /*Group*/, int /*Layer*/, const std::string& /*Name*/) {}
  // The drawing's group scales (denominators x 100), 1:1 where unknown.
  virtual std::array<int32_t, 16> GroupScales() const {
    std::array<int32_t, 16> S;
    S.fill(100);
    return S;
  }
};

class TCmdTransformMacro {
 public:
  TCmdTransformMacro() = default;
  ~TCmdTransformMacro();
  TCmdTransformMacro(const TCmdTransformMacro&) = delete;
  TCmdTransformMacro& operator=(const TCmdTransformMacro&) = delete;
  // True when Click belongs to items 3 or 4.
  bool ItemClick(TCommandContext& Context, const TItemClick& Click);
  std::vector<TCommandMenu> Menus() const;
  // The command ends with a category switch: what the inputs picked gets
  // back the state and mark it had, or the next run would send it as a pick.
  void CategoryLeft(TCommandContext& Context);
  void SetWindow(std::unique_ptr<TTransformMacroWindow> NewWindow) { Window = std::move(NewWindow); }
  // The shape library command that places the shapes a symbol asks for.
  void SetShapeCommand(TCmdShape* Command) { Shapes = Command; }

  // The folder the last batch file came from.
  QString BatchFolder;
  TExternalTransform External;
  // The symbol's preview for the mouse at P in XOR, as placing it there
  // would draw it (the picked lines and scale of State); Drawn, when set,
  // receives what was drawn.
  void PreviewAt(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P,
                 std::vector<std::unique_ptr<TMvkData>>* Drawn = nullptr) const;
  // Makes PreviewAt the preview a band or a repaint draws.
  void InstallPreview();

  // The symbol being placed and its scale.
  TMacroSymbol Symbol;
  TFPoint SymbolScale{1, 1};

 private:
  // ---- external transform (CmdTransformMacroExternal.cpp) ----
  bool ExternalStep(TCommandContext& Context, const TItemClick& Click);
  // Loads Path, or the file the user chooses when it is empty, and starts
  // it; false when nothing was loaded.
  bool LoadBatch(TCommandContext& Context, const QString& Path);
  // Path becomes the transform; false (the user told) when it cannot be read.
  bool TakeBatch(TCommandContext& Context, const QString& Path);
  // Starts the loaded file's first step and runs the files it chains to,
  // one after the other, for as long as each runs without the user. A file
  // asking nothing that comes round again in that run is stopped with a
  // message.
  void RunChain(TCommandContext& Context);
  // NextInput, then the file the run chains to.
  void AskOrRun(TCommandContext& Context);
  void ExternalRangeStart(TCommandContext& Context, bool Right);
  void ExternalRangeEnd(TCommandContext& Context, bool Right);
  void ExternalToggle(TCommandContext& Context, bool Texts);
  void EscapeExternalSelection(TCommandContext& Context);
  void InputClick(TCommandContext& Context, bool Right);
  void EscapeInput(TCommandContext& Context);
  // The entity picked for input No (a line, arc or text input) gets back
  // the state and mark it had before that pick.
  void TakeBackPick(TCommandContext& Context, int No);
  // Asks for the next input or runs the exchange; the file to load next
  // when the run chains to one, else empty.
  QString NextInput(TCommandContext& Context);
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
  // The position step again, with its preview (at level 324's end).
  void BackToPosition(TCommandContext& Context);
  void EscapeLines(TCommandContext& Context);
  void EscapePosition(TCommandContext& Context);
  // ---- asked texts (CmdTransformMacroTexts.cpp) ----
  bool TextStep(TCommandContext& Context, const TItemClick& Click);
  void AskText(TCommandContext& Context);
  void TakeText(TCommandContext& Context, const TItemClick& Click);
  void EscapeText(TCommandContext& Context);
  // After the last text, or with none: the position or line step again.
  void PlacementDone(TCommandContext& Context);

  // Undoes the last placement (its own step and those of its shapes);
  // false when no step was taken back.
  bool TakeBackPlacement(TCommandContext& Context);
  // Along one line, after a placement was taken back: the position step
  // again on Line picked at Pick; false (nothing done) when Line is no
  // longer in the drawing.
  bool PlaceAgainOn(TCommandContext& Context, TMvkData* Line, TFPoint Pick);
  bool Run(TCommandContext& Context, int Mode);
  // The run of the symbol for the picks of State.
  TMacroRun RunFor(const TCommandState& State, Extended InvScale) const;
  // Shows the preview at CurrentPoint and lets it follow the mouse; false
  // (nothing left on the screen) when the symbol cannot be drawn there.
  bool StartPreview(TCommandContext& Context);
  // Takes the preview off the screen while one follows the mouse.
  void ErasePreview(TCommandContext& Context);
  void ShowLineMenu(TCommandContext& Context, int32_t Level);
  void ShowPositionMenu(TCommandContext& Context);

  std::unique_ptr<TTransformMacroWindow> Window = std::make_unique<TTransformMacroWindow>();
  // The line of the last placement along one line, and where the first
  // line of the last placement was picked.
  TMvkData* PlacedLine = nullptr;
  TFPoint PlacedPick;
  // What each input (by number) picked, with the entity's state and mark
  // before the pick: the same entity may be picked for several inputs, and
  // taking back the last gives it what the one before had left.
  struct TInputPick {
    TMvkData* Data = nullptr;
    uint8_t State = 0;
    uint8_t Mark = 0;
  };
  std::array<TInputPick, 11> Picks{};
  // The undo steps of the last placement (its own and its shapes').
  int PlacementSteps = 0;
  // The shapes the last placement still asks for.
  std::deque<TMacroCall> PendingCalls;
  TCmdShape* Shapes = nullptr;
  // The texts still to be typed, the next first, and those typed in this
  // placement (their templates, and whether each closed a step).
  std::deque<std::unique_ptr<TMvkText>> PendingTexts;
  std::vector<std::pair<std::unique_ptr<TMvkText>, bool>> TypedTexts;
};
