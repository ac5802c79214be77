// Item 4 "外部変形" of the transform command on the engine with a fake
// window: the batch-file folder the window keeps, the restriction panel's
// setting at the add and remove step, and layer names a result renames.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "commands/CmdTransform.h"
#include "mainwindow/MenuPanel.h"
#include "tests/commands/EngineFixture.h"

namespace {

// A window that keeps the batch folder and the layer names as the real
// one does, and hands out the files queued in Batches.
class TKeepingWindow : public TTransformMacroWindow {
 public:
  bool ChooseBatchFile(const QString& Folder, QString& Path) override {
    Offered.push_back(Folder);
    if (Batches.empty()) return false;
    Path = Batches.front();
    Batches.erase(Batches.begin());
    return true;
  }
  QString BatchFolder() const override { return Kept; }
  void SetBatchFolder(const QString& Folder) override { Kept = Folder; }
  TExchangeLayers ExchangeLayers() const override { return Layers; }
  void SetLayerName(int G, int L, const std::string& Name) override {
    Layers.LayerNames[static_cast<std::size_t>(G)][static_cast<std::size_t>(L)] = Name;
  }
  std::vector<QString> Batches;
  std::vector<QString> Offered;
  QString Kept;
  TExchangeLayers Layers;
};

class ExternalCommandTest : public EngineTest {
 protected:
  ExternalCommandTest() {
    auto Handler = std::make_unique<TCmdTransform>();
    auto Fake = std::make_unique<TKeepingWindow>();
    Window = Fake.get();
    Handler->Macro.SetWindow(std::move(Fake));
    Dispatcher.AddHandler(std::move(Handler), {TCmdTransform::Category});
    Choose(TCmdTransform::Category);
  }
  void ClickAt(float X, float Y) {
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + 1);
  }
  // The test program of the fixtures, answering with Reply.
  QString JoinProgram(const QByteArray& Reply) {
    const QString Path = Dir.filePath(QStringLiteral("join.sh"));
    QFile::copy(QString::fromLocal8Bit(qgetenv("MORVEK_FIXTURES")) + QStringLiteral("/macros/joinpoints.sh"), Path);
    QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile F(Dir.filePath(QStringLiteral("reply.txt")));
    if (F.open(QIODevice::WriteOnly)) F.write(Reply);
    return Path;
  }
  // A batch file that starts with a range of lines (never run here).
  QString RangeBatch() {
    const QString Path = Dir.filePath(QStringLiteral("range.sh"));
    QFile F(Path);
    if (F.open(QIODevice::WriteOnly)) F.write("#!/bin/sh\n#jw\n#hcRANGE\n#h1\n#1\n");
    return Path;
  }
  // A program of Directives that notes each run in runs.log and answers
  // with an empty result.
  QString Program(const QString& Name, const QByteArray& Directives) {
    const QString Path = Dir.filePath(Name);
    QFile F(Path);
    if (F.open(QIODevice::WriteOnly)) {
      F.write("#!/bin/sh\n#jw\n" + Directives + "echo " + Name.toUtf8() + " >> runs.log\n: > Jwc_TEMP.txt\n");
    }
    F.close();
    QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return Path;
  }
  QByteArray Runs() {
    QFile F(Dir.filePath(QStringLiteral("runs.log")));
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
  }
  QTemporaryDir Dir;
  TKeepingWindow* Window = nullptr;
};

}  // namespace

