#pragma once
// Installs the subsystems built above the main window into its service
// slots (TMainForm::Services()). The program and every tool that starts the
// real window call this before FormCreate, because start-up already runs the
// category switch.

class TMainForm;

void InstallProgramServices(TMainForm& Form);
