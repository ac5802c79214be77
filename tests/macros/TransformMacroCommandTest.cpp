// Items 3 "線変形マクロ" and 4 "外部変形" of the transform command on the
// engine with a fake window: the line symbols' steps and undo, and an
// external transform run through the test program.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <memory>

#include "commands/CmdShape.h"
#include "commands/CmdTransform.h"
#include "core/MvkArc.h"
#include "core/MvkLine.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandState.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MacroBand.h"
#include "operations/MvkOperations.h"
#include "tests/commands/EngineFixture.h"

namespace {

class TFakeMacroWindow : public TTransformMacroWindow {
 public:
  bool ChooseBatchFile(const QString&, QString& Path) override {
    if (Batches.empty()) return false;
    Path = Batches.front();
    Batches.pop_front();
    return true;
  }
  bool ChooseLineSymbol(TMacroSymbol& S) override {
    if (!Symbol) return false;
    S = *Symbol;
    return true;
  }
  std::deque<QString> Batches;
  std::optional<TMacroSymbol> Symbol;
};

class TransformMacroTest : public EngineTest {
 protected:
  TransformMacroTest() {
    auto Handler = std::make_unique<TCmdTransform>();
    auto Fake = std::make_unique<TFakeMacroWindow>();
    Window = Fake.get();
    Handler->Macro.SetWindow(std::move(Fake));
    Macro = &Handler->Macro;
    Dispatcher.AddHandler(std::move(Handler), {TCmdTransform::Category});
    Choose(TCmdTransform::Category);
  }
  void MoveTo(float X, float Y) { State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y}); }
  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
  QString InstallProgram(const QString& Reply = QString()) {
    const QString Path = Dir.filePath(QStringLiteral("join.sh"));
    QFile::copy(QString::fromLocal8Bit(qgetenv("MORVEK_FIXTURES")) + QStringLiteral("/macros/joinpoints.sh"), Path);
    QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!Reply.isEmpty()) {
      QFile F(Dir.filePath(QStringLiteral("reply.txt")));
      if (F.open(QIODevice::WriteOnly)) F.write(Reply.toUtf8());
    }
    return Path;
  }
  int Lines() { return Host.Doc(lkLines).Count(); }
  TMvkLine& LineAt(int I) { return *static_cast<TMvkLine*>(Host.Doc(lkLines).Item(I)); }

  QTemporaryDir Dir;
  TFakeMacroWindow* Window = nullptr;
  TCmdTransformMacro* Macro = nullptr;
};

}  // namespace

TEST_F(TransformMacroTest, ExternalTransformTakesTwoPointsAndIsOneStep) {
  TMvkLine* Old = Host.PutLine({0, 0}, {5, 0});
  Old->SetState(stSelected);
  Window->Batches.push_back(InstallProgram());
  Send(4);
  ASSERT_EQ(MenuP.MenuLevel, 4113);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("TEST　No.1 基準点ﾏｳｽ指示 任意(L) / 読取(R)"));
  ClickAt(10, 20);
  ASSERT_EQ(MenuP.MenuLevel, 4113);
  // Esc forgets the second input's predecessor and asks for it again.
  Send(-4113);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("TEST　No.1 基準点ﾏｳｽ指示 任意(L) / 読取(R)"));
  ClickAt(10, 20);
  ClickAt(30, 25);
  ASSERT_EQ(MenuP.MenuLevel, 43);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆外部変形◆　処理終了"));
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(LineAt(0).GetPos(), (TFPoint{10, 20}));
  EXPECT_EQ(LineAt(0).GetEndPos(), (TFPoint{30, 25}));
  ASSERT_EQ(Host.Model.UndoSteps(), 1);
  EXPECT_EQ(Host.Model.UndoList->StepLabel(0), mvk::QStringToCp932(QStringLiteral("外部変形")));
  // Esc at the end takes the transform back and offers another file.
  Send(-43);
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(LineAt(0).GetPos(), (TFPoint{0, 0}));
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

