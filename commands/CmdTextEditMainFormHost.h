#pragma once
// The text edit command's host over the real main window: the drawing's
// base-point settings and their dialog, the one-point font dialog and the
// memo pad.

#include "commands/CmdTextEdit.h"

class TMainForm;

class TCmdTextEditMainFormHost : public TTextEditHost {
 public:
  explicit TCmdTextEditMainFormHost(TMainForm& Form) : Form(Form) {}

  int TextAnchor() const override;
  std::array<int16_t, 6> TextAnchorOffsets() const override;
  void EnvironmentSettings(int Page) override;
  bool ChooseTextFont(const TMvkText& Text, bool FontOnly, TTextFontChoice& Choice) override;
  void ClearMemoPad() override;
  void AddMemoLines(const std::vector<std::string>& Lines) override;
  bool RunMemoPad() override;
  std::vector<std::string> MemoLines() const override;
  int MemoAlignment() const override;
  TLeaderSettings LeaderSettings() const override;
  void ToggleLeaderType() override;
  void ToggleLeaderAngleStep() override;

 private:
  TMainForm& Form;
};
