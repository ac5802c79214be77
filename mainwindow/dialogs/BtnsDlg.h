#pragma once
// TBtnsDlg ("ﾂｰﾙﾎﾞﾀﾝ"): the dockable tool window with the switches that the
// main window reads on every drawing command: the text kind, the paint
// switch, area memorising, the auxiliary lines, the text-kind and survey
// settings and the current group's button. It lives as long as the window.

#include <QFrame>

class QComboBox;
class QLabel;
class QToolButton;
class TMainForm;

class TBtnsDlg : public QFrame {
 public:
  TBtnsDlg(TMainForm& Form, QWidget* Parent);

  QFrame* PenBtnsP = nullptr;  // the pen panel's place
  QComboBox* CharTypeCombo = nullptr;
  QFrame* BrushPanel = nullptr;
  QLabel* PaintSwitch = nullptr;
  QToolButton* AreaMemorizeBtn = nullptr;
  QToolButton* CharSetBtn = nullptr;
  QToolButton* SerVeyBtn = nullptr;
  QToolButton* VLineBtn = nullptr;
  QToolButton* GroupButton = nullptr;

  // Text kind 1..10 shown in the box (the window's ToolTextKind follows).
  void SetCharType(int Kind);
  void PaintSwitchClick();
  // The left button switches area memorising; the others do nothing.
  void AreaMemorizeBtnMouseDown(Qt::MouseButton Button);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TMainForm& Form;
};
