#pragma once
// The picture steps in the real main window: the picture open dialog and
// the canvas's size.

#include "commands/CmdPicture.h"

class TMainForm;

class TCmdPictureMainFormHost : public TPictureHost {
 public:
  explicit TCmdPictureMainFormHost(TMainForm& Form) : Form(Form) {}

  QStringList ChoosePictureFiles() override;
  int CanvasWidth() const override;

 private:
  TMainForm& Form;
};
