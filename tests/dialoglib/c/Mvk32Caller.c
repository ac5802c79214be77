/* A caller of Mvk32 written in C: the library's exports are plain C, and
 * every dialog is answered by a script (MVK32_SCRIPT) so that it runs
 * without a user. Exit code 0 when every check holds. */
#define _POSIX_C_SOURCE 200112L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "dialoglib/Mvk32.h"

/* Calls three dialogs of the library from plain C and compares what each returns and writes back
   into the caller's arrays. Before a dialog call the answers are put into MVK32_SCRIPT, and a
   script stays in force until the next setenv replaces it. Check counts failures instead of
   stopping, so a single run reports them together, and main turns the count into the exit code. */
static int Failures = 0;

static void Check(int Condition, const char* What) {
  if (!Condition) {
    fprintf(stderr, "FAILED: %s\n", What);
    ++Failures;
  }
}

/* Byte 0 holds the length and the text follows without a terminating zero, so Length must not
   exceed 255. */
static void SetSlot(TMvkShortString* Slot, const char* Text, size_t Length) {
  (*Slot)[0] = (unsigned char)Length;
  memcpy(*Slot + 1, Text, Length);
}

static int SlotIs(const TMvkShortString* Slot, const char* Text, size_t Length) {
  return (*Slot)[0] == Length && memcmp(*Slot + 1, Text, Length) == 0;
}

int main(void) {
  /* 127 double-byte characters (hiragana "a" in CP932) and one letter: 255 bytes. */
  char Long[255];
  TMvkShortString Names[16];
  TMvkShortString Kept[16];
  int i;
  for (i = 0; i < 127; ++i) {
    Long[2 * i] = (char)0x82;
    Long[2 * i + 1] = (char)0xA0;
  }
  /* The loop ends at index 2 * 126 + 1 = 253, which leaves 254 for the letter. */
  Long[254] = 'z';
  memset(Names, 0, sizeof Names);
  SetSlot(&Names[0], Long, sizeof Long);
  for (i = 1; i < 16; ++i) {
    char Text[16];
    int Length = snprintf(Text, sizeof Text, "layer%d", i);
    SetSlot(&Names[i], Text, (size_t)Length);
  }
  memcpy(Kept, Names, sizeof Names);

  setenv("MVK32_SCRIPT", "key Escape", 1);
  /* The last argument is the highest index, not the count: 15 for 16 names. */
  Check(GNameDlgExec(10, 800, 0, Names, 15) == 0, "Escape without an edit gives False");
  for (i = 0; i < 16; ++i) Check(memcmp(Names[i], Kept[i], (size_t)Kept[i][0] + 1) == 0, "names round-trip unchanged");

  setenv("MVK32_SCRIPT", "edit 3 renamed;key Escape", 1);
  Check(GNameDlgExec(10, 800, 1, Names, 15) != 0, "an edited row gives True");
  Check(SlotIs(&Names[3], "renamed", 7), "the edited row comes back");
  Check(SlotIs(&Names[0], Long, sizeof Long), "a 255-byte name survives");
  Check(SlotIs(&Names[4], "layer4", 6), "the other rows stay");

  {
    uint8_t Style = 1;
    setenv("MVK32_SCRIPT", "ok", 1);
    Check(BrushStyleDlgExec(0x0000FF, &Style) != 0 && Style == 0, "a clear style comes back solid");
    Style = 0;
    setenv("MVK32_SCRIPT", "choose 4;ok", 1);
    Check(BrushStyleDlgExec(0x0000FF, &Style) != 0 && Style == 2, "the horizontal sample gives style 2");
    setenv("MVK32_SCRIPT", "choose 1;cancel", 1);
    /* Style still holds 2 from the call before, so a choice written in spite of Cancel would show. */
    Check(BrushStyleDlgExec(0x0000FF, &Style) == 0 && Style == 2, "Cancel leaves the style");
  }
  {
    uint8_t Widths[6] = {1, 1, 1, 1, 1, 1};
    uint8_t Dots[6] = {1, 1, 1, 1, 1, 1};
    int32_t Lines[96] = {0};
    int32_t Texts[160] = {0};
    int32_t Colors[7] = {0, 1, 2, 3, 4, 5, 6};
    setenv("MVK32_SCRIPT", "width 0 5;ok", 1);
    /* A highest index of 94 means 95 entries, one short of the 96 that the accepted call below
       passes. */
    Check(PrtColorDlgExec(Widths, 5, Dots, 5, Lines, 94, Texts, 159, Colors, 6) == 0 && Widths[0] == 1,
          "too short a colour array is refused untouched");
    setenv("MVK32_SCRIPT", "width 0 5;tab 3;line 1 255;ok", 1);
    Check(PrtColorDlgExec(Widths, 5, Dots, 5, Lines, 95, Texts, 159, Colors, 6) == 0,
          "OK without the save box gives False");
    Check(Widths[0] == 5 && Lines[19] == 255, "the arrays are updated after OK");
  }
  if (Failures == 0) printf("Mvk32 C caller: all checks passed\n");
  return Failures == 0 ? 0 : 1;
}
