/*
 * Answers D-Bus calls with which other programs draw, print, handle files and edit names, scales,
 * survey points and parcels in the main window. Apart from raising, lowering and the closing
 * notice, a call notes its client, is refused while a dialog is open, has its arguments checked
 * and only then reaches the form or an automation helper. Drawn entities pass through AddEntity,
 * which puts them into the current lists or, while CollectMode is set, into the canvas's copy
 * lists. ZukeiSetStart sets that mode; ZukeiSetEnd clears it and starts the paste.
 */
#include "automation/MvkApp.h"

#include <QApplication>
#include <QDBusConnection>
#include <QComboBox>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabBar>
#include <algorithm>
#include <cmath>
#include <limits>

#include "automation/AutomationCollection.h"
#include "automation/AutomationPrint.h"
#include "automation/AutomationSurvey.h"
#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkServey.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkText.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/SurveyOrigin.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/LayerPanel.h"
#include "mainwindow/panels/MvkGrid.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "survey/SurveyText.h"

namespace {

// The largest text size, in millimetres, that tenths of a millimetre in 16
// bits hold.
constexpr double kMaxTextSize = 3000.0;

bool InRange(int V, int Low, int High) { return V >= Low && V <= High; }

}  // namespace

TMvkApp::TMvkApp(TMainForm& Form, QObject* Parent) : QObject(Parent), Form(Form) {}

TMvkApp::~TMvkApp() = default;

// A client counts while its connection stays on the bus: the bus says when
// it leaves, so one that called and ended warns no later close.
void TMvkApp::NoteClient() {
  // A call from inside the program has no sender to watch, and message() means something only
  // during a D-Bus call.
  if (!calledFromDBus()) return;
  const QString Name = message().service();
  if (Name.isEmpty() || Clients.contains(Name)) return;
  // Made with the first client, because only a running D-Bus call can name the connection to
  // watch.
  if (ClientWatcher == nullptr) {
    ClientWatcher = new QDBusServiceWatcher(this);
    ClientWatcher->setConnection(connection());
    ClientWatcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(ClientWatcher, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString& Gone) {
      // The name leaves the set and the watcher together, which keeps the two in step.
      Clients.remove(Gone);
      ClientWatcher->removeWatchedService(Gone);
    });
  }
  Clients.insert(Name);
  ClientWatcher->addWatchedService(Name);
}

// A modal box runs an event loop of its own in which D-Bus calls still arrive. Going on then could
// change the drawing beneath the box, so the methods ask this before they look at their arguments.
bool TMvkApp::Ready() {
  if (!mvk::ModalBoxOpen() && QApplication::activeModalWidget() == nullptr) return true;
  return Refuse(QStringLiteral("MORVEK がダイアログを表示中のため実行しませんでした。ダイアログが閉じてから呼び出してください。"),
                QDBusError::Failed);
}

// Returns false in each case, so that a check can end with "return Refuse(...)". Once the error
// reply is sent, Qt ignores the slot's own return value, which is why methods may return {} after
// a failed Ready.
bool TMvkApp::Refuse(const QString& Why, QDBusError::ErrorType Type) {
  if (calledFromDBus()) sendErrorReply(Type, Why);
  return false;
}

bool TMvkApp::Finite(std::initializer_list<double> Values) {
  for (double V : Values) {
    if (!std::isfinite(V)) return Refuse(QStringLiteral("a number argument is not finite"));
  }
  return true;
}

bool TMvkApp::Coordinates(std::initializer_list<double> Values) {
  if (!Finite(Values)) return false;
  return Small(Values, kPaperReach);
}

// Needs finite values: a NaN compares false with everything, so fabs(V) > Limit would let it pass.
// Callers run Finite first for that reason.
bool TMvkApp::Small(std::initializer_list<double> Values, double Limit) {
  for (double V : Values) {
    if (std::fabs(V) > Limit) return Refuse(QStringLiteral("a number argument is out of range"));
  }
  return true;
}

// Counts UTF-16 units, not the bytes the text takes once converted to CP932.
bool TMvkApp::Text(const QString& S, int MaxLength) {
  if (S.size() > MaxLength) return Refuse(QStringLiteral("a string argument is longer than %1 characters").arg(MaxLength));
  return true;
}

// The Valid... helpers and AddEntity use the canvas without a test of their own, so drawing
// methods must have passed this first.
bool TMvkApp::HasDocument() {
  if (Form.CanvasP != nullptr && Form.Current().CurrentDoc != nullptr) return true;
  return Refuse(QStringLiteral("no drawing is open"));
}

