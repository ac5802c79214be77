#include "tools/mvkscript/ScriptSession.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QColor>
#include <QImage>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/app/ProgramServices.h"
#include "mainwindow/panels/CounterPanel.h"
#include "mainwindow/panels/GridPanel.h"
#include "mainwindow/panels/InfoPanel.h"
#include "operations/MvkOperations.h"
#include "tools/mvkdump/MvkDump.h"
#include "tools/mvkscript/ScriptDialog.h"
#include "tools/mvkscript/ScriptWindowCheck.h"

struct TMenuOpened {
  const char* Suffix;
  int Item;
  int SubItem;
  bool Browser = false;
};

namespace {

// How often a step is looked at for a modal window that nothing answers.
constexpr int kStrayModalCheckMs = 20;
// Event-loop turns given to the window to paint what is pending; a count,
// not a time.
constexpr int kSettleTurns = 50;
// Lines that only look or queue an answer leave the screen as the line
// before them left it, which was checked then. ("repaint-check on" checks
// at once.)
bool MayChangeScreen(TScriptStep::TKind Kind) {
  switch (Kind) {
    case TScriptStep::None:
    case TScriptStep::Answer:
    case TScriptStep::Choose:
    case TScriptStep::ExpectStatus:
    case TScriptStep::ExpectPrompt:
    case TScriptStep::ExpectUndo:
    case TScriptStep::ExpectCount:
    case TScriptStep::ExpectCounter:
    case TScriptStep::ExpectMeasure:
    case TScriptStep::DialogExpectCell:
    case TScriptStep::ExpectBox:
    case TScriptStep::ExpectRedo:
    case TScriptStep::ExpectMessage: return false;
    default: return true;
  }
}

// The file category and its top menu's "新規図面".
constexpr int kFileCategory = 28;
constexpr int kNewDrawingItem = 3;
// The counter panel's first labels are its captions, the next its figures.
constexpr int kCounterCaptions = 3;
// The file category's "ファイル(L)", which opens the file menu.
constexpr int kFileMenuItem = 1;
// The menu panel's items: 0 the [ESC] item, 1..9 the command's.
constexpr int kLastItem = 9;

// The files Morvek opens from its file menu rather than from its command
// line, and the items that open them: the file menu's item, then the item
// of the menu that one shows (0: none); the file browser asks for the file
// instead of an open dialog.
constexpr TMenuOpened kMenuOpened[] = {
    {"dxf", 7, 2},        // DXF → 開く(R)
    {"sfc", 8, 2},        // SXF → 開く(R)
    {"p21", 8, 2},
    {"$vk", 2, 0, true},  // 開く(R): the browser lists backups too
};
// The file browser's name field and its button in the open and save
// modes; the open dialog's name field.
constexpr char kBrowserNameField[] = "FNameED";
constexpr char kBrowserOpenButton[] = "読込";
constexpr char kBrowserSaveButton[] = "保存";
constexpr char kFileDialogNameField[] = "fileNameEdit";
// The document menu's (the tabs' right button) "新規保存".
constexpr char kSaveAsItem[] = "新規保存";

const TMenuOpened* MenuOpenedRoute(const QString& File) {
  const QString Suffix = QFileInfo(File).suffix();
  for (const TMenuOpened& Route : kMenuOpened) {
    if (Suffix.compare(QLatin1String(Route.Suffix), Qt::CaseInsensitive) == 0) return &Route;
  }
  return nullptr;
}

QString Quoted(const QString& Text) { return QLatin1Char('"') + Text + QLatin1Char('"'); }

bool Mismatch(const char* What, const QString& Expected, const QString& Seen, QString& Error) {
  if (Expected == Seen) return false;
  Error = QStringLiteral("expected %1 %2, seen %3").arg(QLatin1String(What), Quoted(Expected), Quoted(Seen));
  return true;
}

Qt::MouseButton ButtonOf(TScriptStep::TKind Kind) {
  switch (Kind) {
    case TScriptStep::RClick:
    case TScriptStep::RDrag: return Qt::RightButton;
    case TScriptStep::MClick: return Qt::MiddleButton;
    default: return Qt::LeftButton;
  }
}

// The widget position a user's pointer takes to reach the canvas's pixel
// (a device pixel on a high-density screen).
QPoint OnWidget(const TMvkCanvas& Canvas, QPoint Pixel) { return Canvas.WidgetPointOf(Pixel).toPoint(); }

// A pixel of WIDGET that none of its children covers, with the one left of
// it, from the middle of its bottom rows up; (-1, -1) when there is none.
QPoint OwnPixel(const QWidget& Widget) {
  const int X = Widget.width() / 2;
  for (int Y = Widget.height() - 2; Y > 0; --Y) {
    if (Widget.childAt(X, Y) == nullptr && Widget.childAt(X - 1, Y) == nullptr) return {X, Y};
  }
  return {-1, -1};
}

}  // namespace

