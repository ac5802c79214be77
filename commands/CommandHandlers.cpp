// The command categories this build has, each with the host it works on.

#include <memory>

#include "commands/CmdFile.h"
#include "commands/CmdLine.h"
#include "commands/MainFormFileHost.h"
#include "commands/MvkCommandDispatcher.h"

void InstallCommandHandlers(TMvkCommandDispatcher& Dispatcher, TMainForm& Form) {
  Dispatcher.AddHandler(std::make_unique<TCmdFile>(std::make_unique<TMainFormFileHost>(Form)),
                        {TCmdFile::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdLine>(),
                        {TCmdLine::Category, TCmdLineShapes::RectangleCategory, TCmdLineShapes::CircleCategory});
}
