/*
 * Keeps the one installed preview for the program and calls it when set.
 */
#include "operations/MacroBand.h"

TMacroPreview& MacroPreview() {
  static TMacroPreview Preview;
  return Preview;
}

void MacroPreviewBand(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P) {
  if (MacroPreview().Draw) MacroPreview().Draw(Canvas, State, InvScale, P);
}
