#pragma once
// The keys of the program's dialogs and floating panels, as its users type
// them from field to field:
//
// - Enter in a dialog's line edit belongs to the edit. Qt hands an Enter
//   the edit does not take to the dialog's default button, and Qt makes a
//   default button of its own accord (the first OK of a button box, the
//   first button that may become default), so an entry finished with Enter
//   would close the dialog as OK. Here only a button the dialog names as its
//   Enter button takes Enter from an edit; every other Enter stops at the
//   edit, which has already done with it what it does (checked, moved the
//   focus on, nothing).
// - Enter on a choice (a radio button, a check box, a list, the page tabs)
//   that it leaves over goes on to the next field in a dialog with fields;
//   in a dialog of choices only it is OK (the dialog's Enter button, its
//   default button, its button box's accepting one or the one reading OK).
// - Enter on a focused push button presses it, as Space does, whether or
//   not the button may become the default: a dialog that moves the focus
//   from its last field to OK on Enter is finished by one more Enter.
// - A field that takes the focus by the keyboard (Tab, Shift+Tab, a
//   mnemonic), by the program (a dialog moving on after Enter, a refused
//   value given back) or as the first focus of a dialog just opened shows
//   its text selected, so the keys typed next replace it; a click puts the
//   caret where it lands, and a window activated again keeps the selection
//   it had. Fields are line edits, spin boxes and editable boxes.
//
// Qt's own standard dialogs (files, input, colours, fonts, printers) keep
// their keys.

class QPushButton;

namespace mvk {

// Button becomes the dialog's default button, which Enter in an edit
// presses.
void MakeEnterButton(QPushButton& Button);

// Puts the rules in force for the whole application; once is enough,
// further calls do nothing. Needs a QApplication.
void KeepEnterInDialogEdits();

}  // namespace mvk
