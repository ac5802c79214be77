#pragma once
// Texts made by the automation methods: a text of a text kind or of its own
// style placed by its anchor at a point, and a text the user places with the
// mouse, as a measured value is placed.

#include <QString>
#include <memory>

class TMainForm;
class TMvkCanvas;
class TMvkText;

namespace automation {

// Where and how a text stands.
struct TTextSpec {
  double X = 0;
  double Y = 0;
  double SlantDegrees = 0;
  int Kind = 1;  // 0 the text's own style (the canvas's kind-0 entry)
  bool Vertical = false;
  int Anchor = 1;  // 1..9
};

// A new text (not inserted anywhere) whose anchor point lies at Spec's
// point, its box computed by the canvas's text tool without drawing.
std::unique_ptr<TMvkText> MakeText(TMvkCanvas& Canvas, const QString& Value, const TTextSpec& Spec);

// The style of texts of the own style.
struct TOwnTextStyle {
  int Colour = 1;
  double Height = 0;  // millimetres
  double Width = 0;
  double Pitch = 0;
  QString FontName;  // empty: the font of text kind 1
  uint8_t Flags = 0;  // bit 0 bold, 1 italic, 2 underline, 3 outline
};
// The canvas's own-style entry (kind 0) and the text tool's options take
// Style; they stay for later texts of the own style.
void SetOwnTextStyle(TMvkCanvas& Canvas, const TOwnTextStyle& Style);

// Value becomes a text at the mouse (the text kind of the tool buttons),
// one undo step "測定値書込", and follows the mouse as the text category's
// move running as an interrupt of the command: placing it restores the
// command and raises the automation event. False when nothing was made.
bool StartTextPlacement(TMainForm& Form, const QString& Value);

}  // namespace automation
