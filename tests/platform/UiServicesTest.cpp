/*
 * Checks the free functions that show boxes, beep and set status text, and the handlers that carry
 * them out. A call goes to whichever handler is installed: a silent default, a scripted one that
 * records calls and answers from a queue, or the Qt one that shows real widgets. The installed
 * handler outlives a single call, so tests that install one take it down again, through a guard's
 * scope or SetUiHandler(nullptr). Tests of the Qt handler queue their action before the blocking
 * call, because it has to run inside the event loop of the box.
 */
#include "platform/UiServices.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/ui/QtUiHandler.h"
#include "tests/support/ScriptedUi.h"

using namespace mvk;

namespace {

QString U8(const char* text) { return QString::fromUtf8(text); }

// ---------------------------------------------------------------------------
// The default handler and installing handlers

TEST(UiServices, SilentDefaultAnswersCancelWithoutBlocking) {
  ASSERT_EQ(SetUiHandler(nullptr), nullptr);  // nothing installed by earlier tests
  EXPECT_EQ(Ui().MessageBox("text", "caption", TMsgButtons::YesNoCancel, TMsgIcon::Question), mrCancel);
  EXPECT_EQ(AskYesNo("text"), mrCancel);
  // InputBox takes the default and hands back the answer through the same string, so a cancelled
  // box must leave it as it was.
  QString value = "default";
  EXPECT_FALSE(Ui().InputBox("caption", "prompt", value));
  EXPECT_EQ(value, "default");
  QDialog dialog;
  EXPECT_EQ(Ui().ShowModal(&dialog), mrCancel);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(Ui().ShowModal(nullptr), mrCancel);
  // These calls return nothing to compare; the test only needs them to come back with no handler
  // installed.
  Beep();
  SetStatusText(1, "text");
  ShowError("text");
}

TEST(UiServices, GuardsNestAndRestoreThePreviousHandler) {
  // Both handlers are declared outside the guarded scopes, so their counts can still be read after
  // the guards have gone.
  TScriptedUi outer;
  TScriptedUi inner;
  {
    TUiHandlerGuard outerGuard(outer);
    {
      TUiHandlerGuard innerGuard(inner);
      Beep();
    }
    Beep();
    Beep();
  }
  Beep();  // the silent default again
  EXPECT_EQ(inner.BeepCount(), 1);
  EXPECT_EQ(outer.BeepCount(), 2);
  EXPECT_EQ(SetUiHandler(nullptr), nullptr);
}

TEST(UiServices, SetUiHandlerHandsBackThePreviousOwner) {
  auto first = std::make_unique<TScriptedUi>();
  // The move below empties first, so the raw pointer is what still reaches the handler. It stays
  // valid to the last line because ownership goes to the service and then to back, which lives
  // until the test ends.
  TScriptedUi* firstRaw = first.get();
  EXPECT_EQ(SetUiHandler(std::move(first)), nullptr);
  Beep();
  EXPECT_EQ(firstRaw->BeepCount(), 1);
  std::unique_ptr<TUiHandler> back = SetUiHandler(nullptr);
  EXPECT_EQ(back.get(), firstRaw);
  Beep();  // the silent default
  EXPECT_EQ(firstRaw->BeepCount(), 1);
}

// Work served while a box is open can tell, whichever handler shows it.
TEST(UiServices, ABoxIsKnownOpenWhileItIsShown) {
  TScopedScriptedUi ui;
  EXPECT_FALSE(ModalBoxOpen());
  bool OpenInside = false;
  // The filler runs while ShowModal is still under way, the one moment when the flag should be
  // true, so the value is carried out in OpenInside.
  ui.AnswerModal(mrOk, [&](QObject*) { OpenInside = ModalBoxOpen(); });
  QObject Dialog;
  EXPECT_EQ(Ui().ShowModal(&Dialog), mrOk);
  EXPECT_TRUE(OpenInside);
  EXPECT_FALSE(ModalBoxOpen());
}

TEST(UiServices, WrappersChooseButtonsAndIcons) {
  struct Case {
    std::function<void()> Call;
    TMsgButtons Buttons;
    TMsgIcon Icon;
    QString Caption;
    TModalResult Answer;
  };
  const std::vector<Case> cases = {
      {[] { ShowMessage("t"); }, TMsgButtons::Ok, TMsgIcon::None, "", mrOk},
      {[] { ShowInformation("t", "c"); }, TMsgButtons::Ok, TMsgIcon::Information, "c", mrOk},
      {[] { ShowWarning("t"); }, TMsgButtons::Ok, TMsgIcon::Warning, "", mrOk},
      {[] { ShowError("t", "c"); }, TMsgButtons::Ok, TMsgIcon::Error, "c", mrOk},
      {[] { EXPECT_EQ(AskYesNo("t", "c"), mrNo); }, TMsgButtons::YesNo, TMsgIcon::Question, "c", mrNo},
      {[] { EXPECT_EQ(AskYesNoCancel("t"), mrCancel); }, TMsgButtons::YesNoCancel, TMsgIcon::Question, "",
       mrCancel},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // A new handler for each case starts with an empty record, so the single call found below
    // belongs to this case.
    TScopedScriptedUi ui;
    ui.AnswerMessage(cases[i].Answer);
    cases[i].Call();
    // Stops the test before Calls()[0] is read from an empty record.
    ASSERT_EQ(ui.Calls().size(), 1u);
    const TUiCall& call = ui.Calls()[0];
    EXPECT_EQ(call.Kind, TUiCallKind::MessageBox);
    EXPECT_EQ(call.Text, "t");
    EXPECT_EQ(call.Caption, cases[i].Caption);
    EXPECT_EQ(call.Buttons, cases[i].Buttons);
    EXPECT_EQ(call.Icon, cases[i].Icon);
  }
}

// A result is allowed only if the box has that button, so mrCancel passes for YesNoCancel but not
// for YesNo or Ok. Callers of AskYesNo may still receive mrCancel, which the silent default
// returns for a YesNo box too.
TEST(UiServices, ButtonsAllowOnlyTheirOwnResults) {
  EXPECT_TRUE(ButtonsAllow(TMsgButtons::YesNoCancel, mrCancel));
  EXPECT_FALSE(ButtonsAllow(TMsgButtons::YesNo, mrCancel));
  EXPECT_FALSE(ButtonsAllow(TMsgButtons::Ok, mrCancel));
  EXPECT_TRUE(ButtonsAllow(TMsgButtons::Yes, mrYes));
  EXPECT_FALSE(ButtonsAllow(TMsgButtons::Yes, mrOk));
  EXPECT_TRUE(ButtonsAllow(TMsgButtons::AbortRetryIgnore, mrIgnore));
  EXPECT_TRUE(ButtonsAllow(TMsgButtons::NoIgnore, mrNo));
}

// ---------------------------------------------------------------------------
// The scripted handler

class TFillMeDialog : public QDialog {
 public:
  // Written by the filler, to prove that it was given this dialog under its own type.
  int Value = 0;
};

TEST(ScriptedUi, RecordsEveryCallInOrderAndAnswersFromTheQueue) {
  TScopedScriptedUi ui;
  TFillMeDialog dialog;
  dialog.setWindowTitle(U8("オプション"));
  // Answers are used up in the order queued here, one for each box: message, input, cancelled
  // input, modal. Beeps and status texts take none, so they may fall anywhere between.
  ui.AnswerMessage(mrYes)
      .AnswerInput(U8("３．５"))
      .CancelInput()
      .AnswerModalAs<TFillMeDialog>(mrOk, [](TFillMeDialog& d) { d.Value = 42; });

  Beep();
  SetStatusText(1, U8("始点を指示してください"));
  EXPECT_EQ(AskYesNo(U8("保存しますか？"), "MORVEK"), mrYes);
  QString typed = "1";
  EXPECT_TRUE(Ui().InputBox("caption", "prompt", typed));
  EXPECT_EQ(typed, U8("３．５"));
  QString kept = "2";
  EXPECT_FALSE(Ui().InputBox("caption", "again", kept));
  EXPECT_EQ(kept, "2");
  EXPECT_EQ(Ui().ShowModal(&dialog), mrOk);
  EXPECT_EQ(dialog.Value, 42);
  EXPECT_EQ(dialog.result(), mrOk);  // as exec() would have left it
  SetStatusText(1, "last");

  // Input boxes are listed by prompt, not caption. TFillMeDialog has no Q_OBJECT, so its
  // meta-object gives the class name as QDialog.
  EXPECT_EQ(ui.Transcript(), QStringList({"beep", U8("status 1: 始点を指示してください"),
                                          U8("message: 保存しますか？"), "input: prompt", "input: again",
                                          "modal: QDialog", "status 1: last"}));
  EXPECT_EQ(ui.Messages(), QStringList({U8("保存しますか？")}));
  EXPECT_EQ(ui.BeepCount(), 1);
  EXPECT_EQ(ui.StatusText(1), "last");
  EXPECT_EQ(ui.StatusText(0), QString());
  // Calls() counts beeps and status texts as well: 0 is the beep, 1 the status text, 2 the
  // message, 3 and 4 the input boxes, 5 the dialog.
  EXPECT_EQ(ui.Calls()[2].Caption, "MORVEK");
  EXPECT_EQ(ui.Calls()[2].Buttons, TMsgButtons::YesNo);
  EXPECT_EQ(ui.Calls()[3].Value, "1");  // the default offered
  EXPECT_EQ(ui.Calls()[5].Caption, U8("オプション"));
  EXPECT_EQ(ui.PendingAnswers(), 0u);
}

// A filler that asks a question of its own gets the answer queued after the
// dialog's, and the transcript shows the dialog first.
TEST(ScriptedUi, NestedBoxInsideAModalDialogTakesTheNextAnswer) {
  TScopedScriptedUi ui;
  QDialog dialog;
  // The modal answer has to leave the queue before its filler runs; otherwise the question asked
  // inside would meet that answer again instead of mrNo.
  ui.AnswerModal(mrOk, [](QObject*) { EXPECT_EQ(AskYesNo("overwrite?"), mrNo); }).AnswerMessage(mrNo);
  EXPECT_EQ(Ui().ShowModal(&dialog), mrOk);
  EXPECT_EQ(ui.Transcript(), QStringList({"modal: QDialog", "message: overwrite?"}));
}

TEST(ScriptedUi, UnscriptedOrMisscriptedCallsFailTheTestLoudly) {
  // The macro wants exactly one nonfatal failure containing the given text. Each handler lives
  // inside the block so that whatever it reports on destruction is counted too.
  EXPECT_NONFATAL_FAILURE(
      {
        TScopedScriptedUi ui;
        EXPECT_EQ(AskYesNo("surprise"), mrCancel);
      },
      "unexpected message box");
  EXPECT_NONFATAL_FAILURE(
      {
        TScopedScriptedUi ui;
        QDialog dialog;
        EXPECT_EQ(Ui().ShowModal(&dialog), mrCancel);
        EXPECT_EQ(dialog.result(), mrCancel);
      },
      "unexpected modal dialog");
  EXPECT_NONFATAL_FAILURE(
      {
        TScopedScriptedUi ui;
        QString value = "v";
        EXPECT_FALSE(Ui().InputBox("c", "p", value));
        EXPECT_EQ(value, "v");
      },
      "unexpected input box");
  EXPECT_NONFATAL_FAILURE(
      {
        TScopedScriptedUi ui;
        ui.AnswerInput("x");
        EXPECT_EQ(AskYesNo("q"), mrCancel);
        ui.ClearAnswers();
      },
      "next scripted answer is for: input box; called instead: message: q");
  // A YesNo box has no Ok button, so mrOk is refused. The refused answer does not stay queued,
  // which is why no ClearAnswers is needed here.
  EXPECT_NONFATAL_FAILURE(
      {
        TScopedScriptedUi ui;
        ui.AnswerMessage(mrOk);
        AskYesNo("q");
      },
      "is not a button of the box");
  // Nothing asks for the answer, so the failure comes as the handler goes out of scope.
  EXPECT_NONFATAL_FAILURE(
      {
        TScopedScriptedUi ui;
        ui.AnswerMessage(mrOk);
      },
      "never asked for");
  EXPECT_NONFATAL_FAILURE(
      {
        TScopedScriptedUi ui;
        QDialog plain;
        ui.AnswerModalAs<TFillMeDialog>(mrOk, [](TFillMeDialog&) {});
        Ui().ShowModal(&plain);
      },
      "dialog of another class");
}

// ---------------------------------------------------------------------------
// The Qt handler, driven through the modal widget it shows.

// Runs ACT on the next modal widget once its event loop runs.
void OnNextModal(std::function<void(QWidget*)> act, int triesLeft = 200) {
  // A zero timer fires only when an event loop runs, which is normally the one the box starts. If
  // no modal widget is active yet, the action is queued again; 200 retries after the first look
  // make 201 looks before the test fails.
  QTimer::singleShot(0, [act = std::move(act), triesLeft]() mutable {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      act(modal);
    } else if (triesLeft > 0) {
      OnNextModal(std::move(act), triesLeft - 1);
    } else {
      ADD_FAILURE() << "no modal widget appeared";
    }
  });
}

