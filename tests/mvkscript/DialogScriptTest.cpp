// Dialogs filled by `dialog-…` lines as a user fills them: the lines queue
// ahead of the dialog, which then shows and takes them as clicks and typed
// keys, in order, and ends with the next answer unless a button of its own
// closed it. A dialog opened past the program's handler (the dialog
// library's, the layer names) is filled all the same.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QFormLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "mainwindow/panels/LayerPanel.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

// Fields found each way a script names them: by a label beside them, a
// label's buddy, an object name, a list without an edit; and a table with
// its column headings shown.
class TEntryDialog : public QDialog {
 public:
  TEntryDialog() {
    setWindowTitle(QStringLiteral("入力"));
    resize(360, 260);
    (new QLabel(QStringLiteral("名称："), this))->setGeometry(10, 10, 60, 22);
    Name = new QLineEdit(this);
    Name->setGeometry(80, 10, 140, 22);
    auto* HeightLabel = new QLabel(QStringLiteral("&Height"), this);
    HeightLabel->setGeometry(10, 40, 60, 22);
    Height = new QSpinBox(this);
    Height->setRange(0, 500);
    Height->setValue(7);
    Height->setGeometry(230, 40, 80, 22);
    HeightLabel->setBuddy(Height);
    Memo = new QLineEdit(QStringLiteral("old"), this);
    Memo->setObjectName(QStringLiteral("MemoEdit"));
    Memo->setGeometry(80, 70, 140, 22);
    (new QLabel(QStringLiteral("種別"), this))->setGeometry(10, 100, 60, 22);
    Kind = new QComboBox(this);
    Kind->addItems({QStringLiteral("なし"), QStringLiteral("現況点"), QStringLiteral("筆界点")});
    Kind->setGeometry(80, 100, 140, 22);
    Table = new QTableWidget(3, 2, this);
    Table->setHorizontalHeaderLabels({QStringLiteral("X"), QStringLiteral("Y")});
    Table->setItem(1, 1, new QTableWidgetItem(QStringLiteral("x")));
    Table->setGeometry(10, 130, 240, 100);
    auto* Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setGeometry(260, 200, 80, 24);
    connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Name, &QLineEdit::textEdited, this, [this] { ++NameEdits; });
  }

  QLineEdit* Name;
  QSpinBox* Height;
  QLineEdit* Memo;
  QComboBox* Kind;
  QTableWidget* Table;
  int NameEdits = 0;
};

class DialogScript : public ::testing::Test {
 protected:
  void SetUp() override {
    Env.Apply();
    QString Error;
    ASSERT_TRUE(Session.Start(QString(), Error)) << Error.toStdString();
  }

  // Queues the dialog and answer lines of SCRIPT, numbered from 1.
  void Queue(const char* Script) {
    const QStringList Lines = QString::fromUtf8(Script).trimmed().split(QLatin1Char('\n'));
    for (int i = 0; i < Lines.size(); ++i) {
      QString Error;
      Session.ScriptUi().SetLine(i + 1);
      const std::optional<TScriptStep> Step = ParseScriptLine(Lines[i], Error);
      ASSERT_TRUE(Step.has_value()) << Error.toStdString();
      ASSERT_TRUE(Session.RunStep(*Step, i + 1, Error)) << Error.toStdString();
    }
  }
  QStringList Problems() {
    Session.ScriptUi().ReportUnusedAnswers();
    return Session.ScriptUi().Problems();
  }

  TScriptTestEnv Env;
  TScriptSession Session{4, QStringLiteral(MORVEK_PROGRAM_FOLDER)};
};