// Esc at a later input gives back the line picked for the input before: it
// is sent once, under the input it was picked for last, and the result's
// "hd" deletes only the lines picked in the end.
TEST_F(TransformMacroTest, EscGivesBackTheLinePickedForTheInput) {
  TMvkLine* A = Host.PutLine({0, 0}, {10, 0});
  TMvkLine* B = Host.PutLine({0, 10}, {10, 10});
  TMvkLine* C = Host.PutLine({0, 20}, {10, 20});
  auto Pick = [this](const TMvkLine* L, float Y) {
    for (int i = 0; i < Lines(); ++i) {
      if (&LineAt(i) == L) Host.Ops.Picks[lkLines] = i;
    }
    ClickAt(5, Y);
  };
  const QString Path = Dir.filePath(QStringLiteral("lines.sh"));
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("#!/bin/sh\n#jw\n#hcT\n#1ln\n#2ln\n#h0\ncp Jwc_TEMP.txt sent.txt\nprintf 'hd\\r\\n' > Jwc_TEMP.txt\n");
  F.close();
  QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  Window->Batches.push_back(Path);
  Send(4);
  ASSERT_EQ(MenuP.MenuLevel, 4113);
  Pick(A, 0);
  EXPECT_EQ(A->State, stSelected);
  EXPECT_EQ(A->Mark, 1);
  Send(-4113);
  EXPECT_EQ(A->State, stNormal);
  EXPECT_EQ(A->Mark, 0);
  Pick(B, 10);
  Pick(C, 20);
  ASSERT_EQ(MenuP.MenuLevel, 43);
  QFile Sent(Dir.filePath(QStringLiteral("sent.txt")));
  ASSERT_TRUE(Sent.open(QIODevice::ReadOnly));
  const QByteArray Exchange = Sent.readAll();
  EXPECT_EQ(Exchange.count("hhp1ln"), 1);
  EXPECT_EQ(Exchange.count("hhp2ln"), 1);
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(&LineAt(0), A);
}

TEST_F(TransformMacroTest, ExternalResultThatDoesNotParseChangesNothing) {
  Host.UserStep(QStringLiteral("線"));
  Window->Batches.push_back(InstallProgram(QStringLiteral("hd\r\n 1 2 3\r\n")));
  Ui.AnswerMessage(mvk::mrOk);
  Send(4);
  ClickAt(10, 20);
  ClickAt(30, 25);
  EXPECT_EQ(MenuP.MenuLevel, 43);
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("2 行目")));
  EXPECT_EQ(Lines(), 1);
  // Nothing was made, so Esc takes back no step of the user's.
  Send(-43);
  EXPECT_EQ(Lines(), 1);
}

TEST_F(TransformMacroTest, PointSymbolIsOneStepAndEscTakesItBack) {
  Host.UserStep(QStringLiteral("線"));
  const struct {
    const char* Body;
    int Made;
  } Cases[] = {
      {"2,0,0,0,10,0,1,1,1", 1},  // a line from the point
      {"0,0,0,0", 0},              // draws nothing
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Body);
    Window->Symbol = TMacroSymbol{QStringLiteral("扉"), {QStringLiteral("0,12,0,0"), QString::fromLatin1(C.Body)}, 0};
    Send(3);
    ASSERT_EQ(MenuP.MenuLevel, 32);
    EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆線記号変形◆ 　【扉】　変形位置指示"));
    ClickAt(20, 20);
    ASSERT_EQ(Lines(), 1 + C.Made);
    if (C.Made == 1) {
      EXPECT_EQ(Host.Model.UndoList->StepLabel(1), mvk::QStringToCp932(QStringLiteral("変形")));
      EXPECT_EQ(LineAt(0).GetEndPos(), (TFPoint{30, 20}));
    }
    // Esc takes back this placement only, never the user's own line.
    Send(-32);
    EXPECT_EQ(Lines(), 1);
    Send(-32);
    EXPECT_EQ(Lines(), 1);
    EXPECT_EQ(MenuP.MenuLevel, 0);
  }
}

TEST_F(TransformMacroTest, LineSymbolReplacesItsReferenceLine) {
  Host.PutLine({0, 10}, {40, 10});
  Host.Ops.Picks[lkLines] = 0;
  // Deletes the reference line and draws a copy of it in colour 3.
  Window->Symbol = TMacroSymbol{
      QStringLiteral("窓"), {QStringLiteral("0,12,0,0"), QStringLiteral("1,9"), QStringLiteral("2,13,0,0,0,0,3,1,1")}, 1};
  Send(3);
  ASSERT_EQ(MenuP.MenuLevel, 3);
  ClickAt(10, 10);
  ASSERT_EQ(MenuP.MenuLevel, 32);
  ClickAt(20, 15);
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(LineAt(0).Color, 3);
  EXPECT_EQ(LineAt(0).GetPos(), (TFPoint{0, 10}));
  EXPECT_EQ(MenuP.MenuLevel, 3);
  // Esc takes the placement back and places the symbol on the same line
  // again: the position menu with the preview.
  Send(-3);
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(LineAt(0).Color, 1);
  EXPECT_EQ(MenuP.MenuLevel, 32);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆線記号変形◆ 　【窓】　変形位置指示"));
  EXPECT_EQ(State.PickedEntity2, &LineAt(0));
  EXPECT_EQ(State.CmdMode, kMacroPreviewMode);
  EXPECT_EQ(State.CmdStep, 0);
  ClickAt(20, 15);
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(LineAt(0).Color, 3);
  Send(-3);
  Send(-32);
  EXPECT_EQ(MenuP.MenuLevel, 3);
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(LineAt(0).Color, 1);
  EXPECT_EQ(LineAt(0).State, stNormal);
}

