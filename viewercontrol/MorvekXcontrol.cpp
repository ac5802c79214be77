// The C entry points: each checks its handle, runs the control's member and
// turns anything thrown inside into the call's failure code, as the
// framework's safe calls do.

#include "viewercontrol/MorvekXcontrol.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <cstring>
#include <memory>

#include "platform/RegularFile.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiHandler.h"
#include "viewercontrol/MORVEKcontrolImpl1.h"
#include "viewercontrol/MorvekXRegistration.h"

namespace {

// The host's C events as the control's sink.
class TCEventSink final : public IMORVEKcontrolEvents {
 public:
  // Copies the struct, so the host's own may go away after the call; the functions and the User
  // pointer in it must stay valid for as long as the sink is in use.
  explicit TCEventSink(const TMorvekXEvents& E) : Events(E) {}
  void OnActivate() override { Call(Events.OnActivate); }
  void OnClick() override { Call(Events.OnClick); }
  void OnDblClick() override { Call(Events.OnDblClick); }
  void OnDestroy() override { Call(Events.OnDestroy); }
  void OnDeactivate() override { Call(Events.OnDeactivate); }
  // The host gets the address of the key itself and can change it for the caller.
  void OnKeyPress(int16_t& Key) override {
    if (Events.OnKeyPress != nullptr) Events.OnKeyPress(Events.User, &Key);
  }
  void OnPaint() override { Call(Events.OnPaint); }
  void OnReadError(const QString& FileName, const QString& Reason) override {
    if (Events.OnReadError == nullptr) return;
    // The UTF-8 buffers are temporaries that live only until the callback returns, so a host that
    // wants to keep the texts must copy them.
    Events.OnReadError(Events.User, FileName.toUtf8().constData(), Reason.toUtf8().constData());
  }

 private:
  // Events the host left null are skipped.
  void Call(void (*Event)(void*)) {
    if (Event != nullptr) Event(Events.User);
  }
  TMorvekXEvents Events;
};

// Qt widgets need an application object. A host that already runs one keeps it, and otherwise one
// is made on first use.
void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  // QApplication keeps references to the argument count and array for its whole life, so they must
  // be static rather than locals.
  static int Argc = 1;
  static char Name[] = "MorvekXcontrol";
  static char* Argv[] = {Name, nullptr};
  // Lives until the process ends, like an application of the host's own.
  static auto* App = new QApplication(Argc, Argv);
  (void)App;
}

// Runs Body on the control, catching whatever it throws.
template <class TBody>
long Safe(TMorvekXcontrol* Control, TBody Body);

}  // namespace

// What the host holds as an opaque handle. The widget is guarded rather than owned, because a Qt
// parent may delete it first; the handle then remains valid memory with a null Control. The sink
// is owned here, since the control is given only a plain pointer to it. The type sits outside the
// unnamed namespace because the C interface names it.
struct TMorvekXcontrol {
  QPointer<TMORVEKcontrol> Control;
  std::unique_ptr<IMORVEKcontrolEvents> Sink;
};

namespace {

// A null handle, or one whose widget is already gone, gives MORVEKX_E_INVALIDARG before Body runs.
// The catch keeps C++ exceptions from crossing into a C host.
template <class TBody>
long Safe(TMorvekXcontrol* Control, TBody Body) {
  if (Control == nullptr || Control->Control.isNull()) return MORVEKX_E_INVALIDARG;
  try {
    return Body(*Control->Control);
  } catch (...) {
    return MORVEKX_E_FAIL;
  }
}

// Copies Text as UTF-8, cut to fit and always terminated when there is a buffer. Needed gets the
// full byte count without the terminator, so a complete copy takes Needed + 1 bytes. A 10-byte
// text with Size 4 stores 3 bytes and a null, sets Needed to 10 and still returns MORVEKX_S_OK.
long CopyText(const QString& Text, char* Buffer, int32_t Size, int32_t* Needed) {
  const QByteArray Bytes = Text.toUtf8();
  if (Needed != nullptr) *Needed = static_cast<int32_t>(Bytes.size());
  // Without a usable buffer the call is a pure size query, which makes sense only if Needed can
  // take the answer.
  if (Buffer == nullptr || Size <= 0) return Needed != nullptr ? MORVEKX_S_OK : MORVEKX_E_INVALIDARG;
  const auto N = static_cast<std::size_t>(std::min<qsizetype>(Bytes.size(), Size - 1));
  std::memcpy(Buffer, Bytes.constData(), N);
  Buffer[N] = '\0';
  return MORVEKX_S_OK;
}

// Value is written only after Getter has returned, so a failed call leaves the host's variable
// unchanged.
template <class TValue, class TGet>
long Get(TMorvekXcontrol* Control, TValue* Value, TGet Getter) {
  if (Value == nullptr) return MORVEKX_E_INVALIDARG;
  return Safe(Control, [&](TMORVEKcontrol& C) {
    *Value = static_cast<TValue>(Getter(C));
    return MORVEKX_S_OK;
  });
}

// Success means only that the setter returned without throwing.
template <class TPut>
long Put(TMorvekXcontrol* Control, TPut Putter) {
  return Safe(Control, [&](TMORVEKcontrol& C) {
    Putter(C);
    return MORVEKX_S_OK;
  });
}

}  // namespace

