/*
 * Adapts the main window to the TPrintHost interface, through which the print command reads and
 * changes documents, canvas, frames and group states. It keeps hardly any state of its own: nearly
 * every call goes straight to the window.
 */
#pragma once
// The print command's host over the real main window.

#include <QString>

#include "printing/PrintHost.h"

class TMainForm;

// Holds the window by reference without owning it, so the window must outlive the host.
class TMainFormPrintHost : public TPrintHost {
 public:
  explicit TMainFormPrintHost(TMainForm& Form) : Form(Form) {}

  TPrintJob CurrentJob() override;
  int PaperLength() override;
  void DrawFrames(const TPrintFrames& Frames) override;
  void SetPrintPreviewWidths(bool On) override;
  void ResetView() override;
  void Repaint() override;
  bool MousePoint(bool Snap, TFPoint& P) override;
  bool CommitRectangle(TFPoint TopLeft, TFPoint BottomRight, const QString& Label) override;
  void UpdateCounters(int Delta, int Kind) override;
  void SetPrintFrames(TFPoint PaperTL, TFPoint PaperBR, TFPoint AreaTL, TFPoint AreaBR) override;
  // This reference and the next lead into the window's drawing values, so what the command assigns
  // takes effect without a further call.
  TFPoint& PrintFrameOrigin() override;
  TPrintPlacement& PrintPlacement() override;
  void ShowGauge(bool Shown) override;
  void ShowPrintNote(const QString& Text) override;
  void SetGauge(int Position, int Maximum) override;
  void SelectFileCategory() override;
  void EnvironmentSettings(int Page) override;
  std::vector<TMvkWorkData*> Documents() override;
  int CurrentTab() override;
  void SaveDocumentState() override;
  void MakeCurrent(int Tab) override;
  std::array<uint8_t, 16> GroupStates() override;
  void SetGroupStates(const std::array<uint8_t, 16>& States) override;
  std::array<std::string, 16> GroupNames() override;
  TGroupPrintSetData GroupPrintSets() override;
  void SetGroupPrintSets(const TGroupPrintSetData& Sets) override;

 private:
  TMainForm& Form;
  QString ShownNote;  // the print note the status bar shows, if still there
  // Evaluated anew on each call, so a changed PrintSetIndex counts from the next job or preview
  // on.
  const PrintSetting& ActiveSetting() const;
};