TScriptSession::TScriptSession(int ZoomValue, QString Folder) : Zoom(ZoomValue), ProgramFolder(std::move(Folder)) {}

TScriptSession::~TScriptSession() {
  Input.reset();
  if (FormValue) {
    FormValue->hide();
    Ui.StatusHandler().SetStatusSink(nullptr);
    FormValue.reset();
  }
}

bool TScriptSession::Start(const QString& OpenFile, QString& Error) {
  // The application as Morvek sets it up: its locale reads the numbers
  // typed into the dialogs' widgets.
  SetUpProgramApplication();
  FormValue = std::make_unique<TMainForm>();
  TMainForm& F = *FormValue;
  F.ConnectStatusSink(Ui.StatusHandler());
  InstallProgramServices(F);
  TStartupOptions Options;
  const QString Opened = OpenFile.isEmpty() ? QString() : QFileInfo(OpenFile).absoluteFilePath();
  const TMenuOpened* Route = Opened.isEmpty() ? nullptr : MenuOpenedRoute(Opened);
  // A drawing or work group comes from the command line, as when Morvek
  // opens a file; the others through the file menu, once the window shows.
  if (!Opened.isEmpty() && Route == nullptr) Options.Arguments << Opened;
  Options.ProgramFolder = ProgramFolder;
  Options.DataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(Options.DataFolder);
  const TStartupResult Started = F.FormCreate(Options);
  if (!Started.Continue) {
    Error = QStringLiteral("the window did not start (exit code %1)").arg(Started.ExitCode);
    return false;
  }
  F.show();
  F.activateWindow();
  if (!QTest::qWaitForWindowExposed(&F)) {
    Error = QStringLiteral("the window was not shown");
    return false;
  }
  // Keys reach the focus widget either way; activation only makes the
  // application's focus widget that of this window.
  static_cast<void>(QTest::qWaitForWindowActive(&F, 1000));
  Input = std::make_unique<TScriptInput>(F);
  TScriptInput::Idle();
  if (Route != nullptr) {
    if (!OpenFromMenu(Opened, *Route, Error)) return false;
  } else if (!Opened.isEmpty() && !OpenedFromCommandLine(Opened)) {
    Error = QStringLiteral("%1 was not opened").arg(OpenFile);
    return false;
  }
  return ShowWholeSheet(Error);
}

// A drawing opened from the command line is the current one; a work group
// is the window's work group once it was read (its drawings are opened then).
bool TScriptSession::OpenedFromCommandLine(const QString& Path) const {
  const TMainForm& F = *FormValue;
  const QString Shown = QFileInfo(Path).suffix().compare(QLatin1String("mvg"), Qt::CaseInsensitive) == 0
                            ? F.WorkGroupPath
                            : F.Current().CurrentFilePath;
  return !Shown.isEmpty() && QFileInfo(Shown).absoluteFilePath() == Path;
}

// The file category's file menu, the items of ROUTE, and the open dialog
// that asks for the file, answered with PATH typed into its name field and
// Return (the file browser: its open button), as a user types a path
// there: a new drawing in a new tab, read as the program reads such a file.
bool TScriptSession::OpenFromMenu(const QString& Path, const TMenuOpened& Route, QString& Error) {
  TMainForm& F = *FormValue;
  const std::size_t Before = F.Documents().size();
  bool Pressed = OpenFileMenu(Error);
  if (Pressed) {
    QueueNameTyped(Route.Browser ? QString::fromLatin1(kBrowserNameField) : QString::fromLatin1(kFileDialogNameField),
                   Path);
    if (Route.Browser) {
      QueueButton(QString::fromUtf8(kBrowserOpenButton));
    } else {
      QueueKeys(QStringLiteral("{Return}"));
    }
  }
  Pressed = Pressed && RunItem(Route.Item, Error) && (Route.SubItem == 0 || RunItem(Route.SubItem, Error));
  TScriptInput::Idle();
  if (!Pressed) return false;
  // What the dialog's fields and buttons did not take.
  Ui.ReportUnusedAnswers();
  if (const QStringList Problems = Ui.Problems(); !Problems.isEmpty()) {
    Error = QStringLiteral("the open dialog did not open %1: %2").arg(Path, Problems.join(QStringLiteral("; ")));
    return false;
  }
  if (F.Documents().size() != Before + 1) {
    Error = QStringLiteral("%1 was not opened").arg(Path);
    return false;
  }
  return true;
}

void TScriptSession::QueueNameTyped(const QString& Field, const QString& Path) {
  TScriptStep Name;
  Name.Kind = TScriptStep::DialogField;
  Name.Name = Field;
  // Whatever name the field offers is replaced, as a user selects it first.
  Name.Strokes = {{Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier}, {Qt::Key_unknown, Path, Qt::NoModifier}};
  Ui.QueueDialogStep(Name, 0);
}

void TScriptSession::QueueButton(const QString& Text) {
  TScriptStep Button;
  Button.Kind = TScriptStep::DialogButton;
  Button.Text = Text;
  Ui.QueueDialogStep(Button, 0);
}

