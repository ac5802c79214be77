#pragma once
// Enter in a dialog's line edit belongs to the edit. Qt hands an Enter the
// edit does not take to the dialog's default button, and Qt makes a default
// button of its own accord (the first OK of a button box, the first button
// that may become default), so an entry finished with Enter would close the
// dialog as OK. Here only a button the dialog names as its Enter button
// takes Enter from an edit; every other Enter stops at the edit, which has
// already done with it what it does (checked, moved the focus on, nothing).
// Qt's own standard dialogs (files, input, colours, fonts, printers) keep
// their Enter.

class QPushButton;

namespace mvk {

// Button becomes the dialog's default button, which Enter in an edit
// presses.
void MakeEnterButton(QPushButton& Button);

// Puts the rule in force for the whole application; once is enough, further
// calls do nothing. Needs a QApplication.
void KeepEnterInDialogEdits();

}  // namespace mvk
