#include "files/MvkFieldText.h"

#include <QString>
#include <cstdio>
#include <vector>

#include "platform/Cp932.h"

namespace {

// What becomes of the control characters (0x01..0x1F).
enum class TControls : uint8_t {
  Kept,
  LineEndsBlank,  // a feature comment is one line: CR and LF become blanks
  Carets,         // DXF caret notation: "^I" reads back as a tab, the others as blanks
};

enum class TEscape : uint8_t { None, Sfc, Step, Dxf };

struct TFieldRule {
  bool KeepsStrayBytes;  // lone lead bytes and bytes that are no character stay
  bool UnicodeOnly;      // only characters that Unicode has (the file holds them as Unicode)
  TControls Controls;
  TEscape Escape;
  bool PercentTripled;     // "%%" would start a control code: every "%" goes out as "%%%"
  std::size_t WrittenCap;  // the most bytes the file holds for one value, escapes included
};

// In the order of TTextField.
constexpr TFieldRule Rules[] = {
    {false, false, TControls::LineEndsBlank, TEscape::Sfc, false, NoFieldLimit},  // SfcString
    {false, true, TControls::Kept, TEscape::Step, false, NoFieldLimit},           // StepString
    // A reader decodes escapes through Unicode. A string of extended data
    // holds 255 bytes.
    {false, true, TControls::Carets, TEscape::Dxf, true, NoFieldLimit},  // DxfText
    {false, true, TControls::Carets, TEscape::Dxf, false, 255},          // DxfValue
    {false, false, TControls::Kept, TEscape::None, false, NoFieldLimit},  // JwcField
    {true, false, TControls::Kept, TEscape::None, false, NoFieldLimit},   // NativeField
};

bool IsTrailByte(uint8_t B) { return (B >= 0x40 && B <= 0x7E) || (B >= 0x80 && B <= 0xFC); }
// Single bytes that CP932 has no character for.
bool IsStrayByte(uint8_t B) { return B == 0x80 || B == 0xA0 || B >= 0xFD; }

// One character of the value: its bytes as a reader gives them back, and
// what the file holds for it before the format's escapes (Caret: the
// letter of its caret notation).
struct TChar {
  char Bytes[2] = {};
  uint8_t Size = 1;
  char Caret = 0;

  std::string_view View() const { return {Bytes, Size}; }
  bool Is(char C) const { return Size == 1 && Bytes[0] == C; }
};

TChar Single(char B, char Caret = 0) { return {{B, 0}, 1, Caret}; }

// The characters of Text that the field keeps, as its reader gives them
// back.
std::vector<TChar> Characters(const TFieldRule& Rule, std::string_view Text) {
  std::vector<TChar> Out;
  Out.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const auto B = static_cast<uint8_t>(Text[i]);
    if (mvk::IsCp932LeadByte(B) && i + 1 < Text.size() && IsTrailByte(static_cast<uint8_t>(Text[i + 1]))) {
      Out.push_back({{Text[i], Text[i + 1]}, 2, 0});
      ++i;
      continue;
    }
    if (B == 0) continue;  // a zero ends a field
    if ((mvk::IsCp932LeadByte(B) || IsStrayByte(B)) && !Rule.KeepsStrayBytes) continue;
    if (B < 0x20 && Rule.Controls == TControls::LineEndsBlank && (B == '\r' || B == '\n')) {
      Out.push_back(Single(' '));
    } else if (B < 0x20 && Rule.Controls == TControls::Carets) {
      Out.push_back(Single(B == '\t' ? '\t' : ' ', static_cast<char>(B + 0x40)));
    } else {
      Out.push_back(Single(static_cast<char>(B)));
    }
  }
  return Out;
}

// Characters that Unicode lacks (pairs of no character) as "?": what a
// STEP reader gives back of them.
void KeepUnicode(std::vector<TChar>& Chars) {
  std::string All;
  for (const TChar& C : Chars) All += C.View();
  if (mvk::QStringToCp932(mvk::Cp932ToQString(All)) == All) return;
  for (TChar& C : Chars) {
    const std::string Pair(C.View());
    if (C.Size == 2 && mvk::QStringToCp932(mvk::Cp932ToQString(Pair)) != Pair) C = Single('?');
  }
}

// Whether the backslash at Chars[i] starts what a DXF reader takes for an
// escape: "U+" or "M+" in either case.
bool StartsDxfEscape(const std::vector<TChar>& Chars, std::size_t i) {
  if (i + 2 >= Chars.size() || !Chars[i + 2].Is('+')) return false;
  const TChar& K = Chars[i + 1];
  return K.Is('U') || K.Is('u') || K.Is('M') || K.Is('m');
}

// The caret notation of the control characters 0x00..0x1F.
constexpr char Carets[] = "^@^A^B^C^D^E^F^G^H^I^J^K^L^M^N^O^P^Q^R^S^T^U^V^W^X^Y^Z^[^\\^]^^^_";