void TScriptSession::QueueKeys(const QString& Keys) {
  QString Error;
  TScriptStep Typed;
  Typed.Kind = TScriptStep::DialogKeys;
  Typed.Strokes = ParseTypedKeys(Keys, Error).value_or(std::vector<TScriptKeyStroke>{});
  Ui.QueueDialogStep(Typed, 0);
}

// The file category and its "ファイル(L)". The file menu pops up the recent
// drawings beside it; a user closes that list before choosing the next
// item, or the click only closes it.
bool TScriptSession::OpenFileMenu(QString& Error) {
  Ui.SetToolPopup(true);
  const bool Pressed = RunCategory(kFileCategory, Qt::LeftButton, Error) && RunItem(kFileMenuItem, Error);
  if (QWidget* Recent = QApplication::activePopupWidget(); Pressed && Recent != nullptr) {
    TScriptInput(*Recent).Key(Qt::Key_Escape, QString(), Qt::NoModifier);
  }
  Ui.SetToolPopup(false);
  return Pressed;
}

// Sizes the window so that the canvas holds the sheet and the margin at
// Zoom widget pixels per millimetre, then shows that view; the scroll bars
// follow it as after a zoom. On a high-density screen the canvas's own
// pixels are the screen's: Zoom times its ratio to a millimetre.
bool TScriptSession::ShowWholeSheet(QString& Error) {
  TMainForm& F = *FormValue;
  TMvkCanvas& C = *F.CanvasP;
  const int Long = static_cast<int>(C.PaperLength);
  const int Short = static_cast<int>(std::ceil(C.PaperLength / std::sqrt(2.0L) * Zoom));
  const int Width = Long * Zoom + 2 * kMargin * Zoom;
  const int DrawHeight = Short + 2 * kMargin * Zoom;
  const double Ratio = C.PixelRatio();
  const auto Device = [Ratio](int Side) { return static_cast<int>(std::ceil(Side * Ratio - 1e-9)); };
  for (int Try = 0; Try < 4; ++Try) {
    const int CaptionRows = C.height() - static_cast<int>(std::lround(C.DrawHeight / Ratio));
    const QSize Change(Width - C.width(), DrawHeight + CaptionRows - C.height());
    if (Change.isNull()) break;
    F.resize(F.size() + Change);
    TScriptInput::Idle();
  }
  if (C.Width() != Device(Width) || C.DrawHeight != Device(DrawHeight)) {
    Error = QStringLiteral("the canvas could not be made %1 x %2 pixels (it is %3 x %4)")
                .arg(Device(Width))
                .arg(Device(DrawHeight))
                .arg(C.Width())
                .arg(C.DrawHeight);
    return false;
  }
  F.CanvasPBeforeZoom();
  C.SetPixelView(Zoom * Ratio, TFPoint{-float(kMargin), -float(kMargin)});
  F.CanvasPZoomIn(F.Command().MousePixel.x(), F.Command().MousePixel.y());
  TScriptInput::Idle();
  return true;
}

bool TScriptSession::Run(const QString& Script, const QString& Name) {
  QTimer StrayCheck;
  StrayCheck.setInterval(kStrayModalCheckMs);
  QObject::connect(&StrayCheck, &QTimer::timeout, [this] { Ui.CloseStrayModal(); });
  StrayCheck.start();
  const QStringList Lines = Script.split(QLatin1Char('\n'));
  for (int i = 0; i < Lines.size(); ++i) {
    const int Line = i + 1;
    Ui.SetLine(Line);
    QString Error;
    const std::optional<TScriptStep> Step = ParseScriptLine(Lines[i], Error);
    if (!Step || !RunStep(*Step, Line, Error)) {
      FailureList << QStringLiteral("%1:%2: %3").arg(Name).arg(Line).arg(Error);
      break;
    }
    while (Ui.CloseStrayModal()) TScriptInput::Idle();
    if (MayChangeScreen(Step->Kind) && RepaintCheck && !ProgramEnded() && !MatchesRepaint(Error)) {
      FailureList << QStringLiteral("%1:%2: %3").arg(Name).arg(Line).arg(Error);
      break;
    }
  }
  StrayCheck.stop();
  Ui.ReportUnusedAnswers();
  for (const QString& Problem : Ui.Problems()) FailureList << Name + QLatin1Char(':') + Problem;
  return FailureList.isEmpty();
}

