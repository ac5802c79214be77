// The start-up sequence of the main window, from the application hooks to
// what the command line names.

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "core/MvkNewDrawing.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkDxfFile.h"
#include "files/MvkJwcFile.h"
#include "files/MvkSxfFile.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/RecentFolders.h"
#include "mainwindow/MorvekMainCommandLine.h"
#include "mainwindow/MvkSettingsKeys.h"
#include "platform/RegularFile.h"
#include "platform/UiServices.h"

namespace {

// Screen cursor slots of the program's own cursors.
constexpr TCursor kMoveCursorSlot = 7;
constexpr TCursor kGestureLabelCursorSlot = 20;

QColor ScreenColour(TColor C) {  // C is 0x00BBGGRR
  return QColor(static_cast<int>(C & 0xFF), static_cast<int>((C >> 8) & 0xFF), static_cast<int>((C >> 16) & 0xFF));
}

// A stored size comes from a file anyone may edit, or from a larger screen:
// the window never starts larger than the screen it is on, nor smaller
// than a usable minimum.
QSize BoundedWindowSize(QSize Stored, const QScreen* Screen) {
  const QSize Minimum(320, 240);
  const QSize Maximum = Screen ? Screen->availableGeometry().size() : QSize(4096, 4096);
  return Stored.expandedTo(Minimum).boundedTo(Maximum.expandedTo(Minimum));
}

}  // namespace

TStartupResult TMainForm::FormCreate(const TStartupOptions& Options) {
  AppDirValue = Options.ProgramFolder;
  DataDirValue = Options.DataFolder;
  // Drawings of these formats open from the command line and the menus.
  RegisterJwcDrawingFormat();
  RegisterDxfDrawingFormat();
  RegisterSxfDrawingFormats();

  // The hint windows go when the program loses the focus; mouse moves
  // outside the layer panel finish a layer-panel click.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState S) {
    if (S != Qt::ApplicationActive) HintWindow->hide();
  });
  qApp->installEventFilter(this);

  MacroLines.clear();
  CurrentValue.UndoHint = QStringLiteral("データ無");
  UndoBtn->setToolTip(CurrentValue.UndoHint);
  CommandValue.AngleInputState = 5;
  MakePaperFrame(true);
  PaperFrame = std::make_unique<TMvkLine>(TFPoint{}, 0, TFPoint{}, 1, 9, stNormal, 0, 0);
  PrintAreaFrame = std::make_unique<TMvkLine>(TFPoint{}, 0, TFPoint{}, 2, 9, stNormal, 0, 0);
  CanvasP->RegisterCursor(kMoveCursorSlot, QCursor(Qt::SizeAllCursor));

  if (!ReadSettings()) return {false, 1};
  ApplySettings();
  RemoveStaleSaveTemporariesOfRecentFiles();

  PrintSetIndex = 0;
  PaintEnabled = true;
  CommandValue.CmdMode = 0;
  CommandValue.InterruptMode = -1;
  SimpleTableSize = QPoint(5, 4);
  SettingsTemplateDoc = NewDrawing(std::string(), std::string());
  if (!CreateFirstDocument(true)) return {false, 1};
  MenuBtnsBtnClick();
  OpenCommandLine(Options.Arguments);
  if (Settings.PanelShowMode == 1) {
    GroupDlg->show();
    DockIntoSidePanel(GroupDlg, false);
    FormResize();
  }
  return {};
}

// A store that cannot be read leaves nothing to start from: the user is
// told to set the program up again and the program ends.
bool TMainForm::ReadSettings() {
  const TSettingsStatus Status = Settings.Read(AppDirValue);
  if (Status) return true;
  // The file is left as it is; the message names it and what is wrong, so
  // that it can be mended or removed by hand.
  QString Text = mvksettings::kRegistryMissingMessage;
  if (!Status.Error.isEmpty()) Text += QLatin1Char('\n') + Status.Error;
  mvk::Ui().MessageBox(Text, QString(), mvk::TMsgButtons::Yes, mvk::TMsgIcon::Error);
  return false;
}

