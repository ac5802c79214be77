// The popup menus of the canvas (the step menu of an upward drag, the
// category menus of the other drags, the snap popup) and the right-drag
// strip with its three labels (attributes, trash, take back).

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"

namespace {

// Builds the canvas's popup menus, shows them at a canvas pixel and turns a choice into a menu
// step, a category switch, an interrupt or a snap mode. What an item does sits in the handler
// connected to it in CreatePopupMenus, which therefore has to run before a menu is updated or
// shown; RunPopup only displays the menu and lets the action fire. The right-drag strip works
// apart from the menus: ShowStrip resets its colours, StripMouseMove follows the pointer by global
// position, and StripMouseUp hides the strip and runs the command of the label it is given.
const char* const kCircledDigits[] = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨"};

// The tag is kept as the action's data, but the handlers connected below capture their own copy,
// so changing the data later would not change what an item does.
QAction* AddItem(QMenu* Menu, const QString& Caption, int Tag) {
  QAction* Item = Menu->addAction(Caption);
  Item->setData(Tag);
  return Item;
}

void SetLabelColour(QLabel* Label, const char* Colour) {
  Label->setStyleSheet(QStringLiteral("color: white; background-color: %1").arg(QLatin1String(Colour)));
}

}  // namespace

// With PopupChooser set, no menu appears and the chooser's answer is used. Either way a null
// result means nothing was picked.
QAction* TMainForm::ChoosePopup(QMenu& Menu, QPoint GlobalPos) {
  if (PopupChooser) return PopupChooser(Menu, GlobalPos);
  return Menu.exec(GlobalPos);
}

void TMainForm::RunPopup(QMenu& Menu, QPoint GlobalPos) {
  // The menu takes the rest of the drag: its release is no click.
  CommandValue.MouseDownFlag = false;
  // A click in the shown menu has triggered its item already; a chooser
  // only names one.
  QAction* Item = ChoosePopup(Menu, GlobalPos);
  if (Item != nullptr && PopupChooser) Item->trigger();
}

