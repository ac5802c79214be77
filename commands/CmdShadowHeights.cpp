// The height labels of the sun-shadow command: a label "H=" and metres at
// every outline corner, typed (left button) or the previous value (right
// button), a label changed in place, and Esc taking back the newest one.

#include <QString>
#include <algorithm>
#include <cmath>
#include <memory>

#include "commands/CmdShadow.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "platform/NumberText.h"
#include "platform/UiServices.h"

namespace {

// The mode for heights entered from the main menu; arriving from the target selection sets 51
// instead, in CmdShadow.cpp.
constexpr int32_t kShadowHeightsMode = 52;
constexpr double kShadowHighest = 99.0;
constexpr int kShadowPickPixels = 8;

TFPoint HeightsEndOf(const TMvkData& D) {
  TFPoint P;
  D.GetEndPos(P);
  return P;
}

// The outline corner of the write layer under Pixel: 0 none, 9 when two
// outline lines leave it in the same direction (two floors on one layer),
// 1 with P the corner.
int PickShadowHeightPoint(TMvkCanvasModel& Canvas, QPoint Pixel, TFPoint& P) {
  TMvkList* Lines = Canvas.DocLists[lkLines];
  if (Lines == nullptr) return 0;
  const int Start = Lines->LayerStart(Canvas.CurGroup, Canvas.CurLayer);
  const int End = Start + Lines->LayerCount(Canvas.CurGroup, Canvas.CurLayer);
  // Distances are compared on the screen, so the reach does not depend on the zoom. If
  // ScaledPixels gives 8, the limit is 8.5: a corner 6 pixels off both ways, at about 8.49, is
  // still caught. At equal distance the first corner found stays.
  double Best = Canvas.ScaledPixels(kShadowPickPixels) + 0.5;
  bool Found = false;
  for (int i = Start; i < End; ++i) {
    const TMvkData* D = Lines->Item(i);
    if (D == nullptr || D->SubKind != kShadowSubKind) continue;
    for (const TFPoint C : {D->GetPos(), HeightsEndOf(*D)}) {
      const QPoint Q = Canvas.WorldToScreen(C);
      const double Distance = std::hypot(Q.x() - Pixel.x(), Q.y() - Pixel.y());
      if (Distance < Best) {
        Best = Distance;
        P = C;
        Found = true;
      }
    }
  }
  if (!Found) return 0;
  // Each line touching P adds the direction in which it leaves P, whichever of its ends lies
  // there. Two walls in one straight run leave in opposite directions and so do not count as the
  // same.
  std::vector<double> Directions;
  for (int i = Start; i < End; ++i) {
    const TMvkData* D = Lines->Item(i);
    if (D == nullptr || D->SubKind != kShadowSubKind) continue;
    const TFPoint A = D->GetPos(), B = HeightsEndOf(*D);
    if (SamePoint(A, P)) Directions.push_back(std::atan2(B.Y - A.Y, B.X - A.X));
    if (SamePoint(B, P)) Directions.push_back(std::atan2(A.Y - B.Y, A.X - B.X));
  }
  for (std::size_t i = 0; i < Directions.size(); ++i) {
    for (std::size_t j = i + 1; j < Directions.size(); ++j) {
      double d = std::fabs(Directions[i] - Directions[j]);
      // Directions wrap at a full turn: 3.1 and -3.1 differ by 6.2 radians on paper but by about
      // 0.08 in truth, so the shorter way round is compared.
      d = std::min(d, 2 * M_PI - d);
      if (d < static_cast<double>(AngleTolerance)) return 9;
    }
  }
  return 1;
}

// The first height label of the write layer anchored at P.
TMvkHeight* ShadowLabelAt(TMvkCanvasModel& Canvas, TFPoint P) {
  TMvkList* Texts = Canvas.DocLists[lkTexts];
  if (Texts == nullptr) return nullptr;
  const int Start = Texts->LayerStart(Canvas.CurGroup, Canvas.CurLayer);
  const int End = Start + Texts->LayerCount(Canvas.CurGroup, Canvas.CurLayer);
  for (int i = Start; i < End; ++i) {
    auto* H = dynamic_cast<TMvkHeight*>(Texts->Item(i));
    if (H != nullptr && H->SubKind == kShadowSubKind && SamePoint(H->InsertPos, P)) return H;
  }
  return nullptr;
}

// A label goes as a logged deletion: an undo brings it back. It lies over
// the outline's corner, which an erase in the background colour would cut:
// the canvas is painted again whole.
void DeleteShadowLabel(TMvkCanvasModel& Canvas, TMvkText* Label) {
  if (Label == nullptr || !DocumentHolds(Canvas, {Label, lkTexts})) return;
  Canvas.LogChange(Label, ckDeleted, lkTexts);
  Canvas.Invalidate();
}

// h is the value a right click will set, shown with three decimals. The two prompts differ just in
// how the word for the mouse is written.
QString HeightPrompt(double h, bool FromTargets) {
  const QString Height = QString::fromStdString(mvk::FormatNumber("%0.3f", h));
  return FromTargets ? QStringLiteral("◆日影図◆高さ入力点ﾏｳｽ指示　別値(L)／前回値(R)[%1]《別ﾌﾛｱ－は書込ﾚｲﾔを切替》").arg(Height)
                     : QStringLiteral("◆日影図◆高さ入力点マウス指示　別値(L)／前回値(R)[%1]《別ﾌﾛｱ－は書込ﾚｲﾔを切替》").arg(Height);
}

}  // namespace

void TCmdShadow::ShowHeightLevel(TCommandContext& Context, bool FromTargets) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("高さ入力完了")}, true, HeightPrompt(AngleStepBase, FromTargets),
                        NoInputValues, 62);
}

