#pragma once
// TPaintColorDlg ("ペイント色見本"): sixteen named colour samples kept in the
// settings store. A left click takes a sample as the paint colour; a right
// click renames it and gives it a colour (with Ctrl the current paint
// colour, otherwise one chosen in the colour dialog).

#include <QDialog>
#include <array>

#include "platform/CanvasTypes.h"

class QFrame;
class QLabel;

class TPaintColorDlg : public QDialog {
 public:
  // Current: the canvas's paint colour, the result when nothing is chosen.
  TPaintColorDlg(TColor Current, QWidget* Parent = nullptr);

  // The samples from the store when it holds them ("PtColor0" exists).
  void LoadSamples();
  // All sixteen names and colours into the store.
  void SaveSamples() const;
  // A mouse-up on sample Index.
  void SampleMouseUp(int Index, Qt::MouseButton Button, bool Ctrl);

  TColor SelectedColor() const { return Selected; }
  TColor SampleColor(int Index) const { return Colors[static_cast<std::size_t>(Index)]; }
  QLabel* SampleLabel(int Index) const { return Labels[static_cast<std::size_t>(Index)]; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void done(int Result) override;

 private:
  void SetSampleColor(int Index, TColor Color);
  std::array<QLabel*, 16> Labels{};
  std::array<QFrame*, 16> Shapes{};
  std::array<TColor, 16> Colors{};
  TColor Selected;
};