bool TScriptSession::MatchesRepaint(QString& Error) {
  TMvkCanvas& C = *FormValue->CanvasP;
  // A paint clears the status bar's message, which the script may expect
  // next: the check leaves it as the step left it.
  const QString Status = FormValue->StatusPanelText(1);
  // The screen as the user sees it once the pointer rests on the canvas
  // where it was: a band or cross-hair that follows it is drawn by its
  // next move, and only stale pixels stay different from a repaint.
  // (A move to where the pointer already is reaches no widget: it goes
  // one pixel aside and back.)
  // Before the script's first point, the pointer is where the canvas saw
  // it last.
  const QPoint Mouse = FormValue->Command().MousePixel;
  // A command that put the pointer elsewhere (Esc of the freehand line)
  // moved it there.
  if (CanvasPointer && Mouse != *CanvasPointer) CanvasPointer = Mouse;
  const QPoint Rest = CanvasPointer ? *CanvasPointer : Mouse;
  // The moves draw the band where the step left none; it goes again after
  // the check, or the next step would take it off and write its reading
  // into the status bar where the step alone writes none.
  TCommandState& S = FormValue->Command();
  const bool BandLeftOff = HasBand(S.CmdMode) && S.RubberMode == 1;
  Input->Move(C, OnWidget(C, Rest) + QPoint(1, 0));
  Input->Move(C, OnWidget(C, Rest));
  TScriptInput::Idle();
  // What the window still has to paint is painted first, as the user sees it.
  for (int Turn = 0; Turn < kSettleTurns && C.PaintPending(); ++Turn) QApplication::processEvents();
  // Only what the program told the window reaches it: a drawing the window
  // was never told of stays off it, and the check below finds it.
  QApplication::processEvents();
  if (ShownBeforeRepaint.size() != C.Screen.size() || ShownBeforeRepaint.format() != C.Screen.format())
    ShownBeforeRepaint = QImage(C.Screen.size(), C.Screen.format());
  std::memcpy(ShownBeforeRepaint.bits(), C.Screen.constBits(), static_cast<std::size_t>(C.Screen.sizeInBytes()));
  const QImage& Shown = ShownBeforeRepaint;
  // What the window shows, as the image, but for the markers the repaint
  // takes off.
  const TWindowDifference Window = WindowAgainstImage(C, Shown);
  C.RepaintUntold();
  int Differ = CountDifferences(Shown, C.Screen, Error);
  if (Differ == 0) {
    Differ = Window.Count;
    if (Differ != 0) {
      const TFPoint At = C.ScreenToWorld(Window.First);
      Error = QStringLiteral("the window differs from a full repaint in %1 pixels, the first at (%2, %3)")
                  .arg(Differ)
                  .arg(static_cast<double>(At.X))
                  .arg(static_cast<double>(At.Y));
    }
  }
  if (BandLeftOff) {
    EraseCommandBand(C, S, FormValue->Current().InvScale);
    C.ScreenChanged();
  }
  FormValue->SetStatusPanel(1, Status);
  return Differ == 0;
}

int TScriptSession::CountDifferences(const QImage& Shown, const QImage& Repainted, QString& Error) {
  const TMvkCanvas& C = *FormValue->CanvasP;
  if (Shown.size() != Repainted.size() || Shown.format() != Repainted.format()) return 0;
  int Differ = 0;
  QPoint First(-1, -1);
  const qsizetype Bytes = Shown.bytesPerLine();
  for (int Y = 0; Y < Shown.height(); ++Y) {
    if (std::memcmp(Shown.constScanLine(Y), Repainted.constScanLine(Y), static_cast<std::size_t>(Bytes)) == 0) continue;
    for (int X = 0; X < Shown.width(); ++X) {
      if (Shown.pixel(X, Y) == Repainted.pixel(X, Y)) continue;
      if (Differ++ == 0) First = QPoint(X, Y);
    }
  }
  if (Differ == 0) return 0;
  if (const QByteArray Dump = qgetenv("MVKSCRIPT_DUMP_DIFF"); !Dump.isEmpty()) {
    Shown.save(QString::fromLocal8Bit(Dump) + QStringLiteral("_shown.png"));
    Repainted.save(QString::fromLocal8Bit(Dump) + QStringLiteral("_repainted.png"));
  }
  const TFPoint At = C.ScreenToWorld(First);
  Error = QStringLiteral("the canvas differs from a full repaint in %1 pixels, the first at (%2, %3): %4 shown, "
                         "%5 repainted")
              .arg(Differ)
              .arg(static_cast<double>(At.X))
              .arg(static_cast<double>(At.Y))
              .arg(QColor(Shown.pixel(First)).name(), QColor(Repainted.pixel(First)).name());
  return Differ;
}

bool TScriptSession::ProgramEnded() const { return FormValue->isHidden(); }

