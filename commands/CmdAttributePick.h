#pragma once
// Shift+click and the strip's "ｅｐｙＴｔｅＧ": the entity under the pointer
// gives the drawing settings its group and layer (written to from now on)
// and its pen (colour and line type), or for a text its kind.

class TMainForm;
struct TCommandContext;

// Button 0 (the left button) reads dots, lines, curves and arcs; any other
// value texts too. Nothing under Context.State.MousePixel gives a beep and
// the status "読取可能データ無し".
void PickAttributesAt(TMainForm& Form, TCommandContext& Context, int Button);
