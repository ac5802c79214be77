#include "mainwindow/app/ProgramServices.h"

#include <memory>

#include "commands/MvkCommandDispatcher.h"
#include "mainwindow/MorvekMain.h"

void InstallProgramServices(TMainForm& Form) {
  Form.Services().Commands = std::make_unique<TMvkCommandDispatcher>(Form);
}
