#pragma once
// A window for the print command: open drawings by tab, a group grid and
// group print sets, and a record of what the command asked for.

#include <QImage>
#include <QPrinter>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "printing/DocumentPrint.h"
#include "printing/PrintCommand.h"
#include "printing/PrintHost.h"
#include "printing/PrintTarget.h"

struct TPrintedPage {
  QString Title;
  std::array<bool, 16> GroupShown{};
  QImage Page;
};

class TFakePrintHost : public TPrintHost {
 public:
  std::vector<std::unique_ptr<TMvkWorkData>> Docs;
  int Current = 0;
  std::array<uint8_t, 16> States{};
  std::array<std::string, 16> Names;
  TGroupPrintSetData Sets;
  TPrintPlacement Placement;
  TFPoint Origin;
  int FrameBoxes = 0;  // both frames drawn (or taken off) once
  TFPoint PaperTopLeft, PaperBottomRight;  // the paper frame as last placed
  bool Preview = false;
  std::vector<int> MadeCurrent;
  std::vector<std::array<bool, 16>> JobGroups;
  int Commits = 0;
  std::vector<std::pair<TFPoint, TFPoint>> Committed;  // the corners of each written frame
  QString CommitLabel;
  std::array<int, 10> Counters{};  // by list kind
  int StateSaves = 0;
  QString Note;  // the print note last shown

  TMvkWorkData& AddDrawing(const std::string& Name, bool WithLine = true) {
    Docs.push_back(std::make_unique<TMvkWorkData>(Name, "/tmp/" + Name));
    TMvkWorkData& Doc = *Docs.back();
    Doc.PaperSizeIndex = 4;
    Doc.GroupStates.fill(1);
    for (auto& Row : Doc.LayerStates) Row.fill(1);
    if (WithLine) Doc.KindCounts[lkLines] = 1;
    return Doc;
  }

  TPrintJob CurrentJob() override {
    TPrintJob Job = DocumentPrintJob(*Docs[static_cast<std::size_t>(Current)]);
    for (int g = 0; g < 16; ++g) Job.GroupShown[g] = States[g] >= 1;
    JobGroups.push_back(Job.GroupShown);
    return Job;
  }
  int PaperLength() override {
    return static_cast<int>(std::lround(DocumentSheet(*Docs[static_cast<std::size_t>(Current)]).width()));
  }
  void DrawFrames(const TPrintFrames&) override { ++FrameBoxes; }
  void SetPrintPreviewWidths(bool On) override { Preview = On; }
  void ResetView() override {}
  void Repaint() override {}
  bool MousePoint(bool, TFPoint& P) override {
    P = TFPoint{12, 34};
    return true;
  }
  // As the window: the four sides go in and the step closes.
  bool CommitRectangle(TFPoint TopLeft, TFPoint BottomRight, const QString& Label) override {
    ++Commits;
    Committed.push_back({TopLeft, BottomRight});
    CommitLabel = Label;
    return true;
  }
  void UpdateCounters(int Delta, int Kind) override { Counters[static_cast<std::size_t>(Kind)] += Delta; }
  void SetPrintFrames(TFPoint PaperTL, TFPoint PaperBR, TFPoint, TFPoint) override {
    PaperTopLeft = PaperTL;
    PaperBottomRight = PaperBR;
  }
  TFPoint& PrintFrameOrigin() override { return Origin; }
  TPrintPlacement& PrintPlacement() override { return Placement; }
  void ShowGauge(bool) override {}
  void ShowPrintNote(const QString& Text) override { Note = Text; }
  void SetGauge(int, int) override {}
  void SelectFileCategory() override {}
  void EnvironmentSettings(int) override {}
  std::vector<TMvkWorkData*> Documents() override {
    std::vector<TMvkWorkData*> Out;
    for (auto& D : Docs) Out.push_back(D.get());
    return Out;
  }
  int CurrentTab() override { return Current; }
  void SaveDocumentState() override { ++StateSaves; }
  void MakeCurrent(int Tab) override {
    Current = Tab;
    MadeCurrent.push_back(Tab);
  }
  std::array<uint8_t, 16> GroupStates() override { return States; }
  void SetGroupStates(const std::array<uint8_t, 16>& S) override { States = S; }
  std::array<std::string, 16> GroupNames() override { return Names; }
  TGroupPrintSetData GroupPrintSets() override { return Sets; }
  void SetGroupPrintSets(const TGroupPrintSetData& S) override { Sets = S; }
};

// Pages go to images at 50 dpi, each of the sheet the printer is set up
// for at its page, as the printer target takes it; the printer set-up is a
// PDF printer at that resolution, accepted without a dialog.
class TRecordingTarget : public TImagePrintTarget {
 public:
  TRecordingTarget(std::vector<TPrintedPage>& Pages, QPrinter& Printer)
      : TImagePrintTarget(1, 1, 1), Pages(Pages), Printer(Printer) {}
  TPrintMetrics Metrics() const override {
    const TPrintMetrics M = MetricsOf(Printer);
    return TImagePrintTarget(M.PixelsPerMmX, M.PhysicalWidth / M.PixelsPerMmX, M.PhysicalHeight / M.PixelsPerMmY)
        .MetricsValue;
  }
  bool BeginPage(const QString& PageTitle) override {
    MetricsValue = Metrics();
    return TImagePrintTarget::BeginPage(PageTitle);
  }
  bool EndPage() override {
    Pages.push_back(TPrintedPage{Title, {}, Page});
    return true;
  }

 private:
  std::vector<TPrintedPage>& Pages;
  QPrinter& Printer;
};

inline void ConnectTestPrinter(TPrintCommand& Command, std::vector<TPrintedPage>& Pages, const QString& PdfPath,
                               bool* SetupAccepted = nullptr) {
  Command.RunSetupDialog = [PdfPath, SetupAccepted](QPrinter& P, TPrintCommand::TSetupDialogRun&) {
    if (SetupAccepted && !*SetupAccepted) return false;
    SetupPdfPrinter(P, PdfPath, QSizeF(297, 210));
    P.setResolution(50);
    return true;
  };
  Command.MakeTarget = [&Pages](QPrinter& P) {
    return std::make_unique<TRecordingTarget>(Pages, P);
  };
}
