#pragma once
// The main window's file browser: TBrows shown for each TBrowserService
// request, with the registered folders in the window's per-user data folder
// and the thumbnails in the colours of the window's canvas.
//
// Installed by InstallProgramServices:
//   Form.Services().Browsers = std::make_unique<TMvkBrowserService>(Form);

#include <QStringList>

#include "mainwindow/MvkServices.h"

class TMainForm;

class TMvkBrowserService : public TBrowserService {
 public:
  explicit TMvkBrowserService(TMainForm& Form) : Form(Form) {}
  bool Browse(const TBrowseRequest& Request, TBrowseResult& Result) override;
  bool ChooseShape(bool JwcSymbols, std::array<TMvkItems, 10>& Lists) override;
  // The shape browser in its line-symbol mode: the chosen block's name,
  // its instruction lines and its number of reference lines; false when
  // cancelled.
  bool ChooseLineSymbol(QString& Name, QStringList& Lines, int& SelectCount);

 private:
  TMainForm& Form;
};
