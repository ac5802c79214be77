#pragma once
// What the file commands need of the main window. The window does the work
// (its dialogs, the file browser, the readers and writers); the commands
// only choose which operation runs with which arguments, so they are tested
// against a recording host without a window.

#include <QString>
#include <string>

#include "mainwindow/MvkServices.h"

class TFileCommandHost {
 public:
  virtual ~TFileCommandHost() = default;

  // The window's per-document state goes into the current document, so
  // that a writer writes what the window shows.
  virtual void SaveDocumentState() = 0;
  // Overwrite: under the drawing's own name; otherwise under a new one,
  // asked for in the save dialog (UseSaveDialog, export by extension) or
  // in the file browser.
  virtual void SaveDrawing(bool Overwrite, bool UseSaveDialog) = 0;
  // The save dialog's filter ("name|pattern|name|pattern") for the next
  // SaveDrawing with UseSaveDialog.
  virtual void SetSaveDialogFilter(const QString& Filter) = 0;
  // Mode -1 opens the chosen drawings as new documents.
  virtual void OpenFilesDialog(int Mode) = 0;
  // Closing asks to save a modified drawing; the last one closed leaves a
  // new untitled drawing. The shown menu survives both.
  virtual void CloseDrawing() = 0;
  virtual void CloseAll() = 0;
  // Every open drawing saved under a new name, or every modified one
  // overwritten; the shown menu survives.
  virtual void SaveAll(bool Overwrite) = 0;
  virtual void RunUtilityDialog(int Mode) = 0;
  // Load: the recent files and work groups from the registry into the
  // recent-file popup; otherwise both lists are emptied.
  virtual void LoadRecentFiles(bool Load) = 0;
  // The recent-file popup opens under the file menu, so a recent drawing
  // is one click away.
  virtual void PopupRecentFiles() = 0;
  // A drawing is chosen and a second program instance opens it.
  virtual void OpenInNewInstance() = 0;
  // Kind 1 DXF, 2 SXF.
  virtual void OpenDxfSxfDialog(int Kind) = 0;
  // A new untitled drawing made current, its view reset at the mouse pixel.
  virtual void NewDrawing() = 0;
  // The program's shut-down with its save questions.
  virtual void CloseMainWindow() = 0;
  // The dialog library's version box showing Version (CP932).
  virtual void ShowVersionBox(const std::string& Version) = 0;
  // The help's table of contents; where no help is installed the user is
  // told so.
  virtual void ShowHelpTopics() = 0;
  // A step of the print items (printing's own menus); false when Click is
  // none of them.
  virtual bool PrintStep(TCommandContext& /*Context*/, const TItemClick& /*Click*/) { return false; }
};
