// The menu panel's layout in the started window, at its real width: for
// every category's top menu, the steps that show or hide the [ESC] item,
// the base-point indicator and every kind of field, no control of the bar
// covers another, none runs past its right edge, and the number field shows
// its values whole.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "mainwindow/MenuPanel.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

struct TShownControl {
  QString Name;
  QRect Area;
};

// What the bar shows, in the panel's pixels. The indicator is drawn by the
// bar itself from NextLeft to 16 pixels right of it (its white ground
// begins 2 pixels further left, under the field's frame).
std::vector<TShownControl> ShownControls(const TMenuPanel& P) {
  std::vector<TShownControl> Shown;
  const auto Add = [&Shown](const QString& Name, const QWidget* W) {
    if (!W->isHidden()) Shown.push_back({Name, W->geometry()});
  };
  Add("prompt", P.PromptLabel());
  Add("edit", P.Edit());
  Add("combo", P.Combo());
  Add("help", P.HelpLabel());
  for (int i = 0; i < 10; ++i) Add(i == 0 ? QString("[ESC]") : QString("item %1").arg(i), P.ItemLabels(i));
  if (P.BasePointMark() >= 0) Shown.push_back({"indicator", QRect(P.NextLeft(), 1, 17, 18)});
  return Shown;
}

::testing::AssertionResult LaidOutApart(const TMenuPanel& P) {
  const std::vector<TShownControl> Shown = ShownControls(P);
  for (std::size_t i = 0; i < Shown.size(); ++i) {
    const QRect& A = Shown[i].Area;
    if (A.right() >= P.width() || A.bottom() >= P.height()) {
      return ::testing::AssertionFailure() << Shown[i].Name.toStdString() << " runs past the bar";
    }
    for (std::size_t j = i + 1; j < Shown.size(); ++j) {
      if (A.intersects(Shown[j].Area)) {
        return ::testing::AssertionFailure() << Shown[i].Name.toStdString() << " covers "
                                             << Shown[j].Name.toStdString();
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The caret at the end of the text lies as far right of the caret at its
// start as the text is wide: the field did not scroll. Qt scrolls a line
// edit's text when it paints it, hence the grabs.
::testing::AssertionResult ShowsWholeText(QLineEdit& Edit) {
  const auto Caret = [&Edit] { return Edit.inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
  Edit.setCursorPosition(0);
  Edit.grab();
  const int Start = Caret().center().x();
  Edit.setCursorPosition(static_cast<int>(Edit.text().size()));
  Edit.grab();
  const int End = Caret().center().x();
  const int Width = Edit.fontMetrics().horizontalAdvance(Edit.text());
  if (End - Start >= Width && Caret().right() <= Edit.width()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << '"' << Edit.text().toStdString() << "\" needs " << Width
                                       << " pixels, shows " << End - Start << " in a field of "
                                       << Edit.width();
}

class MenuPanelLayout : public MainFormTest {
 protected:
  TMenuPanel& Bar() {
    if (!Form) Started();
    return *Form->MenuP;
  }
};

TEST_F(MenuPanelLayout, TopMenusBeforeAndAfterAStepThatShowsTheEscItem) {
  TMenuPanel& P = Bar();
  ASSERT_GE(P.width(), 1000);
  for (int Command = 0; Command < 30; ++Command) {
    SCOPED_TRACE(Command);
    P.SetCommandMenu(Command);
    EXPECT_TRUE(LaidOutApart(P));
    // The edit commands show the [ESC] item over the top menu once a line
    // is picked.
    P.ShowPrompt(true, P.Prompt(), true);
    EXPECT_TRUE(LaidOutApart(P));
    P.ShowPrompt(false, QString(), true);
    EXPECT_TRUE(LaidOutApart(P));
  }
}

TEST_F(MenuPanelLayout, StepMenusWithEveryFieldTheIndicatorAndALongerPrompt) {
  TMenuPanel& P = Bar();
  const std::vector<QString> Prompts = {
      "", "◆始点指示◆ 任意(L) / 読取(R)", "◆辺長指定面取　第２対象線指示◆　辺寸法＝　",
      "◆２線　基準線指示◆ 指定幅による２線(L) / ２辺長による結線(R)"};
  const std::vector<std::vector<Extended>> Fields = {
      {0, 0, 0}, {0}, {12345.6789L}, {0, 0}, {1234.5L, 1234.5L}, {99999.999L, 99999.999L}, {0, 0, 9}};
  const std::vector<std::vector<QString>> ItemSets = {
      {},
      {"", "", "寸法", "角度", "平行", "基点変更"},
      {"", "", "寸法", "角度", "平行", "垂直", "【一本線】", "矢印"},
      {"", "", "複写", "ﾌｫﾝﾄ変更", "ﾒﾓ帳ﾓｰﾄﾞ", "文字消去", "均等割付", "引出", "寸法値割当"}};
  for (const QString& Prompt : Prompts) {
    for (const std::vector<Extended>& Values : Fields) {
      for (const std::vector<QString>& Items : ItemSets) {
        for (const bool Esc : {false, true}) {
          SCOPED_TRACE(QString("%1 | %2 values%3 | %4 items | esc %5")
                           .arg(Prompt)
                           .arg(Values.size())
                           .arg(Values.size() == 3 && Values[2] == 9 ? " (combo)" : "")
                           .arg(Items.size())
                           .arg(Esc)
                           .toStdString());
          P.SetMenu(Items, Esc, Prompt, Values, 1);
          EXPECT_TRUE(LaidOutApart(P));
          if (P.IsEditVisible()) {
            EXPECT_TRUE(ShowsWholeText(*P.Edit()));
          }
          P.DrawBasePointMark(3, false);
          EXPECT_TRUE(LaidOutApart(P));
          P.DrawBasePointMark(10, false);
          EXPECT_TRUE(LaidOutApart(P));
          // A status prompt over the menu, as saving and loading show it.
          P.ShowPrompt(Esc, Prompt + "（保存中）", true);
          EXPECT_TRUE(LaidOutApart(P));
        }
      }
    }
  }
}

TEST_F(MenuPanelLayout, ACaptionThatGrowsMovesWhatFollowsIt) {
  TMenuPanel& P = Bar();
  P.SetMenu({"", "", "垂直", "角度設定", "ﾒﾓ帳ﾓｰﾄﾞ", "縦横切替【横字】", "基点変更", "ﾜﾝﾎﾟｲﾝﾄﾌｫﾝﾄ", "表作成"}, true,
            "◆文字位置ﾏｳｽ指示◆　水平(L,R)", {0, 0, 9}, 251);
  P.SetItemCaption(6, "縦横切替【縦字】");
  EXPECT_TRUE(LaidOutApart(P));
  P.DrawBasePointMark(5, true);
  P.SetItemCaption(4, "角度設定【３０．０００度】");
  EXPECT_TRUE(LaidOutApart(P));
}

}  // namespace
