#pragma once
// Installs the subsystems built above the main window into its service
// slots (TMainForm::Services()). The program and every tool that starts the
// real window call this before FormCreate, because start-up already runs the
// category switch.

class TMainForm;

void InstallProgramServices(TMainForm& Form);

// What the program sets on its application object before its window: its
// name, and Qt's own texts in Japanese with Japanese as the default locale,
// which is also how every widget reads a number typed into it. The program
// and every tool and test that starts the real window set it up here, each
// time before a window starts, so that they take what the program takes.
void SetUpProgramApplication();