// Sorted because the order of buttons in a box depends on the platform's style; callers compare
// against a sorted list.
QStringList SortedButtonTexts(QWidget* box) {
  QStringList texts;
  for (QPushButton* button : box->findChildren<QPushButton*>()) texts << button->text();
  texts.sort();
  return texts;
}

void ClickButton(QWidget* box, const QString& text) {
  for (QPushButton* button : box->findChildren<QPushButton*>()) {
    // Leaves at the first match, so no other button is touched after the click has ended the box.
    if (button->text() == text) return button->click();
  }
  ADD_FAILURE() << "no button " << text.toStdString();
}

TEST(QtUiHandler, MessageBoxesShowJapaneseButtonsAndAnswerTheClickedOne) {
  struct Case {
    TMsgButtons Buttons;
    QStringList Texts;
    const char* Click;
    TModalResult Expect;
  };
  const Case cases[] = {
      {TMsgButtons::Ok, {"OK"}, "OK", mrOk},
      {TMsgButtons::OkCancel, {"OK", U8("キャンセル")}, "キャンセル", mrCancel},
      {TMsgButtons::YesNo, {U8("いいえ"), U8("はい")}, "いいえ", mrNo},
      {TMsgButtons::YesNoCancel, {U8("いいえ"), U8("キャンセル"), U8("はい")}, "はい", mrYes},
      {TMsgButtons::RetryCancel, {U8("キャンセル"), U8("再試行")}, "再試行", mrRetry},
      {TMsgButtons::AbortRetryIgnore, {U8("中止"), U8("再試行"), U8("無視")}, "中止", mrAbort},
      {TMsgButtons::NoIgnore, {U8("いいえ"), U8("無視")}, "無視", mrIgnore},
      {TMsgButtons::Yes, {U8("はい")}, "はい", mrYes},
  };
  TQtUiHandler handler;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Click);
    QStringList shown;
    QString title;
    // MessageBox returns only the answer, so the button texts and title are copied out while the
    // box is open.
    OnNextModal([&](QWidget* box) {
      shown = SortedButtonTexts(box);
      title = box->windowTitle();
      ClickButton(box, U8(c.Click));
    });
    EXPECT_EQ(handler.MessageBox(U8("本文"), U8("見出し"), c.Buttons, TMsgIcon::Question), c.Expect);
    QStringList expected = c.Texts;
    expected.sort();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(title, U8("見出し"));
  }
}

