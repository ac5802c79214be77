#pragma once
// The printing service of the main window: the print command with its
// print frames, group and batch printing, installed in place of the
// window's stand-in.

#include <memory>

#include "mainwindow/MvkServices.h"
#include "printing/PrintCommand.h"
#include "printing/PrintHost.h"

class TMainForm;

class TMvkPrintService : public TPrintService {
 public:
  // Over the real window.
  explicit TMvkPrintService(TMainForm& Form);
  // Over any host (tests); Context gives the document menu's items their
  // command context.
  TMvkPrintService(std::unique_ptr<TPrintHost> Host, std::function<TCommandContext()> Context);
  ~TMvkPrintService() override;

  // The window's mouse move in command mode 2 passes the pointer with this mode.
  static constexpr uint8_t kFollowPointer = 2;
  void DrawPrintFrame(TFPoint Origin, uint8_t Mode) override;
  int GroupPrintDialog(bool WithThumbnails) override;
  void PrintCurrent() override;
  void PrintBatch() override;
  bool ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void EndPrintMode() override;
  void RefreshPrintPreview() override;

  TPrintCommand& Command() { return *CommandValue; }

 private:
  std::unique_ptr<TPrintHost> Host;
  std::function<TCommandContext()> Context;
  std::unique_ptr<TPrintCommand> CommandValue;
};
