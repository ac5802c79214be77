#pragma once
// TMORVEKcontrol: the viewer control that other programs embed. A read-only
// drawing viewer: the host names a drawing through FileName, the control
// reads it with the program's readers, paints it group by group and layer by
// layer as its display settings (TGrpDlg) say, zooms with the wheel and
// offers a right-button menu (load a file through the file browser, the
// version box, the display settings). A freehand pen draws on the screen
// only. Nothing is ever written to a drawing file.
//
// The control is a QWidget exported by the shared library MorvekXcontrol;
// this header needs nothing but Qt, so a host includes it alone. Hosts that
// are not written in C++ use the C entry points of MorvekXcontrol.h.
//
// Properties are Qt properties as well, so a host (and the property page)
// can reach them by name through the meta-object, as a dispatch interface
// would. Events go to the host's sink (IMORVEKcontrolEvents) only while one
// is connected.
//
// Each control has its own document and its own display-settings dialog:
// several controls in one process never share or free each other's.

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#define MORVEKX_EXPORT __attribute__((visibility("default")))

class QAction;
class QMenu;
class QProgressBar;
class TGrpDlg;
class TMvkCanvas;
class TMvkFileCtrl;
class TMvkWorkData;

// The enumerations of the type library.
enum class TxActiveFormBorderStyle : int { afbNone, afbSingle, afbSunken, afbRaised };
enum class TxPrintScale : int { poNone, poProportional, poPrintToFit };
enum class TxMouseButton : int { mbLeft, mbRight, mbMiddle };

// The identities under which the control is registered.
namespace morvekx {
inline constexpr const char* LibId = "{FDA9D035-FA37-4FE3-8C52-4A30B3635F66}";
inline constexpr const char* ControlClsid = "{766C7E14-8C79-41C9-B647-DF0C640D35AB}";
inline constexpr const char* ControlIid = "{7BC540B3-288C-4515-A6DA-C3A2882D869E}";
inline constexpr const char* EventsIid = "{9F2AA731-084D-4E8D-98E7-B06EBFF2DF27}";
inline constexpr const char* PropertyPageClsid = "{60175C25-E534-48C3-A77D-515C05020447}";
inline constexpr const char* ProgId = "MorvekXcontrol.MORVEKcontrol";
}  // namespace morvekx

// The host's event sink. Every event has an empty default, so a sink
// overrides only what it wants.
class MORVEKX_EXPORT IMORVEKcontrolEvents {
 public:
  virtual ~IMORVEKcontrolEvents();
  virtual void OnActivate() {}
  virtual void OnClick() {}
  // Never raised: the control exists before a host can connect.
  virtual void OnCreate() {}
  virtual void OnDblClick() {}
  virtual void OnDestroy() {}
  virtual void OnDeactivate() {}
  // The character typed; the low byte of what the sink leaves is the key.
  virtual void OnKeyPress(int16_t& Key) { (void)Key; }
  virtual void OnPaint() {}
  // A drawing could not be read: the file and why. The view keeps what it
  // showed before (nothing, when no drawing was read yet).
  virtual void OnReadError(const QString& FileName, const QString& Reason) {
    (void)FileName;
    (void)Reason;
  }
};

