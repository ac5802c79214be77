/*
 * Carries an external transform from its batch file's lines to the changed drawing. Reset takes a
 * definition; the caller then alternates PointPrompt with AddPoint or DropPoint until PointPrompt
 * returns false, and calls Run. Run asks the options, writes the exchange file, runs the program,
 * and reads and parses the result before the canvas is changed. RefPoints, RefPointNo,
 * RefPointKinds and OriginPoint are shared by these steps: points count from 1, while their vector
 * counts from 0.
 */
#include "macros/ExternalTransform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "macros/ExternalProgram.h"

#include "platform/UiServices.h"

namespace {

constexpr int kMaxPoints = 10;

QString KindSuffix(int Kind) {
  switch (Kind) {
    case 1: return QStringLiteral(" 基準線ﾏｳｽ指示 ");
    case 2: return QStringLiteral(" 基準円ﾏｳｽ指示 ");
    default: return QStringLiteral(" 基準文字ﾏｳｽ指示 ");
  }
}

void Warn(const QString& Text) {
  mvk::Beep();
  mvk::ShowWarning(Text);
}

QString NotRun(const QString& Path, const QString& Why) {
  return QStringLiteral("外部プログラム未実行\n%1\n%2").arg(QDir::toNativeSeparators(Path), Why);
}

}  // namespace

// ProgramTimeout is not touched, so a limit set by the caller outlives the change of definition.
// The kinds must be zeroed, because PointPrompt writes a kind only when it finds one and would
// otherwise return that of the former batch file.
void TExternalTransform::Reset(const TBatchDefinition& NewDef) {
  Def = NewDef;
  RefPointNo = 1;
  OriginPoint = -1;
  RefPoints.clear();
  RefPointKinds.fill(0);
  for (QString& A : OptionAnswers) A.clear();
  OptionCount = 0;
  LayerRenames.clear();
}

int TExternalTransform::PointLineCount() const {
  int N = 0;
  for (const QString& L : Def.MacroLines) {
    // isDigit also accepts digits outside ASCII, such as full-width ones; the second test keeps
    // those lines from counting as points. PointPrompt must use the same test, or the two would
    // number the points differently.
    if (!L.isEmpty() && L.at(0).isDigit() && L.at(0).unicode() < 0x80) ++N;
  }
  return std::min(N, kMaxPoints);
}

bool TExternalTransform::PointPrompt(TPointPrompt& Prompt) {
  Prompt = TPointPrompt{};
  // The mark in item 0 was left by the call for an earlier point and is used up here, so it gives
  // one band. For point 3 the band starts at index 1, which is point 2.
  if (RefPointKinds[0] == 1 && RefPointNo >= 2 && static_cast<int>(RefPoints.size()) >= RefPointNo - 1) {
    Prompt.Band = true;
    Prompt.BandStart = RefPoints[static_cast<std::size_t>(RefPointNo - 2)];
    RefPointKinds[0] = 0;
  }
  if (RefPointNo > kMaxPoints) return false;
  int Count = 0;
  for (const QString& L : Def.MacroLines) {
    if (L.isEmpty() || !L.at(0).isDigit() || L.at(0).unicode() >= 0x80) continue;
    if (++Count != RefPointNo) continue;
    // The origin is known by the order of the lines, not by the digit: with the lines "1" and "0",
    // point 2 is the origin.
    if (L.at(0) == QLatin1Char('0')) OriginPoint = RefPointNo;
    QString Text;
    if (L.size() == 1) {
      Text = QStringLiteral("No.") + L + QStringLiteral(" 基準点ﾏｳｽ指示 ") + QStringLiteral("任意(L) / 読取(R)");
    } else {
      Text = L.mid(1);
      const QString Head = Text.left(2);
      int Kind = 0;
      if (Head == QLatin1String("ln")) Kind = 1;
      if (Head == QLatin1String("ci")) Kind = 2;
      if (Head == QLatin1String("ch")) Kind = 3;
      // "2ci" gives kind 2 and leaves no text, so the standard wording for a circle is added; a
      // text of two or more characters is kept as it is.
      if (Kind != 0) {
        Text = Text.mid(2);
        RefPointKinds[static_cast<std::size_t>(RefPointNo)] = static_cast<uint8_t>(Kind);
        if (Text.size() < 2) Text += KindSuffix(Kind);
      }
      if (Text.startsWith(QLatin1Char('-')) || Text.startsWith(QLatin1Char('+'))) RefPointKinds[0] = 1;
    }
    Prompt.Kind = RefPointKinds[static_cast<std::size_t>(RefPointNo)];
    Prompt.Text = Def.CommandTitle + QStringLiteral("　") + Text;
    return true;
  }
  return false;
}