// ---- the common rules of the drawing methods ----

int TMvkApp::ValidGroup(short Group) const { return InRange(Group, 0, 15) ? Group : Form.CanvasP->CurGroup; }
// A number outside the range, such as -1, is the client's way to ask for the current layer; group,
// pen and line type work alike.
int TMvkApp::ValidLayer(short Layer) const { return InRange(Layer, 0, 15) ? Layer : Form.CanvasP->CurLayer; }
int TMvkApp::ValidPen(short PenNo) const { return InRange(PenNo, 1, 6) ? PenNo : Form.CanvasP->CurColor; }
int TMvkApp::ValidLineType(short LineType) const {
  return InRange(LineType, 1, 9) ? LineType : Form.CanvasP->CurLineType;
}

bool TMvkApp::AddEntity(int Kind, int Group, int Layer, std::unique_ptr<TMvkData> Data, bool Collect) {
  // Every drawing call ends here: numbers that make no shape once stored
  // (a radius or text size that becomes 0, a flatness of 0) are refused,
  // never drawn.
  if (!MakesShape(*Data)) return Refuse(QStringLiteral("the numbers make no shape"));
  TMvkCanvas& Canvas = *Form.CanvasP;
  if (Collect) {
    TMvkList* Copies = Canvas.CopyLists[static_cast<std::size_t>(Kind)].get();
    // While collecting, Group and Layer are passed over, and nothing is drawn or counted: the
    // entity waits in bucket (0, 0) until ZukeiSetEnd starts the paste.
    if (Copies != nullptr) Copies->InsertInLayer(0, 0, std::move(Data));
  } else {
    TMvkList* List = Form.Current().CurLists[static_cast<std::size_t>(Kind)];
    if (List == nullptr) return false;
    // Taken before the move, which leaves Data empty; the entity itself lives on in the list.
    TMvkData& Entity = *Data;
    List->InsertInLayer(Group, Layer, std::move(Data));
    Canvas.DrawData(Entity, 0);
    // A call from another program is no event of the window: nothing else
    // would hand what was drawn to the screen.
    Canvas.ScreenChanged();
    Form.UpdateCounters(1, Kind);
  }
  Form.SetModified(true);
  return true;
}

bool TMvkApp::AddLine(double X1, double Y1, double X2, double Y2, int Group, int Layer, int PenNo, int LineType,
                      bool Collect) {
  // Narrowed to float before MakesLine judges the length, so ends that differ only in digits a
  // float cannot hold count as the same point.
  const TFPoint Start{static_cast<float>(X1), static_cast<float>(Y1)};
  const TFPoint End{static_cast<float>(X2), static_cast<float>(Y2)};
  // A line of no length is left out without a word, as it always was.
  if (!MakesLine(Start, End)) return false;
  // The line's own group and layer must name the bucket that AddEntity puts it into.
  const int G = Collect ? 0 : Group;
  const int L = Collect ? 0 : Layer;
  auto Line = std::make_unique<TMvkLine>(Start, 0, End,
                                         static_cast<uint8_t>(LineType), static_cast<uint8_t>(PenNo), 0,
                                         static_cast<uint8_t>(L), static_cast<uint8_t>(G));
  return AddEntity(lkLines, Group, Layer, std::move(Line), Collect);
}

// ---- drawing ----

void TMvkApp::DrawLine(double X1, double Y1, double X2, double Y2, short Group, short Layer, short PenNo,
                       short LineType) {
  NoteClient();
  if (!Ready()) return;
  if (!Coordinates({X1, Y1, X2, Y2}) || !HasDocument()) return;
  AddLine(X1, Y1, X2, Y2, ValidGroup(Group), ValidLayer(Layer), ValidPen(PenNo), ValidLineType(LineType),
          CollectMode != 0);
}

