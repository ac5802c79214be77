#pragma once
// The print items of the file category ("入出力"): normal printing with its
// print menu (scale, copies, printer set-up, rotation, the range frame and
// writing the frames into the drawing), group printing by the drawing's
// group print sets, and batch printing of several open drawings.
//
// Menu levels: 2 the print menu, 21 normal printing, 22 group printing,
// 212 and 222 the range change, 217 and 227 the frame writing. Codes are
// level x 10 + item, 10 x level for a typed number, -level for Esc.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "mainwindow/MvkServices.h"
#include "printing/PrintFrames.h"
#include "printing/PrintHost.h"
#include "printing/PrintTarget.h"
#include "printing/PrinterSheet.h"

class QPrinter;

class TPrintCommand {
 public:
  explicit TPrintCommand(TPrintHost& Host);
  ~TPrintCommand();

  // One step; false when Click is none of the print codes.
  bool ItemClick(TCommandContext& Context, const TItemClick& Click);

  // The document menu's 印刷 and まとめて印刷.
  void Print1Click(TCommandContext& Context);
  void N54Click(TCommandContext& Context);

  // The printer set-up: the set-up dialog (opening on the drawing's sheet
  // unless the user chose another in this print command), then the printer
  // is measured and the frames placed at the drawing's frame origin. False
  // when the dialog was cancelled (nothing changes).
  bool SetupPrinter();
  // Takes the frames drawn before off the screen and, with Show, places
  // them where they stand now (FramesNow) and draws them.
  void DrawPrintFrame(bool Show);
  // Where the frames stand: following the pointer during the range change,
  // at rest at the drawing's frame origin otherwise.
  TPrintFrames FramesNow() const;
  // After a repaint the screen holds no frame: draws them afresh while the
  // print menus are shown.
  void RedrawFramesAfterPaint();
  // While the range is being changed (command mode 2) the frames follow the
  // pointer: they are placed at P by the frame's base point and drawn there.
  // Outside the range change nothing happens.
  void FollowPointer(TFPoint P);
  bool FollowingPointer() const { return Following; }
  bool InPrintMode() const { return PrintMode; }
  // The print menus are left for another category (no menu is shown).
  void EndByCategorySwitch();
  // The group print dialog; -1 cancelled, the selected set, 255 none.
  int GroupPrintDialog(bool WithThumbnails);
  // Prints each group print set in turn (with the confirmation per set).
  void PrintGroupsInTurn(TCommandContext& Context);

  // What the printer set-up dialog is given besides the printer, and what
  // it tells besides its answer.
  struct TSetupDialogRun {
    QString OfferedFile;       // the PDF file it offers: beside the drawing
    bool PaperChosen = false;  // the user chose a paper or orientation
  };
  // Replaceable for tests: the printer set-up dialog (true on OK) and the
  // page target a print run goes to (made for a run of pages).
  std::function<bool(QPrinter&, TSetupDialogRun&)> RunSetupDialog;
  std::function<std::unique_ptr<TPrintTarget>(QPrinter&)> MakeTarget;

  TPrintFrames Frames;  // as last placed
  TPrintMetrics Metrics;
  int BatchRemaining = 0;  // tabs the batch may still advance; 0 no batch
  bool AskEachPrint = false;

  static constexpr int kModalAll = 8;  // the "全て" answer of the group confirmation

 private:
  TPrintHost& Host;
  std::unique_ptr<QPrinter> Printer;
  TPrinterSheet Sheet;
  bool SetupDone = false;  // the set-up dialog was answered in this print command
  bool FramesShown = false;
  bool PrintMode = false;  // the print menus (levels 21, 22 and theirs) are shown
  bool Following = false;  // the range change: the frames follow the pointer
  std::optional<TFPoint> PointerAt;  // where the pointer last placed them
  // The pages of one print run (a page, a batch, the group sets) go to one
  // target, so that pages printed to a file are all kept in it.
  std::unique_ptr<TPrintTarget> RunTarget;
  bool GroupsSaved = false;
  int SavedWriteGroup = 0;

  // A print command (normal, batch or group) starts: the set-up offers the
  // drawing's sheet and a PDF file beside the drawing again.
  void StartSetups();
  // The PDF file the set-up offers: the current drawing's name with .pdf in
  // its folder; empty for a drawing never saved, or once the user answered
  // the set-up in this command (the printer keeps the file then chosen).
  QString OfferedPdf();
  // What of the drawing's sheet the printer's paper cannot hold; empty when
  // it all fits.
  QString FitNote() const;
  void ShowLevel2(TCommandContext& Context);
  // Level 21 or 22; FirstPrompt: reached from level 2 (or in a batch).
  void ShowPrintMenu(TCommandContext& Context, int Level, bool FirstPrompt);
  void ShowTopMenu(TCommandContext& Context);
  void EndPrintMode(TCommandContext& Context);
  bool PrintMenuStep(TCommandContext& Context, const TItemClick& Click);
  bool SubMenuStep(TCommandContext& Context, int32_t Index);
  void StartNormalPrint(TCommandContext& Context);
  void StartGroupPrint(TCommandContext& Context);
  void PrintNow(TCommandContext& Context);
  void ContinueBatch(TCommandContext& Context);
  // False (the user was told) when the page could not be printed.
  bool PrintPage();
  // The run's pages are complete: a file printed to is put in place. False
  // (the user was told) when it could not be written.
  bool EndRun();
  // A run given up: a file printed to stays as it was.
  void DropRun();
  void WarnAbout300DpiLandscape();
  void CopiesDialog(TCommandContext& Context);
  void SaveGroups();
  void RestoreGroups();
  void ApplyGroupSet(uint16_t Mask);
  // The rotation or the drawing changed: the sheet follows them unless the
  // user chose one, and the printer is measured again.
  void FollowDrawingSheet();
  void StartRangeChange(TCommandContext& Context, int32_t Index);
  // The range change's click at P: the frame stays where the pointer put it,
  // and the drawing keeps its lower-left corner.
  void PlaceRangeAt(TFPoint P);
};
