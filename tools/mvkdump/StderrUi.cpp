/*
 * Serves user-interface requests with no person present: texts go to standard error, and the
 * return value settles the question at once.
 */
#include "tools/mvkdump/StderrUi.h"

#include <QObject>
#include <cstdio>

namespace mvk {
namespace {

void PrintLine(const QString& line) {
  const QByteArray utf8 = line.toUtf8();
  std::fprintf(stderr, "%s\n", utf8.constData());
}

}  // namespace

TModalResult CautiousAnswer(TMsgButtons buttons) {
  // Yes stands last, so it is given only when the box offers none of the other five.
  for (TModalResult r : {mrCancel, mrNo, mrAbort, mrOk, mrIgnore, mrYes}) {
    if (ButtonsAllow(buttons, r)) return r;
  }
  return mrCancel;
}

TModalResult TStderrUi::MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                                   TMsgIcon) {
  PrintLine(caption.isEmpty() ? text : caption + QLatin1String(": ") + text);
  return CautiousAnswer(buttons);
}

void TStderrUi::SetStatusText(int panel, const QString& text) {
  // Only the message panel says something worth seeing in a log.
  if (panel == 1 && !text.isEmpty()) PrintLine(text);
}

bool TStderrUi::InputBox(const QString& caption, const QString&, QString&) {
  // The value parameter is left untouched; false tells the caller that nothing was entered.
  PrintLine(QLatin1String("input refused: ") + caption);
  return false;
}

int TStderrUi::ShowModal(QObject* dialog) {
  const char* name = dialog ? dialog->metaObject()->className() : "dialog";
  PrintLine(QLatin1String("dialog refused: ") + QLatin1String(name));
  return mrCancel;
}

}  // namespace mvk
