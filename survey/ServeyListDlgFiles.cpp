// The survey point table's files and clipboard: SIMA, survey CSV and the
// clipboard text.

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>

#include "mainwindow/FileDialogBrowser.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "survey/ServeyListDlg.h"
#include "survey/SurveyCsv.h"

namespace survey {

namespace {

// Pairs of a label and its patterns, separated by "|"; this one holds two pairs. AskSavePath
// converts such a string for Qt with QtNameFilters, while AskOpenPath hands it on as it is.
const QString SimaOpenFilter = QStringLiteral("SIMA形式(*.sim,*.csv)|*.sim;*.csv|テキストファイル(*.txt)|*.txt");
const QString SimaSaveFilter = QStringLiteral("sima形式(*.Sim)|*.sim");
const QString CsvFilter = QStringLiteral("TEXTカンマ区切り|*.csv");

}  // namespace

// Two empty outcomes must be kept apart: no value means the user cancelled, an empty list means
// that the table has no named row to take.
std::optional<std::vector<int>> TServeyListDlg::ChooseRows(const char* Utf8Question, bool* MarkedOnly) {
  const TSurveyTable& T = ShownTable();
  // Set before any return, so the caller's flag is defined on a cancel too.
  if (MarkedOnly) *MarkedOnly = false;
  // With nothing marked there is no choice to offer, so every named row is taken without a
  // question.
  if (!T.HasSelection) return T.NamedRows(false);
  // Yes: the marked rows only; No stands for "All" (every named row).
  const mvk::TModalResult Answer = mvk::Ui().MessageBox(QString::fromUtf8(Utf8Question), QString(),
                                                        mvk::TMsgButtons::YesNoCancel, mvk::TMsgIcon::Question);
  if (Answer == mvk::mrCancel) return std::nullopt;
  if (MarkedOnly) *MarkedOnly = Answer == mvk::mrYes;
  return T.NamedRows(Answer == mvk::mrYes);
}

QString TServeyListDlg::AskSavePath(const QString& Caption, const QString& Filter, const QString& Suffix) {
  QFileDialog Dialog(this, Caption, Folder);
  // The platform's own dialog cannot be shown through the modal hook.
  Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  ShowFileDialogInJapanese(Dialog);
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  Dialog.setFileMode(QFileDialog::AnyFile);
  Dialog.setNameFilters(QtNameFilters(Filter));
  // Each format has its own extension: a CSV file or a field book never
  // gets ".sim" for a name typed without one.
  Dialog.setDefaultSuffix(Suffix);
  // An empty path stands for a cancel. With the suffix "csv", a typed "points" comes back as
  // "points.csv".
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk || Dialog.selectedFiles().isEmpty()) return QString();
  return Dialog.selectedFiles().first();
}

QString TServeyListDlg::AskOpenPath(const QString& Filter) {
  TFileDialogRequest Request;
  Request.Filter = Filter;
  Request.Folder = Folder;
  Request.Caption = QStringLiteral("座標ファイル読み込み");
  const QStringList Files = RunFileDialog(Request);
  return Files.isEmpty() ? QString() : Files.first();
}

namespace {

// Shows one message per warning, in the order the reader recorded them.
void ShowReadWarnings(const TReadResult& Result) {
  for (const QString& Warning : Result.Warnings) {
    mvk::Beep();
    mvk::ShowWarning(Warning);
  }
}

}  // namespace

// The common end of the file reads. A failed read without a message ends silently; a successful
// one reports its warnings and skipped lines before the grid is refreshed.
void TServeyListDlg::AfterRead(const TReadResult& Result) {
  if (!Result.Ok) {
    if (!Result.Message.isEmpty()) mvk::ShowError(Result.Message);
    return;
  }
  ShowReadWarnings(Result);
  if (!Result.SkippedLines.empty()) mvk::ShowWarning(SkippedLinesMessage(Result));
  Grid1->Reload();
  // Goes to the name cell of the last row: with a row count of 101 that is row 100.
  Grid1->GoTo({ColName, Input.RowCount() - 1});
}

void TServeyListDlg::ReadSima(TSimaReadMode ReadMode) {
  const QString Path = AskOpenPath(SimaOpenFilter);
  if (Path.isEmpty()) return;
  AfterRead(ReadSimaFile(Input, Path, ReadMode));
}

void TServeyListDlg::WriteSima() {
  // The rows are chosen before the path, and a cancel at either step writes nothing. The row
  // numbers belong to ShownTable(), so the same table has to go to the writer.
  const auto Rows = ChooseRows("選択されているデータのみを書出しますか");
  if (!Rows) return;
  const QString Path = AskSavePath(QStringLiteral("Sima形式ファイル保存"), SimaSaveFilter, QStringLiteral("sim"));
  if (Path.isEmpty()) return;
  QString Error;
  if (!WriteSimaFile(ShownTable(), *Rows, DrawingFileName, Path, Error)) mvk::ShowError(Error);
}

void TServeyListDlg::WriteCsv() {
  const auto Rows = ChooseRows("選択されているデータのみを書出しますか");
  if (!Rows) return;
  const QString Path = AskSavePath(QString(), CsvFilter, QStringLiteral("csv"));
  if (Path.isEmpty()) return;
  QString Error;
  // Failure ends here with the writer's own text, so the message naming the saved path appears
  // only after a successful write.
  if (!WriteSurveyCsvFile(ShownTable(), *Rows, Path, Error)) {
    mvk::ShowError(Error);
    return;
  }
  mvk::Beep();
  mvk::ShowMessage(Path + QStringLiteral("として保存しました"));
}

void TServeyListDlg::ReadCsv() {
  const QString Path = AskOpenPath(CsvFilter);
  if (Path.isEmpty()) return;
  AfterRead(ReadSurveyCsvFile(Input, Path));
}

void TServeyListDlg::Copy() {
  const TSurveyTable& T = ShownTable();
  bool MarkedOnly = false;
  // With 3 rows marked out of 20 named ones, "Yes" copies the 3 without a title line and "No"
  // copies all 20 with it. Without marks the flag stays false, so the title is included.
  const auto Rows = ChooseRows("選択されているデータのみをコピーしますか", &MarkedOnly);
  if (!Rows) return;
  // Only the copy of every row starts with the title line.
  QString Error;
  const auto Text = SurveyClipboardText(T, *Rows, !MarkedOnly, Error);
  if (!Text) {
    mvk::ShowError(Error);
    return;
  }
  QApplication::clipboard()->setText(mvk::Cp932ToQString(*Text));
}

void TServeyListDlg::Paste() {
  // Pasting changes Input, which is not on screen while the results are shown.
  if (ShowingResults()) return;
  // The clipboard is the user's: it is read, never emptied.
  const std::string Text = mvk::QStringToCp932(QApplication::clipboard()->text());
  // The text was converted first because the table side works in CP932, while the clipboard holds
  // Unicode.
  const TReadResult Result = PasteSurveyText(Input, Text);
  if (!Result.Ok) {
    mvk::Beep();
    mvk::ShowMessage(Result.Message);
    return;
  }
  ShowReadWarnings(Result);
  Grid1->Reload();
}

}  // namespace survey
