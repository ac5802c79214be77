/*
 * Builds the pen-colour dialog shared by element decomposition and the survey-mark conversion, and
 * carries out that conversion. Control runs from the modal dialog through its colour and cut
 * choices into a pass over the survey points, which writes a dot, circles and lines into the
 * current group and layer. Dots and circles enter the document at once, while straight lines wait
 * in a list until the pass is over. One array of counts per list kind is shared by the pass and
 * the mark builder and goes back to the caller.
 */
#include "operations/ElementDecomposition.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkServey.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "platform/UiServices.h"

// ---- TPenNoSetDlg ----

TPenNoSetDlg::TPenNoSetDlg(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("PenNoSetDlg"));
  setWindowTitle(QStringLiteral("要素分解設定"));
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(new QLabel(QStringLiteral("各要素に分解します。"), this));
  // The grid and the rows start without a parent; addLayout hands them to the outer layout, which
  // then owns them.
  auto* Grid = new QGridLayout;
  const char* const Captions[] = {"線分", "点・矢印", "文字"};
  // Addresses of the three panel members, in the order of Captions, so that the loop fills the
  // members themselves. UseForSurveyPoints relies on the same order when it relabels by index.
  std::array<TBtnsPanel**, 3> Panels{&LineBP, &DotBP, &TextBP};
  for (int i = 0; i < 3; ++i) {
    Labels[static_cast<std::size_t>(i)] = new QLabel(QString::fromUtf8(Captions[i]), this);
    auto* Panel = new TBtnsPanel(this);
    Panel->SetColorOnly(true);
    Panel->SetColorNo(1);
    *Panels[static_cast<std::size_t>(i)] = Panel;
    Grid->addWidget(Labels[static_cast<std::size_t>(i)], i, 0);
    Grid->addWidget(Panel, i, 1);
  }
  Layout->addLayout(Grid);
  auto* CutRow = new QHBoxLayout;
  LineCutCB = new QCheckBox(QStringLiteral("プロットマーク内に始点・終点"), this);
  CutNote = new QLabel(QStringLiteral("のある線をカットする"), this);
  CutRow->addWidget(LineCutCB);
  CutRow->addWidget(CutNote);
  Layout->addLayout(CutRow);
  // The cut option belongs to the survey-point use alone and stays hidden until UseForSurveyPoints
  // shows it.
  LineCutCB->hide();
  CutNote->hide();
  auto* Buttons = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("分解実行"), this);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  Buttons->addStretch();
  Buttons->addWidget(OKBtn);
  Buttons->addWidget(CancelBtn);
  Layout->addLayout(Buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { accept(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

void TPenNoSetDlg::SetPenColors(const TColor* Colors, int Count) {
  for (TBtnsPanel* Panel : {LineBP, DotBP, TextBP}) Panel->SetButtonColors(1, Colors, Count);
}

// Turns the decomposition dialog into the survey one by relabelling it. The first label becomes a
// heading without a panel, and the third panel, TextBP, now chooses the line colour, so the caller
// has to read it from there.
void TPenNoSetDlg::UseForSurveyPoints() {
  LineBP->hide();
  Labels[0]->setText(QStringLiteral("表示中の測点に作成する"));
  Labels[1]->setText(QStringLiteral("　点色"));
  Labels[2]->setText(QStringLiteral("線色"));
  LineCutCB->show();
  CutNote->show();
  OKBtn->setText(QStringLiteral("作成実行"));
}

// ---- the survey-mark conversion ----

namespace {

// The point at Distance from From on the way to To. Coincident points give From back, which avoids
// a division by zero. Distance is not limited to the length: a larger one lands beyond To.
TFPoint TowardsBy(TFPoint From, TFPoint To, Extended Distance) {
  const Extended Length = FPointDistance(From, To);
  if (Length <= 0) return From;
  const Extended T = Distance / Length;
  return TFPoint{static_cast<float>(From.X + (To.X - From.X) * T), static_cast<float>(From.Y + (To.Y - From.Y) * T)};
}

// Lines of pickable layers with an end inside the mark of radius H around
// M lose the part inside; a line no longer than that part is left alone, so
// that no line turns round.
void CutLinesAtMark(TMvkCanvasModel& Canvas, TFPoint M, Extended H, const TLayerFilter& Pickable) {
  TMvkList& Lines = *Canvas.DocLists[lkLines];
  for (int i = 0; i < Lines.Count(); ++i) {
    auto* Line = dynamic_cast<TMvkLine*>(Lines.Item(i));
    if (Line == nullptr || Line->State == stDeleted) continue;
    // An empty filter lets the lines of every layer through.
    if (Pickable && !Pickable(Line->LayerGroup, Line->Layer)) continue;
    const TFPoint A = Line->GetPos(), B = Line->GetEndPos();
    const Extended Length = FPointDistance(A, B);
    const Extended D1 = FPointDistance(M, A), D2 = FPointDistance(M, B);
    const bool First = D1 < H;
    if (!First && !(D2 < H)) continue;
    // An end 0.5 from M under a mark of H 2 moves 1.5 along its line. An end exactly H away counts
    // as outside and stays.
    const Extended Cut = H - (First ? D1 : D2);
    if (Length <= Cut) continue;
    // The erase has to come while the line still has its old ends, or the old picture would stay
    // on the screen.
    Canvas.DrawData(*Line, dmErase);
    Canvas.LogChange(Line, ckModified, lkLines);
    if (First) {
      Line->SetPos(TowardsBy(A, B, Cut));
    } else {
      Line->SetEndPos(TowardsBy(B, A, Cut));
    }
    Canvas.DrawData(*Line, dmNormal);
  }
}

// Builds one mark from strokes of a single colour. It holds references to the caller's line list
// and counts, so both must outlive it, and it is filled by position, so the order of its fields
// matters.
struct TMarkBuilder {
  TMvkCanvasModel& Canvas;
  uint8_t Colour;
  std::vector<std::unique_ptr<TMvkLine>>& Lines;
  std::array<int, 10>& Made;

  // Only collects the line. Inserting it here would let CutLinesAtMark shorten it when a later
  // point's mark overlaps this one.
  void Line(TFPoint P, TFPoint Q) {
    Lines.push_back(std::make_unique<TMvkLine>(P, 0, Q, 1, Colour, stNormal, Canvas.CurLayer, Canvas.CurGroup));
    ++Made[lkLines];
  }
  void Circle(TFPoint M, Extended R) {
    auto Arc = std::make_unique<TMvkArc>(M, 0, 0.0f, static_cast<float>(2 * PiExt), 0.0f, 1.0f, static_cast<float>(R),
                                         1, Colour, stNormal, Canvas.CurLayer, Canvas.CurGroup);
    // The pointer is taken before the move empties Arc; drawing and logging need it afterwards.
    TMvkData* Raw = Arc.get();
    if (Canvas.DocLists[lkArcs]->InsertInLayer(Canvas.CurGroup, Canvas.CurLayer, std::move(Arc)) < 0) return;
    Canvas.DrawData(*Raw, dmNormal);
    Canvas.LogChange(Raw, ckAdded, lkArcs);
    ++Made[lkArcs];
  }
  void Plus(TFPoint M, Extended H, bool Horizontal, bool Vertical) {
    const auto X = static_cast<float>(H);
    if (Horizontal) Line({M.X - X, M.Y}, {M.X + X, M.Y});
    if (Vertical) Line({M.X, M.Y - X}, {M.X, M.Y + X});
  }
  void Cross(TFPoint M, Extended H) {
    const auto X = static_cast<float>(H);
    Line({M.X - X, M.Y - X}, {M.X + X, M.Y + X});
    Line({M.X - X, M.Y + X}, {M.X + X, M.Y - X});
  }
  // An equilateral triangle of side 2H with its centroid on M. For H = 3 the base lies 1.73 from M
  // and the apex 3.46 on the other side; Up false mirrors it in Y.
  void Triangle(TFPoint M, Extended H, bool Up) {
    const Extended Sign = Up ? 1 : -1;
    const auto Base = static_cast<float>(M.Y - Sign * H * std::tan(PiExt / 6));
    const TFPoint Apex{M.X, static_cast<float>(Base + Sign * H * std::tan(PiExt / 3))};
    const TFPoint Left{static_cast<float>(M.X - H), Base}, Right{static_cast<float>(M.X + H), Base};
    Line(Left, Right);
    Line(Right, Apex);
    Line(Apex, Left);
  }
  void Square(TFPoint M, Extended H) {
    const auto X = static_cast<float>(H);
    const TFPoint C[4] = {{M.X - X, M.Y - X}, {M.X + X, M.Y - X}, {M.X + X, M.Y + X}, {M.X - X, M.Y + X}};
    for (int k = 0; k < 4; ++k) Line(C[k], C[(k + 1) % 4]);
  }
  // H is half the mark's width, the radius for circles. A number outside 1 to 12 draws nothing,
  // though the point still gets its dot.
  void Mark(int Number, TFPoint M, Extended H) {
    switch (Number) {
      case 1: Plus(M, H, true, true); break;
      case 2: Cross(M, H); break;
      case 3: Circle(M, H); break;
      case 4:
        Circle(M, H);
        Plus(M, H, true, false);
        break;
      case 5:
        Circle(M, H);
        Plus(M, H, false, true);
        break;
      case 6:
        Circle(M, H);
        Plus(M, H, true, true);
        break;
      case 7:
        Circle(M, H);
        Circle(M, H / 1.5);
        break;
      case 8: Triangle(M, H, true); break;
      case 9: Triangle(M, H, false); break;
      case 10: Square(M, H); break;
      case 11:
        Square(M, H);
        Plus(M, H, true, true);
        break;
      case 12:
        Square(M, H);
        Cross(M, H);
        break;
      default: break;
    }
  }
};

}  // namespace

std::array<int, 10> SurveyMarksToEntities(TMvkCanvasModel& Canvas, const TSurveyMarkChoice& Choice,
                                          const TLayerFilter& Pickable) {
  std::array<int, 10> Made{};
  if (Canvas.SurveyPoints == nullptr) return Made;
  std::vector<std::unique_ptr<TMvkLine>> NewLines;
  TMarkBuilder Builder{Canvas, Choice.LineColour, NewLines, Made};
  TSurveyPointList& Points = *Canvas.SurveyPoints;
  // Starts at 1, so entry 0 of the list is never converted.
  for (std::size_t k = 1; k < Points.size(); ++k) {
    const TMvkServey* Point = Points[k].get();
    // The range test must precede the lookup, since PointKind indexes SurveyKindShown directly.
    if (Point == nullptr || Point->PointKind >= Canvas.SurveyKindShown.size() ||
        Canvas.SurveyKindShown[Point->PointKind] == 0) {
      continue;
    }
    const TFPoint M = Point->GetPos();
    // Half the symbol size, in tenths: a SymbolSize of 40 gives H = 2, a mark 4 wide.
    const Extended H = Point->SymbolSize / 20.0L;
    // Symbols 1 and 2 are the open plus and cross, with no outline for a line to stop at, so
    // nothing is cut for them.
    if (Choice.CutLines && Point->Symbol > 2) CutLinesAtMark(Canvas, M, H, Pickable);
    auto Dot = std::make_unique<TMvkDot>(M, 0, Choice.PointColour, stNormal, Canvas.CurLayer, Canvas.CurGroup);
    TMvkData* Raw = Dot.get();
    if (Canvas.DocLists[lkDots]->InsertInLayer(Canvas.CurGroup, Canvas.CurLayer, std::move(Dot)) >= 0) {
      Canvas.DrawData(*Raw, dmNormal);
      Canvas.LogChange(Raw, ckAdded, lkDots);
      ++Made[lkDots];
    }
    Builder.Mark(Point->Symbol, M, H);
  }
  // The marks' own lines come in last, so that no cut ever shortens them.
  for (std::unique_ptr<TMvkLine>& Line : NewLines) {
    TMvkData* Raw = Line.get();
    if (Canvas.DocLists[lkLines]->InsertInLayer(Canvas.CurGroup, Canvas.CurLayer, std::move(Line)) < 0) continue;
    Canvas.DrawData(*Raw, dmNormal);
    Canvas.LogChange(Raw, ckAdded, lkLines);
  }
  Canvas.ScreenChanged();
  return Made;
}

// Made is cleared first, so a cancelled dialog returns false with all counts at zero and the
// drawing untouched.
bool RunSurveyMarksToEntities(TMvkCanvasModel& Canvas, const TLayerFilter& Pickable, std::array<int, 10>& Made) {
  Made = {};
  TPenNoSetDlg Dialog;
  Dialog.SetPenColors(Canvas.Colors.data(), static_cast<int>(Canvas.Colors.size()));
  Dialog.UseForSurveyPoints();
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return false;
  TSurveyMarkChoice Choice;
  Choice.PointColour = static_cast<uint8_t>(Dialog.DotBP->ColorNo());
  // TextBP carries the line colour here, as UseForSurveyPoints labelled it; LineBP is hidden.
  Choice.LineColour = static_cast<uint8_t>(Dialog.TextBP->ColorNo());
  Choice.CutLines = Dialog.LineCutCB->isChecked();
  Made = SurveyMarksToEntities(Canvas, Choice, Pickable);
  return true;
}
