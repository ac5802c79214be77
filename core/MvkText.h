#pragma once
// Single-line texts placed along a baseline from the first point to EndPos at
// Angle (radians counter-clockwise from +X), and the elevation label, a text
// that remembers the point whose elevation it shows. A text's look comes from
// one of the canvas's text kinds, or from its own sizes and font for kind 0;
// 100 is added to the kind for vertical writing.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/MvkData.h"

class TMvkText : public TMvkData {
 public:
  // The string is cut to MaxTextBytes; Kind is stored as given.
  TMvkText(TFPoint P1, int16_t Tag, uint8_t Kind, const std::string& Text, float Angle, TFPoint P2,
           uint8_t State, uint8_t Layer, uint8_t Group);

  // A text holds at most this many CP932 bytes, never half a character.
  static constexpr std::size_t MaxTextBytes = 255;
  // Added to the kind for vertical writing.
  static constexpr uint8_t VerticalFlag = 100;
  // The largest character size or spacing (0.1 mm) the files keep: they
  // store them in 16 bits.
  static constexpr int32_t MaxCharTenths = 32767;

  TFPoint EndPos;  // end of the baseline, unscaled
  float Angle = 0.0f;
  std::string Text;         // CP932 bytes
  uint8_t Kind = 0;         // 0..11, plus VerticalFlag when vertical
  int32_t CharHeight = 0;   // 0.1 mm, kind 0 only
  int32_t CharWidth = 0;    // 0.1 mm, kind 0 only
  int32_t CharSpacing = 0;  // 0.1 mm, kind 0 only
  std::string FontName;     // kind 0 only
  uint8_t FontStyle = 0;    // bit 0 bold, bit 1 italic
  uint8_t FillBack = 0;     // 1: the box is filled with the background first
  uint8_t Anchor = 1;       // last anchor given to SetAnchor

  void SetText(const std::string& S);
  void SetAngle(float Value) { Angle = Value; }
  void SetEndCoord(int Axis, float Value);  // 1: X, any other: Y; unscaled
  float GetEndCoord(int Axis) const override;

  // Keeps the vertical flag of the text.
  void SetTextKind(uint8_t NewKind);
  uint8_t GetTextKind() const;
  bool IsVertical() const { return Kind >= VerticalFlag; }
  // Returns the previous vertical state.
  bool SetVertical(bool Flag);
  // 1 Color, 2 CharHeight, 3 CharWidth, 4 CharSpacing; others ignored.
  void SetAttr(int Which, int32_t Value);
  void SetFontName(const std::string& Name) { FontName = Name; }
  void SetFontStyle(uint8_t Flags) { FontStyle = Flags; }
  void SetBaseline(const std::array<TFPoint, 2>& Line);
  // Puts EndPos at the text's length (in the given width and spacing, 0.1 mm)
  // from the first point along Angle.
  void FitToString(int Width, int Spacing);
  // Places the text so that the scaled first point becomes anchor point
  // Anchor (0/1 bottom left ... 9 centre) of its box of height Height (0.1 mm).
  void SetAnchor(uint8_t NewAnchor, int Width, int Spacing, int Height);
  // Bounding box of the text rectangle for a character height in 0.1 mm: the
  // baseline and the baseline moved Height / 10 mm across it.
  void GetBoxExtent(TFRect& R, int Height) const;

  void SetEndPos(TFPoint P) override { EndPos = P; }
  void GetEndPos(TFPoint& P) const override;
  void Scale(Extended SX, Extended SY) override;
  void Move(TFPoint D) override;
  void Mirror(TFPoint A, TFPoint B) override;
  void Rotate(Extended Angle) override;
  bool InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const override;
  uint8_t PolygonRelation(std::span<const TFPoint> Points) const override;
  bool InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                TFPoint Offset) const override;
  void GetExtent(TFRect& R) const override;
  std::unique_ptr<TMvkData> Clone() const override;
  void Assign(const TMvkData& Source) override;

 protected:
  // Copies the look that a copy of this text keeps besides its placement.
  void CopyLookTo(TMvkText& Copy) const;
};

// The elevation label.
class TMvkHeight : public TMvkText {
 public:
  // A text with tag 0 whose InsertPos is P.
  TMvkHeight(TFPoint P, uint8_t Kind, const std::string& Text, float Angle, TFPoint P2,
             uint8_t State, uint8_t Layer, uint8_t Group);

  TFPoint InsertPos;  // the point whose elevation the label shows, unscaled

  // A copy stays an elevation label and keeps its (scaled) insertion point.
  std::unique_ptr<TMvkData> Clone() const override;
  void Assign(const TMvkData& Source) override;
};

// Whether the byte at S[I] may start a date or time field: "$", "%" or "&",
// except a "%" right after a digit, which is a percentage ("5%d", "10%Off"):
// a figure has no use for a day or a year glued to it. Screen and print
// decide alike.
bool StartsDateField(const std::string& S, std::size_t I);
