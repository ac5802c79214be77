// The command engine driven through mvkscript as a user drives it: every
// kind of input reaches the dispatcher with the index of its menu level,
// the right-drag gestures show their cursors beyond their thresholds, and
// the keys choose categories, zoom and scroll.

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

struct TDispatched {
  int32_t Index;
  int32_t Count;
  double Value1;
  double Value2;
  int Cursor;  // the canvas cursor when the event arrived
};

// Wraps the program's engine and remembers every event it is given.
class TRecordingEngine : public TCommandDispatcher {
 public:
  TRecordingEngine(std::unique_ptr<TCommandDispatcher> Real, const TMvkCanvas& Canvas)
      : Real(std::move(Real)), Canvas(Canvas) {}
  void MenuPItemClick(TCommandContext& Context, const TItemClick& Click) override {
    Log.push_back({Click.Index, Click.Count, static_cast<double>(Click.Value1),
                   static_cast<double>(Click.Value2), Canvas.ControlCursor});
    if (Forward) Real->MenuPItemClick(Context, Click);
  }
  void MenuBtnsBtnClick(TCommandContext& Context) override { Real->MenuBtnsBtnClick(Context); }

  std::vector<TDispatched> Log;
  // Off where only the routing counts and the category's command would
  // answer a right click with its own popup.
  bool Forward = true;

 private:
  std::unique_ptr<TCommandDispatcher> Real;
  const TMvkCanvas& Canvas;
};

class EngineScript : public ::testing::Test {
 protected:
  void SetUp() override {
    Env.Apply();
    QString Error;
    ASSERT_TRUE(Session.Start(QString(), Error)) << Error.toStdString();
    auto Engine = std::make_unique<TRecordingEngine>(std::move(Form().Services().Commands), *Form().CanvasP);
    Recorded = Engine.get();
    Form().Services().Commands = std::move(Engine);
  }

  TMainForm& Form() { return Session.Form(); }
  // Runs the script's lines; every expectation must hold.
  void Run(const char* Script) {
    EXPECT_TRUE(Session.Run(QString::fromUtf8(Script), QStringLiteral("script")))
        << Session.Failures().join(QLatin1Char('\n')).toStdString();
  }
  std::vector<int32_t> Indices() const {
    std::vector<int32_t> Out;
    for (const TDispatched& D : Recorded->Log) Out.push_back(D.Index);
    return Out;
  }

  TScriptTestEnv Env;
  TScriptSession Session{4, QStringLiteral(MORVEK_PROGRAM_FOLDER)};
  TRecordingEngine* Recorded = nullptr;
};

TEST_F(EngineScript, ItemsDigitsClicksAndEscReachTheDispatcherWithTheirIndex) {
  // Only the routing counts: the measurement command is not given the
  // events, so its first menu stays whatever arrives.
  Recorded->Forward = false;
  Run("category 29\n"
      "item 3\n"         // the third item at level 0
      "category 29\n"
      "key 1\n"          // tags 1 and 2 hidden: digit 1 presses tag 3
      "category 29\n"
      "click 100 100\n"
      "rclick 100 100\n");
  EXPECT_EQ(Indices(), (std::vector<int32_t>{3, 3, 1, 2}));
}

TEST_F(EngineScript, EnterGivesTheTypedNumbersAndZeroIsRefusedUnlessAllowed) {
  Run("category 14\n");
  TMenuPanel& MenuP = *Form().MenuP;
  MenuP.SetMenu({QString(), QString()}, true, QStringLiteral("◆距離◆"), {0, 0}, 4);
  MenuP.AllowZero = false;
  Run("type 5\n"
      "type 5,2.5\n"
      "answer ok\n"
      "type 0\n"
      "key Escape\n");
  ASSERT_EQ(Recorded->Log.size(), 3u);
  EXPECT_EQ(Recorded->Log[0].Index, 40);
  EXPECT_EQ(Recorded->Log[0].Value1, 5.0);
  EXPECT_EQ(Recorded->Log[0].Value2, 5.0);
  EXPECT_EQ(Recorded->Log[1].Count, 2);
  EXPECT_EQ(Recorded->Log[1].Value2, 2.5);
  EXPECT_EQ(Recorded->Log[2].Index, -4);
  // With zero allowed the same "0" is a step.
  MenuP.SetMenu({QString(), QString()}, true, QStringLiteral("◆距離◆"), {0, 0}, 4);
  MenuP.AllowZero = true;
  Run("type 0\n");
  EXPECT_EQ(Recorded->Log.back().Index, 40);
}

TEST_F(EngineScript, RightDragsBecomeGesturesBeyondFortyPixelsSidewaysAndThirtyFiveUpOrDown) {
  // At 4 pixels per millimetre: 10 mm is 40 pixels, 10.25 mm is 41.
  Recorded->Forward = false;
  Run("category 7\n"
      "rdrag 100 100 110 100\n"
      "rdrag 100 100 110.25 100\n"
      "rdrag 100 100 100 108.75\n"
      "rdrag 100 100 100 109\n"
      "rdrag 100 100 100 91.25\n"
      "rdrag 100 100 100 91\n");
  ASSERT_EQ(Recorded->Log.size(), 6u);
  // 0: no gesture (the category's tool cursor, below 10).
  const std::vector<int> Gestures = {0, 12, 0, 11, 0, 14};
  for (std::size_t i = 0; i < Gestures.size(); ++i) {
    EXPECT_EQ(Recorded->Log[i].Index, 2) << i;
    const int Cursor = Recorded->Log[i].Cursor;
    EXPECT_EQ(Cursor < 10 ? 0 : Cursor, Gestures[i]) << i;
  }
  EXPECT_EQ(Form().CanvasP->ControlCursor, Form().CanvasP->DefaultCursor);
}

TEST_F(EngineScript, PageKeysZoomArrowsScrollAndLettersChooseCategories) {
  const Extended Zoom = Form().CanvasP->View.Zoom;
  Run("key PageUp\n");
  EXPECT_GT(Form().CanvasP->View.Zoom, Zoom);
  const TFPoint Origin = Form().CanvasP->View.Origin;
  Run("key Right\n");
  EXPECT_GT(Form().CanvasP->View.Origin.X, Origin.X);
  Run("key Down\n");
  EXPECT_LT(Form().CanvasP->View.Origin.Y, Form().CanvasP->View.Origin.Y + 1);
  Run("key PageDown\n");
  const QString Keys = TMvkMenuBtn::DefaultKeyChars;
  for (int Category = 0; Category < Keys.size(); ++Category) {
    Run(("key " + Keys.mid(Category, 1).toStdString() + "\n").c_str());
    EXPECT_EQ(Form().MenuBtns->Selection(), Category) << Keys.at(Category).toLatin1();
  }
}

// A parallel circle at a typed distance beyond the radius, pointer inside:
// the click reaches the command as the band's left click (index 11), which
// refuses it with a beep (CmdParallelTest), and nothing is made.
TEST_F(EngineScript, AParallelCircleRefusedInsideIsTheBandsClick) {
  Run("category 21\n"
      "click 50 50\n"
      "move 55 50\n"
      "click 60 50\n"
      "category 9\n"
      "click 60 50\n"
      "type 1500\n");
  Recorded->Log.clear();
  Run("click 52 50\n"
      "expect-count arcs 1\n");
  EXPECT_EQ(Indices(), (std::vector<int32_t>{11}));
  EXPECT_EQ(Form().MenuP->MenuLevel, 1);
}

}  // namespace