// A click puts the caret where it lands: a field's text is typed over only
// after the script selects it, as a user does.
TEST_F(DialogScript, FieldsTakeTypedTextAndAButtonClosesTheDialog) {
  Queue("dialog-field 名称 東京A-1\n"
        "dialog-field Height {ctrl+a}25\n"
        "dialog-field MemoEdit \"{ctrl+a}a # b\"\n"
        "dialog-field 種別 筆界点\n"
        "dialog-button OK\n");
  TEntryDialog Dialog;
  EXPECT_EQ(mvk::Ui().ShowModal(&Dialog), mvk::mrOk);
  EXPECT_EQ(Dialog.Name->text(), QStringLiteral("東京A-1"));
  // Typed: the field saw the user's edits.
  EXPECT_GT(Dialog.NameEdits, 0);
  EXPECT_EQ(Dialog.Height->value(), 25);
  EXPECT_EQ(Dialog.Memo->text(), QStringLiteral("a # b"));
  EXPECT_EQ(Dialog.Kind->currentText(), QStringLiteral("筆界点"));
  EXPECT_TRUE(Problems().isEmpty()) << Problems().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DialogScript, AClickedFieldKeepsItsTextAndTakesTheKeysAtTheCaret) {
  Queue("dialog-field MemoEdit \"{End} a\"\n"
        "dialog-field Height 5\n"
        "answer ok\n");
  TEntryDialog Dialog;
  EXPECT_EQ(mvk::Ui().ShowModal(&Dialog), mvk::mrOk);
  EXPECT_EQ(Dialog.Memo->text(), QStringLiteral("old a"));
  EXPECT_EQ(Dialog.Height->value(), 75);
  EXPECT_TRUE(Problems().isEmpty()) << Problems().join(QLatin1Char('\n')).toStdString();
}

// dialog-keys go where the dialog has its focus, as it opens and after each
// key: the first field (its text selected as it opens), the next one after
// Tab, OK after Tab from the last, Enter there presses it.
TEST_F(DialogScript, KeysGoWhereTheDialogHasItsFocus) {
  Queue("dialog-keys 東京{Tab}12{Tab}memo{Return}{Tab}{Return}\n");
  TEntryDialog Dialog;
  Dialog.Name->setText(QStringLiteral("大阪"));
  QWidget::setTabOrder(Dialog.Memo, Dialog.findChild<QPushButton*>());
  EXPECT_EQ(mvk::Ui().ShowModal(&Dialog), mvk::mrOk);
  EXPECT_EQ(Dialog.Name->text(), QStringLiteral("東京"));
  EXPECT_EQ(Dialog.Height->value(), 12);
  // Enter in a field stays with the field; on the focused OK it presses it.
  EXPECT_EQ(Dialog.Memo->text(), QStringLiteral("memo"));
  EXPECT_TRUE(Problems().isEmpty()) << Problems().join(QLatin1Char('\n')).toStdString();
}

// Row 0 is the row of headings and column 0 the row numbers; an empty text
// empties the cell. Still open after its lines, the dialog takes the next
// answer.
TEST_F(DialogScript, CellsAreTypedIntoAndTheNextAnswerEndsTheDialog) {
  Queue("dialog-cell 1 1 12.5\n"
        "dialog-cell 2 2 \"\"\n"
        "dialog-cell 3 2 北側\n"
        "answer ok\n");
  TEntryDialog Dialog;
  EXPECT_EQ(mvk::Ui().ShowModal(&Dialog), mvk::mrOk);
  const auto Text = [&Dialog](int Row, int Col) {
    const QTableWidgetItem* Item = Dialog.Table->item(Row, Col);
    return Item ? Item->text() : QString();
  };
  EXPECT_EQ(Text(0, 0), QStringLiteral("12.5"));
  EXPECT_EQ(Text(1, 1), QString());
  EXPECT_EQ(Text(2, 1), QStringLiteral("北側"));
  EXPECT_TRUE(Problems().isEmpty()) << Problems().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DialogScript, WhatCannotBeFilledIsReportedWithItsLine) {
  Queue("dialog-field 名称 A\n"
        "dialog-field 住所 B\n"
        "dialog-field Height 9\n"
        "answer cancel\n");
  TEntryDialog Dialog;
  EXPECT_EQ(mvk::Ui().ShowModal(&Dialog), mvk::mrCancel);
  EXPECT_EQ(Dialog.Name->text(), QStringLiteral("A"));
  // The lines after the failed one are not run.
  EXPECT_EQ(Dialog.Height->value(), 7);
  Queue("dialog-cell 9 0 1\n");
  TEntryDialog Second;
  EXPECT_EQ(mvk::Ui().ShowModal(&Second), mvk::mrCancel);
  Queue("dialog-button OK\n");
  EXPECT_EQ(Problems().join(QLatin1Char('\n')).toStdString(), "2: the dialog has no field 住所\n"
                                                              "1: the table shows no cell 9 0\n"
                                                              "1: unexpected dialog QDialog [入力] cancelled\n"
                                                              "1: no dialog was shown for it");
}

