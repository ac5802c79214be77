#pragma once
// A menu panel and a command state as the window hands them to the command
// engine, without a window; helpers that read the shown menu back by tag.

#include <QLabel>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "mainwindow/MenuPanel.h"
#include "mainwindow/MvkServices.h"

inline void PrintTo(const QString& S, std::ostream* Os) { *Os << '"' << S.toStdString() << '"'; }

// A click as items, Esc and mouse buttons send it: no count, numbers or text.
inline TItemClick PlainClick(int32_t Index) {
  TItemClick Click;
  Click.Index = Index;
  return Click;
}

class CommandContextTest : public ::testing::Test {
 protected:
  CommandContextTest() { MenuP.resize(1600, MenuP.height()); }

  // The caption of item TAG (1..9) without its circled digit; empty when
  // the item is hidden.
  QString Caption(int Tag) const {
    const QLabel* Label = MenuP.ItemLabels(Tag);
    return Label->isHidden() ? QString() : Label->text().mid(1);
  }
  // The captions of tags 1..9.
  std::vector<QString> Captions() const {
    std::vector<QString> Items;
    for (int Tag = 1; Tag <= 9; ++Tag) Items.push_back(Caption(Tag));
    return Items;
  }

  TMenuPanel MenuP;
  TCommandState State;
  TCommandContext Context{MenuP, State, 28};
};
