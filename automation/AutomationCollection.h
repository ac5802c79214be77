#pragma once
// The collection of the automation methods: entities drawn between its start
// and its end wait in the canvas's copy lists; at its end the user pastes
// them with the shape category's paste.

class TMainForm;

namespace automation {

// The copy lists are emptied for a new collection.
void StartCollection(TMainForm& Form);
// The shape category is chosen (ending the running command) and the
// collected entities follow the mouse for pasting; the first paste raises
// the automation event. False when the program has no shape command.
bool PasteCollection(TMainForm& Form);

}  // namespace automation