TEST(QtUiHandler, ClosingABoxAnswersItsEscapeButton) {
  TQtUiHandler handler;
  struct Case {
    TMsgButtons Buttons;
    TModalResult Expect;
  };
  // With Ok as the only button, closing the box answers mrOk; where there is a Cancel button, it
  // answers mrCancel.
  for (const Case c : {Case{TMsgButtons::YesNoCancel, mrCancel}, Case{TMsgButtons::Ok, mrOk}}) {
    QString title;
    OnNextModal([&](QWidget* box) {
      title = box->windowTitle();
      box->close();
    });
    EXPECT_EQ(handler.MessageBox("text", QString(), c.Buttons, TMsgIcon::None), c.Expect);
    EXPECT_EQ(title, QGuiApplication::applicationDisplayName());  // empty caption
  }
}

TEST(QtUiHandler, InputBoxReturnsTheTypedTextOrCancels) {
  TQtUiHandler handler;
  QString value = "10";
  QString offered;
  QStringList buttons;
  OnNextModal([&](QWidget* modal) {
    auto* input = qobject_cast<QInputDialog*>(modal);
    ASSERT_NE(input, nullptr);
    // The offered text is read before setTextValue replaces it.
    offered = input->textValue();
    buttons = SortedButtonTexts(input);
    input->setTextValue(U8("２０"));
    input->accept();
  });
  EXPECT_TRUE(handler.InputBox("caption", "prompt", value));
  EXPECT_EQ(offered, "10");
  EXPECT_EQ(buttons, QStringList({"OK", U8("キャンセル")}));
  EXPECT_EQ(value, U8("２０"));

  // The second round starts from the text accepted in the first. Text typed before a reject must
  // not reach value, so it still holds that earlier text.
  OnNextModal([](QWidget* modal) {
    qobject_cast<QInputDialog*>(modal)->setTextValue("lost");
    qobject_cast<QDialog*>(modal)->reject();
  });
  EXPECT_FALSE(handler.InputBox("caption", "prompt", value));
  EXPECT_EQ(value, U8("２０"));
}