// Gives 0 for a drawn line, 1 for none, and -1 without a drawing or when either number has no
// point. The line goes into the drawing even during a collection, as the last argument to AddLine
// is false.
short TMvkApp::DrawLineServeyPt(int StartPtNum, int EndPtNum, short Group, short Layer, short PenNo,
                                short LineType) {
  NoteClient();
  if (!Ready()) return {};
  if (!HasDocument()) return -1;
  const TMvkServey* Start = automation::SurveyPoint(Form, StartPtNum);
  const TMvkServey* End = automation::SurveyPoint(Form, EndPtNum);
  if (Start == nullptr || End == nullptr) return -1;
  // 1: no line, the two points lying closer than a drawing keeps a line
  // (the same point twice, or one within 0.001 mm of the other).
  const bool Drawn = AddLine(Start->GetCoord(1), Start->GetCoord(2), End->GetCoord(1), End->GetCoord(2),
                             ValidGroup(Group), ValidLayer(Layer), ValidPen(PenNo), ValidLineType(LineType), false);
  return Drawn ? 0 : 1;
}

void TMvkApp::DrawArc(double X1, double Y1, double Radius, double Proportion, double ArcStart, double ArcEnd,
                      double Slant, short Group, short Layer, short PenNo, short LineType) {
  NoteClient();
  if (!Ready()) return;
  // The radius is a length on the paper and is bounded like the coordinates; the proportion and
  // the angles are not, and get a limit of their own.
  if (!Coordinates({X1, Y1, Radius}) || !Finite({Proportion, ArcStart, ArcEnd, Slant}) ||
      !Small({Proportion, ArcStart, ArcEnd, Slant}, 1.0e6) || !HasDocument())
    return;
  // Ends without an error reply, unlike the range checks above.
  if (Radius <= 0) return;
  const bool Collect = CollectMode != 0;
  const int G = ValidGroup(Group);
  const int L = ValidLayer(Layer);
  // The constructor takes the angles in another order than this method: slant, end, start.
  auto Arc = std::make_unique<TMvkArc>(TFPoint{static_cast<float>(X1), static_cast<float>(Y1)}, 0,
                                       static_cast<float>(Slant), static_cast<float>(ArcEnd),
                                       static_cast<float>(ArcStart), static_cast<float>(Proportion),
                                       static_cast<float>(Radius), static_cast<uint8_t>(ValidLineType(LineType)),
                                       static_cast<uint8_t>(ValidPen(PenNo)), 0, static_cast<uint8_t>(Collect ? 0 : L),
                                       static_cast<uint8_t>(Collect ? 0 : G));
  AddEntity(lkArcs, G, L, std::move(Arc), Collect);
}

void TMvkApp::DrawDot(double X1, double Y1, short Group, short Layer, short PenNo) {
  NoteClient();
  if (!Ready()) return;
  if (!Coordinates({X1, Y1}) || !HasDocument()) return;
  const int G = ValidGroup(Group);
  const int L = ValidLayer(Layer);
  // A collected dot goes to bucket (0, 0) like the others: a list's entity
  // always carries its bucket's group and layer.
  auto Dot = std::make_unique<TMvkDot>(TFPoint{static_cast<float>(X1), static_cast<float>(Y1)}, 0,
                                       static_cast<uint8_t>(ValidPen(PenNo)), 0, static_cast<uint8_t>(L),
                                       static_cast<uint8_t>(G));
  AddEntity(lkDots, G, L, std::move(Dot), CollectMode != 0);
}

// ---- texts and collections ----

void TMvkApp::TextDrawing(const QString& value) {
  NoteClient();
  if (!Ready()) return;
  // Only too long a text or a missing drawing is reported; an empty text or a running collection
  // ends the call quietly. The placement puts its text into the drawing's own list, so it has no
  // place in a collection.
  if (!Text(value) || value.isEmpty() || CollectMode != 0 || !HasDocument()) return;
  // One interrupt at a time: a second would lose the command the first saved.
  if (Form.Command().InterruptMode != -1) {
    Refuse(QStringLiteral("the window is placing something else"), QDBusError::Failed);
    return;
  }
  if (!automation::StartTextPlacement(Form, value)) Refuse(QStringLiteral("no text could be made"), QDBusError::Failed);
}

// An empty text passes: the two callers sort it out themselves, each at its own point.
bool TMvkApp::TextArguments(const QString& value, double X1, double Y1, double Slant) {
  return Text(value) && Coordinates({X1, Y1}) && Finite({Slant}) && Small({Slant}, 1.0e6) && HasDocument();
}

automation::TTextSpec TMvkApp::TextSpec(double X1, double Y1, double Slant, int Kind, short Orientation,
                                        short Pos) const {
  automation::TTextSpec Spec;
  Spec.X = X1;
  Spec.Y = Y1;
  Spec.SlantDegrees = Slant;
  Spec.Kind = Kind;
  // Any value but 0 means vertical writing.
  Spec.Vertical = Orientation != 0;
  Spec.Anchor = InRange(Pos, 1, 9) ? Pos : 1;
  return Spec;
}

