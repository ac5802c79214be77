#include "tools/mvkscript/ScriptUi.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace mvk {

TModalResult DefaultAnswer(TMsgButtons Buttons) {
  switch (Buttons) {
    case TMsgButtons::Ok:
    case TMsgButtons::OkCancel: return mrOk;
    case TMsgButtons::YesNo:
    case TMsgButtons::YesNoCancel:
    case TMsgButtons::Yes: return mrYes;
    case TMsgButtons::RetryCancel: return mrRetry;
    case TMsgButtons::AbortRetryIgnore: return mrAbort;
    case TMsgButtons::NoIgnore: return mrNo;
  }
  return mrOk;
}

QString AnswerName(int Result) {
  switch (Result) {
    case mrOk: return QStringLiteral("OK");
    case mrCancel: return QStringLiteral("キャンセル");
    case mrYes: return QStringLiteral("はい");
    case mrNo: return QStringLiteral("いいえ");
    case mrAbort: return QStringLiteral("中止");
    case mrRetry: return QStringLiteral("再試行");
    case mrIgnore: return QStringLiteral("無視");
    default: return QString::number(Result);
  }
}

void TScriptUi::QueueAnswer(int Result, int Line) { Answers.push_back({Result, Line}); }

bool TScriptUi::TakeAnswer(TQueued& Answer) {
  if (Answers.empty()) return false;
  Answer = Answers.front();
  Answers.pop_front();
  return true;
}

void TScriptUi::Problem(int Line, const QString& What) {
  ProblemList << QString::number(Line) + QStringLiteral(": ") + What;
}

void TScriptUi::Unexpected(const QString& What) {
  if (LineValue == 0) {
    Notes << What;
  } else {
    Problem(LineValue, QStringLiteral("unexpected ") + What);
  }
}

QStringList TScriptUi::Problems() const { return ProblemList; }

void TScriptUi::ReportUnusedAnswers() {
  for (const TQueued& A : Answers) Problem(A.Line, QStringLiteral("answer never asked for"));
  Answers.clear();
}

TModalResult TScriptUi::MessageBox(const QString& Text, const QString& Caption, TMsgButtons Buttons,
                                   TMsgIcon) {
  const QString Box = QStringLiteral("message box \"") + Text + QStringLiteral("\"") +
                      (Caption.isEmpty() ? QString() : QStringLiteral(" [") + Caption + QStringLiteral("]"));
  const TModalResult Default = DefaultAnswer(Buttons);
  TQueued Answer{};
  if (!TakeAnswer(Answer)) {
    Unexpected(Box + QStringLiteral(" answered ") + AnswerName(Default));
    return Default;
  }
  if (!ButtonsAllow(Buttons, static_cast<TModalResult>(Answer.Result))) {
    Problem(Answer.Line, QStringLiteral("answer ") + AnswerName(Answer.Result) +
                             QStringLiteral(" is no button of the ") + Box + QStringLiteral("; answered ") +
                             AnswerName(Default));
    return Default;
  }
  return static_cast<TModalResult>(Answer.Result);
}

bool TScriptUi::InputBox(const QString& Caption, const QString& Prompt, QString&) {
  const QString Box = QStringLiteral("input box \"") + Prompt + QStringLiteral("\" [") + Caption + QStringLiteral("]");
  TQueued Answer{};
  if (!TakeAnswer(Answer)) {
    Unexpected(Box + QStringLiteral(" answered OK"));
    return true;
  }
  if (Answer.Result != mrOk && Answer.Result != mrCancel) {
    Problem(Answer.Line, QStringLiteral("answer ") + AnswerName(Answer.Result) +
                             QStringLiteral(" is no button of the ") + Box + QStringLiteral("; answered OK"));
    return true;
  }
  return Answer.Result == mrOk;
}

int TScriptUi::ShowModal(QObject* Dialog) {
  if (NextDialog) {
    const TDialogAnswer Fill = std::move(NextDialog);
    NextDialog = nullptr;
    const int Result = Fill(Dialog);
    if (auto* Modal = qobject_cast<QDialog*>(Dialog)) Modal->setResult(Result);
    return Result;
  }
  QString Name = Dialog ? QString::fromLatin1(Dialog->metaObject()->className()) : QStringLiteral("dialog");
  if (auto* Widget = qobject_cast<QWidget*>(Dialog); Widget && !Widget->windowTitle().isEmpty()) {
    Name += QStringLiteral(" [") + Widget->windowTitle() + QStringLiteral("]");
  }
  TQueued Answer{mrCancel, 0};
  if (!TakeAnswer(Answer)) Unexpected(QStringLiteral("dialog ") + Name + QStringLiteral(" cancelled"));
  if (auto* Modal = qobject_cast<QDialog*>(Dialog)) Modal->setResult(Answer.Result);
  return Answer.Result;
}

bool TScriptUi::CloseStrayModal() {
  QWidget* Stray = QApplication::activePopupWidget();
  if (Stray == nullptr) Stray = QApplication::activeModalWidget();
  if (Stray == nullptr) return false;
  Unexpected(QStringLiteral("window ") + QString::fromLatin1(Stray->metaObject()->className()) +
             QStringLiteral(" closed"));
  if (auto* Modal = qobject_cast<QDialog*>(Stray)) {
    Modal->reject();
  } else {
    Stray->close();
  }
  return true;
}

}  // namespace mvk
