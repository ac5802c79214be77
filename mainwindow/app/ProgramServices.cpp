/*
 * Fills the main form's service slots and prepares the application object. The slots own their
 * services through unique_ptr, while most services are built on a reference to the form that holds
 * them, so the form has to exist first.
 */
#include "mainwindow/app/ProgramServices.h"

#include <QCoreApplication>
#include <memory>

#include "automation/MvkAutomationService.h"
#include "browsers/MvkBrowserService.h"
#include "commands/MvkCommandDispatcher.h"
#include "dialoglib/Mvk32DialogLibrary.h"
#include "digitizer/MvkDigitizerService.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/QtTranslations.h"
#include "mainwindow/dialogs/TextEntryWindows.h"
#include "operations/MainFormOperationHost.h"
#include "operations/MvkOperations.h"
#include "printing/MvkPrintService.h"
#include "shadow/MvkShadowService.h"
#include "survey/MvkSurveyService.h"

// A second call would destroy the services already in the slots and put new ones there. The
// Operations service also takes ownership of its host object, which is what ties it to the form.
void InstallProgramServices(TMainForm& Form) {
  Form.Services().Commands = std::make_unique<TMvkCommandDispatcher>(Form);
  Form.Services().Operations = std::make_unique<TMvkOperations>(std::make_unique<TMainFormOperationHost>(Form));
  Form.Services().Printing = std::make_unique<TMvkPrintService>(Form);
  Form.Services().Survey = std::make_unique<TMvkSurveyService>(Form);
  Form.Services().Browsers = std::make_unique<TMvkBrowserService>(Form);
  Form.Services().DialogLibrary = std::make_unique<TMvk32DialogLibrary>();
  Form.Services().TextEntry = std::make_unique<TTextEntryWindows>(MainFormTextEntryHost(Form));
  Form.Services().Digitizer = std::make_unique<TMvkDigitizerService>(Form);
  Form.Services().Automation = std::make_unique<TMvkAutomationService>(Form);
  // The layer panel asks it the outline and height checks before any
  // sun-shadow command ran.
  TMvkShadowService::Of(Form);
}

// Call it before asking QStandardPaths for AppDataLocation, whose path contains the application
// name.
void SetUpProgramApplication() {
  // No display name: Qt would add it to every window title after the
  // program's own "MORVEK - <drawing>".
  QCoreApplication::setApplicationName(QStringLiteral("MORVEK"));
  // instance() is null until an application object is constructed; then only the name is set.
  if (QCoreApplication* App = QCoreApplication::instance()) InstallQtTranslations(*App);
}