void TMvkApp::DrawText(const QString& value, double X1, double Y1, double Slant, short Group, short Layer,
                       short PenNo, short FNo, short Orientation, short Pos) {
  NoteClient();
  if (!Ready()) return;
  if (!TextArguments(value, X1, Y1, Slant) || value.isEmpty()) return;
  // A number outside 1 to 10 falls back on the kind of the tool buttons. The clamp keeps that from
  // being 0, the own style, which only DrawTextEx uses: 0 becomes 1.
  const int Kind = InRange(FNo, 1, 10) ? FNo : std::clamp(Form.ToolTextKind, 1, 10);
  std::unique_ptr<TMvkText> Made = automation::MakeText(*Form.CanvasP, value, TextSpec(X1, Y1, Slant, Kind, Orientation, Pos));
  // MakeText knows nothing of pens, groups or layers, so the colour is set here and the other two
  // in AddText.
  Made->Color = static_cast<uint8_t>(ValidPen(PenNo));
  AddText(std::move(Made), ValidGroup(Group), ValidLayer(Layer));
}

void TMvkApp::DrawTextEx(const QString& value, double X1, double Y1, double Slant, short Group, short Layer,
                         short PenNo, short Orientation, short Pos, double Height, double Width, double Pitch,
                         const QString& FontName, short Bold, short Italic, short UnderLine, short OutLine,
                         short BackClear) {
  NoteClient();
  if (!Ready()) return;
  if (!TextArguments(value, X1, Y1, Slant) || !Text(FontName, 255) || !Finite({Height, Width, Pitch})) return;
  // Sizes are kept in tenths of a millimetre in 16 bits; a negative height
  // or width draws nothing sensible.
  if (Height < 0 || Width < 0 || Height > kMaxTextSize || Width > kMaxTextSize || std::fabs(Pitch) > kMaxTextSize) {
    Refuse(QStringLiteral("a text size is outside 0..%1 mm").arg(kMaxTextSize));
    return;
  }
  // Tested after the sizes, so a bad size is reported even for an empty text, and before
  // SetOwnTextStyle, so an empty text leaves the style kept for later texts as it was.
  if (value.isEmpty()) return;
  automation::TOwnTextStyle Style;
  Style.Colour = ValidPen(PenNo);
  Style.Height = Height;
  Style.Width = Width;
  Style.Pitch = Pitch;
  Style.FontName = FontName;
  // Only the value 1 switches a style on. Bold with underline gives 1 | 4 = 5.
  Style.Flags = static_cast<uint8_t>((Bold == 1 ? 1 : 0) | (Italic == 1 ? 2 : 0) | (UnderLine == 1 ? 4 : 0) |
                                     (OutLine == 1 ? 8 : 0));
  // Has to come before MakeText: the text is of kind 0, whose size and font come from the entry
  // set here, and the box is measured with them.
  automation::SetOwnTextStyle(*Form.CanvasP, Style);
  std::unique_ptr<TMvkText> Made = automation::MakeText(*Form.CanvasP, value, TextSpec(X1, Y1, Slant, 0, Orientation, Pos));
  // Read back from the canvas instead of Style, because the entry holds the rounded tenths (a
  // height of 2.5 mm is 25) and, for an empty FontName, the font that took its place.
  const TCharSet& Own = Form.CanvasP->CharSets[0];
  Made->Color = static_cast<uint8_t>(Style.Colour);
  Made->SetAttr(2, Own.Height);
  Made->SetAttr(3, Own.Width);
  Made->SetAttr(4, Own.Spacing);
  Made->SetFontStyle(Style.Flags);
  Made->SetFontName(Own.FontName);
  Made->FillBack = BackClear == 1 ? 1 : 0;
  AddText(std::move(Made), ValidGroup(Group), ValidLayer(Layer));
}

void TMvkApp::AddText(std::unique_ptr<TMvkText> Made, int Group, int Layer) {
  const bool Collect = CollectMode != 0;
  // Group and layer become 0 while collecting, to agree with the bucket AddEntity chooses.
  Made->Layer = static_cast<uint8_t>(Collect ? 0 : Layer);
  Made->LayerGroup = static_cast<uint8_t>(Collect ? 0 : Group);
  AddEntity(lkTexts, Group, Layer, std::move(Made), Collect);
}