// The layer names come from the dialog library, which shows its own
// dialog; the look-out for stray windows fills it from the queue.
TEST_F(DialogScript, TheLayerNamesOfTheDialogLibraryAreTypedIntoItsGrid) {
  TMainForm& F = Session.Form();
  // The dialog has no OK button: a user closes it with Esc.
  Queue("dialog-cell 3 1 外壁\n"
        "answer cancel\n");
  QTimer LookOut;
  QObject::connect(&LookOut, &QTimer::timeout, [this] { Session.ScriptUi().CloseStrayModal(); });
  LookOut.start(10);
  TScriptInput Input(F);
  QString Error;
  ASSERT_TRUE(Input.CanReach(*F.LayerNameEdit, F.LayerNameEdit->rect().center(), Error)) << Error.toStdString();
  Input.Click(*F.LayerNameEdit, F.LayerNameEdit->rect().center(), Qt::LeftButton, Qt::NoModifier);
  LookOut.stop();
  EXPECT_EQ(mvk::Cp932ToQString(F.Current().LayerNameTable[0][3]), QStringLiteral("外壁"));
  EXPECT_TRUE(Problems().isEmpty()) << Problems().join(QLatin1Char('\n')).toStdString();
}

}  // namespace

namespace {

// Radio buttons and a check box stretched across a dialog by its layout, as
// the grid page and the digitizer set-up lay them out: they take a click
// only on their mark and text, far left of their middle. "固定" is a check
// box that refuses to change, as a control that does nothing.
class TOptionDialog : public QDialog {
 public:
  TOptionDialog() {
    setWindowTitle(QStringLiteral("選択"));
    resize(600, 200);
    auto* Layout = new QVBoxLayout(this);
    auto* Group = new QButtonGroup(this);
    for (const char* Text : {"区別せず", "を含まない", "除外"}) {
      auto* Radio = new QRadioButton(QString::fromUtf8(Text), this);
      Group->addButton(Radio);
      Layout->addWidget(Radio);
      Radios.push_back(Radio);
    }
    Radios[0]->setChecked(true);
    auto* Form = new QFormLayout;
    Link = new QCheckBox(QStringLiteral("結線する"), this);
    Form->addRow(Link);
    Layout->addLayout(Form);
    Fixed = new QCheckBox(QStringLiteral("固定"), this);
    connect(Fixed, &QCheckBox::toggled, this, [this](bool On) {
      if (On) Fixed->setChecked(false);
    });
    Layout->addWidget(Fixed);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Layout->addWidget(Buttons);
  }
  std::vector<QRadioButton*> Radios;
  QCheckBox* Link;
  QCheckBox* Fixed;
};

}  // namespace

TEST_F(DialogScript, StretchedOptionButtonsTakeTheClickAndOneThatDoesNothingFails) {
  Queue("dialog-button 除外\n"
        "dialog-button 結線する\n"
        "dialog-button 区別せず\n"
        "dialog-button 区別せず\n"
        "answer ok\n");
  TOptionDialog Dialog;
  EXPECT_EQ(mvk::Ui().ShowModal(&Dialog), mvk::mrOk);
  ASSERT_GT(Dialog.Radios[2]->width(), 400);
  // A radio already set stays set: that is what the script asked for.
  EXPECT_TRUE(Dialog.Radios[0]->isChecked());
  EXPECT_TRUE(Dialog.Link->isChecked());
  EXPECT_TRUE(Problems().isEmpty()) << Problems().join(QLatin1Char('\n')).toStdString();

  Queue("dialog-button 除外\n"
        "dialog-button 固定\n"
        "answer cancel\n");
  TOptionDialog Second;
  EXPECT_EQ(mvk::Ui().ShowModal(&Second), mvk::mrCancel);
  EXPECT_TRUE(Second.Radios[2]->isChecked());
  EXPECT_EQ(Problems().join(QLatin1Char('\n')).toStdString(),
            "2: the click on 固定 (QCheckBox) changed nothing");
}