TEST(QtUiHandler, ShowModalRunsTheDialogAndMapsItsResult) {
  TQtUiHandler handler;
  struct Case {
    std::function<void(QDialog*)> End;
    int Expect;
  };
  // Accepting and rejecting are translated to mrOk and mrCancel, closing counts as rejecting, and
  // a code given to done(), such as mrYes, comes through unchanged.
  const Case cases[] = {
      {[](QDialog* d) { d->accept(); }, mrOk},
      {[](QDialog* d) { d->reject(); }, mrCancel},
      {[](QDialog* d) { d->close(); }, mrCancel},
      {[](QDialog* d) { d->done(mrYes); }, mrYes},
  };
  for (const Case& c : cases) {
    QDialog dialog;
    OnNextModal([&](QWidget* modal) {
      EXPECT_EQ(modal, &dialog);
      c.End(qobject_cast<QDialog*>(modal));
    });
    EXPECT_EQ(handler.ShowModal(&dialog), c.Expect);
  }
  // No action is queued for these two calls, as neither has a dialog to show: they must answer
  // mrCancel at once.
  QObject notADialog;
  EXPECT_EQ(handler.ShowModal(&notADialog), mrCancel);
  EXPECT_EQ(handler.ShowModal(nullptr), mrCancel);
}

TEST(QtUiHandler, StatusTextsGoToTheSinkOnceSet) {
  TQtUiHandler handler;
  handler.SetStatusText(1, "dropped");  // no sink yet
  std::vector<std::pair<int, QString>> seen;
  handler.SetStatusSink([&](int panel, const QString& text) { seen.emplace_back(panel, text); });
  {
    // From here the free functions reach this handler; the sink itself was set on the handler
    // directly.
    TUiHandlerGuard guard(handler);
    SetStatusText(0, "1:100");
    SetStatusText(1, U8("図形を選択してください"));
    Beep();
  }
  // The text sent before the sink was set is not delivered later, and the beep adds no entry.
  EXPECT_EQ(seen, (std::vector<std::pair<int, QString>>{{0, "1:100"}, {1, U8("図形を選択してください")}}));
}

}  // namespace
