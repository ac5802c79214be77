/*
 * Passes the file commands' operations on to the main window and its services, so that the
 * commands depend on the abstract host alone.
 */
#pragma once
// The file commands' host over the real main window.

#include "commands/FileCommandHost.h"

class TMainForm;

class TMainFormFileHost : public TFileCommandHost {
 public:
  explicit TMainFormFileHost(TMainForm& Form) : Form(Form) {}

  void SaveDocumentState() override;
  void SaveDrawing(bool Overwrite, bool UseSaveDialog) override;
  void SetSaveDialogFilter(const QString& Filter) override;
  void OpenFilesDialog(int Mode) override;
  void CloseDrawing() override;
  void CloseAll() override;
  void SaveAll(bool Overwrite) override;
  void RunUtilityDialog(int Mode) override;
  void LoadRecentFiles(bool Load) override;
  void PopupRecentFiles() override;
  void OpenInNewInstance() override;
  void OpenDxfSxfDialog(int Kind) override;
  void NewDrawing() override;
  void CloseMainWindow() override;
  void ShowVersionBox(const std::string& Version) override;
  void ShowHelpTopics() override;
  bool PrintStep(TCommandContext& Context, const TItemClick& Click) override;

 private:
  // Not owned: the window has to outlive this host. A reference needs no more than the forward
  // declaration above.
  TMainForm& Form;
};
