#pragma once
// A popup menu that a press outside it closes passes that press on to what
// lies under the pointer, as though the menu had not been open: the click
// that closes the recent-file box lands on the menu item it was aimed at.
// Qt replays such a press on some platforms and not on others (not on X11);
// here it is passed on the same way everywhere, once.

class QMenu;

namespace mvk {

void PassOnClosingPress(QMenu& Menu);

}  // namespace mvk
