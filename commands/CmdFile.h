#pragma once
// Category 28 ("入出力"), the file part: saving, opening, closing and
// merging drawings, the recent-file list, DXF and SXF export and import, a
// second program instance, a new untitled drawing, the version box, the help
// and the end of the program. Menu levels: 0 the top menu, 1 the file menu,
// 11 save, 13 close, 17 DXF, 18 SXF; Esc in each of the last four leads back
// to the file menu. The print items (top item 2 and menu levels 2, 21, 22 and
// theirs) go to the printing service, the digitizer's (top item 4, levels 4,
// 40, 41) to CmdFileDigitize.

#include <memory>

#include "commands/CommandHandler.h"
#include "commands/FileCommandHost.h"

class TCmdFile : public TCommandHandler {
 public:
  static constexpr int Category = 28;
  // What the version box shows.
  static constexpr const char* VersionText = "2.70";

  explicit TCmdFile(std::unique_ptr<TFileCommandHost> Host);

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  // Each returns whether Index was one of its codes.
  bool TopMenuStep(TCommandContext& Context, int32_t Index);
  bool FileMenuStep(TCommandContext& Context, int32_t Index);
  bool SaveAndCloseStep(TCommandContext& Context, int32_t Index);
  bool ExchangeStep(TCommandContext& Context, int32_t Index);

  // The file menu, with the recent-file popup opened at once.
  void ShowFileMenu(TCommandContext& Context);
  // A finished item: the category's top menu with no rubber band.
  static void ShowTopMenu(TCommandContext& Context);
  // SaveDrawing through the save dialog with Filter (DXF or SXF export).
  void ExportDrawing(TCommandContext& Context, const QString& Filter);

  std::unique_ptr<TFileCommandHost> Host;
};