void TMvkApp::ZukeiSetStart() {
  NoteClient();
  if (!Ready()) return;
  if (!HasDocument()) return;
  // The lists are emptied by each start, so a second start without an end drops what was collected
  // so far.
  automation::StartCollection(Form);
  CollectMode = 1;
}

void TMvkApp::ZukeiSetEnd() {
  NoteClient();
  if (!Ready()) return;
  // Cleared before the checks that follow, so that later calls draw normally even when no drawing
  // is open or the paste fails. A call refused by Ready leaves the mode on, and the client can
  // call again.
  CollectMode = 0;
  if (!HasDocument()) return;
  if (!automation::PasteCollection(Form)) Refuse(QStringLiteral("the shape command is not available"), QDBusError::NotSupported);
}

// ---- files, tabs and the window ----

short TMvkApp::OpenFile(const QString& FileName) {
  NoteClient();
  if (!Ready()) return {};
  // 0 also answers an empty name and a call made during a collection, where nothing is opened.
  if (!Text(FileName, 4096) || FileName.isEmpty() || CollectMode != 0) return 0;
  const QFileInfo Info(FileName);
  if (!Info.isFile()) return 1;
  // Only the part after the last dot counts, in lower case: PLAN.JWC gives .jwc, while a.mvk.bak
  // gives .bak and is turned away with 2.
  const QString Suffix = QStringLiteral(".") + Info.suffix().toLower();
  if (Suffix != QStringLiteral(".mvk") && Suffix != QStringLiteral(".$vk") && Suffix != QStringLiteral(".jwc")) return 2;
  // The caller waits for the answer and no one may be at the screen: the
  // drawing opens as a new document even when it is open already, and what
  // the reader would say in a box goes to the status bar.
  mvk::TQuietUiHandler Quiet(
      [this](const QString& Text) { Form.SetStatusPanel(1, QString(Text).replace(QLatin1Char('\n'), QLatin1Char(' '))); },
      [this](int Panel, const QString& Text) { Form.SetStatusPanel(Panel, Text); });
  // Declared after Quiet, so it is destroyed first and the handler outlives its use. It has to
  // stay in scope until OpenDrawing is done.
  const mvk::TUiHandlerGuard QuietGuard(Quiet);
  Form.MenuP->SaveMenuState();
  Form.OpenDrawing(Info.absoluteFilePath(), -1, false);
  Form.MenuP->RestoreMenuState();
  return 0;
}

void TMvkApp::CloseFile() {
  NoteClient();
  if (!Ready()) return;
  if (CollectMode == 0) Form.Close1Click();
}

short TMvkApp::SelectFile(short Offset) {
  NoteClient();
  if (!Ready()) return {};
  if (CollectMode != 0 || Form.FilesTC == nullptr) return 0;
  // Offset counts from the current tab. With 3 tabs and the last one current (index 2), 1 leads to
  // 3 and is answered with 2, while -3 leads to -1 and is answered with 1.
  const int T = Form.FilesTC->currentIndex() + Offset;
  if (T < 0) return 1;
  if (T > Form.FilesTC->count() - 1) return 2;
  Form.FilesTC->setCurrentIndex(T);
  return 0;
}

void TMvkApp::BringFront() {
  NoteClient();
  // Ready is not asked here: raising the window changes no drawing, so it works while a dialog is
  // open.
  if (CollectMode != 0) return;
  Form.raise();
  Form.activateWindow();
}

void TMvkApp::SendBack() {
  NoteClient();
  Form.lower();
}

void TMvkApp::MvkPrint(short AutoPrint, short Orientation, int Copys) {
  NoteClient();
  if (!Ready()) return;
  if (CollectMode != 0 || !HasDocument()) return;
  // Any value but 1 hands over to the window's own print command, which gets neither Orientation
  // nor Copys.
  if (AutoPrint != 1) {
    Form.Print1Click();
    return;
  }
  QString Error;
  // Fewer than one copy is taken as one. The reason written into Error is what the client receives
  // as the error reply.
  if (!automation::PrintCurrentDrawing(Form, Orientation, Copys < 1 ? 1 : Copys, Error))
    Refuse(Error, QDBusError::Failed);
}

// ---- names and scales ----

