#pragma once
// What the print command needs of the main window, so that the command is
// tested against a fake window. The adapter over TMainForm is
// MainFormPrintHost.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "core/MvkTypes.h"
#include "printing/GroupPrintSets.h"
#include "printing/PrintFrames.h"
#include "printing/PrintJob.h"

class QPrinter;
class TMvkWorkData;

class TPrintHost {
 public:
  virtual ~TPrintHost() = default;

  // ---- the page ----
  // The current drawing's page as the window shows it: its lists, the
  // active print setting, the shown groups and layers, the paint switch,
  // the text kinds and survey display of the canvas, the window's caption.
  virtual TPrintJob CurrentJob() = 0;
  // The long side (mm) of the current drawing's paper.
  virtual int PaperLength() = 0;

  // ---- the canvas ----
  // The paper frame and, where it differs, the printable-area frame, each
  // pixel once in not-XOR: drawn twice they are gone, and two frames that
  // lie on each other never take each other off.
  virtual void DrawFrames(const TPrintFrames& Frames) = 0;
  virtual void SetPrintPreviewWidths(bool On) = 0;
  virtual void ResetView() = 0;
  virtual void Repaint() = 0;
  // The drawing point under the mouse (Snap: the nearest characteristic
  // point); false when nothing can be read there.
  virtual bool MousePoint(bool Snap, TFPoint& P) = 0;
  // The four sides of the rectangle as lines of the current drawing, logged
  // for undo in one step labelled Label; false when no step was closed.
  virtual bool CommitRectangle(TFPoint TopLeft, TFPoint BottomRight, const QString& Label) = 0;
  // The counter panel takes Delta more entities of list kind Kind (an undo
  // gives them back from the log).
  virtual void UpdateCounters(int Delta, int Kind) = 0;
  // The print frames the window keeps (also read by automation printing).
  virtual void SetPrintFrames(TFPoint PaperTL, TFPoint PaperBR, TFPoint AreaTL, TFPoint AreaBR) = 0;

  // ---- the print values of the current drawing ----
  // The frame's lower-left corner on the paper.
  virtual TFPoint& PrintFrameOrigin() = 0;
  // The base point, the scale in per cent and the rotation.
  virtual TPrintPlacement& PrintPlacement() = 0;

  // ---- the window around the command ----
  virtual void ShowGauge(bool Shown) = 0;
  // A note on the print the user sees while the print menus show (what of
  // the sheet the paper cannot hold); empty takes the last one away.
  virtual void ShowPrintNote(const QString& Text) = 0;
  virtual void SetGauge(int Position, int Maximum) = 0;
  virtual void SelectFileCategory() = 0;
  // The environment settings dialog of the current drawing at Page.
  virtual void EnvironmentSettings(int Page) = 0;

  // ---- documents, in tab order ----
  virtual std::vector<TMvkWorkData*> Documents() = 0;
  virtual int CurrentTab() = 0;
  // The window's state goes into the current document.
  virtual void SaveDocumentState() = 0;
  // The window's state goes into the current document, Tab's document
  // becomes current and its state comes into the window.
  virtual void MakeCurrent(int Tab) = 0;

  // ---- the group grid and the group print sets ----
  // 0 hidden, 1 shown, 2 shown and pickable, 3 the write group.
  virtual std::array<uint8_t, 16> GroupStates() = 0;
  // New states; the canvas's current group follows the write group and
  // the drawing is shown again.
  virtual void SetGroupStates(const std::array<uint8_t, 16>& States) = 0;
  virtual std::array<std::string, 16> GroupNames() = 0;
  virtual TGroupPrintSetData GroupPrintSets() = 0;
  virtual void SetGroupPrintSets(const TGroupPrintSetData& Sets) = 0;
};