// The order of insertion in PopMenuU matters: [ESC] is action 0, so digit N is action N, which
// UpdateStepMenu relies on. The form is the parent of the menus and deletes them.
void TMainForm::CreatePopupMenus() {
  PopMenuU = new QMenu(this);
  QAction* Esc = PopMenuU->addAction(QStringLiteral("[ESC]"));
  connect(Esc, &QAction::triggered, this, [this] { MenuP->ClickItem(-1); });
  for (int Number = 1; Number <= 9; ++Number) {
    QAction* Item = AddItem(PopMenuU, QString::fromUtf8(kCircledDigits[Number - 1]), Number);
    connect(Item, &QAction::triggered, this, [this, Number] { MenuP->ClickItem(Number); });
  }
  const auto CategoryItems = [this](QMenu* Menu, std::initializer_list<std::pair<const char*, int>> Items) {
    for (const auto& [Caption, Tag] : Items) {
      QAction* Item = AddItem(Menu, QString::fromUtf8(Caption), Tag);
      // The tag is captured by value because the handler runs long after the loop and its list are
      // gone.
      connect(Item, &QAction::triggered, this, [this, Tag = Tag] {
        MenuBtns->SelectQuietly(Tag);
        MenuBtnsBtnClick();
      });
    }
  };
  PopMenuD = new QMenu(this);
  CategoryItems(PopMenuD, {{"移動", 0}, {"複写", 1}, {"図形", 22}, {"寸法", 27}});
  PopMenuR = new QMenu(this);
  CategoryItems(PopMenuR, {{"┼", 3}, {"／", 5}, {"□", 7}, {"○", 21}, {"文字", 25}, {"点操作", 12}});
  PopMenuL = new QMenu(this);
  for (const auto& [Caption, Tag] : {std::pair{"複線", 9}, {"├─", 11}, {"　＜", 13}, {"線消", 19}, {"線変更", 16}}) {
    QAction* Item = AddItem(PopMenuL, QString::fromUtf8(Caption), Tag);
    connect(Item, &QAction::triggered, this, [this, Tag = Tag] { InterruptFromLeftDrag(Tag, 0); });
  }
  QMenu* TextEdit = PopMenuL->addMenu(QStringLiteral("文編集"));
  connect(TextEdit->menuAction(), &QAction::hovered, this, [this] { CanvasPBeforeZoom(); });
  // All five items belong to category 24; the second number is the row of kMenus in
  // InterruptFromLeftDrag. 複写 passes 4, for example, and so gets the menu with level 3.
  for (const auto& [Caption, Image] :
       {std::pair{"編集・移動", 0}, {"複写", 4}, {"フォント変更", 1}, {"均等割付", 2}, {"引出し", 3}}) {
    QAction* Item = AddItem(TextEdit, QString::fromUtf8(Caption), 24);
    connect(Item, &QAction::triggered, this, [this, Image = Image] { InterruptFromLeftDrag(24, Image); });
  }
  PopupMenu1 = new QMenu(this);
  // Cancel has no handler: picking it just closes the menu.
  PopupMenu1->addAction(QStringLiteral("キャンセル"));
  for (const auto& [Caption, Tag] : {std::pair{"線上点", 1}, {"中間点", 2}, {"円中心", 3}, {"円周", 4}}) {
    QAction* Item = AddItem(PopupMenu1, QString::fromUtf8(Caption), Tag);
    connect(Item, &QAction::triggered, this, [this, Tag = Tag] {
      // The tag is the index, and tags start at 1, so slot 0 only fills the gap: tag 3 gives
      // pmArcCenter.
      static const TPopupMode kModes[] = {TPopupMode::pmNon, TPopupMode::pmOnLine, TPopupMode::pm2PCenter,
                                          TPopupMode::pmArcCenter, TPopupMode::pmArcLength};
      MenuP->SetPopupMode(kModes[Tag]);
    });
    Item->setVisible(Tag != 4);
  }
  MvMojiItem = PopupMenu1->addAction(QStringLiteral("任意位置文字"));
  connect(MvMojiItem, &QAction::triggered, this, [this] { TextFromPopup(17, 999); });
  QAction* LineCut = AddItem(PopupMenu1, QStringLiteral("線切断"), 5);
  LineCut->setVisible(false);
  connect(LineCut, &QAction::triggered, this, [this] { MenuP->SetPopupMode(TPopupMode::pmLineCut1); });
  HikiMojiItem = PopupMenu1->addAction(QStringLiteral("引出文字"));
  HikiMojiItem->setVisible(false);
  connect(HikiMojiItem, &QAction::triggered, this, [this] { TextFromPopup(2, 997); });

  GTLabel->setText(QStringLiteral("ｅｐｙＴｔｅＧ"));
  DstLabel->setText(QStringLiteral("箱　み　ご"));
  ReDstLabel->setText(QStringLiteral("す戻"));
  for (QLabel* Label : {GTLabel, DstLabel, ReDstLabel}) Label->setWordWrap(true);
}

void TMainForm::UpdateStepMenu() {
  QList<QAction*> Items = PopMenuU->actions();
  Items.front()->setEnabled(MenuP->IsEscVisible());
  std::vector<QString> Captions;
  // With a count of 3, digits 1 to 3 take the captions and 4 to 9 are hidden. Captions must hold
  // at least as many entries as the count, up to nine; further ones have no item here.
  const int Count = MenuP->GetItemCaptions(Captions);
  for (int Number = 1; Number <= 9; ++Number) {
    QAction* Item = Items[Number];
    Item->setVisible(Number <= Count);
    if (Number <= Count) Item->setText(Captions[static_cast<std::size_t>(Number - 1)]);
  }
}

void TMainForm::ShowSnapPopup(QPoint CanvasPixel) { RunPopup(*PopupMenu1, CanvasP->GlobalPointOf(CanvasPixel)); }

void TMainForm::ShowStepMenu(QPoint CanvasPixel) {
  // The captions follow the running command's menu, so they are refreshed at each showing. The
  // menu opens 88 pixels above the given point.
  UpdateStepMenu();
  RunPopup(*PopMenuU, CanvasP->GlobalPointOf(CanvasPixel) + QPoint(0, -88));
}

