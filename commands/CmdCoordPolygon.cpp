/*
 * Turns the rows of a coordinate table into lines that hang on the mouse and are placed by clicks,
 * and also routes the events of a profile drawing. ShowTable runs the dialog and keeps its rows in
 * MacroLines, BuildLines makes the lines in the canvas copy lists, StartPlacing attaches them to
 * the mouse and Place commits them. A new scale or angle goes back to the kept rows and builds the
 * lines again. Outside callers come in through two free functions that reach the one registered
 * object.
 */
#include "commands/CmdCoordPolygon.h"

#include <QApplication>
#include <QString>
#include <cmath>

#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/AngleInput.h"
#include "operations/CoordTableDlg.h"
#include "operations/MvkOperations.h"
#include "mainwindow/SkippedShapes.h"
#include "platform/UiServices.h"

namespace {

// The command whose menu ShowTop returns to.
constexpr int kRectangleCategory = 7;
// The CmdMode value while the copied lines follow the mouse.
constexpr int32_t kFloatingCopyMode = 34;
// The AngleStep value meaning that the running mouse angle was asked for by the paste settings.
constexpr int kMouseAngleStep = 6;
const char* const kTablePlacePrompt = "◆貼付位置指示◆ 任意(L) / 読取(R)";
const char* const kPlacedPrompt = "◆座標ﾌｧｲﾙ貼付完了◆";
const char* const kScalePrompt = "張付倍率(X ,Y) =";
const char* const kAnglePrompt = "張付角度 =";

// A plain pointer that owns nothing. The free functions below find the handler through it.
TCmdCoordPolygon* Instance = nullptr;

}  // namespace

TCmdCoordPolygon::TCmdCoordPolygon() {
  // The first object made stays registered, and later ones do not replace it.
  if (Instance == nullptr) Instance = this;
}

// Only the registered object may clear Instance. The table closer is cleared as well, so that it
// cannot be called into a destroyed object.
TCmdCoordPolygon::~TCmdCoordPolygon() {
  if (Instance == this) Instance = nullptr;
  ProfileTableCloser() = nullptr;
}

bool CoordPolygonStep(TCommandContext& Context, const TItemClick& Click) {
  // Without a registered object the answer is false, the same as for an event that nobody took.
  return Instance != nullptr && Instance->Step(Context, Click);
}

void CoordPolygonCategoryChosen(TCommandContext& Context) {
  if (Instance != nullptr) Instance->CategoryChosen(Context, false);
}

// The dialog is made on first use and then kept, so opening the table again reuses the same object
// until FreeDialog destroys it.
TXYFileDlg& TCmdCoordPolygon::Dialog() {
  if (!XYFileDlg) XYFileDlg = std::make_unique<TXYFileDlg>();
  return *XYFileDlg;
}

void TCmdCoordPolygon::FreeDialog() {
  // The closer is cleared even when there is no dialog, and before the dialog it would act on is
  // destroyed.
  ProfileTableCloser() = nullptr;
  if (!XYFileDlg) return;
  XYFileDlg->hide();
  XYFileDlg.reset();
}

// A modal table is left alone, because ShowTable still holds a reference to it while ShowModal
// runs.
void TCmdCoordPolygon::CategoryChosen(TCommandContext&, bool) {
  AngleStep = 0;
  Route.clear();
  RouteTotal = 0;
  // A profile table left open belongs to a profile that is over.
  if (XYFileDlg && XYFileDlg->isVisible() && !XYFileDlg->isModal()) FreeDialog();
}

std::vector<TCommandMenu> TCmdCoordPolygon::Menus() const {
  return {
      {7, {"", "", "倍率指定", "角度"}, true, kTablePlacePrompt, NoInputValues},
      {71, {"", "", "張付続行", "他図形処理", "終了"}, true, kPlacedPrompt, NoInputValues},
      {73, {}, true, kScalePrompt, {1, 1}},
      {74, {"０度 (L)", "ﾏｳｽ角 (R)"}, true, kAnglePrompt, {0}},
      {8, {"", "", "", "標高【絶対値】"}, true, "◆断面図◆始点　任意(L) / 読取(R)", NoInputValues},
      {81, {"", "", "作図実行", "標高【絶対値】"}, true, "◆断面図◆次点　任意(L) / 読取(R)", NoInputValues},
  };
}

