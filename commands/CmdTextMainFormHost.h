#pragma once
// The text command's host over the real main window: the drawing's base
// point settings, the boxes locked while a text is typed, the settings
// dialog, the phrase list, the memo pad, the simple table window and the
// one-point font dialog.

#include <QPointer>

#include "commands/CmdText.h"

class TMainForm;
class TSpecialFontDlg;

class TCmdTextMainFormHost : public TTextCommandHost {
 public:
  explicit TCmdTextMainFormHost(TMainForm& Form) : Form(Form) {}

  int TextAnchor() const override;
  std::array<int16_t, 6> TextAnchorOffsets() const override;
  void EnableTextEntryBoxes(bool Enabled) override;
  void EnvironmentSettings(int Page) override;
  void ShowPhraseList(bool Show) override;
  bool RunMemoPad() override;
  std::vector<std::string> MemoLines() const override;
  int MemoAlignment() const override;
  bool RunSimpleTable() override;
  bool ShowTableAgain() override;
  TGridTable TableToPaste() const override;
  void FreeTable() override;
  bool RunOnePointFont(int Kind) override;

 private:
  TMainForm& Form;
  // The one-point font's own dialog, made on first use and kept (the
  // window owns it), so that it shows again what the user chose last.
  QPointer<TSpecialFontDlg> OnePointDlg;
};
