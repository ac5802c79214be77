#pragma once
// The text commands on the engine with a fake window whose operations are
// the real ones: a drawing attached to the host's canvas, text kinds k of
// 2 + 0.5 k mm and pen 1 + k % 6, and the clicks, typing and Esc of a user.

#include <memory>
#include <string>

#include "core/MvkGeometry.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "operations/MvkOperations.h"
#include "tests/commands/BandOperationHost.h"
#include "tests/commands/EngineFixture.h"

// The fake window that also keeps the counter panel's message lines.
class TTextCounterHost : public TFakeCommandHost {
 public:
  void SetCounterMessage(int Line, const QString& Text) override { Messages[static_cast<std::size_t>(Line)] = Text; }
  std::array<QString, 3> Messages;
};

class TextEngineTest : public EngineTest {
 protected:
  TextEngineTest() : Ops(std::make_unique<TBandOperationHost>(H.Model, State)) {
    Context.Host = &H;
    H.RealOps = &Ops;
    H.Model.AttachDocument(Doc);
    for (std::size_t Kind = 0; Kind < H.Model.CharSets.size(); ++Kind) {
      TCharSet& C = H.Model.CharSets[Kind];
      C.Height = C.Width = static_cast<int16_t>(20 + 5 * Kind);
      C.Color = static_cast<uint8_t>(1 + Kind % 6);
    }
  }

  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = H.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
  void EnterText(const std::string& S) {
    TItemClick Click;
    Click.Index = MenuP.MenuLevel * 10;
    Click.ValueS = S;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  void EnterNumber(Extended Value) {
    TItemClick Click;
    Click.Index = MenuP.MenuLevel * 10;
    Click.Count = 1;
    Click.Value1 = Value;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  void Item(int Tag) { Send(MenuP.MenuLevel * 10 + Tag); }
  void Esc() { Send(-MenuP.MenuLevel); }
  int Texts() { return Doc.Lists[lkTexts]->Count(); }
  static Extended Length(const TMvkText& T) {
    TFPoint E;
    T.GetEndPos(E);
    return FPointDistance(T.GetPos(), E);
  }

  TMvkWorkData Doc{"t.mvk", "/tmp/t.mvk"};
  TTextCounterHost H;
  TMvkOperations Ops;
};
