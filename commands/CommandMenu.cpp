/*
 * Turns menu tables into calls of TMenuPanel::SetMenu, converting their UTF-8 texts to QString on
 * the way.
 */
#include "commands/CommandMenu.h"

#include "mainwindow/MenuPanel.h"

bool IsReservedMenuLevel(int32_t Level) { return Level == 99 || Level == 100 || Level == 1000; }

QString DirectionCaption(int32_t Direction) {
  switch (Direction) {
    case 1: return QStringLiteral("【Ｘ軸】方向");
    case 2: return QStringLiteral("【Ｙ軸】方向");
    // Any value other than 1 or 2, not just 0, reads as the free direction.
    default: return QStringLiteral("【任意】方向");
  }
}

void ShowCommandMenu(TMenuPanel& MenuP, const TCommandMenu& Menu) {
  std::vector<QString> Items;
  Items.reserve(Menu.Items.size());
  // Empty captions are kept, because an item's position is its tag.
  for (const char* Item : Menu.Items) Items.push_back(QString::fromUtf8(Item));
  MenuP.SetMenu(Items, Menu.ShowEsc, QString::fromUtf8(Menu.Prompt), Menu.Values, Menu.Level);
}

// The first entry with the level wins; without one the panel is left untouched.
bool ShowCommandMenu(TMenuPanel& MenuP, const std::vector<TCommandMenu>& Menus, int32_t Level) {
  for (const TCommandMenu& Menu : Menus) {
    if (Menu.Level != Level) continue;
    ShowCommandMenu(MenuP, Menu);
    return true;
  }
  return false;
}
