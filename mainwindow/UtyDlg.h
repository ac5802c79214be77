#pragma once
// The small modal dialog that serves nine questions of the main window and
// the survey tables; SetMode lays it out for one of them:
//   0 DXF export (range, auxiliary lines)     5 forced scale change
//   1 SXF export (colours, auxiliary lines)   6 survey base-point coordinates
//   2 shape registration (size kind)          7 merge mode of opening drawings
//   3 screen copy to the clipboard            8 simple table (columns, rows)
//   4 picture properties
// The caller creates it, calls SetMode, fills the controls, shows it through
// mvk::Ui().ShowModal and reads the controls back on OK.

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TUtyDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int ModeCount = 9;

  explicit TUtyDlg(QWidget* Parent = nullptr);
  ~TUtyDlg() override;

  // Lays the dialog out for Mode 0..8: caption, visible controls, client
  // size, button places, texts and the option group's items (the first one
  // chosen). Other values change nothing.
  void SetMode(int Mode);
  int Mode() const { return ModeValue; }

  // The option group DataRG: its items and the chosen one (0 the first, -1
  // none).
  QStringList Items() const;
  int ItemIndex() const;
  void SetItemIndex(int Index);

  // Sets an edit's text as the program fills it. The edits take every key
  // typed, however long the text grows: one dropped would make it another
  // number than the one typed. Enter and OK judge the text whole.
  static void SetEditText(QLineEdit& Edit, const QString& Text);
  // The number an edit holds; false when the text (blanks round it aside)
  // is not a finite number.
  static bool EditNumber(const QLineEdit& Edit, double& Value);

  // Key presses in Edit1 and Edit2, as characters (Enter is '\r',
  // backspace 8); Key becomes 0 when the key is swallowed. Enter takes the
  // number: in mode 6 it is written back "%11.3f" and the focus moves on
  // (Edit1 to Edit2, Edit2 to OK); in the other modes a value not above 0
  // is selected for a new try. A text that is not a number gives a beep and
  // "不正な数値です". Other keys pass the numeric key filter (digits, "."
  // and "-").
  void Edit1KeyPress(QLineEdit& Sender, char& Key);

  // The controls, named as the form lays them out.
  QGroupBox* DataRG = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* LabelG = nullptr;
  QComboBox* GrpCB = nullptr;
  QComboBox* LayCB = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // Mode 6: the caller's judgement of the two numbers as a survey origin,
  // asked by OK once both are numbers; a refusal's text (shown, the dialog
  // stays open) or nothing.
  std::function<QString(double X, double Y)> CheckOrigin;

 public slots:
  // OK in modes 5 and 6 refuses edits that hold no usable number.
  void accept() override;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  int ModeValue = 0;
  std::vector<QRadioButton*> DataItems;

  void SetItems(const QString& Title, const QStringList& Texts, int Width, int Height);
  void PlaceAuxLineBox();
  void FocusFirstField();
  void ShowControls(int Mode);
  void PlaceButtons(int OkLeft, int OkTop, int CancelLeft, int CancelTop);
  void LayOutMode(int Mode);
  // Makes room for texts the design sizes are too small for at this
  // desktop's font: nothing shown is clipped or overlaps.
  void FitToFont(QSize DesignSize);
  bool EditsHoldValues();
  // Shows Text, gives Edit the focus with its text selected; false.
  bool RefuseEdit(QLineEdit& Edit, const QString& Text);
};


// Top-left corner of a dialog of Size opened near the pointer at Pointer
// (screen coordinates) inside a main window whose frame is Bounds: 10
// pixels right of and below the pointer; 198 pixels left of it when its
// right edge would pass the window's right edge, and 128 pixels above it
// when its bottom would pass the window's bottom.
QPoint PlaceNearPointer(QPoint Pointer, QSize Size, QRect Bounds);
