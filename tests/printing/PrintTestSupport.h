/*
 * Ties a document, a print job and an in-memory page together: the job points at the document's
 * own lists, so an entity added through the fixture is in the next print without further wiring.
 * Printing draws into the target's image and hands it back, and the ink helpers then judge its
 * pixels.
 */
#pragma once
// A drawing and a print job on a 100 x 100 mm image page at 10 pixels per
// millimetre, for the printing tests.

#include <QImage>
#include <memory>

#include "core/MvkList.h"
#include "core/MvkWorkData.h"
#include "printing/PrintJob.h"
#include "printing/PrintRenderer.h"
#include "printing/PrintTarget.h"

namespace printtest {

constexpr double kPixelsPerMm = 10.0;
constexpr int kPaperLength = 100;  // the shape paper: 100 x 70.7 mm

struct TPrintFixture {
  TMvkWorkData Doc{"test.mvk", "/tmp/test.mvk"};
  TPrintJob Job;
  TImagePrintTarget Target{kPixelsPerMm, 100.0, 100.0};

  TPrintFixture() {
    // Job borrows these lists from Doc, which owns them, so the job must not be used after the
    // fixture is gone.
    for (int k = 0; k < 10; ++k) Job.Lists[k] = Doc.Lists[k].get();
    Job.SurveyPoints = &Doc.SurveyPoints;
    Job.GroupShown.fill(true);
    for (auto& Row : Job.LayerVisible) Row.fill(true);
    Job.PaperLength = kPaperLength;
    Job.SetWholeSheetFrames(100.0f, 100.0f);
    Job.PixelsPerMmX = Job.PixelsPerMmY = kPixelsPerMm;
    Job.PageHeight = Target.Metrics().PhysicalHeight;
    Job.Setting.LineW.fill(1);
    Job.Setting.DotS.fill(2);
    Job.Setting.DotPich = {10, 10};
    Job.Setting.DashPich = {20, 10};
    Job.Setting.DashPich2 = {40, 10};
    Job.SurveyKindShown.fill(1);
    for (int k = 1; k <= 11; ++k) {
      Job.TextKinds[k].Height = 50;
      Job.TextKinds[k].Width = 50;
      Job.TextKinds[k].FontName = "IPAGothic";
    }
  }

  template <class T>
  T& Add(int Kind, std::unique_ptr<T> Entity) {
    T& Ref = *Entity;
    Doc.Lists[Kind]->InsertData(std::move(Entity));
    return Ref;
  }

  const QImage& Print() {
    EXPECT_TRUE(DirectPrint(Target, Job));
    return Target.Page;
  }
};

inline bool IsInk(QRgb C) { return qGray(C) < 128; }

inline int InkCount(const QImage& Image) {
  int N = 0;
  for (int y = 0; y < Image.height(); ++y) {
    const QRgb* Row = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
    // Counts each pixel that is not pure white, so the pale edge of a smoothed stroke counts here
    // although IsInk, with its limit of 128, would pass over it.
    for (int x = 0; x < Image.width(); ++x) N += Row[x] != qRgb(255, 255, 255);
  }
  return N;
}

}  // namespace printtest
