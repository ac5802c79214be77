/* MorvekXcontrol: the viewer control for hosts that do not use C++. A
 * control is an opaque handle over the QWidget TMORVEKcontrol; texts are
 * UTF-8. Every call returns an HRESULT-like code: 0 (S_OK) on success,
 * MORVEKX_E_INVALIDARG for a null handle or pointer, MORVEKX_E_FAIL when
 * the call failed inside; nothing is ever thrown to the caller.
 *
 * The library needs a Qt GUI application; when the host has none, it
 * creates one on the calling thread at the first call. Every call belongs
 * on that thread. */
#ifndef MORVEKXCONTROL_H
#define MORVEKXCONTROL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MORVEKX_API __attribute__((visibility("default")))

#define MORVEKX_S_OK 0L
#define MORVEKX_E_FAIL ((long)0x80004005L)
#define MORVEKX_E_INVALIDARG ((long)0x80070057L)

typedef struct TMorvekXcontrol TMorvekXcontrol;

/* The control's events; unset members are not called. User comes back in
 * every call. */
typedef struct TMorvekXEvents {
  void* User;
  void (*OnActivate)(void* User);
  void (*OnClick)(void* User);
  void (*OnDblClick)(void* User);
  void (*OnDestroy)(void* User);
  void (*OnDeactivate)(void* User);
  /* The typed character; the low byte of what is left in *Key is the key. */
  void (*OnKeyPress)(void* User, int16_t* Key);
  void (*OnPaint)(void* User);
  /* A drawing could not be read: its path and why. */
  void (*OnReadError)(void* User, const char* FileName, const char* Reason);
} TMorvekXEvents;

/* A new control, a child of Parent (a QWidget*, or null for a window of
 * its own) with the design size; null when it cannot be made. */
MORVEKX_API TMorvekXcontrol* MorvekX_Create(void* Parent);
/* Frees the control (raising OnDestroy) and the handle. */
MORVEKX_API void MorvekX_Destroy(TMorvekXcontrol* Control);
/* The control as a QWidget*, for hosts that place it themselves. */
MORVEKX_API void* MorvekX_Widget(TMorvekXcontrol* Control);
/* Connects the host's events (copied); null disconnects. */
MORVEKX_API long MorvekX_SetEvents(TMorvekXcontrol* Control, const TMorvekXEvents* Events);

/* FileName: the put loads the drawing and repaints at once. A drawing that
 * cannot be read is no error of the call: the view keeps what it showed
 * and OnReadError says why. The get copies at most Size - 1 bytes and a
 * terminating zero; *Needed (when given) receives the full length. */
MORVEKX_API long MorvekX_PutFileName(TMorvekXcontrol* Control, const char* FileName);
MORVEKX_API long MorvekX_GetFileName(TMorvekXcontrol* Control, char* Buffer, int32_t Size, int32_t* Needed);
MORVEKX_API long MorvekX_PutCanSizeing(TMorvekXcontrol* Control, int32_t Value);
MORVEKX_API long MorvekX_GetCanSizeing(TMorvekXcontrol* Control, int32_t* Value);
MORVEKX_API long MorvekX_PutObjHeight(TMorvekXcontrol* Control, int32_t Value);
MORVEKX_API long MorvekX_GetObjHeight(TMorvekXcontrol* Control, int32_t* Value);
MORVEKX_API long MorvekX_PutObjWidth(TMorvekXcontrol* Control, int32_t Value);
MORVEKX_API long MorvekX_GetObjWidth(TMorvekXcontrol* Control, int32_t* Value);
MORVEKX_API long MorvekX_GetPptHeight(TMorvekXcontrol* Control, char* Buffer, int32_t Size);
MORVEKX_API long MorvekX_GetPptWidth(TMorvekXcontrol* Control, char* Buffer, int32_t Size);
MORVEKX_API long MorvekX_PutVisible(TMorvekXcontrol* Control, int32_t Value);
MORVEKX_API long MorvekX_GetVisible(TMorvekXcontrol* Control, int32_t* Value);
MORVEKX_API long MorvekX_PutEnabled(TMorvekXcontrol* Control, int32_t Value);
MORVEKX_API long MorvekX_GetEnabled(TMorvekXcontrol* Control, int32_t* Value);
/* The host resizes the control (refused while CanSizeing is off). */
MORVEKX_API long MorvekX_Resize(TMorvekXcontrol* Control, int32_t Width, int32_t Height);
/* The version box, modally. */
MORVEKX_API long MorvekX_AboutBox(TMorvekXcontrol* Control);
/* What the control shows, as a PNG file. */
MORVEKX_API long MorvekX_SaveShot(TMorvekXcontrol* Control, const char* PngFile);

/* Message boxes and dialogs shown as windows (by default the library's
 * boxes answer at once without showing, as an unattended host wants). */
MORVEKX_API void MorvekX_UseWindowedUi(void);
/* Runs the host's event loop until the last window closes; its exit code. */
MORVEKX_API int MorvekX_Exec(void);
/* Handles the events that are waiting, then returns. */
MORVEKX_API void MorvekX_ProcessEvents(void);

/* The control's entry in the registry store, with LibraryPath as the
 * in-process server; DllRegisterServer names the library by its file name. */
MORVEKX_API long MorvekX_RegisterServer(const char* LibraryPath);
MORVEKX_API long DllRegisterServer(void);
MORVEKX_API long DllUnregisterServer(void);

#ifdef __cplusplus
}
#endif

#endif
