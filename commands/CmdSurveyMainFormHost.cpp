#include "commands/CmdSurveyMainFormHost.h"

#include "mainwindow/MorvekMain.h"

void TCmdSurveyMainFormHost::SurveyListDialog(int Mode, int Station, int BackSight) {
  Form.Services().Survey->SurveyListDialog(Mode, Station, BackSight);
}