TEST_F(TransformMacroTest, WrongAssignModeStopsWithItsMessage) {
  Window->Symbol = TMacroSymbol{QStringLiteral("扉"), {QStringLiteral("0,12,0,0"), QStringLiteral("3,10,0,0,5,0,90")}, 0};
  Ui.AnswerMessage(mvk::mrOk);
  const QImage Blank = Host.Model.Screen;
  // The preview the symbol starts with finds the fault, once.
  MoveTo(20, 20);
  Send(3);
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("このマクロはArc命令のAssignModeが不正です。")});
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(Host.Model.Screen, Blank);
  EXPECT_EQ(Host.Model.UndoSteps(), 0);
}

namespace {

// A window whose shape browser always gives one 10 mm line.
class TShapeGivingHost : public TFakeCommandHost {
 public:
  bool ChooseShape(bool, std::array<TMvkItems, 10>& Lists) override {
    ++Chosen;
    if (!GiveShape) return false;
    auto Line = std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{10, 0}, 1, 2, 0, 0, 0);
    Line->SetSubKind(skShape);
    Lists[lkLines].push_back(std::move(Line));
    return true;
  }
  int Chosen = 0;
  bool GiveShape = true;
};

class MacroShapeTest : public EngineTest {
 protected:
  MacroShapeTest() {
    Context.Host = &H;
    auto Shape = std::make_unique<TCmdShape>();
    TCmdShape* ShapeRaw = Shape.get();
    Dispatcher.AddHandler(std::move(Shape), {TCmdShape::Category});
    auto Handler = std::make_unique<TCmdTransform>();
    auto Fake = std::make_unique<TFakeMacroWindow>();
    // A symbol drawing a line and asking for one library shape.
    Fake->Symbol = TMacroSymbol{QStringLiteral("扉"),
                                {QStringLiteral("0,12,0,0"), QStringLiteral("2,0,0,0,0,10,1,1,1"), QStringLiteral("8,22,1,0")},
                                0};
    Handler->Macro.SetWindow(std::move(Fake));
    Handler->Macro.SetShapeCommand(ShapeRaw);
    Dispatcher.AddHandler(std::move(Handler), {TCmdTransform::Category});
    Choose(TCmdTransform::Category);
  }
  void ClickAt(float X, float Y) {
    State.MousePixel = H.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + 1);
  }
  int Count(int Kind) { return H.Doc(Kind).Count(); }
  TShapeGivingHost H;
};

}  // namespace

TEST_F(MacroShapeTest, AskedShapeIsPlacedAsAnInterruptAndEscTakesBothBack) {
  H.UserStep(QStringLiteral("線"));
  Send(3);
  ClickAt(20, 20);
  // The symbol's line is drawn and the shape follows the mouse.
  ASSERT_EQ(State.InterruptMode, TCmdShape::Category);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_EQ(Count(lkLines), 2);
  ClickAt(50, 20);
  // Back at the symbol's position prompt with the shape placed.
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(MenuP.MenuLevel, 32);
  ASSERT_EQ(Count(lkLines), 3);
  EXPECT_EQ(H.Model.UndoList->StepLabel(2), mvk::QStringToCp932(QStringLiteral("図形貼付")));
  Send(-32);
  EXPECT_EQ(Count(lkLines), 1);
}

TEST_F(MacroShapeTest, ShapeNotChosenTakesThePlacementBack) {
  H.UserStep(QStringLiteral("線"));
  H.GiveShape = false;
  Send(3);
  ClickAt(20, 20);
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(MenuP.MenuLevel, 32);
  EXPECT_EQ(Count(lkLines), 1);
  EXPECT_EQ(H.Chosen, 1);
}