void TExternalTransform::AddPoint(TFPoint P) {
  RefPoints.push_back(P);
  ++RefPointNo;
}

bool TExternalTransform::DropPoint() {
  if (RefPoints.empty()) return false;
  RefPoints.pop_back();
  if (RefPointNo > 1) --RefPointNo;
  // A dropped origin is asked again, and PointPrompt then sets it anew. With the origin at 2 and
  // RefPointNo going from 3 to 2, it is cleared; an origin at 1 stays.
  if (OriginPoint >= RefPointNo) OriginPoint = -1;
  return true;
}

// Walks the lines that start with "c", asking one answer for each except "c&", which only requests
// the confirmation at the end. Answers are kept between calls, so an option asked again hands its
// earlier answer to InputBox.
bool TExternalTransform::AskOptions(QString& Parameters) {
  QStringList Lines;
  for (const QString& L : Def.MacroLines) {
    if (L.startsWith(QLatin1Char('c'))) Lines.append(L);
  }
  OptionCount = 0;
  OptionAnswers[0].clear();
  for (int i = 0; i < Lines.size();) {
    const QString& L = Lines[i];
    if (L.size() > 1 && L.at(1) == QLatin1Char('&')) {
      OptionAnswers[0] = QStringLiteral("C");
      ++i;
      continue;
    }
    if (OptionCount >= 10) break;
    QString Prompt = L.mid(2);
    if (Prompt.isEmpty()) Prompt = QStringLiteral("オプションコマンド入力");
    // Item 0 holds the confirmation mark, so answers use items 1 to 10; the check above keeps the
    // index inside the array.
    QString& Answer = OptionAnswers[static_cast<std::size_t>(++OptionCount)];
    if (!mvk::Ui().InputBox(QStringLiteral("外部変形パーメータ"), Prompt, Answer)) {
      // Back to the option before, or out when this was the first.
      --OptionCount;
      // Cancelling option 2 takes the count from 2 to 1 above and to 0 below, and i moves back to
      // the line of option 1, passing over "c&" lines. The next round then fills item 1 again.
      if (OptionCount == 0) return false;
      --OptionCount;
      do {
        --i;
      } while (i > 0 && Lines[i].size() > 1 && Lines[i].at(1) == QLatin1Char('&'));
      continue;
    }
    // What follows "/_" in the prompt is put before an answer that lacks it: with "/_W", "5"
    // becomes "W5" while "W5" stays. An empty answer stays empty.
    const int Switch = static_cast<int>(Prompt.indexOf(QStringLiteral("/_")));
    if (!Answer.isEmpty() && Switch >= 0) {
      const QString Tail = Prompt.mid(Switch + 2);
      if (!Answer.contains(Tail)) Answer = Tail + Answer;
    }
    ++i;
  }
  QStringList Parts;
  for (int i = 1; i <= OptionCount; ++i) Parts.append(OptionAnswers[static_cast<std::size_t>(i)]);
  Parameters = Parts.join(QLatin1Char(' ')).trimmed();
  if (OptionAnswers[0] == QLatin1String("C")) {
    if (!mvk::Ui().InputBox(QStringLiteral("外部変形パーメータ確認"), Def.BatchPath, Parameters)) {
      OptionCount = 0;
      return false;
    }
  }
  return true;
}

