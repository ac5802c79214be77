/*
 * Plays the user for code under test: each box or dialog call builds a TUiCall, matches it through
 * NextAnswer against the front of Answers, copies the result, pops the entry and appends the call
 * to Recorded. Beeps and status texts are only recorded. The query methods work from Recorded
 * alone, so they see calls in the order they were recorded. Answers have to be queued before the
 * question comes, since a call that finds none falls back to cancel.
 */
#include "tests/support/ScriptedUi.h"

#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>

namespace mvk {

namespace {

const char* KindName(TUiCallKind kind) {
  switch (kind) {
    case TUiCallKind::MessageBox: return "message box";
    case TUiCallKind::Beep: return "beep";
    case TUiCallKind::StatusText: return "status text";
    case TUiCallKind::InputBox: return "input box";
    case TUiCallKind::ShowModal: return "modal dialog";
  }
  return "?";
}

QString Describe(const TUiCall& call) {
  switch (call.Kind) {
    case TUiCallKind::MessageBox: return QStringLiteral("message: ") + call.Text;
    case TUiCallKind::Beep: return QStringLiteral("beep");
    // The text goes in last, so a "%1" inside it stays as it is: panel 1 with "50%1" gives "status
    // 1: 50%1".
    case TUiCallKind::StatusText: return QStringLiteral("status %1: %2").arg(call.Panel).arg(call.Text);
    case TUiCallKind::InputBox: return QStringLiteral("input: ") + call.Text;
    case TUiCallKind::ShowModal: return QStringLiteral("modal: ") + call.Text;
  }
  return QString();
}

}  // namespace

TScriptedUi::~TScriptedUi() {
  if (!Answers.empty()) {
    ADD_FAILURE() << Answers.size() << " scripted answer(s) never asked for; the first is for a "
                  << KindName(Answers.front().Kind);
  }
}

TScriptedUi& TScriptedUi::AnswerMessage(TModalResult result) {
  Answers.push_back({TUiCallKind::MessageBox, result, {}, {}});
  return *this;
}

TScriptedUi& TScriptedUi::AnswerInput(const QString& text) {
  // Result 1 makes InputBox return true and copy the text into the caller's value; the 0 of
  // CancelInput leaves that value alone.
  Answers.push_back({TUiCallKind::InputBox, 1, text, {}});
  return *this;
}

TScriptedUi& TScriptedUi::CancelInput() {
  Answers.push_back({TUiCallKind::InputBox, 0, {}, {}});
  return *this;
}

TScriptedUi& TScriptedUi::AnswerModal(int result, TDialogFiller filler) {
  Answers.push_back({TUiCallKind::ShowModal, result, {}, std::move(filler)});
  return *this;
}

QStringList TScriptedUi::Messages() const {
  QStringList texts;
  for (const TUiCall& call : Recorded) {
    if (call.Kind == TUiCallKind::MessageBox) texts << call.Text;
  }
  return texts;
}

int TScriptedUi::BeepCount() const {
  int count = 0;
  for (const TUiCall& call : Recorded) count += call.Kind == TUiCallKind::Beep;
  return count;
}

QString TScriptedUi::StatusText(int panel) const {
  // Searched from the newest call back, so a later text on the same panel wins; a panel never
  // written to gives an empty string.
  for (auto it = Recorded.rbegin(); it != Recorded.rend(); ++it) {
    if (it->Kind == TUiCallKind::StatusText && it->Panel == panel) return it->Text;
  }
  return QString();
}

QStringList TScriptedUi::Transcript() const {
  QStringList lines;
  for (const TUiCall& call : Recorded) lines << Describe(call);
  return lines;
}

void TScriptedUi::ReportWrongDialogClass(QObject* dialog) {
  ADD_FAILURE() << "scripted dialog filler got a dialog of another class: "
                << (dialog ? dialog->metaObject()->className() : "nullptr");
}

const TScriptedUi::TAnswer* TScriptedUi::NextAnswer(TUiCallKind kind, const TUiCall& call) const {
  if (Answers.empty()) {
    ADD_FAILURE() << "unexpected " << KindName(kind) << " (no answer queued): "
                  << Describe(call).toStdString() << " [" << call.Caption.toStdString() << "]";
    return nullptr;
  }
  // A mismatched answer stays in the queue, so it can still serve a later call of its kind or be
  // reported by the destructor.
  if (Answers.front().Kind != kind) {
    ADD_FAILURE() << "next scripted answer is for: " << KindName(Answers.front().Kind)
                  << "; called instead: " << Describe(call).toStdString();
    return nullptr;
  }
  // Points into the deque, so callers copy what they need before pop_front destroys the entry.
  return &Answers.front();
}

TModalResult TScriptedUi::MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                                     TMsgIcon icon) {
  TUiCall call{TUiCallKind::MessageBox, text, caption, buttons, icon, -1, {}, mrCancel};
  if (const TAnswer* answer = NextAnswer(call.Kind, call)) {
    call.Result = answer->Result;
    Answers.pop_front();
    EXPECT_TRUE(ButtonsAllow(buttons, static_cast<TModalResult>(call.Result)))
        << "scripted answer " << call.Result << " is not a button of the box: " << text.toStdString();
  }
  Recorded.push_back(call);
  return static_cast<TModalResult>(call.Result);
}

