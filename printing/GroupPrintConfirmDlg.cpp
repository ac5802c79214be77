/*
 * Shows the name of the group set being printed with four buttons, each ending the dialog through
 * done() with its own code, which exec() then returns.
 */
#include "printing/GroupPrintConfirmDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/UiServices.h"
#include "printing/PrintCommand.h"

TGroupPrintConfirmDlg::TGroupPrintConfirmDlg(const QString& SetName, QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("MORVEK"));
  TextValue = QStringLiteral("グループ別印刷をしています。\r\r処理中グループ→　") + SetName;
  // TextValue keeps its CRs; only the label's copy gets LF, at which QLabel breaks lines.
  auto* Label = new QLabel(QString(TextValue).replace(QLatin1Char('\r'), QLatin1Char('\n')), this);
  auto* Buttons = new QHBoxLayout;
  const std::pair<const char*, int> Choices[] = {
    {"はい", mvk::mrYes}, {"いいえ", mvk::mrNo}, {"中止", mvk::mrAbort}, {"全て", TPrintCommand::kModalAll}};
  for (const auto& [Caption, Result] : Choices) {
    auto* Button = new QPushButton(QString::fromUtf8(Caption), this);
    // Copied into the slot, since the loop's variables are gone when a button is clicked.
    const int Code = Result;
    connect(Button, &QPushButton::clicked, this, [this, Code] { done(Code); });
    Buttons->addWidget(Button);
  }
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(Label);
  Layout->addLayout(Buttons);
}