// A file that runs again by itself, or through another file, without asking
// anything would run for ever: it runs once and the chain stops with a
// message; one that asks for a point waits for the user each time.
TEST_F(ExternalCommandTest, RepeatWithoutInputRunsOnceAndStops) {
  const struct {
    const char* Name;
    QByteArray First;
    QByteArray Second;  // a second file the first chains to
    QByteArray Runs;
  } Cases[] = {
      {"self repeat", "#h0\n#hr\n", "", "a.sh\n"},
      {"chain back to the first", "#h0\n#h/b.sh\n", "#h4\n#h/a.sh\n", "a.sh\nb.sh\n"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    QFile::remove(Dir.filePath(QStringLiteral("runs.log")));
    Host.PutLine({0, 0}, {10, 0});
    const int Lines = Host.Doc(lkLines).Count();
    Window->Batches.push_back(Program(QStringLiteral("a.sh"), C.First));
    if (!C.Second.isEmpty()) Program(QStringLiteral("b.sh"), C.Second);
    Ui.AnswerMessage(mvk::mrOk);
    Send(4);
    EXPECT_EQ(Runs(), C.Runs);
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_TRUE(Ui.Messages().back().startsWith(QStringLiteral("外部変形の繰り返しを止めました\n")));
    EXPECT_TRUE(Ui.Messages().back().contains(QStringLiteral("a.sh")));
    EXPECT_EQ(MenuP.MenuLevel, 43);
    EXPECT_EQ(Host.Doc(lkLines).Count(), Lines);
    Ui.ClearCalls();
    Send(433);
  }
  // With a point to give, every repeat is a step of the user's.
  QFile::remove(Dir.filePath(QStringLiteral("runs.log")));
  Window->Batches.push_back(Program(QStringLiteral("p.sh"), "#1\n#h0\n#hr\n"));
  Send(4);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(MenuP.MenuLevel, 4113);
    ClickAt(10, 20);
  }
  EXPECT_EQ(Runs(), "p.sh\np.sh\np.sh\n");
  EXPECT_EQ(MenuP.MenuLevel, 4113);
  EXPECT_TRUE(Ui.Messages().isEmpty());
}

TEST_F(ExternalCommandTest, BrowserStartsInTheFolderTheWindowKeeps) {
  Window->Kept = QStringLiteral("/kept/");
  Window->Batches.push_back(RangeBatch());
  Send(4);
  ASSERT_EQ(MenuP.MenuLevel, 4);
  EXPECT_EQ(Window->Kept, Dir.path() + QLatin1Char('/'));
  // Esc at the range start offers another file, from the new folder.
  Send(-4);
  EXPECT_EQ(Window->Offered, (std::vector<QString>{QStringLiteral("/kept/"), Dir.path() + QLatin1Char('/')}));
}

TEST_F(ExternalCommandTest, RestrictionSettingSwitchesAtTheAddStep) {
  Window->Batches.push_back(RangeBatch());
  Send(4);
  ClickAt(0, 0);
  ClickAt(50, 50);
  ASSERT_EQ(MenuP.MenuLevel, 411);
  EXPECT_EQ(Caption(4), QStringLiteral("限定パネル【使用する】"));
  Send(4114);
  EXPECT_EQ(State.LimiterPanelState, 1);
  EXPECT_EQ(MenuP.MenuLevel, 411);
  EXPECT_EQ(Caption(4), QStringLiteral("限定パネル【使用しない】"));
  Send(4114);
  EXPECT_EQ(State.LimiterPanelState, 0);
  EXPECT_EQ(Caption(4), QStringLiteral("限定パネル【使用する】"));
}

TEST_F(ExternalCommandTest, RenamedLayerIsGivenBackWithTheTransform) {
  Window->Layers.LayerNames[1][2] = "old";
  Window->Batches.push_back(JoinProgram("lg1\r\nly2\r\nlynWALL\r\nlyn\r\n 0 0 1 1\r\n"));
  Send(4);
  ClickAt(10, 20);
  ClickAt(30, 25);
  ASSERT_EQ(MenuP.MenuLevel, 43);
  EXPECT_EQ(Window->Layers.LayerNames[1][2], "");
  EXPECT_EQ(Host.Doc(lkLines).Count(), 1);
  // Esc at the end takes the line and both renames back.
  Send(-43);
  EXPECT_EQ(Window->Layers.LayerNames[1][2], "old");
  EXPECT_EQ(Host.Doc(lkLines).Count(), 0);
}
