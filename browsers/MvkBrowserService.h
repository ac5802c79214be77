#pragma once
// The main window's file browser: TBrows shown for each TBrowserService
// request, with the registered folders in the window's per-user data folder
// and the thumbnails in the colours of the window's canvas.
//
// Installed by InstallProgramServices:
//   Form.Services().Browsers = std::make_unique<TMvkBrowserService>(Form);

#include "mainwindow/MvkServices.h"

class TMainForm;

class TMvkBrowserService : public TBrowserService {
 public:
  explicit TMvkBrowserService(TMainForm& Form) : Form(Form) {}
  bool Browse(const TBrowseRequest& Request, TBrowseResult& Result) override;
  bool ChooseShape(bool JwcSymbols, std::array<TMvkItems, 10>& Lists) override;

 private:
  TMainForm& Form;
};
