#pragma once
// The main window's side of the phrase list (TTextListDlg) and the memo pad
// (TEditForm): the TTextEntryService of MvkServices.h. It keeps what the
// window remembers between showings of the list: whether a clicked phrase
// is entered at once, the chosen category (the settings' TextListIndex) and
// the list's size.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "mainwindow/MvkServices.h"

class TEditForm;
class TMainForm;
class TMenuPanel;
class TTextListDlg;
class QWidget;

// What the phrase list and memo pad need of the window.
struct TTextEntryHost {
  TMenuPanel* MenuP = nullptr;                          // where a taken phrase goes
  std::function<QString()> PhraseFolder;                // the phrase files' folder
  std::function<QPoint()> MousePosition;                // the mouse on the canvas, screen pixels
  std::optional<int32_t>* PhraseCategory = nullptr;     // the chosen category, kept in the settings
  QWidget* Owner = nullptr;                             // the memo pad's parent window
};

// The window's own host: the menu panel, the per-user data folder, the
// canvas's last mouse position and the settings record of Form.
TTextEntryHost MainFormTextEntryHost(TMainForm& Form);

// Where the list's top-left corner goes: 40 pixels above the mouse, moved
// left or up so that the window stays on the screen.
QPoint PhraseListPosition(QPoint Mouse, QSize Window, const QRect& Screen);

class TTextEntryWindows : public TTextEntryService {
 public:
  explicit TTextEntryWindows(TTextEntryHost Host);
  ~TTextEntryWindows() override;
  TTextEntryWindows(const TTextEntryWindows&) = delete;
  TTextEntryWindows& operator=(const TTextEntryWindows&) = delete;

  void ShowPhraseList(bool Show) override;
  void ClearMemoPad() override;
  void AddMemoLines(const std::vector<std::string>& Lines) override;
  bool RunMemoPad() override;
  std::vector<std::string> MemoLines() const override;
  int MemoAlignment() const override;

  // A phrase was clicked in the list.
  void PhraseListClick();

  // The windows while they exist (null otherwise), for the owner's tests.
  TTextListDlg* PhraseList() const;
  TEditForm* MemoPad() const;

  // Kept between showings of the list.
  bool PhraseInputMode = false;
  int32_t PhraseListWidth = 0;
  int32_t PhraseListHeight = 0;

 private:
  TEditForm& EnsureMemoPad();

  TTextEntryHost Host;
  QPointer<TTextListDlg> List;
  QPointer<TEditForm> Memo;
  bool InPhraseClick = false;  // the list must outlive its own click
};
