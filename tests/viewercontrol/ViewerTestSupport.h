#pragma once
// What the viewer control's tests share: a control made with a settings
// store of the test's own (so no colour of the user's settings reaches it),
// a scripted user interface, a per-user data folder in a temporary folder,
// a host's event sink that records what it is told, and small native
// drawings of lines written for the test.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/MvkLine.h"
#include "core/MvkPaint.h"
#include "core/MvkWorkData.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkFileCtrl.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedUi.h"
#include "viewercontrol/MORVEKcontrolImpl1.h"

class TRecordingSink : public IMORVEKcontrolEvents {
 public:
  QStringList ReadErrors;  // the files named
  QStringList Reasons;     // and why
  int Destroyed = 0;
  int Paints = 0;
  void OnReadError(const QString& FileName, const QString& Reason) override {
    ReadErrors << FileName;
    Reasons << Reason;
  }
  void OnDestroy() override { ++Destroyed; }
  void OnPaint() override { ++Paints; }
};

// One line of a test drawing: its group, layer and pen.
struct TTestLine {
  int Group = 0;
  int Layer = 0;
  uint8_t Pen = 1;
  float Y = 100.0f;  // across the sheet at this height (mm)
};

// A native drawing on A3 holding Lines, every group and layer shown and
// pickable unless States says otherwise ([group] = state of the group and
// all its layers).
inline QString WriteLinesDrawing(const QString& Path, const std::vector<TTestLine>& Lines,
                                 const std::vector<std::pair<int, uint8_t>>& States = {},
                                 const std::function<void(TMvkWorkData&)>& AddMore = {}) {
  TMvkWorkData Doc("lines.mvk", Path.toStdString());
  Doc.PaperSizeIndex = 3;
  for (int g = 0; g < 16; ++g) {
    Doc.GroupStates[g] = 2;
    Doc.GroupScales[g] = 10000;
    for (int l = 0; l < 16; ++l) Doc.LayerStates[g][l] = 2;
  }
  for (const auto& [Group, State] : States) {
    Doc.GroupStates[Group] = State;
    for (int l = 0; l < 16; ++l) Doc.LayerStates[Group][l] = State;
  }
  for (const TTestLine& L : Lines) {
    auto Line = std::make_unique<TMvkLine>(TFPoint{40.0f, L.Y}, 0, TFPoint{380.0f, L.Y}, 1, L.Pen, stNormal,
                                           static_cast<uint8_t>(L.Layer), static_cast<uint8_t>(L.Group));
    Doc.Lists[lkLines]->InsertInLayer(L.Group, L.Layer, std::move(Line));
  }
  if (AddMore) AddMore(Doc);
  TMvkFileCtrl Ctrl;
  EXPECT_TRUE(Ctrl.WriteDrawing(Path, false, Doc)) << Ctrl.LastError().toStdString();
  return Path;
}

// A green square from (150, 150) to (250, 250) in group 0, layer 0.
inline void AddSquarePaint(TMvkWorkData& Doc) {
  auto Paint = std::make_unique<TMvkPaint>(TFPoint{150, 150}, 0, TFPoint{250, 250}, 0, 0x00FF00u, stNormal, 0, 0);
  const TFPoint Corners[] = {{150, 150}, {250, 150}, {250, 250}, {150, 250}};
  for (int i = 0; i < 4; ++i) {
    Paint->AppendBoundary(std::make_unique<TMvkLine>(Corners[i], 0, Corners[(i + 1) % 4], 1, 1, stNormal, 0, 0));
  }
  Doc.Lists[lkPaints]->InsertInLayer(0, 0, std::move(Paint));
}

inline QString Fixture(const char* Name) { return QString::fromStdString(FixturePath(Name)); }

// Pixels of the image that are not Background.
inline int DrawnPixels(const QImage& Image, QRgb Background) {
  int Count = 0;
  for (int y = 0; y < Image.height(); ++y) {
    const auto* Row = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
    for (int x = 0; x < Image.width(); ++x) Count += (Row[x] & 0xFFFFFF) != (Background & 0xFFFFFF) ? 1 : 0;
  }
  return Count;
}

inline QRgb QtRgbOf(TColor C) { return qRgb(ColorRed(C), ColorGreen(C), ColorBlue(C)); }

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Work.isValid());
    qputenv("MORVEK_REGISTRY", Work.filePath(QStringLiteral("registry.ini")).toUtf8());
    Control = std::make_unique<TMORVEKcontrol>();
    Control->DataFolder = Work.filePath(QStringLiteral("data"));
    Control->resize(640, 480);
    Control->CanvasP->SetSize(640, 480);
    Control->EventSinkChanged(&Sink);
  }
  void TearDown() override {
    if (Control) Control->EventSinkChanged(nullptr);
    Control.reset();
    qunsetenv("MORVEK_REGISTRY");
  }

  QString WorkFile(const char* Name) const { return Work.filePath(QString::fromUtf8(Name)); }
  QImage Shot() { return Control->Snapshot(); }
  QRgb Background() const { return QtRgbOf(Control->CanvasP->Color); }
  // The colour at the middle of a test line at height Y.
  QRgb ColourOnLine(const QImage& Image, float Y) const {
    const QPoint P = Control->CanvasP->WorldToScreen(TFPoint{210.0f, Y});
    return Image.pixel(P) & 0xFFFFFF;
  }

  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Work;
  TRecordingSink Sink;
  std::unique_ptr<TMORVEKcontrol> Control;
};