// A command of the left-drag menu: a plain category switch while the
// running command has a pending step, otherwise an interrupt of it.
void TMainForm::InterruptFromLeftDrag(int Category, int ImageIndex) {
  TCommandState& S = CommandValue;
  // Steps 0 and 5 count as nothing pending. In the other steps ImageIndex is dropped, so every 文編集
  // item then simply opens category 24.
  if (S.CmdStep != 0 && S.CmdStep != 5) {
    MenuBtns->SelectQuietly(Category);
    MenuBtnsBtnClick();
    return;
  }
  // This has to come before the menu is replaced below, while the panel and the state still belong
  // to the command being interrupted.
  StartInterrupt(*MenuP, S, Category);
  if (ImageIndex == 0) {
    MenuP->SetCommandMenu(Category);
    MenuP->ShowPrompt(true, QString(), true);
    return;
  }
  struct TTextMenu { const char* Prompt; int Level; };
  // ImageIndex must lie between 0 and 4. Row 0 is a filler, since index 0 has returned above with
  // the category's own menu.
  static const TTextMenu kMenus[] = {{"", 0},
                                     {"◆変更文字ﾏｳｽ指示◆ 範囲変更(L)/１文字変更(R)", 4},
                                     {"◆均等割付文字ﾏｳｽ指示◆", 7},
                                     {"◆引き出し文字ﾏｳｽ指示◆", 8},
                                     {"◆複写文字ﾏｳｽ指示◆", 3}};
  const TTextMenu& Menu = kMenus[ImageIndex];
  std::vector<QString> Items{QString(), QString()};
  if (ImageIndex == 3) {
    Items.push_back(DrawingValues.LeaderType == 0 ? QStringLiteral("端処理【矢印】") : QStringLiteral("端処理【点】"));
    Items.push_back(QStringLiteral("基点変更"));
  }
  MenuP->SetMenu(Items, true, QString::fromUtf8(Menu.Prompt), {0, 0, 0}, Menu.Level);
}

// "任意位置文字" (saved step 17, Index 999) and "引出文字" (2, 997): the text
// category takes over and gives the command back when the text is placed.
void TMainForm::TextFromPopup(int SavedStep, int32_t Index) {
  SaveCommandState(*MenuP, CommandValue);
  // Set after the save, so that the step given here is the one that stays.
  CommandValue.SavedCmdStep = SavedStep;
  if (SavedStep == 17) CommandValue.TextPromptCount = 0;
  MenuPItemClick(MenuP, Index, 0, 0, 0, std::string());
}

void TMainForm::ShowStrip(bool Shown) {
  // Colours are reset only when the strip goes from hidden to shown; a repeated call during a drag
  // keeps the red label, and red left from an earlier drag is cleared.
  if (Shown && !MDMenuP->isVisible()) {
    SetLabelColour(GTLabel, "#00ff00");
    SetLabelColour(DstLabel, "#008000");
    SetLabelColour(ReDstLabel, "#000080");
  }
  MDMenuP->setVisible(Shown);
}

QLabel* TMainForm::StripLabelAt(QPoint GlobalPos) const {
  for (QLabel* Label : {GTLabel, DstLabel, ReDstLabel}) {
    if (Label->rect().contains(Label->mapFromGlobal(GlobalPos))) return Label;
  }
  return nullptr;
}

// The label under the dragging pointer turns red; the canvas keeps the
// mouse during the drag, so the strip is followed from its moves.
void TMainForm::StripMouseMove(QPoint GlobalPos) {
  QLabel* Under = StripLabelAt(GlobalPos);
  // Off the labels nothing is recoloured, so the last label touched stays red.
  if (Under == nullptr) return;
  if (Under == DstLabel) {
    SetLabelColour(GTLabel, "#00ff00");
    SetLabelColour(ReDstLabel, "#000080");
  } else {
    SetLabelColour(DstLabel, "#008000");
  }
  SetLabelColour(Under, "#ff0000");
}

void TMainForm::StripMouseUp(QLabel* Label) {
  ShowStrip(false);
  TCommandContext Context = CommandContext();
  if (Label == GTLabel) {
    // The pointer is now over the strip, so the pixel goes back to where the button went down: the
    // command acts on what was there. The trash does the same; taking back does not need it. A
    // null label only hides the strip.
    CommandValue.MousePixel = CommandValue.MouseDownPixel;
    ServicesValue.Commands->PickAttributes(Context, 2);
  } else if (Label == DstLabel) {
    CommandValue.MousePixel = CommandValue.MouseDownPixel;
    ServicesValue.Commands->TrashOrRestoreEntity(Context, 0);
  } else if (Label == ReDstLabel) {
    ServicesValue.Commands->TrashOrRestoreEntity(Context, 1);
  }
}