bool TScriptSession::RunStep(const TScriptStep& Step, int Line, QString& Error) {
  if (Step.Kind != TScriptStep::None && ProgramEnded()) {
    Error = QStringLiteral("the program has ended");
    return false;
  }
  switch (Step.Kind) {
    case TScriptStep::None: return true;
    case TScriptStep::Category: return RunCategory(Step.Number, Qt::LeftButton, Error);
    case TScriptStep::RCategory: return RunCategory(Step.Number, Qt::RightButton, Error);
    case TScriptStep::Move:
    case TScriptStep::Click:
    case TScriptStep::RClick:
    case TScriptStep::MClick:
    case TScriptStep::DClick:
    case TScriptStep::Drag:
    case TScriptStep::RDrag: return RunMouse(Step, Error);
    case TScriptStep::Key: Input->Key(Step.KeyCode, Step.KeyText, Step.Modifiers); return true;
    case TScriptStep::Type: return RunType(Step.Text, Error);
    case TScriptStep::Item: return RunItem(Step.Number, Error);
    case TScriptStep::Undo: return RunUndoButton(Step.Number == 1, Error);
    case TScriptStep::Answer: Ui.QueueAnswer(Step.Number, Line); return true;
    case TScriptStep::Choose: Ui.QueueChoice(Step.Number, Line); return true;
    case TScriptStep::Save: return RunSave(Step.Text, Error);
    case TScriptStep::Tab:
      AllDrawings = true;
      return Step.Number == 0 ? RunNewDrawing(Error) : RunTab(Step.Number, Error);
    case TScriptStep::AxisAngle: return RunAxisAngle(Error);
    case TScriptStep::PanelButton: return RunPanelButton(Step.Text, Error);
    case TScriptStep::WidgetClick: return RunWidgetClick(Step.Text, Step.Number == 1, Error);
    case TScriptStep::ExpectStatus:
    case TScriptStep::ExpectPrompt:
    case TScriptStep::ExpectUndo:
    case TScriptStep::ExpectRedo:
    case TScriptStep::ExpectCount: return Expect(Step, Error);
    case TScriptStep::ExpectCounter: return ExpectCounter(Step, Error);
    case TScriptStep::ExpectMeasure: return !Mismatch("measure", Step.Text, MeasureShown(), Error);
    case TScriptStep::ExpectMessage: {
      QString Shown;
      FormValue->CounterPanel->GetMessageText(Step.Number, Shown);
      return !Mismatch("message", Step.Text, Shown, Error);
    }
    case TScriptStep::ExpectBox:
      return !Mismatch("box", Step.Text,
                       QString(Ui.LastBoxText()).replace(QLatin1Char('\n'), QStringLiteral("\\n")), Error);
    case TScriptStep::DialogCell:
    case TScriptStep::DialogField:
    case TScriptStep::DialogKeys:
    case TScriptStep::DialogButton:
    case TScriptStep::DialogExpectCell:
    case TScriptStep::DialogGrid:
    case TScriptStep::DialogTab: Ui.QueueDialogStep(Step, Line); return true;
    case TScriptStep::RepaintCheck: RepaintCheck = Step.Number == 1; return true;
  }
  return true;
}

// The canvas pixel of world point (X, Y). A point between pixels is taken
// to the nearest one, as a user's click would be, and noted.
bool TScriptSession::CanvasPoint(float X, float Y, QPoint& Pixel, QString& Error) const {
  const TMvkCanvas& C = *FormValue->CanvasP;
  if (!C.WorldToScreenChecked(TFPoint{X, Y}, Pixel)) {
    Error = QStringLiteral("(%1, %2) has no pixel in the view").arg(X).arg(Y);
    return false;
  }
  const TFPoint Back = C.ScreenToWorld(Pixel);
  if (Back.X != X || Back.Y != Y) {
    std::fprintf(stderr, "mvkscript: note: (%g, %g) lies between pixels; the pointer is at (%g, %g)\n", X, Y,
                 Back.X, Back.Y);
  }
  return Input->CanReach(C, OnWidget(C, Pixel), Error);
}

bool TScriptSession::RunMouse(const TScriptStep& Step, QString& Error) {
  const TMvkCanvas& C = *FormValue->CanvasP;
  QPoint From;
  if (!CanvasPoint(Step.X1, Step.Y1, From, Error)) return false;
  const Qt::MouseButton Button = ButtonOf(Step.Kind);
  CanvasPointer = From;
  const QPoint At = OnWidget(C, From);
  switch (Step.Kind) {
    case TScriptStep::Move: Input->Move(C, At); return true;
    case TScriptStep::DClick: Input->Click(C, At, Button, Step.Modifiers, true); return true;
    case TScriptStep::Drag:
    case TScriptStep::RDrag: {
      QPoint To;
      if (!CanvasPoint(Step.X2, Step.Y2, To, Error)) return false;
      CanvasPointer = To;
      Input->Drag(C, At, OnWidget(C, To), Button, Step.Modifiers);
      return true;
    }
    default: Input->Click(C, At, Button, Step.Modifiers); return true;
  }
}

bool TScriptSession::RunCategory(int Button, Qt::MouseButton Mouse, QString& Error) {
  // A layout still pending would move the buttons under the click.
  TScriptInput::Idle();
  const TMvkMenuBtn& Pad = *FormValue->MenuBtns;
  const QPoint At = Pad.ButtonRect(Button).center();
  if (!Input->CanReach(Pad, At, Error)) return false;
  Input->Click(Pad, At, Mouse, Qt::NoModifier);
  return true;
}