bool TCmdCoordPolygon::Step(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return false;
  // The first step that returns true ends the chain. The order matters for the angle results 1000
  // and -1000: SettingStep declines those it did not ask for, and they go on to ProfileStep.
  return PlaceStep(Context, Click) || SettingStep(Context, Click) || ProfileStep(Context, Click);
}

void TCmdCoordPolygon::EraseBand(TCommandContext& Context) {
  EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
}

// Besides the menu item for ending, this is the way out when the table is closed without OK or
// gives no lines.
void TCmdCoordPolygon::ShowTop(TCommandContext& Context) {
  Context.State.CmdMode = 0;
  Context.State.CmdStep = 0;
  Context.State.KeyPreview = true;
  Context.MenuP.SetCommandMenu(kRectangleCategory);
}

bool TCmdCoordPolygon::PlaceStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 7:
      ShowTable(Context);
      return true;
    // 71 is a free point and 72 reads an existing one.
    case 71: case 72:
      Place(Context, Click.Index == 72);
      return true;
    case -7:
      // The band is erased while CmdMode still says that lines are floating.
      EraseBand(Context);
      S.CmdMode = 0;
      ShowTable(Context);
      return true;
    // Placing goes on with the lines still in the copy lists, so nothing is built again.
    case 713:
      StartPlacing(Context);
      return true;
    case 714:
      ShowTable(Context);
      return true;
    case 715:
      ShowTop(Context);
      return true;
    case -71:
      // The last placement is taken back; the same lines follow the mouse.
      TakeBackCommittedStep(Context);
      StartPlacing(Context);
      return true;
    default: return false;
  }
}

void TCmdCoordPolygon::ShowTable(TCommandContext& Context) {
  TXYFileDlg& Table = Dialog();
  // Taken before the dialog opens, because from then on the active window would be the dialog
  // itself.
  QWidget* Owner = QApplication::activeWindow();
  const int Result = mvk::Ui().ShowModal(&Table);
  // The keys go back to the window that opened the table.
  if (Owner != nullptr) Owner->activateWindow();
  if (Result != mvk::mrOk) {
    ShowTop(Context);
    return;
  }
  // Each accepted table starts at its own size and direction. A scale or angle set for the table
  // before it does not carry over.
  PasteScale = TFPoint{1, 1};
  PasteAngle = 0;
  Table.GetPolygonRows(MacroLines);
  if (!BuildLines(Context)) {
    // An empty table places nothing.
    mvk::Beep();
    ShowTop(Context);
    return;
  }
  StartPlacing(Context);
}

bool TCmdCoordPolygon::BuildLines(TCommandContext& Context) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // Lines from an earlier build must go first, or a rebuild would add a second set beside them.
  Canvas.ClearCopyLists(lkDots);
  int Skipped = 0;
  // Skipped comes back as the number of rows that could not be used. They are reported, while the
  // remaining rows still give lines.
  const std::vector<TTableSegment> Segments =
      TableSegments(MacroLines, Context.Host->InvScale(), PasteScale.X, PasteScale.Y, PasteAngle, Skipped);
  ReportSkippedRows(Skipped);
  TMvkList& Lines = *Canvas.CopyLists[lkLines];
  for (const TTableSegment& Segment : Segments) {
    // The group, layer, line type and colour are those current at build time, not at the time of
    // the click. The list takes ownership of the line.
    Lines.InsertInLayer(Canvas.CurGroup, Canvas.CurLayer,
                        std::make_unique<TMvkLine>(Segment.From, 0, Segment.To, Canvas.CurLineType, Canvas.CurColor,
                                                   0, Canvas.CurLayer, Canvas.CurGroup));
  }
  // False means that no row gave a segment, which ShowTable treats as an empty table.
  return !Segments.empty();
}

void TCmdCoordPolygon::StartPlacing(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CmdMode = kFloatingCopyMode;
  S.CmdOption = 0;
  // With a zero origin the table's own 0,0 is the point that follows the mouse.
  S.MoveOrigin = TFPoint{};
  S.RubberMode = 1;
  S.KeyPreview = true;
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("倍率指定"), QStringLiteral("角度")}, true,
                        QString::fromUtf8(kTablePlacePrompt), NoInputValues, 7);
  Context.Host->NudgeCursor();
}