QString TMvkApp::GetLayerName(short Group, short Layer) {
  NoteClient();
  if (!Ready()) return {};
  // Numbers out of range give an empty name, not an error reply.
  if (!InRange(Group, 0, 15) || !InRange(Layer, 0, 15)) return QString();
  return mvk::Cp932ToQString(Form.Current().LayerNameTable[static_cast<std::size_t>(Group)][static_cast<std::size_t>(Layer)]);
}

short TMvkApp::SetLayerName(short Group, short Layer, const QString& NewName) {
  NoteClient();
  if (!Ready()) return {};
  if (!Text(NewName)) return -1;
  if (!InRange(Group, 0, 15) || !InRange(Layer, 0, 15)) return -1;
  // Cut twice, as the limit holds for characters and for bytes: eight kanji pass left(8) but take
  // 16 bytes in CP932, so only four of them stay.
  const std::string Name = mvk::Cp932Truncate(mvk::QStringToCp932(NewName.left(8)), 8);
  Form.Current().LayerNameTable[static_cast<std::size_t>(Group)][static_cast<std::size_t>(Layer)] = Name;
  // The layer panel and the name box show the current group only; for other groups the table alone
  // changes.
  if (Form.CanvasP != nullptr && Group == Form.CanvasP->CurGroup) {
    if (Form.LayerPanel != nullptr && Form.LayerPanel->LayerGrid != nullptr)
      Form.LayerPanel->LayerGrid->LayerNames[static_cast<std::size_t>(Layer)] = Name;
    if (Layer == Form.CanvasP->CurLayer && Form.LayerNameEdit != nullptr)
      Form.LayerNameEdit->setText(mvk::Cp932ToQString(Name));
  }
  return 0;
}

QString TMvkApp::GetGroupName(short Group) {
  NoteClient();
  if (!Ready()) return {};
  if (!InRange(Group, 0, 15)) return QString();
  return mvk::Cp932ToQString(Form.Current().GroupNames[static_cast<std::size_t>(Group)]);
}

short TMvkApp::SetGroupName(short Group, const QString& NewName) {
  NoteClient();
  if (!Ready()) return {};
  // Drawing files keep a group name in a 255-byte string.
  if (!Text(NewName, 255)) return -1;
  if (!InRange(Group, 0, 15)) return -1;
  // Cut as the group dialog cuts the names typed into it.
  Form.Current().GroupNames[static_cast<std::size_t>(Group)] =
      mvk::Cp932Truncate(mvk::QStringToCp932(NewName), TGroupDlg::GroupNameBytes);
  // The dialog keeps names of its own for display, so they are brought up to date when it exists.
  if (Form.GroupDialog != nullptr) {
    if (Form.GroupDialog->GroupGrid != nullptr)
      Form.GroupDialog->GroupGrid->LayerNames[static_cast<std::size_t>(Group)] = Form.Current().GroupNames[static_cast<std::size_t>(Group)];
    if (Form.CanvasP != nullptr && Group == Form.CanvasP->CurGroup && Form.GroupDialog->GroupNameEdit != nullptr)
      Form.GroupDialog->GroupNameEdit->setText(NewName);
  }
  return 0;
}

double TMvkApp::GetGroupScale(short Group) {
  NoteClient();
  if (!Ready()) return {};
  if (!InRange(Group, 0, 15)) return -1;
  // The double nearest the kept hundredths: 1.15 reads as 1.15.
  return Form.Current().GroupScales[static_cast<std::size_t>(Group)] / 100.0;
}

short TMvkApp::SetGroupScale(short Group, double NewScale) {
  NoteClient();
  if (!Ready()) return {};
  if (!Finite({NewScale})) return -1;
  // During a collection the scale stays as it is, and the client still gets 0.
  if (CollectMode != 0) return 0;
  // The scale box and the settings dialog refuse a scale the drawing
  // cannot keep (0.001 would store 0): so does this door.
  if (!InRange(Group, 0, 15) || !IsStorableScale(NewScale)) return -1;
  // Kept holds hundredths: a scale of 2.5 is 250, which GetGroupScale divides back to 2.5.
  const int32_t Kept = StoredGroupScale(NewScale);
  Form.Current().GroupScales[static_cast<std::size_t>(Group)] = Kept;
  if (Form.CanvasP != nullptr && Group == Form.CanvasP->CurGroup) {
    // Taken from Kept, not from NewScale, so that the canvas works with the very scale the drawing
    // stores. InvScale is derived from it and has to be renewed along with it.
    Form.CanvasP->DrawScale = GroupScaleValue(Kept);
    Form.Current().InvScale = 1.0L / Form.CanvasP->DrawScale;
    if (Form.ScaleBox != nullptr) Form.ScaleBox->setEditText(GroupScaleText(Kept));
  }
  return 0;
}