bool TScriptSession::RunItem(int Tag, QString& Error) {
  const QLabel* Label = FormValue->MenuP->ItemLabels(Tag);
  if (Label == nullptr || Label->isHidden()) {
    // The tags count the menu's empty places, the circled numbers do not.
    QStringList Shown;
    for (int Other = 0; Other <= kLastItem; ++Other) {
      const QLabel* Item = FormValue->MenuP->ItemLabels(Other);
      if (Item != nullptr && !Item->isHidden()) Shown << QStringLiteral("%1 %2").arg(Other).arg(Item->text());
    }
    Error = QStringLiteral("item %1 is not shown (shown: %2)")
                .arg(Tag)
                .arg(Shown.isEmpty() ? QStringLiteral("none") : Shown.join(QStringLiteral(", ")));
    return false;
  }
  const QPoint At = Label->rect().center();
  if (!Input->CanReach(*Label, At, Error)) return false;
  Input->Click(*Label, At, Qt::LeftButton, Qt::NoModifier);
  return true;
}

bool TScriptSession::RunUndoButton(bool Redo, QString& Error) {
  QWidget* Button = Redo ? static_cast<QWidget*>(FormValue->RedoBtn) : static_cast<QWidget*>(FormValue->UndoBtn);
  if (Button == nullptr || !Button->isVisible() || !Button->isEnabled()) {
    Error = QStringLiteral("the %1 button cannot be pressed").arg(Redo ? QStringLiteral("redo") : QStringLiteral("undo"));
    return false;
  }
  const QPoint At = Button->rect().center();
  if (!Input->CanReach(*Button, At, Error)) return false;
  Input->Click(*Button, At, Qt::LeftButton, Qt::NoModifier);
  return true;
}

