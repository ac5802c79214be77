/*
 * Derives a job's two frames from a bare sheet size, and its visibility flags from a document's
 * nonzero states.
 */
#include "printing/PrintJob.h"

void TPrintJob::SetWholeSheetFrames(float Width, float Height) {
  AreaFrame = PaperFrame = TFrame{TFPoint{0.0f, Height}, TFPoint{Width, 0.0f}};
}

void TPrintJob::ShowAsDocument(const TMvkWorkData& Doc) {
  for (int g = 0; g < 16; ++g) {
    GroupShown[g] = Doc.GroupStates[g] != 0;
    for (int l = 0; l < 16; ++l) LayerVisible[g][l] = Doc.LayerStates[g][l] != 0;
  }
}