// What the file holds for Chars[i] inside the format's quotes.
std::string_view Escaped(const TFieldRule& Rule, const std::vector<TChar>& Chars, std::size_t i, bool Percents) {
  const TChar& C = Chars[i];
  const std::string_view Plain = C.View();
  if (C.Size == 2) return Plain;  // a trail byte is no quote, backslash or caret of its own
  const char B = C.Bytes[0];
  switch (Rule.Escape) {
    case TEscape::Sfc:
      if (B == '\'') return "''";
      if (B == '\\') return "\\\\";
      return Plain;
    case TEscape::Dxf:
      if (C.Caret != 0) return std::string_view(Carets + 2 * (C.Caret - '@'), 2);
      if (B == '^') return "^ ";
      if (B == '\\' && StartsDxfEscape(Chars, i)) return "\\U+005C";
      if (B == '%' && Percents) return "%%%";
      return Plain;
    case TEscape::Step:
    case TEscape::None:
      return Plain;
  }
  return Plain;
}

// Whether "%%" stands among the first N characters.
bool HasDoublePercent(const std::vector<TChar>& Chars, std::size_t N) {
  for (std::size_t i = 0; i + 1 < N; ++i) {
    if (Chars[i].Is('%') && Chars[i + 1].Is('%')) return true;
  }
  return false;
}

// A STEP string: printable ASCII as it stands (the quote doubled, the
// backslash written twice), every run of other characters as \X2\ and
// their UTF-16 units in hex, \X0\.
std::string StepQuoted(const std::string& Cp932) {
  const QString Text = mvk::Cp932ToQString(Cp932);
  std::string Out = "'";
  const auto Printable = [](char16_t C) { return C >= 0x20 && C < 0x7F; };
  for (qsizetype i = 0; i < Text.size();) {
    const char16_t C = Text[i].unicode();
    if (Printable(C)) {
      if (C == '\'') Out += "''";
      else if (C == '\\') Out += "\\\\";
      else Out += static_cast<char>(C);
      ++i;
      continue;
    }
    Out += "\\X2\\";
    for (; i < Text.size() && !Printable(Text[i].unicode()); ++i) {
      char Hex[5];
      std::snprintf(Hex, sizeof Hex, "%04X", static_cast<unsigned>(Text[i].unicode()));
      Out += Hex;
    }
    Out += "\\X0\\";
  }
  return Out + "'";
}

// Whether every byte of Text stands for itself in a field of Rule: plain
// ASCII that no format escapes, within the field's size.
bool PassesAsIs(const TFieldRule& Rule, std::string_view Text, std::size_t MaxBytes) {
  if (Text.size() > MaxBytes || Text.size() > Rule.WrittenCap) return false;
  for (const char C : Text) {
    if (C < 0x20 || C > 0x7E || C == '\\' || C == '\'' || C == '^' || C == '%') return false;
  }
  return true;
}

}  // namespace

TFieldText FieldText(TTextField Field, std::string_view Text, std::size_t MaxBytes) {
  const TFieldRule& Rule = Rules[static_cast<std::size_t>(Field)];
  if (PassesAsIs(Rule, Text, MaxBytes)) {
    TFieldText Out{std::string(Text), {}};
    Out.Written = Rule.Escape == TEscape::Sfc    ? "\\'" + Out.Value + "\\'"
                  : Rule.Escape == TEscape::Step ? "'" + Out.Value + "'"
                                                 : Out.Value;
    return Out;
  }
  std::vector<TChar> Chars = Characters(Rule, Text);
  if (Rule.UnicodeOnly) KeepUnicode(Chars);
  // The characters within MaxBytes (the percent rule has no cap of what is
  // written, which would cut sooner).
  std::size_t Fitting = 0;
  for (std::size_t Bytes = 0; Fitting < Chars.size() && Bytes + Chars[Fitting].Size <= MaxBytes; ++Fitting) {
    Bytes += Chars[Fitting].Size;
  }
  const bool Percents = Rule.PercentTripled && HasDoublePercent(Chars, Fitting);
  TFieldText Out;
  Out.Value.reserve(Text.size());
  std::string Body;
  Body.reserve(Text.size() + 8);
  for (std::size_t i = 0; i < Chars.size(); ++i) {
    const std::string_view Piece = Escaped(Rule, Chars, i, Percents);
    if (Out.Value.size() + Chars[i].Size > MaxBytes || Body.size() + Piece.size() > Rule.WrittenCap) break;
    Out.Value += Chars[i].View();
    Body += Piece;
  }
  switch (Rule.Escape) {
    case TEscape::Sfc: Out.Written = "\\'" + Body + "\\'"; break;
    case TEscape::Step: Out.Written = StepQuoted(Out.Value); break;
    case TEscape::Dxf:
    case TEscape::None: Out.Written = std::move(Body); break;
  }
  return Out;
}

std::string FieldValue(TTextField Field, std::string_view Text, std::size_t MaxBytes) {
  return FieldText(Field, Text, MaxBytes).Value;
}

bool FieldChanges(TTextField Field, std::string_view Text, std::size_t MaxBytes) {
  return FieldValue(Field, Text, MaxBytes) != Text;
}
