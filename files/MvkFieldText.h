#pragma once
// The one door every drawing-file writer takes a name or a text through.
// A drawing's texts are CP932 bytes, and some of them come from other
// programs' files: a name cut inside a double-byte character by an 8-byte
// field ends in a lone lead byte, which in a file would swallow the next
// byte (a quote, a backslash, a field's zero) and put the reader out of
// step. FieldText makes the bytes fit a field of one format and says what
// a reader of the file gives back:
//
//   const TFieldText F = FieldText(TTextField::SfcString, Doc.GroupNames[g], 16);
//   Out += F.Written;                       // \'…\' with its escapes
//   if (F.Value != Doc.GroupNames[g]) ...   // the save box names the change
//
// What it does, by the format's rule (the table in MvkFieldText.cpp):
// - a lone lead byte, a byte CP932 has no character for (0x80, 0xA0,
//   0xFD..0xFF) and a zero byte are left out (this program's own format
//   keeps all but the zero);
// - what the format cannot hold becomes what its reader gives back: a line
//   end of a .sfc string a blank, a control character of a DXF value a
//   blank (a tab stays, as "^I"), a character Unicode lacks in a .p21
//   string or a DXF value (whose readers decode escapes through Unicode)
//   "?";
// - at most MaxBytes bytes, cut only between characters; a DXF value (not
//   a text) also at most the 255 bytes of a string of extended data as
//   written, escapes included;
// - the escapes and quotes of the format.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class TTextField : uint8_t {
  SfcString,    // a string argument of the .sfc feature comments: \'…\', ' doubled, \ written twice
  StepString,   // a STEP (.p21) string: '…', non-ASCII in \X2\ … \X0\ escapes
  DxfText,      // the string of a DXF TEXT: "%" tripled where "%%" occurs, besides DxfValue's escapes
  DxfValue,     // any other DXF string value (names, extended data): "\U+" escapes, caret notation
  JwcField,     // a .jwc name field or zero-ended string, as it stands
  NativeField,  // a .mvk name field or counted string, as it stands
};

struct TFieldText {
  std::string Value;    // what a reader of the file gives back
  std::string Written;  // the bytes the file holds, quoted and escaped as the format wants
};

inline constexpr std::size_t NoFieldLimit = std::string_view::npos;

TFieldText FieldText(TTextField Field, std::string_view Text, std::size_t MaxBytes = NoFieldLimit);

// Only what a reader gives back, and whether that differs from Text.
std::string FieldValue(TTextField Field, std::string_view Text, std::size_t MaxBytes = NoFieldLimit);
bool FieldChanges(TTextField Field, std::string_view Text, std::size_t MaxBytes = NoFieldLimit);

// The sizes of the name fields that every format's reader keeps (a longer
// name is cut by each of them): layer names 8 bytes, group names 16, the
// drawing's memo 64.
inline constexpr std::size_t LayerNameFieldBytes = 8;
inline constexpr std::size_t GroupNameFieldBytes = 16;
inline constexpr std::size_t MemoFieldBytes = 64;
