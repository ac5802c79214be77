// The menu panel's items and its help label end before the window's close
// button, which stands over the panel's right end: long menus (the print
// menus' prompts) take the second row sooner instead of running under it.

#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

#include "mainwindow/MenuPanel.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// Lays out three long menus at four window widths and compares the rectangle of each label shown
// with that of the close button. The main form is resized first, then each menu is set, and
// pending events are processed after both steps so that the geometry read is the settled one.
class MenuPanelCloseButton : public MainFormTest {};

TEST_F(MenuPanelCloseButton, NoItemAndNoHelpLabelRunsUnderTheCloseButton) {
  // The two empty captions leave items 1 and 2 hidden; their (L) and (R) actions are named in the
  // prompt instead.
  const std::vector<QString> PrintItems = {QString(), QString(), QStringLiteral("線幅･ﾋﾟｯﾁ･点ｻｲｽﾞ･印刷色の設定"),
                                           QStringLiteral("部数【1】"), QStringLiteral("ﾌﾟﾘﾝﾀｰ設定"),
                                           QStringLiteral("回転【180】"), QStringLiteral("枠書込")};
  struct TMenu {
    const char* Name;
    std::vector<QString> Items;
    QString Prompt;
    std::vector<Extended> Values;
  };
  const TMenu Menus[] = {
      {"group printing", PrintItems,
       QStringLiteral("◆ｸﾞﾙｰﾌﾟ連続印刷◆ 印刷開始(L) / 範囲変更(R)　　印刷倍率(%)="), {100}},
      {"normal printing", PrintItems, QStringLiteral("◆印刷◆ 印刷開始(L) / 範囲変更(R)　　倍率(%)="), {100}},
      {"the file menu",
       {QStringLiteral("保存(L)"), QStringLiteral("開く(R)"), QStringLiteral("閉じる"), QStringLiteral("ﾌｧｲﾙ合成"),
        QStringLiteral("ﾌｧｲﾙ履歴ｸﾘｱ"), QStringLiteral("別に開く"), QStringLiteral("DXF"), QStringLiteral("SXF")},
       QStringLiteral("◆ファイル◆"),
       {}},
  };
  TMainForm& F = Started();
  F.show();
  for (const int Width : {760, 900, 1024, 1280}) {
    F.resize(Width, 700);
    QCoreApplication::processEvents();
    for (const TMenu& Menu : Menus) {
      SCOPED_TRACE(std::to_string(Width) + " " + Menu.Name);
      F.MenuP->SetMenu(Menu.Items, true, Menu.Prompt, Menu.Values, 22);
      QCoreApplication::processEvents();
      const QRect Close = F.CloseBtn->geometry();
      // An empty rectangle intersects nothing, so without this check the test would pass with no
      // button laid out.
      ASSERT_GT(Close.width(), 0);
      std::vector<QLabel*> Labels{F.MenuP->HelpLabel()};
      // Tag 0 is the [ESC] label, 1 to 9 are the items.
      for (int Tag = 0; Tag <= 9; ++Tag) Labels.push_back(F.MenuP->ItemLabels(Tag));
      int Shown = 0;
      for (QLabel* Label : Labels) {
        if (Label->isHidden()) continue;
        ++Shown;
        // A label's own position is relative to its parent, so it is mapped to the panel's parent,
        // the coordinates in which the button's geometry is compared.
        const QRect R(Label->mapTo(F.MenuP->parentWidget(), QPoint(0, 0)), Label->size());
        EXPECT_FALSE(R.intersects(Close)) << Label->text().toStdString();
        EXPECT_LE(R.right(), F.MenuP->width()) << Label->text().toStdString();
      }
      // Hidden labels are skipped above, so this makes sure that enough labels were really
      // compared.
      EXPECT_GT(Shown, 4);
    }
  }
}

}  // namespace
