/*
 * Checks the two steps that turn a DXF string into text the program can use: decoding raw file
 * bytes to CP932, and splitting MTEXT content into plain lines or formatted runs. The decoder
 * cases set the version and code page first and convert afterwards, because those settings decide
 * how the bytes are understood. A long text is checked against the conversion of one short unit of
 * it, so that test shows consistency across seams while the case table shows correctness. The
 * MTEXT tests start from Unicode strings and need no decoder.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "files/MvkDxfText.h"
#include "platform/Cp932.h"

namespace {

using mvk::Utf8ToCp932;

// Raw holds the bytes as they stand in the file, in whatever encoding the version and code page
// imply, so a plain literal here is UTF-8 and one passed through Utf8ToCp932 is a CP932 file.
struct TDecodeCase {
  const char* Name;
  const char* Version;   // $ACADVER, "" when the header has none
  const char* CodePage;  // $DWGCODEPAGE, "" when the header has none
  std::string Raw;
  std::string Want;  // CP932
};

TEST(DxfTextDecoder, GivesCp932ForEveryVersionAndCodePage) {
  // In CP932 the second byte of both "ソ" and "表" is 0x5C, the backslash, so a decoder that looked
  // for escapes byte by byte would break these characters.
  const std::string Japanese = Utf8ToCp932("図面①㎡髙ソ表");
  const std::vector<TDecodeCase> Cases = {
      {"no header: CP932 as it stands", "", "", Japanese, Japanese},
      {"ANSI_932", "AC1015", "ANSI_932", Japanese, Japanese},
      {"legacy dos932", "AC1012", "dos932", Japanese, Japanese},
      {"unknown code page taken as CP932", "AC1009", "ANSI_99999", Japanese, Japanese},
      {"AC1021 on: UTF-8", "AC1021", "ANSI_932", "図面①㎡髙ソ表", Japanese},
      {"AC1027 UTF-8 whatever the code page", "AC1027", "ANSI_1252", "図面①", Utf8ToCp932("図面①")},
      {"bytes that are not UTF-8 fall back on the code page", "AC1027", "ANSI_932", Japanese,
       Japanese},
      {"ANSI_1251 through Unicode", "AC1015", "ANSI_1251", "\xC4\xE0", Utf8ToCp932("Да")},
      {"ANSI_1252 character CP932 lacks", "AC1015", "ANSI_1252", "Tsch\xFCss", "Tsch?ss"},
      {"\\U+ escape in a CP932 file", "AC1009", "", "45\\U+00B0 \\U+2460", Utf8ToCp932("45° ①")},
      {"\\U+ escape in a UTF-8 file", "AC1027", "", "x\\U+33A1", Utf8ToCp932("x㎡")},
      {"\\M+1 double-byte escape", "AC1015", "ANSI_1252", "\\M+18341", Utf8ToCp932("ア")},
      {"drafting characters CP932 lacks: their nearest", "AC1009", "",
       "\\U+2300100 \\U+2205 \\U+0278 m\\U+00B2 \\U+2248 \\U+2104 \\U+2126",
       Utf8ToCp932("φ100 φ φ m2 ≒ CL Ω")},
      {"in a UTF-8 file too", "AC1027", "", "⌀5 m³", Utf8ToCp932("φ5 m3")},
      {"an escape cut short stays", "AC1009", "", "\\U+12", "\\U+12"},
      {"eight digits beyond the basic plane: one character", "AC1009", "", "\\U+00020BB7\\U+91CE",
       Utf8ToCp932("?野")},
      {"four digits and hex text after them", "AC1009", "", "\\U+00411234", "A1234"},
      {"an escaped control character is a blank", "AC1009", "", "a\\U+0000b\\U+000A\\U+007F",
       "a b  "},
      {"a control escape before hex text too", "AC1009", "", "\\U+000020bb7", " 20bb7"},
      {"trail byte 0x5C is no escape", "AC1009", "", Utf8ToCp932("ソU+0041"),
       Utf8ToCp932("ソU+0041")},
      {"caret notation: a caret, a tab, another control character as a blank", "AC1009", "", "a^ b^Ic^J^a", "a^b\tc ^a"},
      {"caret notation in a UTF-8 file", "AC1027", "", "図^ 1", Utf8ToCp932("図^1")},
      // "タ" ends in the caret's byte, and the NEC form of "∵" would come
      // back as the other form through Unicode: the bytes stay as they are.
      {"trail byte 0x5E is no caret", "AC1009", "", Utf8ToCp932("タ ") + "\x87\x9A", Utf8ToCp932("タ ") + "\x87\x9A"},
  };
  // A new decoder for each case keeps the version and code page of one case from leaking into the
  // next.
  for (const TDecodeCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TDxfTextDecoder D;
    // An empty string in the table means the setter is not called at all, which tests the
    // decoder's defaults and not its handling of an empty name.
    if (*C.Version) D.SetVersion(C.Version);
    if (*C.CodePage) D.SetCodePage(C.CodePage);
    EXPECT_EQ(D.ToCp932(C.Raw), C.Want);
  }
}

// A long text is converted as its pieces end to end: a unit repeated past
// the size converted at a time, shifted by a few bytes so that the seams
// fall anywhere in it, gives the unit's bytes repeated.
TEST(DxfTextDecoder, ConvertsALongTextAsItsPiecesEndToEnd) {
  // Both units are made of things a seam could cut in two: double-byte and four-byte characters,
  // escapes and caret pairs. The first also has bytes that form no proper character, where losing
  // step would change what follows.
  const std::vector<std::pair<const char*, std::string>> Units = {
      {"", Utf8ToCp932("図面 ｶﾅ ソ表 x ") + "\x85\x81\x40 \x81 \xFF a" + Utf8ToCp932("タ") + "^ 1;"},
      {"AC1027", "図 𠮷 ⌀5 m³ ≈ \\U+2300 ^I ab"},
  };
  for (const auto& [Version, Unit] : Units) {
    TDxfTextDecoder D;
    if (*Version) D.SetVersion(Version);
    // The unit converted alone is the reference. It is short, so the long text has to match it
    // however many pieces it is converted in.
    const std::string One = D.UnicodeToCp932(D.ToUnicode(Unit));
    // The leading "x" bytes convert to themselves and move the units by 0 to 3 bytes against any
    // fixed piece size.
    for (std::size_t Shift = 0; Shift < 4; ++Shift) {
      SCOPED_TRACE(testing::Message() << Version << " shifted " << Shift);
      std::string Raw(Shift, 'x'), Want(Shift, 'x');
      // Whole units are added to both strings in step, so Raw passes 300,000 bytes at the end of a
      // unit and Want stays its exact counterpart.
      while (Raw.size() < 300'000) {
        Raw += Unit;
        Want += One;
      }
      EXPECT_EQ(D.UnicodeToCp932(D.ToUnicode(Raw)), Want);
    }
  }
}

// Page names are matched whatever their case ("ansi_1251"). An unknown name gives an empty codec
// here, whereas the decoder still reads a file with an unknown page as CP932.
TEST(DxfTextDecoder, NamesTheCodecOfEachCodePage) {
  const std::vector<std::pair<const char*, const char*>> Cases = {
      {"ANSI_932", "CP932"},
      {"dos932", "CP932"},
      {"ANSI_1252", "windows-1252"},
      {"ansi_1251", "windows-1251"},
      {"ANSI_936", "GBK"},
      {"ANSI_950", "Big5"},
      {"dos437", "cp437"},
      {"iso8859-2", "ISO-8859-2"},
      {"UTF8", "UTF-8"},
      {"mac-roman", "macintosh"},
      {"klingon", ""},
  };
  for (const auto& [Page, Codec] : Cases) EXPECT_EQ(DxfCodePageCodec(Page), Codec) << Page;
}

// A stacked fraction becomes its parts with a slash, so "1\S1^2;" reads "11/2". A code without its
// semicolon loses just the code, an unknown code stays as written, and n breaks give n + 1 lines,
// empty ones included.
TEST(DxfMText, StripsFormattingAndSplitsLines) {
  const std::vector<std::pair<QString, QStringList>> Cases = {
      {"AB\\PCD", {"AB", "CD"}},
      {"\\A1;x\\C3;y\\H2.5x;z", {"xyz"}},
      {"{\\fArial|b0|i0;Hello} {\\W0.8;World}", {"Hello World"}},
      {"\\LUnder\\l \\Oover\\o \\Kgone\\k", {"Under over gone"}},
      {"\\pxqc;centred", {"centred"}},
      {"1\\S1^2; in", {"11/2 in"}},
      {"a\\\\b\\{c\\}", {"a\\b{c}"}},
      {"non\\~breaking", {"non breaking"}},
      {"\\Hmissing semicolon", {"missing semicolon"}},
      {"col\\Nnext", {"col", "next"}},
      {"\\Xunknown", {"\\Xunknown"}},
      {"\\P\\P", {"", "", ""}},
  };
  for (const auto& [Raw, Want] : Cases) EXPECT_EQ(DxfMTextLines(Raw), Want) << Raw.toStdString();
}

TEST(DxfMText, BracesGiveBackTheirLooksAtAnyDepth) {
  // Braces nested past the depth whose looks are kept still pair up: the
  // outermost closing brace gives back the look from before them all.
  for (const int Depth : {1, 2, 255, 256, 257, 300, 100000}) {
    // The same number of opening and closing braces, so the text after them is back at the
    // outermost level.
    const QString Open(Depth, QLatin1Char('{')), Close(Depth, QLatin1Char('}'));
    // The colour change comes after "u" with no text behind it: it makes no run of its own, but
    // "b" would show it if the closing braces failed to restore the look.
    const TDxfMTextRuns Runs = DxfMTextRuns("a" + Open + "\\Lu\\C1;" + Close + "b", 0);
    ASSERT_EQ(Runs.Lines.size(), 1u) << Depth;
    const auto& Line = Runs.Lines[0];
    ASSERT_EQ(Line.size(), 3u) << Depth;
    EXPECT_EQ(Line[1].Text, "u");
    EXPECT_TRUE(Line[1].Look.Underline);
    EXPECT_EQ(Line[2].Text, "b");
    // Comparing the whole look with that of "a" covers the underline and the colour at once.
    EXPECT_EQ(Line[2].Look, Line[0].Look) << Depth;
  }
}

}  // namespace