void TMainForm::ApplySettings() {
  // An App Paths entry names another program folder than the executable's.
  if (!Settings.AppDir.isEmpty()) AppDirValue = Settings.AppDir;
  StartAutoSaveTimer();
  CanvasP->Colors = Settings.ColorTable();
  CanvasP->Color = Settings.BackColor;
  QPalette BackPalette = CanvasBackP->palette();
  BackPalette.setColor(QPalette::Window, ScreenColour(Settings.BackColor));
  CanvasBackP->setPalette(BackPalette);
  if (Settings.ShotCutKeys) MenuBtns->KeyChars = *Settings.ShotCutKeys;
  LoadCursors();
  if (Settings.CrossCursor) CanvasP->SetToolCursor(CrosshairCursorMode);
  if (Settings.FormSizeSave && Settings.FormWidth && Settings.FormHeight) {
    resize(BoundedWindowSize(QSize(*Settings.FormWidth, *Settings.FormHeight), screen()));
    if (const QScreen* S = screen()) move(S->availableGeometry().center() - rect().center());
  }
}

// Cursor files named in the settings go into slots 1..6; the program's own
// gesture and tool cursors into slots 10..18 and 20.
void TMainForm::LoadCursors() {
  for (int i = 0; i < 6; ++i) {
    const std::optional<QString>& File = Settings.Cursors[static_cast<std::size_t>(i)];
    if (File) InstallCursor(i + 1, *File);
  }
  static const Qt::CursorShape kOwnCursors[] = {
      Qt::CrossCursor,     Qt::PointingHandCursor, Qt::SizeAllCursor,  Qt::SizeHorCursor,
      Qt::SizeVerCursor,   Qt::SizeBDiagCursor,    Qt::SizeFDiagCursor, Qt::UpArrowCursor,
      Qt::WhatsThisCursor};
  for (int i = 0; i < 9; ++i) CanvasP->RegisterCursor(10 + i, QCursor(kOwnCursors[i]));
  CanvasP->RegisterCursor(kGestureLabelCursorSlot, QCursor(Qt::PointingHandCursor));
  MDMenuP->setCursor(CanvasP->CursorFor(kGestureLabelCursorSlot));
}

// A file that cannot be read leaves the system's standard cursor, as "0"
// (the standard cursor chosen) does; a named pipe or a device under the
// setting's name is refused by the check instead of holding up the start.
void TMainForm::InstallCursor(int Pen, const QString& Choice) {
  QString Reason;
  const QImage Image = Choice == QLatin1String("0") ? QImage() : mvk::ReadImageFile(Choice, Reason);
  CanvasP->RegisterCursor(Pen, Image.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(QPixmap::fromImage(Image)));
}

void TMainForm::OpenCommandLine(const QStringList& Arguments) {
  const TCommandLine Line = ParseCommandLine(Arguments);
  const TMvkWorkData* StartDocument = CurrentValue.CurrentDoc;
  if (Line.Kind == TCommandLine::Drawing) {
    OpenDrawing(Line.Path, -1);
  } else if (Line.Kind == TCommandLine::WorkGroup) {
    WorkGroupPath = Line.Path;
    // A group that could not be read is not the one its commands save to.
    if (!LoadWorkGroup(Line.Path, WorkGroupMemo)) WorkGroupPath.clear();
  } else {
    return;
  }
  // The untitled drawing made at start-up only stands in until a drawing
  // is there: what the command line opened takes its place instead of
  // leaving an empty tab beside it. Nothing can have changed it yet; when
  // nothing opened it stays.
  if (DocumentList.size() > 1 && DocumentList.front().get() == StartDocument &&
      CurrentValue.CurrentDoc != StartDocument && StartDocument->Modified == 0) {
    DiscardDocument(0);
  }
  MenuP->SetCommandMenu(TMvkMenuBtn::FileCategory);
}

// The application's mouse-move hook: after a click in the layer panel the
// canvas is repainted once the mouse leaves towards the canvas.
bool TMainForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (PreviewKey(Watched, Event)) return true;
  if (Event->type() == QEvent::Show) PlaceUnplacedWindow(Watched);
  if (Event->type() == QEvent::MouseMove && CommandValue.RubberMode == 2 && LyrPanel != nullptr) {
    const QPoint Global = static_cast<QMouseEvent*>(Event)->globalPosition().toPoint();
    const QRect Layer(LyrPanel->mapToGlobal(QPoint(0, 0)), LyrPanel->size());
    if (Global.x() > Layer.right() || Global.y() < Layer.top()) CanvasP->Invalidate();
  }
  if (Watched == ScaleBox || (ScaleBox != nullptr && Watched == ScaleBox->lineEdit())) {
    return ScaleBoxEvent(Event);
  }
  return QMainWindow::eventFilter(Watched, Event);
}