// ---- survey points and parcels ----

int TMvkApp::ServeyPtCount() {
  NoteClient();
  if (!Ready()) return {};
  // The count is the highest number plus one: a client runs from 1 to the count less one and meets
  // -1 from GetServeyPt at the gaps.
  return automation::SurveyPointCount(Form);
}

int TMvkApp::GetServeyPt(int Num, QString& Name, double& X, double& Y, double& H, short& ProtMark,
                           short& ServeyType, double& MarkSize, QString& ServeySign, QString& Memo, short& HKeta) {
  NoteClient();
  if (!Ready()) return {};
  // The outputs are cleared first, so that a missing point, answered with -1, hands back empty
  // values. A point that exists is answered with its own number.
  Name.clear();
  ServeySign.clear();
  Memo.clear();
  X = Y = H = MarkSize = 0;
  ProtMark = ServeyType = HKeta = 0;
  automation::TSurveyPointValues V;
  if (!automation::ReadSurveyPoint(Form, Num, V)) return -1;
  Name = V.Name;
  X = V.X;
  Y = V.Y;
  H = V.H;
  ProtMark = V.ProtMark;
  ServeyType = V.ServeyType;
  MarkSize = V.MarkSize;
  ServeySign = V.ServeySign;
  Memo = V.Memo;
  HKeta = V.HKeta;
  return Num;
}

void TMvkApp::SetServeyPt(int Num, const QString& Name, double X, double Y, double H, short ProtMark,
                          short ServeyType, double MarkSize, const QString& ServeySign, const QString& Memo,
                          short HKeta) {
  NoteClient();
  if (!Ready()) return;
  // The coordinates and elevation a survey point may take (the single
  // point dialog's and the table's bounds).
  if (!Text(Name, 255) || !Text(ServeySign, 255) || !Text(Memo, 255) || !Finite({X, Y, H, MarkSize}) ||
      !Small({X, Y}, survey::LargestCoordinate) || !Small({H}, survey::LargestElevation))
    return;
  // The point list grows to the number asked for, so without this bound one call could allocate
  // slots without limit.
  if (Num > MaxSurveyPointNumber) {
    Refuse(QStringLiteral("survey point number %1 is beyond %2").arg(Num).arg(MaxSurveyPointNumber));
    return;
  }
  if (HKeta < 0 || HKeta > 9) {
    Refuse(QStringLiteral("HKeta %1 is outside 0..9").arg(HKeta));
    return;
  }
  if (Num < 1 || !HasDocument()) return;
  automation::TSurveyPointValues V;
  V.Name = Name;
  V.X = X;
  V.Y = Y;
  V.H = H;
  // A mark or type out of range is replaced by the default of TSurveyPointValues, 3 or 1, while a
  // bad HKeta is refused above.
  V.ProtMark = InRange(ProtMark, 0, 12) ? ProtMark : 3;
  V.ServeyType = InRange(ServeyType, 0, 9) ? ServeyType : 1;
  V.MarkSize = (MarkSize <= 0 || MarkSize > 100) ? 1.0 : MarkSize;
  V.ServeySign = ServeySign;
  V.Memo = Memo;
  V.HKeta = HKeta;
  if (!automation::WriteSurveyPoint(Form, Num, V)) {
    Refuse(QStringLiteral("the survey point would lie off the paper"));
    return;
  }
  // WriteSurveyPoint has drawn the point on the canvas already; this brings it to the screen.
  Form.CanvasP->ScreenChanged();
  Form.SetModified(true);
}

void TMvkApp::DelServeyPt(int Num) {
  NoteClient();
  if (!Ready()) return;
  if (!HasDocument()) return;
  if (!automation::DeleteSurveyPoint(Form, Num)) return;
  // What is gone cannot be drawn over singly, as a written point can, so the whole view is
  // repainted.
  Form.CanvasP->Invalidate();
  Form.SetModified(true);
}

void TMvkApp::ClearServeyPt() {
  NoteClient();
  if (!Ready()) return;
  // With neither points nor parcels to clear, the drawing is not marked as modified.
  if (!HasDocument() || !automation::ClearSurveyPoints(Form)) return;
  Form.CanvasP->Invalidate();
  Form.SetModified(true);
}

