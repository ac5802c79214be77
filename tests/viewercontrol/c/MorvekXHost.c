/* A host of the viewer control written in C: it creates a control through
 * the library's C entry points, shows a drawing, asks for one that cannot
 * be read, resizes the control, registers and unregisters it and frees it.
 * Exit code 0 when every check holds.
 *
 *   morvekx_c_host FIXTURES-FOLDER */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "viewercontrol/MorvekXcontrol.h"

/* Failed checks add up here and set the exit code only at the end of main, so one failure does not
   keep the later checks from running. */
static int Failures = 0;

static void Check(int Condition, const char* What) {
  if (!Condition) {
    fprintf(stderr, "FAILED: %s\n", What);
    ++Failures;
  }
}

typedef struct {
  int ReadErrors;
  int Destroyed;
  /* A name longer than 511 bytes is cut by OnReadError and would then no longer compare equal in
     main. */
  char LastFile[512];
} THostState;

/* Copies the name into the host's state, so main can compare it after the callback has returned. */
static void OnReadError(void* User, const char* FileName, const char* Reason) {
  THostState* S = (THostState*)User;
  ++S->ReadErrors;
  snprintf(S->LastFile, sizeof S->LastFile, "%s", FileName);
  (void)Reason;
}

/* Counts the calls instead of setting a flag, so main can tell one call from two. */
static void OnDestroy(void* User) { ++((THostState*)User)->Destroyed; }

/* Whether the file holds Text. */
static int FileHolds(const char* Path, const char* Text) {
  /* Only the first 65535 bytes are searched, since one byte is kept for the terminator that strstr
     needs. A file that cannot be opened counts as holding nothing, so the check after
     unregistering also holds when the file is gone. */
  static char Buffer[65536];
  size_t Length;
  FILE* F = fopen(Path, "rb");
  if (F == NULL) return 0;
  Length = fread(Buffer, 1, sizeof Buffer - 1, F);
  fclose(F);
  Buffer[Length] = '\0';
  return strstr(Buffer, Text) != NULL;
}

int main(int argc, char** argv) {
  THostState State;
  TMorvekXEvents Events;
  TMorvekXcontrol* Control;
  char Path[1024];
  char Text[64];
  /* An array and not a pointer to a literal, because mkdtemp writes the folder's real name over
     the X's. */
  char Work[] = "/tmp/morvekx_c_host_XXXXXX";
  char Registry[1100];
  int32_t Value = 0;
  /* Exit code 2 means the run could not be set up, as against 1 for failed checks. */
  if (argc != 2) return 2;
  if (mkdtemp(Work) == NULL) return 2;
  snprintf(Registry, sizeof Registry, "%s/registry.ini", Work);
  /* Set before the first library call, since the registration checks below read this very file. */
  setenv("MORVEK_REGISTRY", Registry, 1);

  memset(&State, 0, sizeof State);
  memset(&Events, 0, sizeof Events);
  Events.User = &State;
  Events.OnReadError = OnReadError;
  Events.OnDestroy = OnDestroy;

  Control = MorvekX_Create(NULL);
  Check(Control != NULL, "a control is made without a host application");
  Check(MorvekX_SetEvents(Control, &Events) == MORVEKX_S_OK, "events connect");

  snprintf(Path, sizeof Path, "%s/mvk/every-kind-v260.mvk", argv[1]);
  Check(MorvekX_PutFileName(Control, Path) == MORVEKX_S_OK, "a native drawing is put");
  Check(State.ReadErrors == 0, "a native drawing is read");
  /* The length is compared with Path and not with Text, so a path too long for the 64 bytes of
     Text must still report its whole length. */
  Check(MorvekX_GetFileName(Control, Text, sizeof Text, &Value) == MORVEKX_S_OK && Value == (int32_t)strlen(Path),
        "the file name comes back with its full length");

  snprintf(Path, sizeof Path, "%s/no such drawing.dxf", Work);
  /* The put itself succeeds; the failure arrives through OnReadError, whose count goes from 0 to
     1. */
  Check(MorvekX_PutFileName(Control, Path) == MORVEKX_S_OK, "a failed read is no error of the put");
  Check(State.ReadErrors == 1 && strcmp(State.LastFile, Path) == 0, "the read error names the file");

  Check(MorvekX_PutCanSizeing(Control, 0) == MORVEKX_S_OK, "CanSizeing is put");
  Check(MorvekX_PutObjWidth(Control, 100) == MORVEKX_S_OK, "ObjWidth is put");
  Check(MorvekX_GetObjWidth(Control, &Value) == MORVEKX_S_OK && Value == 100,
        "ObjWidth resizes while the host may not");
  Check(MorvekX_GetCanSizeing(Control, &Value) == MORVEKX_S_OK && Value == 0, "CanSizeing stays off");
  Check(MorvekX_GetPptWidth(Control, Text, sizeof Text) == MORVEKX_S_OK && strlen(Text) == 5,
        "pptWidth is five characters");

  /* Path keeps this name until the clean-up, which deletes the picture through it. */
  snprintf(Path, sizeof Path, "%s/shot.png", Work);
  Check(MorvekX_SaveShot(Control, Path) == MORVEKX_S_OK && access(Path, F_OK) == 0, "the shot is written");

  Check(MorvekX_RegisterServer("/opt/morvek/libMorvekXcontrol.so") == MORVEKX_S_OK, "the control registers");
  Check(FileHolds(Registry, "{766C7E14-8C79-41C9-B647-DF0C640D35AB}\\InprocServer32]"), "the class names its server");
  Check(FileHolds(Registry, "@=\"/opt/morvek/libMorvekXcontrol.so\""), "the server is the library given");
  Check(FileHolds(Registry, "[HKEY_CLASSES_ROOT\\MorvekXcontrol.MORVEKcontrol\\CLSID]"), "the ProgID names the class");
  Check(DllUnregisterServer() == MORVEKX_S_OK, "the control unregisters");
  Check(!FileHolds(Registry, "766C7E14"), "nothing of the class is left");

  Check(MorvekX_PutFileName(NULL, "x.mvk") == MORVEKX_E_INVALIDARG, "a null handle is refused");
  /* State must outlive the control, because OnDestroy writes to it during this call. */
  MorvekX_Destroy(Control);
  Check(State.Destroyed == 1, "OnDestroy is raised once");

  /* rmdir removes only an empty folder, so both files go first. */
  unlink(Registry);
  unlink(Path);
  rmdir(Work);
  if (Failures == 0) printf("MorvekXcontrol C host: all checks passed\n");
  return Failures == 0 ? 0 : 1;
}
