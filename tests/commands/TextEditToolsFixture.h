/*
 * Turns the dialogs of the text edit command into recorded calls with prepared answers, where an
 * empty optional stands for a cancel. The fixture registers the command with such a host and keeps
 * a raw pointer to it, through which a test sets answers before a click and reads the records
 * after it. Placed puts texts into the drawing and chooses the command's category again, and
 * Strings reads back what the command made of them.
 */
#pragma once
// The text edit command (category 24) on the engine with a fake window
// whose one-point font dialog and memo pad answer as a test sets them up,
// for the tests of items 4 to 9.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "commands/CmdTextEdit.h"
#include "core/MvkGeometry.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "mainwindow/CommandState.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MemoBlock.h"
#include "operations/MvkOperations.h"
#include "operations/TextTools.h"
#include "tests/commands/TextEngineFixture.h"

inline const QString kNoTextHere = QStringLiteral("読取可能データ無し");

class TToolsTextHost : public TTextEditHost {
 public:
  int TextAnchor() const override { return 1; }
  std::array<int16_t, 6> TextAnchorOffsets() const override { return {}; }
  void EnvironmentSettings(int) override {}
  // The call is recorded before the answer is looked at, so a cancelled dialog counts too; a
  // cancel leaves Choice untouched.
  bool ChooseTextFont(const TMvkText&, bool FontOnly, TTextFontChoice& Choice) override {
    FontDialogs.push_back(FontOnly);
    if (!FontAnswer) return false;
    Choice = *FontAnswer;
    return true;
  }
  void ClearMemoPad() override { Pad.clear(); }
  // Given holds only the latest batch, while Pad collects batches until it is cleared.
  void AddMemoLines(const std::vector<std::string>& Lines) override {
    Given = Lines;
    Pad.insert(Pad.end(), Lines.begin(), Lines.end());
  }
  bool RunMemoPad() override {
    ++PadRuns;
    if (!PadAnswer) return false;
    Pad = *PadAnswer;
    return true;
  }
  std::vector<std::string> MemoLines() const override { return Pad; }

  std::optional<TTextFontChoice> FontAnswer;
  std::vector<bool> FontDialogs;
  std::optional<std::vector<std::string>> PadAnswer;
  std::vector<std::string> Pad;
  std::vector<std::string> Given;
  int PadRuns = 0;
};

class TextEditToolsFixture : public TextEngineTest {
 protected:
  TextEditToolsFixture() {
    for (TCharSet& C : H.Model.CharSets) C.FontName = "ＭＳ ゴシック";
    // The command takes ownership of the host and the dispatcher that of the command; Tools only
    // observes and is valid as long as the dispatcher keeps the command.
    auto Edit = std::make_unique<TCmdTextEdit>(std::unique_ptr<TTextEditHost>(Tools = new TToolsTextHost));
    Dispatcher.AddHandler(std::move(Edit), {TCmdTextEdit::Category});
    // The memo block outlives a single fixture, so leftovers of an earlier test are cleared here.
    MemoBlock().Lines.clear();
    MemoBlock().Block.FrameShown = false;
  }

  // A text of Kind with its first point at (X, Y), placed in a step of its own.
  TMvkText& Placed(const std::string& S, float X, float Y, int Kind = 1) {
    std::array<TFPoint, 2> Box{};
    TMvkText* T = H.Model.TextTool(TFPoint{X, Y}, S, Kind, 0, 1, {0, 0}, -1.0f, 0.0f, 1, 1, false, Box);
    H.CommitUndo(QStringLiteral("文字書込"));
    H.UpdateCounters(1, lkTexts);
    Choose(TCmdTextEdit::Category);
    return *T;
  }
  // Sorted, so that expectations do not depend on the order of the texts in the list.
  std::vector<std::string> Strings() {
    std::vector<std::string> All;
    for (int i = 0; i < Texts(); ++i) All.push_back(dynamic_cast<TMvkText&>(*Doc.Lists[lkTexts]->Item(i)).Text);
    std::sort(All.begin(), All.end());
    return All;
  }
  TToolsTextHost* Tools = nullptr;
};