namespace {

// A symbol of a line, an arc and a text, at a point.
TMacroSymbol MixedSymbol() {
  return TMacroSymbol{QStringLiteral("扉"),
                      {QStringLiteral("0,12,0,0"), QStringLiteral("2,0,0,0,10,0,1,1,1"),
                       QStringLiteral("3,0,0,0,5,0,90,1,1,1,1"), QStringLiteral("5,0,2,3,0,1,0,1,3,0,1"),
                       QStringLiteral("AB")},
                      0};
}

}  // namespace

// The preview shows at the mouse from the choice on, follows it in XOR and
// shows what placing there makes: the same line, arc and text.
TEST_F(TransformMacroTest, PreviewFollowsTheMouseAndShowsWhatIsPlaced) {
  const QImage Blank = Host.Model.Screen;
  Window->Symbol = MixedSymbol();
  MoveTo(20, 20);
  Send(3);
  ASSERT_EQ(State.CmdMode, kMacroPreviewMode);
  EXPECT_TRUE(HasBand(kMacroPreviewMode));
  EXPECT_NE(Host.Model.Screen, Blank);
  // The band's move: off at the old point, on at the new one.
  DrawBandOf(Host.Model, State, Host.InvScale(), State.CurrentPoint);
  EXPECT_EQ(Host.Model.Screen, Blank);
  State.CurrentPoint = TFPoint{30, 25};
  DrawBandOf(Host.Model, State, Host.InvScale(), State.CurrentPoint);
  EXPECT_NE(Host.Model.Screen, Blank);
  std::vector<std::unique_ptr<TMvkData>> Shown;
  Macro->PreviewAt(Host.Model, State, Host.InvScale(), {30, 25}, &Shown);
  Macro->PreviewAt(Host.Model, State, Host.InvScale(), {30, 25});
  ASSERT_EQ(Shown.size(), 3u);
  ClickAt(30, 25);
  // Placing took the preview off before the symbol was drawn for real.
  ASSERT_EQ(Lines(), 1);
  ASSERT_EQ(Host.Doc(lkArcs).Count(), 1);
  ASSERT_EQ(Host.Doc(lkTexts).Count(), 1);
  const auto* Line = dynamic_cast<TMvkLine*>(Shown[0].get());
  const auto* Arc = dynamic_cast<TMvkArc*>(Shown[1].get());
  const auto* Text = dynamic_cast<TMvkText*>(Shown[2].get());
  ASSERT_TRUE(Line && Arc && Text);
  EXPECT_EQ(Line->GetPos(), LineAt(0).GetPos());
  EXPECT_EQ(Line->GetEndPos(), (TFPoint{40, 25}));
  EXPECT_EQ(Line->GetEndPos(), LineAt(0).GetEndPos());
  const auto& MadeArc = *static_cast<TMvkArc*>(Host.Doc(lkArcs).Item(0));
  EXPECT_EQ(Arc->GetPos(), MadeArc.GetPos());
  EXPECT_FLOAT_EQ(Arc->GetRadius(), MadeArc.GetRadius());
  const auto& MadeText = *static_cast<TMvkText*>(Host.Doc(lkTexts).Item(0));
  EXPECT_EQ(Text->GetPos(), (TFPoint{32, 28}));
  EXPECT_EQ(Text->GetPos(), MadeText.GetPos());
  // After the placement the preview waits for the next move.
  EXPECT_EQ(State.CmdMode, kMacroPreviewMode);
  EXPECT_EQ(State.RubberMode, 1);
}

// Esc, the scale prompt and the end of the mode each take the preview off:
// nothing of it stays on the screen.
TEST_F(TransformMacroTest, PreviewLeavesNoTrace) {
  const QImage Blank = Host.Model.Screen;
  Window->Symbol = MixedSymbol();
  MoveTo(20, 20);
  Send(3);
  ASSERT_NE(Host.Model.Screen, Blank);
  Send(324);
  EXPECT_EQ(State.CmdMode, kMacroScaleMode);
  EXPECT_EQ(Host.Model.Screen, Blank);
  Send(-324);
  EXPECT_EQ(State.CmdMode, kMacroPreviewMode);
  EXPECT_NE(Host.Model.Screen, Blank);
  Send(-32);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(Host.Model.Screen, Blank);
  EXPECT_EQ(Lines(), 0);
  Send(3);
  ASSERT_NE(Host.Model.Screen, Blank);
  // What ending the mode does before another command starts.
  EraseCommandBand(Host.Model, State, Host.InvScale());
  EXPECT_EQ(Host.Model.Screen, Blank);
}