QStringList TExternalTransform::ArgumentsOf(const QString& Parameters) {
  // Quotes do not group words, so an answer with a blank becomes several arguments, and an empty
  // answer between two others yields none.
  return Parameters.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TLayerSection TExternalTransform::LayerSection() const {
  TLayerSection Section = TLayerSection::None;
  // There is no early exit: when both kinds of line occur, the last one decides.
  for (const QString& L : Def.MacroLines) {
    if (L.startsWith(QLatin1String("gn"))) Section = TLayerSection::List;
    if (L.startsWith(QLatin1String("gf"))) Section = TLayerSection::Table;
  }
  return Section;
}

TFPoint TExternalTransform::Origin() const {
  if (OriginPoint >= 1 && OriginPoint <= static_cast<int>(RefPoints.size())) {
    return RefPoints[static_cast<std::size_t>(OriginPoint - 1)];
  }
  return TFPoint{0, 0};
}

std::vector<TExchangePoint> TExternalTransform::SentPoints() const {
  std::vector<TExchangePoint> Points;
  for (int n = 1; n <= static_cast<int>(RefPoints.size()); ++n) {
    // The origin point is not listed among the points, since Run hands it to WriteExchangeFile
    // separately; the others keep their order.
    if (n == OriginPoint) continue;
    const int Kind = n < static_cast<int>(RefPointKinds.size()) ? RefPointKinds[static_cast<std::size_t>(n)] : 0;
    Points.push_back({RefPoints[static_cast<std::size_t>(n - 1)], Kind});
  }
  return Points;
}

TExchangeOutcome TExternalTransform::Run(TMvkCanvasModel& Canvas, const TExchangeSettings& Settings,
                                         int (&Counts)[10]) {
  // Cleared before anything can fail, so an early return leaves no counts or renames from a former
  // run.
  for (int& C : Counts) C = 0;
  LayerRenames.clear();
  QString Parameters;
  if (!AskOptions(Parameters)) {
    // Back to the last point prompt.
    DropPoint();
    return TExchangeOutcome::Cancelled;
  }
  const QString Problem = BatchRunProblem(Def.BatchPath);
  if (!Problem.isEmpty()) {
    Warn(NotRun(Def.BatchPath, Problem));
    return TExchangeOutcome::Ended;
  }
  const QString Exchange = QDir(Def.BatchFolder).filePath(kExchangeFileName);
  QString Error;
  TSentExchange Sent;
  // Sent is filled here for the comparison after the run, which tells a result from an untouched
  // file.
  if (!WriteExchangeFile(Exchange, Canvas, Settings, Origin(), SentPoints(), LayerSection(), Error, &Sent)) {
    Warn(Error);
    return TExchangeOutcome::Ended;
  }
  const TProgramEnd Ran = RunExternalProgram(Def.BatchPath, ArgumentsOf(Parameters), Def.BatchFolder, ProgramTimeout);
  if (Ran.Kind == TProgramEnd::NotStarted) {
    Warn(NotRun(Def.BatchPath, QStringLiteral("プログラムを起動できませんでした（%1）").arg(Ran.Error)));
    return TExchangeOutcome::Ended;
  }
  // After a bad end the exchange file is not read, even if the program wrote to it.
  if (Ran.Kind != TProgramEnd::Exited || Ran.ExitCode != 0) {
    Warn(ProgramEndText(Ran, false));
    return TExchangeOutcome::Ended;
  }
  QByteArray Bytes;
  if (!ReadExchangeResult(Exchange, Bytes, Error)) {
    // What was refused goes, so that no later run meets it under the name;
    // a folder that cannot go is named.
    QString Left;
    if (!RemoveExchangeLeftover(Exchange, Left)) Error += QStringLiteral("\n") + Left;
    Warn(Error);
    return TExchangeOutcome::Ended;
  }
  if (Sent.Same(Bytes)) {
    // The file is still the one sent: the program wrote nothing.
    Warn(ProgramEndText(Ran, true));
    return TExchangeOutcome::Ended;
  }
  // The context for records that come before the result's first switch. A current dot colour of 9
  // starts as 1; other values pass unchanged.
  const TExchangeContext Start{Canvas.CurGroup, Canvas.CurLayer, Canvas.CurColor, Canvas.CurLineType,
                               Canvas.CurDotColor == 9 ? 1 : Canvas.CurDotColor, Settings.TextKind};
  TExchangeResult Result;
  if (!ParseExchangeResult(Bytes, Start, Result, Error)) {
    QString Left;
    RemoveExchangeLeftover(Exchange, Left);
    Warn(Error + QStringLiteral("\n図面は変更していません"));
    return TExchangeOutcome::Ended;
  }
  if (Result.Stopped) {
    // The program said it did not finish: nothing of its file is taken.
    mvk::Beep();
    if (Result.StopMessage == QLatin1String("外部プログラム未実行")) {
      mvk::ShowWarning(Result.StopMessage);
    } else {
      mvk::ShowError(Result.StopMessage);
    }
    return TExchangeOutcome::Ended;
  }
  // Messages are shown once the whole result has parsed, but before the drawing changes.
  for (const TExchangeOp& Op : Result.Ops) {
    if (Op.Kind != TExchangeOp::eoInfo) continue;
    mvk::Beep();
    mvk::ShowInformation(Result.Text(Op));
  }
  // Adds the records left out while parsing to those left out while applying, so the user sees one
  // total.
  const int Skipped = Result.Skipped + ApplyExchangeResult(Canvas, Result, Settings, Origin(), Counts, &LayerRenames);
  QFile::remove(Exchange);
  if (Skipped > 0) mvk::ShowMessage(ExchangeSkippedMessage(Skipped));
  return TExchangeOutcome::Done;
}