void TMvkApp::SetServeyOrigin(double Sx, double Sy, double Azimuth, double Px, double Py) {
  NoteClient();
  if (!Ready()) return;
  // Only Px and Py are held to the reach of the paper. Sx and Sy are survey coordinates and go to
  // SurveyOriginRefusal as part of Origin.
  if (!Coordinates({Px, Py}) || !Finite({Azimuth}) || !Small({Azimuth}, 1.0e6) || !HasDocument()) return;
  float Angle = static_cast<float>(Azimuth);
  // One turn is added and no more: -90 becomes 270, while -400 becomes -40 and is left to the
  // judgement below.
  if (Angle < 0) Angle += 360.0f;
  const TSurveyOrigin Origin{TFPoint{static_cast<float>(Px), static_cast<float>(Py)}, Sx, Sy, Angle};
  // Judged as the window's base-point dialog judges it: all or nothing.
  if (const QString Why = SurveyOriginRefusal(Form, Origin); !Why.isEmpty()) {
    Refuse(Why);
    return;
  }
  TCurrentDocValues& C = Form.Current();
  C.SurveyOriginPoint = Origin.Point;
  C.SurveyOriginX = Sx;
  C.SurveyOriginY = Sy;
  C.SurveyAxisAngle = Angle;
  // The points keep their survey coordinates, but their paper positions follow from the four
  // values above, so these must all be set before the points are moved.
  automation::RepositionSurveyPoints(Form);
}

int TMvkApp::KakutiCount() {
  NoteClient();
  if (!Ready()) return {};
  return automation::ParcelCount(Form);
}

short TMvkApp::GetKakuti(int Num, QString& Name, QString& Timoku, QString& Owner, double& Area, short& Visible) {
  NoteClient();
  if (!Ready()) return {};
  Name.clear();
  Timoku.clear();
  Owner.clear();
  Area = 0;
  Visible = 0;
  const TMvkKakuti* Parcel = automation::Parcel(Form, Num);
  if (Parcel == nullptr) return -1;
  // A parcel may lack any of these labels; LabelText then gives an empty string.
  Name = automation::LabelText(Parcel->NameLabel.get());
  Timoku = automation::LabelText(Parcel->CategoryLabel.get());
  Owner = automation::LabelText(Parcel->OwnerLabel.get());
  Area = Parcel->Area;
  Visible = Parcel->Active != 0 ? 1 : 0;
  return 0;
}

short TMvkApp::SetKakutiVisible(int Num, short Visible) {
  NoteClient();
  if (!Ready()) return {};
  TMvkKakuti* Parcel = automation::Parcel(Form, Num);
  // Parcel has checked the canvas, the list and the number, so past this line CanvasP can be used
  // without a test.
  if (Parcel == nullptr) return -1;
  Parcel->Active = Visible == 1 ? 1 : 0;
  Form.CanvasP->Invalidate();
  Form.SetModified(true);
  return 0;
}

short TMvkApp::DelKakuti(int Num) {
  NoteClient();
  if (!Ready()) return {};
  // Taken before the deletion, as the answer below depends on whether Num was the last number
  // then.
  const int Count = automation::ParcelCount(Form);
  if (Num < 1 || Num > Count) return -1;
  automation::DeleteParcel(Form, Num);
  Form.CanvasP->Invalidate();
  // The answer tells where the parcel stood: 0 first, 2 last, 1 between. With 3 parcels, deleting
  // number 2 gives 1 and number 3 gives 2. The first place is tested first, so a sole parcel gives
  // 0.
  if (Num == 1) return 0;
  return Num == Count ? 2 : 1;
}

void TMvkApp::ClearKakuti() {
  NoteClient();
  if (!Ready()) return;
  if (Form.CanvasP == nullptr || Form.CanvasP->Parcels == nullptr) return;
  // The survey points stay, whereas ClearServeyPt takes the parcels along with the points.
  Form.CanvasP->Parcels->clear();
  Form.CanvasP->Invalidate();
}

void TMvkApp::NoticeCloseOk() {
  // The caller is done with the window: it no longer counts as a client.
  Clients.clear();
  // The watcher itself stays for later use. This method leaves out NoteClient, which would enter
  // the caller again; any later call that notes its client does so.
  if (ClientWatcher != nullptr) ClientWatcher->setWatchedServices({});
}