// A symbol asking for two texts: each is offered and typed as one step;
// Esc at the second asks for the first again, Esc at the first takes the
// whole placement back, and Esc after the last takes everything back.
// Along one line, Esc at the first text takes the placement back and
// places the symbol on the same line again.
TEST_F(TransformMacroTest, EscAtTheFirstTextOfALineSymbolKeepsTheLine) {
  TMvkLine* Line = Host.PutLine({0, 10}, {40, 10});
  Host.Ops.Picks[lkLines] = 0;
  Window->Symbol = TMacroSymbol{QStringLiteral("窓"),
                                {QStringLiteral("0,12,0,0"), QStringLiteral("1,9"),
                                 QStringLiteral("2,13,0,0,0,0,3,1,1"), QStringLiteral("6,10,0,2,0,1,0,1,3,0,1"),
                                 QStringLiteral("W1")},
                                1};
  Send(3);
  ClickAt(10, 10);
  ClickAt(20, 15);
  ASSERT_EQ(MenuP.MenuLevel, 321);
  EXPECT_EQ(LineAt(0).Color, 3);
  Send(-321);
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(&LineAt(0), Line);
  EXPECT_EQ(Line->Color, 1);
  EXPECT_EQ(MenuP.MenuLevel, 32);
  EXPECT_EQ(State.PickedEntity2, Line);
  EXPECT_EQ(State.CmdMode, kMacroPreviewMode);
  Send(-32);
  EXPECT_EQ(MenuP.MenuLevel, 3);
  EXPECT_EQ(Line->State, stNormal);
}

TEST_F(TransformMacroTest, AskedTextsAreTypedOneStepEach) {
  Window->Symbol = TMacroSymbol{QStringLiteral("窓"),
                                {QStringLiteral("0,12,0,0"), QStringLiteral("2,0,0,0,10,0,1,1,1"),
                                 QStringLiteral("6,0,0,2,0,1,0,1,3,0,1"), QStringLiteral("W1"),
                                 QStringLiteral("6,0,0,5,0,1,0,1,3,0,1"), QStringLiteral("W2")},
                                0};
  auto Type = [&](const char* Text) {
    TItemClick Click = PlainClick(3210);
    Click.ValueS = Text;
    Dispatcher.MenuPItemClick(Context, Click);
  };
  auto Texts = [&] { return Host.Doc(lkTexts).Count(); };
  MoveTo(20, 20);
  Send(3);
  ClickAt(20, 20);
  ASSERT_EQ(MenuP.MenuLevel, 321);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("文字列 ="));
  EXPECT_EQ(MenuP.ComboText(), "W1");
  EXPECT_EQ(Lines(), 1);
  EXPECT_EQ(Texts(), 0);
  // Esc at the first text: the placement goes, the preview comes back.
  Send(-321);
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(MenuP.MenuLevel, 32);
  EXPECT_EQ(State.CmdMode, kMacroPreviewMode);
  ClickAt(20, 20);
  Type("A");
  ASSERT_EQ(MenuP.MenuLevel, 321);
  EXPECT_EQ(MenuP.ComboText(), "W2");
  ASSERT_EQ(Texts(), 1);
  EXPECT_EQ(Host.Model.UndoList->StepLabel(1), mvk::QStringToCp932(QStringLiteral("文字入力（変形）")));
  // Esc at the second: the first is asked for again, as offered.
  Send(-321);
  EXPECT_EQ(Texts(), 0);
  EXPECT_EQ(MenuP.ComboText(), "W1");
  Type("B");
  Type("C");
  ASSERT_EQ(Texts(), 2);
  // Each typed string stands where its instruction put the offered one.
  for (int I = 0; I < 2; ++I) {
    const auto& Made = *static_cast<TMvkText*>(Host.Doc(lkTexts).Item(I));
    EXPECT_EQ(Made.GetPos(), (Made.Text == "B" ? TFPoint{20, 22} : TFPoint{20, 25})) << Made.Text;
    EXPECT_TRUE(Made.Text == "B" || Made.Text == "C");
  }
  EXPECT_EQ(MenuP.MenuLevel, 32);
  EXPECT_EQ(State.CmdMode, kMacroPreviewMode);
  EXPECT_EQ(Host.Model.UndoSteps(), 3);
  // The whole placement, its line and both texts, goes with one Esc.
  Send(-32);
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(Texts(), 0);
}
