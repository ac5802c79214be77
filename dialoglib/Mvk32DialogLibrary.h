#pragma once
// The main window's dialog library service over the exports of Mvk32: the
// names cross as 256-byte short-string slots, as the library takes them.

#include "mainwindow/MvkServices.h"

class TMvk32DialogLibrary : public TDialogLibrary {
 public:
  bool GNameDlgExec(int Left, int Top, bool IsGroup, std::array<std::string, 16>& Names, int Count) override;
  void AboutBoxExec(const std::string& Version) override;
  bool BrushStyleDlgExec(TColor Color, uint8_t& Style) override;
};
