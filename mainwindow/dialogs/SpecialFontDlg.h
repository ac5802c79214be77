#pragma once
// TSpecialFontDlg ("ワンポイント　フォントの設定"): gives a text one of the
// text kinds f.1 to f.10, or a style of its own (kind 0): face, bold and
// italic, underline, frame, background knock-out, pen, character height,
// width and spacing in millimetres, and vertical or horizontal writing.
//
// The dialog only edits its own copy of the kinds it is set up with; the
// caller reads the result back (GetSettings, IsVertical, Style, Back) after
// OK, so a cancelled dialog leaves the caller's kinds and text untouched.

#include <QDialog>
#include <QStringList>
#include <array>
#include <cstdint>
#include <span>

#include "core/MvkCharSet.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class TSpecialFontDlg : public QDialog {
 public:
  // Faces: the faces offered in the face list; by default ScreenFaces().
  explicit TSpecialFontDlg(QWidget* Parent = nullptr, const QStringList& Faces = ScreenFaces());

  // The entries the dialog offers: 0 the text's own style, 1..10 f.1..f.10.
  static constexpr int KindCount = 11;
  // Pen numbers run from 0 to this (the canvas's colour table).
  static constexpr int MaxPen = 10;
  // Window heights of the one-point layout (kind row hidden) and the full one.
  static constexpr int OnePointHeight = 255;
  static constexpr int FullHeight = 291;

  // The faces that have a vertical variant: the Windows Japanese faces the
  // program maps to installed fonts, then the installed "@" faces without
  // the "@".
  static QStringList ScreenFaces();

  // Fonts: at least KindCount entries (the canvas's text kinds); a FontIndex
  // outside 0..10 is shown as the text's own style (entry 0).
  void Setup(int FontIndex, bool CustomOnly, std::span<const TCharSet> Fonts);
  void SetStyle(uint8_t Flags, bool Vertical, uint8_t Back);
  // For a change of face and style only; stays for the life of the dialog.
  void DisableSizeControls();
  bool IsChanged() const;
  // Writes the pen and, for the own style, the sizes and face into Target;
  // returns the chosen entry (0 own style, 1..10 a text kind).
  int GetSettings(TCharSet& Target) const;
  bool IsVertical() const;
  void SetSample();
  // The sample's face name ("@" + face while vertical writing was clicked).
  const QString& SampleFace() const { return SampleName; }

  std::array<TCharSet, KindCount> Kinds{};
  TCharSet Initial;
  int32_t FontIndex = 0;
  uint8_t InitialVertical = 0;
  uint8_t InitialStyle = 0;
  uint8_t InitialBack = 0;
  uint8_t Style = 0;  // bit 0 bold, bit 1 italic, bit 2 underline, bit 3 frame
  uint8_t Back = 0;   // 1 while "背景抜" is checked

  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QListWidget* ListBox1 = nullptr;  // faces
  QListWidget* ListBox2 = nullptr;  // styles
  QLineEdit* Edit1 = nullptr;       // pen
  QLineEdit* Edit2 = nullptr;       // height, Tag 1
  QLineEdit* Edit3 = nullptr;       // width, Tag 2
  QLineEdit* Edit4 = nullptr;       // spacing, Tag 3
  QGroupBox* GroupBox2 = nullptr;   // "文字飾り"
  QCheckBox* CheckBox1 = nullptr;   // "枠線付加"
  QCheckBox* CheckBox2 = nullptr;   // "下線付加"
  QCheckBox* CheckBox3 = nullptr;   // "背景抜"
  QGroupBox* GroupBox1 = nullptr;   // "サンプル"
  QLabel* Label7 = nullptr;         // the sample
  QComboBox* ComboBox1 = nullptr;   // "", "f.1" .. "f.10"
  QRadioButton* RadioButton1 = nullptr;  // "縦書"
  QRadioButton* RadioButton2 = nullptr;  // "横書"

  // The handlers, reachable for scripted use.
  void ComboBox1Change(int Index);
  void ListBox1Exit();
  void ListBox2Click();
  void RadioButton1Click();
  void Edit1Exit();
  void Edit2Exit(QLineEdit* Box);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildControls();
  void SetTabOrder();
  void ShowSizes(const TCharSet& Set);
  void SelectFace(const std::string& FontName);
  QString SelectedFace() const;
  // The key filters: false when the key is swallowed.
  bool KeyPress(QObject* Box, QChar Key);
  void FocusNext(QObject* From);
  int PenOf(const QString& Text, bool& Ok) const;
  uint8_t FallbackPen() const;
  QString SampleName;
  std::array<QLabel*, 5> SizeCaptions{};
  bool Filling = false;
};
