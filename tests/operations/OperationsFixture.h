#pragma once
// The drawing operations over a canvas model of their own: 400 x 300
// pixels at 8 pixels per millimetre, world (x, y) at pixel (8x, 300 - 8y),
// so the pick tolerance is 1 mm. Every group and layer is shown and
// pickable unless a test says otherwise.

#include <QColor>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "operations/MvkOperations.h"
#include "operations/OperationHost.h"
#include "tests/support/ScriptedUi.h"

class TFakeOperationHost : public TOperationHost {
 public:
  TFakeOperationHost() {
    Model.SetSize(400, 300);
    Model.View.Zoom = 8;
    Model.View.Origin = TFPoint{0, 0};
    Model.UpdateViewCorners();
    Model.Screen.fill(QColor(0, 0, 0));
  }

  TMvkCanvasModel& Canvas() override { return Model; }
  TCommandState& State() override { return CommandState; }
  bool LayerPickable(int G, int L) const override { return !Unpickable.count({G, L}); }
  bool LayerShown(int G, int L) const override { return !Hidden.count({G, L}); }
  bool SnapReadsShownLayers() const override { return ReadShown; }
  bool AuxLinesHidden() const override { return AuxHidden; }
  int GridReadMode() const override { return 0; }
  std::vector<const TMvkLine*> PaperFrameLines() const override { return {}; }
  void DrawPointMarker(QPoint P) override { Markers.push_back(P); }
  Extended InvScale() const override { return Inv; }
  QPoint PanelPlace(QSize) const override { return Corner; }

  TMvkCanvasModel Model;
  QPoint Corner{120, 80};
  TCommandState CommandState;
  std::set<std::pair<int, int>> Unpickable;
  std::set<std::pair<int, int>> Hidden;
  bool ReadShown = true;
  bool AuxHidden = false;
  Extended Inv = 1;
  std::vector<QPoint> Markers;
};

class OperationsTest : public ::testing::Test {
 protected:
  OperationsTest() : Ops(std::make_unique<TFakeOperationHost>()), Host(static_cast<TFakeOperationHost&>(Ops.Host())) {}

  TMvkList& Doc(int Kind) { return *Host.Model.DocLists[static_cast<std::size_t>(Kind)]; }
  TMvkLine* PutLine(TFPoint A, TFPoint B, int Group = 0, int Layer = 0) {
    auto Line = std::make_unique<TMvkLine>(A, 0, B, 1, 1, 0, static_cast<uint8_t>(Layer), static_cast<uint8_t>(Group));
    TMvkLine* Raw = Line.get();
    Doc(lkLines).InsertInLayer(Group, Layer, std::move(Line));
    return Raw;
  }
  // An arc of radius R about C from angle Start to End (radians).
  TMvkArc* PutArc(TFPoint C, float R, float Start, float End) {
    auto Arc = std::make_unique<TMvkArc>(C, 0, 0.0f, End, Start, 1.0f, R, 1, 1, 0, 0, 0);
    TMvkArc* Raw = Arc.get();
    Doc(lkArcs).InsertInLayer(0, 0, std::move(Arc));
    return Raw;
  }
  void ClearList(int Kind) { const TMvkItems Dropped = Doc(Kind).Reset(); }
  // Every text kind 2.5 mm square in the font "F", colour 3, no spacing.
  void UsePlainTextKinds() {
    for (TCharSet& C : Host.Model.CharSets) {
      C.Height = 25;
      C.Width = 25;
      C.Spacing = 0;
      C.Color = 3;
      C.FontName = "F";
    }
  }
  QPoint Pixel(float X, float Y) const { return Host.Model.WorldToScreen(TFPoint{X, Y}); }
  int IndexOf(int Kind, const TMvkData* Data) {
    for (int i = 0; i < Doc(Kind).Count(); ++i) {
      if (Doc(Kind).Item(i) == Data) return i;
    }
    return -1;
  }

  mvk::TScopedScriptedUi Ui;
  TMvkOperations Ops;
  TFakeOperationHost& Host;
};
