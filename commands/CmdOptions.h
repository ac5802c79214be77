#pragma once
// Category 26 ("ｵﾌﾟｼｮﾝ"): the settings and housekeeping that are not drawing
// commands. Its top menu opens the data clean-up (level 1), the grid page
// of the drawing's settings, the registry settings (level 3), the options
// dialog and the start-up environment. Level 2 is entered from the settings
// dialog's "マウス指示": the next click becomes the grid origin and the grid
// page opens again. Nothing here is undoable except the clean-up dialogs'
// runs, each its own step.

#include <memory>

#include "commands/CommandHandler.h"
#include "core/MvkTypes.h"

// What the category needs of the window.
class TOptionsWindow {
 public:
  virtual ~TOptionsWindow() = default;
  // The settings dialog on one of its pages (0 start-up environment,
  // 1 grid, ...).
  virtual void EnvironmentSettings(int Page) = 0;
  virtual void OptionsDialog() = 0;
  virtual void AssociateJwcFiles(bool Register) = 0;
  // Runs the program with the automation switch and waits for it: true
  // only when it reported success.
  virtual bool RegisterAutomation(bool Register) = 0;
  // The drawing grid's origin, real-size millimetres.
  virtual void SetGridOrigin(TFPoint P) = 0;
};

class TCmdOptions : public TCommandHandler {
 public:
  static constexpr int Category = 26;
  static constexpr int GridOriginLevel = 2;

  void SetWindow(std::unique_ptr<TOptionsWindow> Value) { Window = std::move(Value); }
  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  std::vector<TCommandMenu> Menus() const override;
  // The level-2 menu the settings dialog asks for after "マウス指示".
  static void ShowGridOriginMenu(TCommandContext& Context);

 private:
  void TopItem(TCommandContext& Context, int Index);
  void GridOriginClick(TCommandContext& Context, int Index);
  void RegistryItem(TCommandContext& Context, int Index);
  void AskAutomation(bool Register);
  void ShowCleanUpMenu(TCommandContext& Context);
  void LayerArrange(TCommandContext& Context);
  void DuplicateLines(TCommandContext& Context);

  std::unique_ptr<TOptionsWindow> Window;
};