void TScriptedUi::Beep() { Recorded.push_back({TUiCallKind::Beep, {}, {}, {}, {}, -1, {}, 0}); }

void TScriptedUi::SetStatusText(int panel, const QString& text) {
  Recorded.push_back({TUiCallKind::StatusText, text, {}, {}, {}, panel, {}, 0});
}

bool TScriptedUi::InputBox(const QString& caption, const QString& prompt, QString& value) {
  // The offered default is copied into the record here, before an accepted answer overwrites
  // value.
  TUiCall call{TUiCallKind::InputBox, prompt, caption, {}, {}, -1, value, 0};
  if (const TAnswer* answer = NextAnswer(call.Kind, call)) {
    call.Result = answer->Result;
    if (call.Result) value = answer->Text;
    Answers.pop_front();
  }
  Recorded.push_back(call);
  return call.Result != 0;
}

int TScriptedUi::ShowModal(QObject* dialog) {
  TUiCall call{TUiCallKind::ShowModal, {}, {}, {}, {}, -1, {}, mrCancel};
  if (dialog) call.Text = QString::fromLatin1(dialog->metaObject()->className());
  if (auto* widget = qobject_cast<QWidget*>(dialog)) call.Caption = widget->windowTitle();
  // Recorded and taken off the queue before the filler runs, so that a filler
  // that opens a nested box or dialog finds it after this one and gets the
  // next answer.
  TDialogFiller filler;
  if (const TAnswer* answer = NextAnswer(call.Kind, call)) {
    call.Result = answer->Result;
    filler = answer->Filler;
    Answers.pop_front();
  }
  if (call.Result == kDialogsOwnResult) {
    auto* modal = qobject_cast<QDialog*>(dialog);
    // Cancel is set first, so a filler that clicks nothing yields mrCancel rather than an older
    // result.
    if (modal) modal->setResult(mrCancel);
    // An index, not a reference: a filler that opens a nested box appends to Recorded, which may
    // reallocate. Starting from an empty record, the dialog sits at 0 and the box at 1.
    const std::size_t At = Recorded.size();
    Recorded.push_back(call);
    if (filler) filler(dialog);
    Recorded[At].Result = modal ? modal->result() : mrCancel;
    return Recorded[At].Result;
  }
  Recorded.push_back(call);
  if (filler) filler(dialog);
  // Set after the filler, so the scripted result wins over one the filler caused, say by calling
  // accept().
  if (auto* modal = qobject_cast<QDialog*>(dialog)) modal->setResult(call.Result);
  return call.Result;
}

}  // namespace mvk