extern "C" {

// Parent must be a QWidget pointer passed as void*, or null for a top-level viewer; a pointer to
// another base of the same object would be misread by the cast. Returns null on failure.
TMorvekXcontrol* MorvekX_Create(void* Parent) {
  try {
    // Must come before the control is made, as constructing a QWidget without an application
    // aborts the program.
    EnsureApplication();
    // Held by unique_ptr so that the handle is freed if the control's constructor throws.
    auto Handle = std::make_unique<TMorvekXcontrol>();
    Handle->Control = new TMORVEKcontrol(static_cast<QWidget*>(Parent));
    return Handle.release();
  } catch (...) {
    return nullptr;
  }
}

// The widget goes first, while the sink it may still call is alive; freeing the handle then frees
// the sink. If a Qt parent has already deleted the widget, the guarded pointer is null and only
// the handle is freed.
void MorvekX_Destroy(TMorvekXcontrol* Control) {
  if (Control == nullptr) return;
  try {
    delete Control->Control.data();
  } catch (...) {
  }
  delete Control;
}

// Converted to QWidget* before it becomes void*, so that the host can cast the address straight
// back to QWidget*. Null once the widget is gone.
void* MorvekX_Widget(TMorvekXcontrol* Control) {
  return Control != nullptr ? static_cast<QWidget*>(Control->Control.data()) : nullptr;
}

// A null Events disconnects the host.
long MorvekX_SetEvents(TMorvekXcontrol* Control, const TMorvekXEvents* Events) {
  return Safe(Control, [&](TMORVEKcontrol& C) {
    std::unique_ptr<IMORVEKcontrolEvents> Sink;
    if (Events != nullptr) Sink = std::make_unique<TCEventSink>(*Events);
    // The control is switched to the new sink before the move below frees the old one, so it is
    // not left holding a freed pointer.
    C.EventSinkChanged(Sink.get());
    Control->Sink = std::move(Sink);
    return MORVEKX_S_OK;
  });
}

long MorvekX_PutFileName(TMorvekXcontrol* Control, const char* FileName) {
  if (FileName == nullptr) return MORVEKX_E_INVALIDARG;
  return Put(Control, [&](TMORVEKcontrol& C) { C.SetFileName(QString::fromUtf8(FileName)); });
}

// Meant to be called twice when the length is unknown: first with a null Buffer to get Needed,
// then with room for Needed + 1 bytes.
long MorvekX_GetFileName(TMorvekXcontrol* Control, char* Buffer, int32_t Size, int32_t* Needed) {
  return Safe(Control, [&](TMORVEKcontrol& C) { return CopyText(C.GetFileName(), Buffer, Size, Needed); });
}

// Any nonzero value counts as true, and the getter answers with exactly 1 or 0; Visible and
// Enabled work the same way.
long MorvekX_PutCanSizeing(TMorvekXcontrol* Control, int32_t Value) {
  return Put(Control, [&](TMORVEKcontrol& C) { C.SetCanSizeing(Value != 0); });
}

long MorvekX_GetCanSizeing(TMorvekXcontrol* Control, int32_t* Value) {
  return Get(Control, Value, [](TMORVEKcontrol& C) { return C.GetCanSizeing() ? 1 : 0; });
}

long MorvekX_PutObjHeight(TMorvekXcontrol* Control, int32_t Value) {
  return Put(Control, [&](TMORVEKcontrol& C) { C.SetObjHeight(Value); });
}

long MorvekX_GetObjHeight(TMorvekXcontrol* Control, int32_t* Value) {
  return Get(Control, Value, [](TMORVEKcontrol& C) { return C.GetObjHeight(); });
}

long MorvekX_PutObjWidth(TMorvekXcontrol* Control, int32_t Value) {
  return Put(Control, [&](TMORVEKcontrol& C) { C.SetObjWidth(Value); });
}

long MorvekX_GetObjWidth(TMorvekXcontrol* Control, int32_t* Value) {
  return Get(Control, Value, [](TMORVEKcontrol& C) { return C.GetObjWidth(); });
}

// There is no size query here: a null Buffer or a Size of 0 is an invalid argument.
long MorvekX_GetPptHeight(TMorvekXcontrol* Control, char* Buffer, int32_t Size) {
  return Safe(Control, [&](TMORVEKcontrol& C) { return CopyText(C.GetPptHeight(), Buffer, Size, nullptr); });
}

long MorvekX_GetPptWidth(TMorvekXcontrol* Control, char* Buffer, int32_t Size) {
  return Safe(Control, [&](TMORVEKcontrol& C) { return CopyText(C.GetPptWidth(), Buffer, Size, nullptr); });
}

long MorvekX_PutVisible(TMorvekXcontrol* Control, int32_t Value) {
  return Put(Control, [&](TMORVEKcontrol& C) { C.SetVisible(Value != 0); });
}

long MorvekX_GetVisible(TMorvekXcontrol* Control, int32_t* Value) {
  return Get(Control, Value, [](TMORVEKcontrol& C) { return C.GetVisible() ? 1 : 0; });
}

long MorvekX_PutEnabled(TMorvekXcontrol* Control, int32_t Value) {
  return Put(Control, [&](TMORVEKcontrol& C) { C.SetEnabled(Value != 0); });
}

long MorvekX_GetEnabled(TMorvekXcontrol* Control, int32_t* Value) {
  return Get(Control, Value, [](TMORVEKcontrol& C) { return C.GetEnabled() ? 1 : 0; });
}

// Negative sizes are refused before the handle is looked at; zero is accepted.
long MorvekX_Resize(TMorvekXcontrol* Control, int32_t Width, int32_t Height) {
  if (Width < 0 || Height < 0) return MORVEKX_E_INVALIDARG;
  return Put(Control, [&](TMORVEKcontrol& C) { C.resize(Width, Height); });
}

long MorvekX_AboutBox(TMorvekXcontrol* Control) {
  return Put(Control, [](TMORVEKcontrol& C) { C.AboutBox(); });
}

// Snapshot repaints the canvas before copying it, so the picture shows the current state. The
// reason for a failed save is dropped, and the host sees only MORVEKX_E_FAIL.
long MorvekX_SaveShot(TMorvekXcontrol* Control, const char* PngFile) {
  if (PngFile == nullptr) return MORVEKX_E_INVALIDARG;
  return Safe(Control, [&](TMORVEKcontrol& C) {
    QString Reason;
    return mvk::SaveImageFile(C.Snapshot(), QString::fromUtf8(PngFile), "PNG", Reason) ? MORVEKX_S_OK
                                                                                       : MORVEKX_E_FAIL;
  });
}

void MorvekX_UseWindowedUi(void) {
  EnsureApplication();
  mvk::SetUiHandler(std::make_unique<mvk::TQtUiHandler>());
}

// Blocks until the application quits, for a host without an event loop of its own;
// MorvekX_ProcessEvents instead handles what is pending and returns.
int MorvekX_Exec(void) {
  EnsureApplication();
  return QApplication::exec();
}

void MorvekX_ProcessEvents(void) {
  EnsureApplication();
  QApplication::processEvents();
}

// Needs no application object, as registration creates no widgets.
long MorvekX_RegisterServer(const char* LibraryPath) {
  if (LibraryPath == nullptr) return MORVEKX_E_INVALIDARG;
  try {
    QString Error;
    return RegisterMorvekXcontrol(QString::fromUtf8(LibraryPath), Error) ? MORVEKX_S_OK : MORVEKX_E_FAIL;
  } catch (...) {
    return MORVEKX_E_FAIL;
  }
}

// Registers the bare library name without a folder; a host that needs a full path calls
// MorvekX_RegisterServer itself.
long DllRegisterServer(void) { return MorvekX_RegisterServer("libMorvekXcontrol.so"); }

long DllUnregisterServer(void) {
  try {
    QString Error;
    return UnregisterMorvekXcontrol(Error) ? MORVEKX_S_OK : MORVEKX_E_FAIL;
  } catch (...) {
    return MORVEKX_E_FAIL;
  }
}

}  // extern "C"