void TCmdCoordPolygon::Place(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!GetInputPoint(Context, Read, true, P)) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // CommitCopies fills in the number of shapes placed, indexed by kind.
  int Counts[10];
  const bool Own = S.CopyLayerMode == 1;
  // Checked before anything is erased or committed, so after a refusal the lines still hang on the
  // mouse and another point can be clicked.
  if (RefuseOutOfShape(QStringLiteral("配置"), Canvas.CopiesLeavingShape(P, 8))) return;
  EraseBand(Context);
  Canvas.CommitCopies(P, 8, Counts, Own, Own);
  Canvas.ScreenChanged();
  // The counters go up only for a step that was committed, one call for each kind that has shapes.
  if (CommitCommandStep(Context, QStringLiteral("座標多角形"))) {
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
      if (Counts[Kind] != 0) Context.Host->UpdateCounters(Counts[Kind], Kind);
    }
  }
  Context.Host->RefreshGroupMarks();
  Context.Host->RefreshLayerGrid();
  S.CmdMode = 0;
  ShowPlaced(Context);
}

void TCmdCoordPolygon::ShowPlaced(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("張付続行"), QStringLiteral("他図形処理"),
                         QStringLiteral("終了")},
                        true, QString::fromUtf8(kPlacedPrompt), NoInputValues, 71);
}

// ---- scale and angle ----

void TCmdCoordPolygon::ShowScaleInput(TCommandContext& Context) {
  shapecmd::BeginNumberInput(Context, true, false);
  Context.MenuP.SetMenu({}, true, QString::fromUtf8(kScalePrompt),
                        {static_cast<Extended>(PasteScale.X), static_cast<Extended>(PasteScale.Y)}, 73);
  OfferCalculator(Context, 2);
}

void TCmdCoordPolygon::ShowAngleInput(TCommandContext& Context) {
  shapecmd::BeginNumberInput(Context, false, true);
  Context.MenuP.SetMenu({QStringLiteral("０度 (L)"), QStringLiteral("ﾏｳｽ角 (R)")}, true,
                        QString::fromUtf8(kAnglePrompt), {PasteAngle}, 74);
  OfferCalculator(Context, 1);
}

// The lines are built from the table rows and not from the lines on the mouse, so settings replace
// each other: a scale of 2 followed by 3 gives 3, not 6.
void TCmdCoordPolygon::Rebuild(TCommandContext& Context) {
  BuildLines(Context);
  StartPlacing(Context);
}

bool TCmdCoordPolygon::SettingStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 73: case 74:
      EraseBand(Context);
      S.CmdMode = 0;
      if (Click.Index == 73) {
        ShowScaleInput(Context);
      } else {
        ShowAngleInput(Context);
      }
      return true;
    case 730: {
      const Extended X = Click.Value1;
      // A single number serves both axes: typing 2 gives 2 and 2, typing 2 and 3 gives 2 and 3.
      const Extended Y = Click.Count >= 2 ? Click.Value2 : Click.Value1;
      // Both factors are checked before either is stored, so a refusal leaves the scale and the
      // input menu as they were.
      if (!IsTypedScale(X) || !IsTypedScale(Y)) {
        shapecmd::OutOfRange();
        return true;
      }
      PasteScale = TFPoint{static_cast<float>(X), static_cast<float>(Y)};
      Rebuild(Context);
      return true;
    }
    case 740:
      // Zero and negative angles are valid; only NaN and infinity are refused.
      if (!std::isfinite(static_cast<double>(Click.Value1))) {
        shapecmd::OutOfRange();
        return true;
      }
      PasteAngle = Click.Value1;
      Rebuild(Context);
      return true;
    case 741:
      PasteAngle = 0;
      Rebuild(Context);
      return true;
    case 742:
      // Set before AngleInput starts, so that its result is recognised whenever it arrives.
      AngleStep = kMouseAngleStep;
      S.KeyPreview = true;
      S.AngleInputState = 3;
      OperationsOf(Context).AngleInput(Context, 1);
      return true;
    case 1000: case -1000:
      // Other parts of the program use the same angle events, so a result is claimed only if it
      // was asked for here. AngleStep is then cleared, so one request takes one result.
      if (AngleStep != kMouseAngleStep) return false;
      AngleStep = 0;
      if (Click.Index == 1000) {
        PasteAngle = AngleInputResult();
        Rebuild(Context);
      } else {
        S.CmdMode = 0;
        ShowAngleInput(Context);
      }
      return true;
    case -73: case -74:
      // The lines of the last build are still in the copy lists and the settings have not changed,
      // so Esc needs no rebuild.
      StartPlacing(Context);
      return true;
    default: return false;
  }
}
