#pragma once
// A real main window started offscreen with the command engine installed
// as the program installs it. Start-up runs the category switch, so the
// engine, and any service a test puts in, goes in before it.

#include <functional>
#include <memory>

#include "commands/MvkCommandDispatcher.h"
#include "tests/mainwindow/MainFormFixture.h"

class EngineWindowTest : public MainFormTest {
 protected:
  TMainForm& StartWithEngine(const std::function<void(TMainForm&)>& Install = {}) {
    MarkFileTypeAsked();
    Form = std::make_unique<TMainForm>();
    Form->FileCtrl().OnPictureMissing = nullptr;
    Form->Services().Commands = std::make_unique<TMvkCommandDispatcher>(*Form);
    if (Install) Install(*Form);
    EXPECT_TRUE(Form->FormCreate(TStartupOptions{{}, ProgramDir, DataDir}).Continue);
    return *Form;
  }
};