// Opens the heights from the main menu once the outline check passes. Labels is emptied so that
// Esc takes back labels of this visit and leaves older ones alone.
void TCmdShadow::StartHeights(TCommandContext& Context) {
  if (!CheckShadowOutline(Context.Host->Canvas())) return;
  Labels.clear();
  LayerGridMode(Context, 1);
  Context.State.CmdMode = kShadowHeightsMode;
  ShowHeightLevel(Context, false);
}

// A right click sets the label at once with the last typed height; a left click opens the value
// field at level 621, and HeightTyped finishes the job. A click away from any corner is ignored
// without a beep.
void TCmdShadow::HeightPick(TCommandContext& Context, bool Previous) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TFPoint P;
  const int Result = PickShadowHeightPoint(Canvas, Context.State.MousePixel, P);
  if (Result == 0) return;
  if (Result == 9) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("別フロア－が含まれています。別レイヤに移動して再入力してください。"));
    return;
  }
  // Kept for HeightTyped, which places its label here and does not look at the mouse again.
  Context.State.CurrentPoint = P;
  TMvkHeight* Old = ShadowLabelAt(Canvas, P);
  if (Previous) {
    // The old label's deletion and the new label share the commit below, so one undo restores the
    // former height.
    DeleteShadowLabel(Canvas, Old);
    Context.State.CurrentTextKind = Context.Host->ToolTextKind();
    MakeHeightLabel(Context, P, AngleStepBase);
    Context.Host->CommitUndo(QStringLiteral("高さ入力"));
    return;
  }
  // Null when the corner has no label yet; HeightTyped then adds one without deleting anything.
  Changing = Old;
  // A corner at the measuring plane (0) or below it (a sunken floor) is a
  // height like any other; only heights above the highest are refused.
  Context.MenuP.AllowZero = true;
  Context.MenuP.NoNegative = false;
  if (Old != nullptr) {
    const double Height = HeightOfLabel(Old->Text).value_or(0.0);
    Context.MenuP.SetMenu({QString(), QString()}, false, QStringLiteral("◆日影図◆高さ変更　指示点の高さ(m)＝"),
                          {static_cast<Extended>(Height)}, 621);
  } else {
    Context.MenuP.SetMenu({QString(), QString()}, true, QStringLiteral("◆日影図◆高さ入力　指示点の高さ(m)＝"),
                          {static_cast<Extended>(AngleStepBase)}, 621);
  }
}

// Accepts a finite value up to 99, so 0 and -1.5 pass and 99.5 is refused. After a refusal the
// field stays open, and neither the old label nor the remembered height has changed.
void TCmdShadow::HeightTyped(TCommandContext& Context, const TItemClick& Click) {
  const double V = static_cast<double>(Click.Value1);
  if (Click.Count < 1 || !std::isfinite(V) || V > kShadowHighest) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("許容範囲外の数値です"));
    return;
  }
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  Context.State.CurrentTextKind = Context.Host->ToolTextKind();
  // From here on this is the height a right click repeats.
  AngleStepBase = V;
  DeleteShadowLabel(Canvas, Changing);
  Changing = nullptr;
  MakeHeightLabel(Context, Context.State.CurrentPoint, V);
  Context.Host->CommitUndo(QStringLiteral("高さ入力"));
  ShowHeightLevel(Context, false);
}

// Forgetting the label is enough to keep it: it has not been deleted yet at this point.
void TCmdShadow::HeightFieldEsc(TCommandContext& Context) {
  Changing = nullptr;
  ShowHeightLevel(Context, false);
}

// Entries whose label has left the document are dropped first. If a corner was labelled 3 and then
// changed to 4, Labels holds both: one Esc deletes the 4, and the next passes over the 3, already
// deleted, to the label before it. With nothing left, Esc returns to the main level.
void TCmdShadow::HeightEsc(TCommandContext& Context) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  while (!Labels.empty() && !DocumentHolds(Canvas, Labels.back())) Labels.pop_back();
  if (Labels.empty()) {
    ShowMain(Context, true);
    return;
  }
  // The downcast holds because MakeHeightLabel, which fills Labels, enters the TMvkHeight objects
  // it has created.
  DeleteShadowLabel(Canvas, static_cast<TMvkText*>(Labels.back().Data));
  Labels.pop_back();
  Context.Host->CommitUndo(QStringLiteral("高さ入力"));
}

// Adds a label on the write layer and logs it, but leaves the commit to the caller, so that a
// replaced label can go in the same undo step.
TMvkText* TCmdShadow::MakeHeightLabel(TCommandContext& Context, TFPoint At, double Metres) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // The kind indexes Canvas.CharSets just below, so it is kept within 1 to 10.
  const int Kind = std::clamp(Context.State.CurrentTextKind, 1, 10);
  const TCharSet& Style = Canvas.CharSets[static_cast<std::size_t>(Kind)];
  auto Label = std::make_unique<TMvkHeight>(At, static_cast<uint8_t>(Kind), HeightLabelText(Metres), 0.0f, At, 0,
                                            Canvas.CurLayer, Canvas.CurGroup);
  // ShadowLabelAt looks for this mark; without it the label would not be found when the corner is
  // picked again.
  Label->SubKind = kShadowSubKind;
  Label->FitToString(Style.Width, Style.Spacing);
  Label->Color = Style.Color;
  // The plain pointer is taken before the move, which leaves Label empty; the list owns the object
  // afterwards.
  TMvkHeight* Raw = Label.get();
  Canvas.DocLists[lkTexts]->InsertInLayer(Canvas.CurGroup, Canvas.CurLayer, std::move(Label));
  Canvas.LogChange(Raw, ckAdded, lkTexts);
  Canvas.DrawData(*Raw, 0);
  Labels.push_back({Raw, lkTexts});
  return Raw;
}