// Clicks into the shown field, selects what it holds, types over it and
// presses Return.
bool TScriptSession::RunType(const QString& Text, QString& Error) {
  const TMenuPanel& Panel = *FormValue->MenuP;
  const QWidget* Field = nullptr;
  if (Panel.IsEditVisible()) {
    Field = Panel.Edit();
  } else if (Panel.IsComboVisible()) {
    Field = Panel.Combo()->lineEdit();
  }
  if (Field == nullptr) {
    Error = QStringLiteral("the menu panel shows no input field");
    return false;
  }
  const QPoint At = Field->rect().center();
  if (!Input->CanReach(*Field, At, Error)) return false;
  Input->Click(*Field, At, Qt::LeftButton, Qt::NoModifier);
  Input->Key(Qt::Key_Home, QString(), Qt::NoModifier);
  Input->Key(Qt::Key_End, QString(), Qt::ShiftModifier);
  Input->Type(Text);
  Input->Key(Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
  return true;
}

// As a user saves the drawing under a new name without leaving the command
// at hand: the document menu of the current tab (a right click on it) and
// its "新規保存", then FILENAME typed over the file browser's name (as a
// full path, so that a name without a folder lands where the script runs)
// and its save button clicked.
bool TScriptSession::RunSave(const QString& FileName, QString& Error) {
  const QString Path = QFileInfo(FileName).absoluteFilePath();
  const int Before = Ui.BoxCount();
  const QTabBar& Bar = *FormValue->FilesTC;
  const QPoint At = Bar.tabRect(Bar.currentIndex()).center();
  if (!Input->CanReach(Bar, At, Error)) return false;
  Ui.SetToolPopup(true);
  Input->Click(Bar, At, Qt::RightButton, Qt::NoModifier);
  QueueNameTyped(QString::fromLatin1(kBrowserNameField), Path);
  QueueButton(QString::fromUtf8(kBrowserSaveButton));
  const bool Chosen = ClickPopupItem(QString::fromUtf8(kSaveAsItem), Error);
  Ui.SetToolPopup(false);
  if (!Chosen) return false;
  if (FormValue->Current().CurrentFilePath != Path || !QFileInfo::exists(Path)) {
    Error = QStringLiteral("%1 was not saved").arg(FileName);
    if (Ui.BoxCount() != Before) Error += QStringLiteral(" (the last box said: %1)").arg(Ui.LastBoxText());
    return false;
  }
  return true;
}

// A click on the item reading TEXT of the popup menu shown.
bool TScriptSession::ClickPopupItem(const QString& Text, QString& Error) {
  auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (Menu == nullptr) {
    Error = QStringLiteral("no popup menu was shown");
    return false;
  }
  for (QAction* Item : Menu->actions()) {
    if (!Item->isVisible() || !Item->isEnabled() || Item->text() != Text) continue;
    const QPoint At = Menu->actionGeometry(Item).center();
    TScriptInput(*Menu).Click(*Menu, At, Qt::LeftButton, Qt::NoModifier);
    return true;
  }
  Error = QStringLiteral("the popup menu has no item %1").arg(Text);
  Menu->close();
  return false;
}

// The file category's "新規図面", then the whole sheet as at the start, so
// that points of the new drawing are exact pixels too.
bool TScriptSession::RunNewDrawing(QString& Error) {
  const int Before = FormValue->FilesTC->count();
  if (!RunCategory(kFileCategory, Qt::LeftButton, Error) || !RunItem(kNewDrawingItem, Error)) return false;
  if (FormValue->FilesTC->count() != Before + 1) {
    Error = QStringLiteral("no new drawing was opened");
    return false;
  }
  return ShowWholeSheet(Error);
}

// A left click on the tab, which makes its drawing current with the view it
// had.
bool TScriptSession::RunTab(int Tab, QString& Error) {
  const QTabBar& Bar = *FormValue->FilesTC;
  if (Tab > Bar.count()) {
    Error = QStringLiteral("there is no tab %1 (%2 open)").arg(Tab).arg(Bar.count());
    return false;
  }
  const QPoint At = Bar.tabRect(Tab - 1).center();
  if (!Input->CanReach(Bar, At, Error)) return false;
  Input->Click(Bar, At, Qt::LeftButton, Qt::NoModifier);
  if (Bar.currentIndex() == Tab - 1) return true;
  Error = QStringLiteral("tab %1 did not become current").arg(Tab);
  return false;
}

// The grid panel shows while the mouse moves over the counter panel, and
// covers it; a click on its axis-angle display starts the setting.
bool TScriptSession::RunAxisAngle(QString& Error) {
  const TGridPanel& Grid = *FormValue->GridP;
  if (Grid.isHidden()) {
    // The panel's own pixels: its labels do not follow the mouse.
    const TCounterPanel& Counter = *FormValue->CounterPanel;
    const QPoint Free = OwnPixel(Counter);
    if (!Input->CanReach(Counter, Free, Error)) return false;
    // Two moves: one of them moves the pointer even when it rests there.
    Input->Move(Counter, Free - QPoint(1, 0));
    Input->Move(Counter, Free);
  }
  const QLabel& Display = *Grid.JikukakuST;
  if (Grid.isHidden()) {
    Error = QStringLiteral("the grid panel did not show");
    return false;
  }
  if (!Display.isEnabled()) {
    Error = QStringLiteral("the axis-angle display is disabled");
    return false;
  }
  const QPoint At = Display.rect().center();
  if (!Input->CanReach(Display, At, Error)) return false;
  Input->Click(Display, At, Qt::LeftButton, Qt::NoModifier);
  return true;
}

// The widget of the main window itself (not of a floating panel) named
// NAME, clicked in its middle as a user clicks it there.
bool TScriptSession::RunWidgetClick(const QString& Name, bool Double, QString& Error) {
  TScriptInput::Idle();
  QWidget* Target = nullptr;
  for (QWidget* W : FormValue->findChildren<QWidget*>(Name)) {
    if (W->window() == FormValue.get() && W->isVisible()) {
      Target = W;
      break;
    }
  }
  if (Target == nullptr) {
    Error = QStringLiteral("the window shows no widget %1").arg(Name);
    return false;
  }
  const QPoint At = Target->rect().center();
  if (!Input->CanReach(*Target, At, Error)) return false;
  Input->Click(*Target, At, Qt::LeftButton, Qt::NoModifier, Double);
  return true;
}

// The floating panels are the window's child windows; the button (a push
// or a tool button, such as the hatch panel's kinds) must show.
bool TScriptSession::RunPanelButton(const QString& Text, QString& Error) {
  // A panel is a window of its own over the main window's widgets: one the
  // main window owns, or a tool window standing on its own (the data
  // restriction panel).
  QList<QAbstractButton*> Buttons = FormValue->findChildren<QAbstractButton*>();
  for (QWidget* Top : QApplication::topLevelWidgets()) {
    if (Top != FormValue.get() && Top->isVisible() && Top->windowType() == Qt::Tool) {
      Buttons += Top->findChildren<QAbstractButton*>();
    }
  }
  for (QAbstractButton* Button : Buttons) {
    const QWidget* Panel = Button->window();
    if (Panel == FormValue.get() || Button->text() != Text || !Button->isVisible()) continue;
    if (!Button->isEnabled()) {
      Error = QStringLiteral("the panel button %1 is disabled").arg(Text);
      return false;
    }
    QTest::mouseClick(Button, Qt::LeftButton, Qt::NoModifier, ButtonClickPoint(*Button));
    return true;
  }
  Error = QStringLiteral("no floating panel shows a button %1").arg(Text);
  return false;
}

int TScriptSession::ListCount(const QString& List) const {
  const TMvkWorkData* Doc = FormValue->Current().CurrentDoc;
  if (Doc == nullptr) return -1;
  const QString Dump = QString::fromStdString(DumpDocument(*Doc));
  const QString Head = QStringLiteral("list ") + List + QLatin1Char(' ');
  for (const QString& Line : Dump.split(QLatin1Char('\n'))) {
    if (Line.startsWith(Head)) return Line.mid(Head.size()).toInt();
  }
  return -1;
}

bool TScriptSession::Expect(const TScriptStep& Step, QString& Error) const {
  const TMainForm& F = *FormValue;
  switch (Step.Kind) {
    case TScriptStep::ExpectStatus: return !Mismatch("status", Step.Text, F.StatusPanelText(1), Error);
    case TScriptStep::ExpectPrompt: return !Mismatch("prompt", Step.Text, F.MenuP->Prompt(), Error);
    case TScriptStep::ExpectUndo: return !Mismatch("undo", Step.Text, F.UndoHint(), Error);
    case TScriptStep::ExpectRedo: {
      const bool Can = F.RedoBtn->isEnabled();
      if (Can == (Step.Number == 1)) return true;
      Error = Can ? QStringLiteral("the redo button can be pressed") : QStringLiteral("the redo button cannot be pressed");
      return false;
    }
    default: {
      const int Seen = ListCount(Step.Text);
      if (Seen == Step.Number) return true;
      Error = QStringLiteral("expected %1 %2, seen %3").arg(Step.Number).arg(Step.Text).arg(Seen);
      return false;
    }
  }
}

// The counter panel's captions stand over their figures: caption I
// (0..2) over figure kCounterCaptions + I.
bool TScriptSession::ExpectCounter(const TScriptStep& Step, QString& Error) const {
  const TCounterPanel& Panel = *FormValue->CounterPanel;
  QStringList Captions;
  for (int i = 0; i < kCounterCaptions; ++i) {
    Captions << Panel.Label(i)->text();
    if (Captions.back() != Step.Text) continue;
    const QString Seen = Panel.Label(kCounterCaptions + i)->text();
    if (Seen == QString::number(Step.Number)) return true;
    Error = QStringLiteral("expected %1 %2, seen %3").arg(Step.Text).arg(Step.Number).arg(Seen);
    return false;
  }
  Error = QStringLiteral("the counter panel has no counter %1 (it has %2)")
              .arg(Step.Text, Captions.join(QStringLiteral(", ")));
  return false;
}

// Each caption of the measurement panel with its value; empty while the
// panel is not shown.
QString TScriptSession::MeasureShown() const {
  const TInfoP* Panel = FormValue->InfoP;
  if (Panel == nullptr || !Panel->isVisible()) return QString();
  const std::pair<const QLabel*, const QLabel*> Shown[] = {
      {Panel->RuikeiLabel, Panel->Ruikei}, {Panel->KyoriLabel, Panel->ChokuKyori}, {Panel->KakudoLabel, Panel->Kakudo}};
  QStringList Parts;
  for (const auto& [Caption, Value] : Shown) Parts << Caption->text().trimmed() + Value->text().trimmed();
  return Parts.join(QLatin1Char(' '));
}

QString TScriptSession::CountersLine() const {
  const TCounterPanel& Panel = *FormValue->CounterPanel;
  QStringList Figures;
  for (int i = 0; i < kCounterCaptions; ++i) {
    Figures << Panel.Label(i)->text() + QLatin1Char(' ') + Panel.Label(kCounterCaptions + i)->text();
  }
  return QStringLiteral("counters: ") + Figures.join(QLatin1Char(' ')) + QLatin1Char('\n');
}

QString TScriptSession::DrawingsReport() {
  TMainForm& F = *FormValue;
  const TMvkWorkData* Current = F.Current().CurrentDoc;
  if (Current == nullptr) return QStringLiteral("no drawing open\n");
  F.SaveDocumentState();
  QString Text = QString::fromStdString(DumpDocument(*Current));
  const auto& Documents = F.Documents();
  const int Count = static_cast<int>(Documents.size());
  if (AllDrawings && Count > 1) {
    const auto Head = [Count](int Index) { return QStringLiteral("tab %1 of %2").arg(Index + 1).arg(Count); };
    for (int i = 0; i < Count; ++i) {
      const TMvkWorkData& Doc = *Documents[static_cast<std::size_t>(i)];
      if (&Doc == Current) {
        Text.prepend(Head(i) + QStringLiteral(" (current)\n"));
      } else {
        Text += Head(i) + QLatin1Char('\n') + QString::fromStdString(DumpDocument(Doc));
      }
    }
  }
  return Text;
}

QString TScriptSession::Report() {
  TMainForm& F = *FormValue;
  // The panels of a closed window show nobody anything.
  if (ProgramEnded()) return QStringLiteral("window closed\n") + DrawingsReport();
  QString Text = DrawingsReport();
  Text += QStringLiteral("status: ") + F.StatusPanelText(1) + QLatin1Char('\n');
  Text += QStringLiteral("prompt: ") + F.MenuP->Prompt() + QLatin1Char('\n');
  Text += QStringLiteral("undo: ") + F.UndoHint() + QLatin1Char('\n');
  Text += CountersLine();
  // Only the measuring category shows the panel.
  if (const QString Measure = MeasureShown(); !Measure.isEmpty()) Text += QStringLiteral("measure: ") + Measure + QLatin1Char('\n');
  return Text;
}
