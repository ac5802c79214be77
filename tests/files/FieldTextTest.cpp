// The string door of the writers (FieldText): the table of what each
// format's field does with lone lead bytes, bytes of no character, quotes,
// backslashes, carets, tabs, control bytes and sizes cut inside a
// character; and over random byte strings, that every form written is read
// back by the format's own reader as the value the door promises, that the
// value is whole CP932 within its size, and that the door changes nothing
// it already let through.
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "TripDice.h"
#include "files/MvkDxfText.h"
#include "files/MvkFieldText.h"
#include "files/sxf/Step21.h"
#include "files/sxf/SxfArgs.h"
#include "platform/Cp932.h"

namespace {
namespace field_text {

using std::string_literals::operator""s;

struct TCase {
  TTextField Field;
  std::string Text;
  std::size_t Max;
  std::string Value;
  std::string Written;
};

const std::string Ha = "\x82\xCD";   // は
const std::string So = "\x83\x5C";   // ソ: its second byte is a backslash
const std::string Ta = "\x83\x5E";   // タ: its second byte is a caret
const std::string Lone = "\x82";     // the first byte of a character cut off
const std::string Unmapped = "\x85\x40";  // a pair of bytes CP932 has no character for

TEST(FieldText, EachFormatsRules) {
  const TCase Cases[] = {
      // A lone lead byte before the closing quote would swallow its backslash.
      {TTextField::SfcString, "AB" + Lone, 16, "AB", "\\'AB\\'"},
      {TTextField::SfcString, Lone + "'", 16, "'", "\\'''\\'"},
      {TTextField::SfcString, So + "\\", 16, So + "\\", "\\'" + So + "\\\\\\'"},
      {TTextField::SfcString, "a\r\nb\tc", NoFieldLimit, "a  b\tc", "\\'a  b\tc\\'"},
      {TTextField::SfcString, "\x80" "A\xA0" "B\xFD", NoFieldLimit, "AB", "\\'AB\\'"},
      {TTextField::StepString, "x" + Lone, NoFieldLimit, "x", "'x'"},
      {TTextField::StepString, Unmapped + "'", NoFieldLimit, "?'", "'?'''"},
      {TTextField::StepString, Ha + "\\" + "\t", NoFieldLimit, Ha + "\\\t", "'\\X2\\306F\\X0\\\\\\\\X2\\0009\\X0\\'"},
      {TTextField::DxfValue, "a^b", NoFieldLimit, "a^b", "a^ b"},
      {TTextField::DxfValue, "a\tb\x01" "c", NoFieldLimit, "a\tb c", "a^Ib^Ac"},
      {TTextField::DxfValue, "\\U+0041\\m+1", NoFieldLimit, "\\U+0041\\m+1", "\\U+005CU+0041\\U+005Cm+1"},
      {TTextField::DxfValue, Ta + So + Lone, NoFieldLimit, Ta + So, Ta + So},
      {TTextField::DxfValue, std::string(300, 'a'), NoFieldLimit, std::string(255, 'a'), std::string(255, 'a')},
      // The 255 bytes of a string of extended data count its escapes.
      {TTextField::DxfValue, std::string(200, '^'), NoFieldLimit, std::string(127, '^'), [] {
         std::string S;
         for (int i = 0; i < 127; ++i) S += "^ ";
         return S;
       }()},
      {TTextField::DxfText, "%%d 50%", NoFieldLimit, "%%d 50%", "%%%%%%d 50%%%"},
      {TTextField::DxfText, "50% ^", NoFieldLimit, "50% ^", "50% ^ "},
      {TTextField::DxfText, std::string(300, 'a'), NoFieldLimit, std::string(300, 'a'), std::string(300, 'a')},
      {TTextField::JwcField, "ABCDEFG" + Lone, 8, "ABCDEFG", "ABCDEFG"},
      {TTextField::JwcField, Ha + Ha + Ha, 5, Ha + Ha, Ha + Ha},
      {TTextField::JwcField, "a\0b"s + Lone + " " + Unmapped, NoFieldLimit, "ab " + Unmapped, "ab " + Unmapped},
      {TTextField::NativeField, "ABCDEFG" + Lone, 8, "ABCDEFG" + Lone, "ABCDEFG" + Lone},
      {TTextField::NativeField, "a\0b\x80"s, NoFieldLimit, "ab\x80", "ab\x80"},
      {TTextField::NativeField, Ha + Ha + Ha, 5, Ha + Ha, Ha + Ha},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(mvk::Cp932ToUtf8(C.Text) + " field " + std::to_string(static_cast<int>(C.Field)));
    const TFieldText F = FieldText(C.Field, C.Text, C.Max);
    EXPECT_EQ(F.Value, C.Value);
    EXPECT_EQ(F.Written, C.Written);
    EXPECT_EQ(FieldChanges(C.Field, C.Text, C.Max), C.Value != C.Text);
  }
}

// Pieces of byte strings: characters whose second byte is a backslash or a
// caret, lone lead bytes, bytes of no character, quotes, escapes of the
// formats, tabs, line ends and other control bytes.
const char* const Pieces[] = {"A", "1", " ", "'", "''", "\\", "\\\\", "\\'", "^", "^I", "%", "%%", "%%d",
                              "\\U+0041", "\\M+1815A", "\t", "\r\n", "\x01", "\x1F", "\x7F", "\x82\xCD",
                              "\x83\x5C", "\x83\x5E", "\x95\x5C", "\x82", "\x83", "\xE0", "\xFC", "\x80",
                              "\xA0", "\xFD", "\xFF", "\xB1", "\x85\x40", "*/", "SXF*/", ",", ")"};

std::string RandomBytes(TTripDice& R) {
  std::string S;
  for (int i = R.Below(8); i > 0; --i) {
    if (R.Chance(15)) {
      S += static_cast<char>(1 + R.Below(255));
    } else {
      S += R.Pick(Pieces);
    }
  }
  return S;
}

// A whole CP932 string: every lead byte with its second byte, no byte of no
// character, no zero.
bool WholeCp932(const std::string& S) {
  for (std::size_t i = 0; i < S.size(); ++i) {
    const auto B = static_cast<uint8_t>(S[i]);
    if (B == 0 || B == 0x80 || B == 0xA0 || B >= 0xFD) return false;
    if (!mvk::IsCp932LeadByte(B)) continue;
    if (i + 1 >= S.size()) return false;
    const auto T = static_cast<uint8_t>(S[++i]);
    if (T < 0x40 || T == 0x7F || T > 0xFC) return false;
  }
  return true;
}

// The value the format's own reader takes from what was written.
std::string ReadBack(TTextField Field, const std::string& Written) {
  switch (Field) {
    case TTextField::SfcString: {
      std::vector<sxf::TArg> Args;
      std::size_t Used = 0;
      const std::string List = Written + ",'1')";
      if (!sxf::SplitArgs(List, Args, Used) || Args.size() != 2 || Used != List.size()) return "<unreadable>";
      return Args[0].Value;
    }
    case TTextField::StepString: {
      const std::string File = "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n#1=A(" + Written + ");\nENDSEC;\nEND-ISO-10303-21;\n";
      step::TInstanceTable T;
      QString Error;
      if (!T.Parse(File, Error) || !T.Entity(1, "A")) return "<unreadable>";
      return T.Entity(1, "A")->Params.at(0).Text;
    }
    case TTextField::DxfText:
    case TTextField::DxfValue: {
      TDxfTextDecoder Decoder;
      const std::string Bytes = Decoder.ToCp932(Written);
      return Field == TTextField::DxfText ? DxfControlCodes(Bytes) : Bytes;
    }
    case TTextField::JwcField:
    case TTextField::NativeField:
      return Written;
  }
  return {};
}

TEST(FieldText, EveryFormReadsBackAsItsValue) {
  const TTextField Fields[] = {TTextField::SfcString, TTextField::StepString, TTextField::DxfText,
                               TTextField::DxfValue, TTextField::JwcField, TTextField::NativeField};
  for (uint32_t Seed = 1; Seed <= 400; ++Seed) {
    TTripDice R(Seed);
    const std::string Text = RandomBytes(R);
    const std::size_t Max = R.Chance(50) ? NoFieldLimit : static_cast<std::size_t>(1 + R.Below(16));
    for (const TTextField Field : Fields) {
      SCOPED_TRACE("seed " + std::to_string(Seed) + " field " + std::to_string(static_cast<int>(Field)));
      const TFieldText F = FieldText(Field, Text, Max);
      EXPECT_LE(F.Value.size(), Max);
      EXPECT_EQ(F.Value.find('\0'), std::string::npos);
      if (Field != TTextField::NativeField) {
        EXPECT_TRUE(WholeCp932(F.Value));
      }
      // What the door let through it lets through again (a DXF control
      // character, written in caret notation, is a blank in the value).
      const TFieldText Again = FieldText(Field, F.Value, Max);
      EXPECT_EQ(Again.Value, F.Value);
      if (Field != TTextField::DxfText && Field != TTextField::DxfValue) {
        EXPECT_EQ(Again.Written, F.Written);
      }
      EXPECT_EQ(ReadBack(Field, F.Written), F.Value);
      EXPECT_EQ(ReadBack(Field, Again.Written), F.Value);
      // A DXF value is one line of the file.
      if (Field == TTextField::DxfText || Field == TTextField::DxfValue) {
        EXPECT_EQ(F.Written.find_first_of(std::string("\r\n\t\0", 4)), std::string::npos);
      }
    }
  }
}

}  // namespace field_text
}  // namespace
