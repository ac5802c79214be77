#pragma once
// The paint and hatch steps in the real main window: the tool window's
// brush sample, the paint colour samples (TPaintColorDlg), the dialog
// library's brush chooser, the colour dialog and the hatch panel THachP.

#include "commands/CmdPaint.h"

class TMainForm;

class TCmdPaintMainFormHost : public TPaintHatchHost {
 public:
  explicit TCmdPaintMainFormHost(TMainForm& Form) : Form(Form) {}

  void ShowPaintStyle() override;
  bool PaintColorDialog(TColor& Color) override;
  bool BrushStyleDialog(TColor Color, uint8_t& Style) override;
  bool ColorDialog(TColor& Color) override;
  void ShowHatchPanel(bool Show, int Unit) override;
  void FocusHatchPanel(int Unit) override;
  void ShowHatchAngle() override;
  THatchValues& HatchValues() override;

 private:
  TMainForm& Form;
};