class MORVEKX_EXPORT TMORVEKcontrol : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString FileName READ GetFileName WRITE SetFileName)
  Q_PROPERTY(bool CanSizeing READ GetCanSizeing WRITE SetCanSizeing)
  Q_PROPERTY(int ObjHeight READ GetObjHeight WRITE SetObjHeight)
  Q_PROPERTY(int ObjWidth READ GetObjWidth WRITE SetObjWidth)
  Q_PROPERTY(QString pptHeight READ GetPptHeight WRITE SetPptHeight)
  Q_PROPERTY(QString pptWidth READ GetPptWidth WRITE SetPptWidth)
  Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)
  Q_PROPERTY(bool Enabled READ GetEnabled WRITE SetEnabled)

 public:
  // The design size of the form's client area.
  static constexpr int DesignWidth = 363;
  static constexpr int DesignHeight = 312;
  static constexpr int GaugeHeight = 17;
  // Paints are drawn only below this zoom (pixels per millimetre).
  static constexpr long double MaxPaintZoom = 1200.0L;
  // The settings key read at creation (HKEY_LOCAL_MACHINE), never written.
  static const QString SettingsKey;

  explicit TMORVEKcontrol(QWidget* Parent = nullptr);
  ~TMORVEKcontrol() override;

  // ---- the host's event sink (not owned; null disconnects) ----
  void EventSinkChanged(IMORVEKcontrolEvents* Sink);

  // ---- IMORVEKcontrol: the standard members ----
  bool GetVisible() const { return !isHidden(); }
  void SetVisible(bool Value) { setVisible(Value); }
  bool AutoScroll = false;
  bool AutoSize = false;
  TxActiveFormBorderStyle AxBorderStyle = TxActiveFormBorderStyle::afbNone;
  QString GetCaption() const { return windowTitle(); }
  void SetCaption(const QString& Value) { setWindowTitle(Value); }
  // The form's own colour (0x00BBGGRR), hidden behind the panel.
  uint32_t GetColor() const;
  void SetColor(uint32_t Value);
  QFont GetFont() const { return font(); }
  void SetFont(const QFont& Value) { setFont(Value); }
  bool KeyPreview = false;
  int32_t PixelsPerInch = 96;
  TxPrintScale PrintScale = TxPrintScale::poProportional;
  bool Scaled = true;
  bool GetActive() const { return isActiveWindow(); }
  bool GetDropTarget() const { return acceptDrops(); }
  void SetDropTarget(bool Value) { setAcceptDrops(Value); }
  QString HelpFile;
  bool ScreenSnap = false;
  int32_t SnapBuffer = 10;
  bool GetDoubleBuffered() const { return true; }
  void SetDoubleBuffered(bool) {}  // Qt always draws double-buffered
  bool GetAlignDisabled() const { return false; }
  int32_t GetVisibleDockClientCount() const { return 0; }
  bool GetEnabled() const { return isEnabled(); }
  void SetEnabled(bool Value) { setEnabled(Value); }
  // Shows the version box modally.
  void AboutBox();

  // ---- IMORVEKcontrol: the control's own members ----
  QString GetFileName() const { return FileName; }
  // Stores the path, loads it and repaints the control at once.
  void SetFileName(const QString& Value);
  bool GetCanSizeing() const { return CanSizeing; }
  void SetCanSizeing(bool Value);
  int GetObjHeight() const { return ObjHeight; }
  int GetObjWidth() const { return ObjWidth; }
  // Resizes the control even while the host may not.
  void SetObjHeight(int Value);
  void SetObjWidth(int Value);
  // Twentieths of a point per pixel times the recorded size, "%5.1f".
  QString GetPptHeight() const;
  QString GetPptWidth() const;
  void SetPptHeight(const QString&) {}
  void SetPptWidth(const QString&) {}
  static QString PptText(int Size, int ScreenWidth);

  // ---- the freehand pen ----
  bool UsesPen = false;
  uint32_t PenColor = 0;
  int PenWidth = 1;

  // ---- loading and painting ----
  // Reads Path and makes it the shown drawing; false (the drawing shown
  // before stays, the error event is raised) when it cannot be read.
  // Unattended (a path the host put): what a reader would say in a box goes
  // to the host's OnReadError instead, as no one may see a box.
  bool LoadDrawing(const QString& Path, bool Unattended = false);
  // Paints now what a repaint would show and returns the canvas's screen.
  QImage Snapshot();
  // What the control shows on screen, frame and all, saved as a PNG at
  // Path through the write check; false with Reason (Japanese) when Path
  // is no file to write or cannot be written.
  bool SaveShot(const QString& Path, QString& Reason);

  // The per-user folder of the file browser's registered folders.
  QString DataFolder;
  QString ViewerStartFolder;

  // ---- components (public for hosts' tests) ----
  QWidget* CanvasBackP = nullptr;
  TMvkCanvas* CanvasP = nullptr;
  QProgressBar* Gauge = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* MenuReadFile = nullptr;
  QAction* MenuAboutBox = nullptr;
  QAction* N1 = nullptr;
  TGrpDlg* GrpDlg = nullptr;
  TMvkWorkData* CurrentDocument() const { return ViewerDocument.get(); }
  uint8_t SurveyGroup = 0;
  std::array<std::string, 10> SurveyKindNames;

  // ---- handlers ----
  void FormMouseWheel(int WheelDelta, QPoint MousePos);
  bool FormCanResize(int NewWidth, int NewHeight);
  void CanvasPMouseDown(int Button, int X, int Y, bool LeftHeld);
  void CanvasPMouseMove(int X, int Y, bool LeftHeld);
  void CanvasPMouseUp(int Button, int X, int Y);
  void MenuReadFileClick();
  void MenuAboutBoxClick();
  void N1Click();
  void CanvasPMvkPaint();

 protected:
  void changeEvent(QEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  // The canvas's wheel turns, left unhandled for the host.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void ActiveFormCreate();
  void BuildComponents();
  void ReadRegistryColors();
  void ApplyCanResize();
  // A hidden control gets no layout: its canvas takes the control's size.
  void SyncCanvasSize();
  void AttachViewerDocument();
  void HandOnSettings(TMvkWorkData& Doc);
  void RaiseReadError(const QString& Path, const QString& Reason);
  bool ReadInto(const QString& Path, TMvkWorkData& Doc, QString& Reason);
  // Paint helpers.
  bool GroupSearchable(int G) const;
  bool GroupShown(int G) const;
  bool LayerFull(int G, int L) const;
  bool LayerGrey(int G, int L) const;
  int FramedModeOf(int G, int L) const;

  IMORVEKcontrolEvents* EventSink = nullptr;
  QString FileName;
  bool CanSizeing = true;
  int ObjHeight = 0;
  int ObjWidth = 0;
  bool Resizing = false;  // a resize made by the ObjHeight / ObjWidth puts
  std::unique_ptr<TMvkFileCtrl> MvkFileCtrl1;
  std::unique_ptr<TMvkWorkData> ViewerDocument;
};
