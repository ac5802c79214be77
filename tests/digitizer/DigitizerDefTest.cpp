// Device definition files: escapes, lines, and the values the input holds.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "digitizer/DigitizerDef.h"

namespace {

// Checks how the text of a device definition becomes settings, from the smallest step to the
// largest: escapes within a value, one line cut into key and value, a set of lines loaded into a
// definition, and a file read from disk. Loading depends on line order, because a command is
// completed with the terminator known at that point.
TEST(DigitizerDefinition, HexEscapesAreWholeFiveCharacterForms) {
  const struct {
    const char* In;
    std::string Out;
  } kCases[] = {
    {"(0D)h", "\r"},
    {"(1B)hA", "\x1b" "A"},
    {"(0d)h(0A)h", "\r\n"},
    {"(0D)", "(0D)"},          // the h is missing
    {"(zz)h", "(zz)h"},        // no hexadecimal digits
    {"A(41)", "A(41)"},
  };
  for (const auto& C : kCases) EXPECT_EQ(DecodeHexEscapes(C.In), C.Out) << C.In;
}

TEST(DigitizerDefinition, LinesSplitIntoKeyAndValue) {
  const struct {
    const char* Line;
    const char* Key;
    const char* Value;
  } kCases[] = {
    {"TERM=(0D)h; carriage return", "TERM", "(0D)h"},
    {"  NAME = Pad 12 ;note  ", "NAME", "Pad 12"},
    {"UNITS=0.1", "UNIT", "0.1"},  // only four characters make the key
    {"MODE1", "MODE", "MODE1"},    // without "=" the whole line is the value
  };
  for (const auto& C : kCases) {
    const TDefinitionLine L = SplitDefinitionLine(C.Line);
    EXPECT_EQ(L.Key, C.Key) << C.Line;
    EXPECT_EQ(L.Value, C.Value) << C.Line;
  }
}

TEST(DigitizerDefinition, CommandsTakeTheTerminatorReadSoFar) {
  TDigitizerDef Def;
  std::vector<std::string> Inits;
  QString Error;
  // CTRL follows TERM and so ends in a carriage return, while RSET precedes it and stays bare. In
  // "TERM=;" the semicolon starts a comment, which leaves the value empty.
  ASSERT_TRUE(LoadDefinition({"RSET=R", "TERM=(0D)h", "CTRL=(1B)hA", "DAMY=2", "STCK=511", "MODE=1",
                              "INIT=I1", "TERM=;", "INIT=I2"},
                             Def, Inits, Error))
      << Error.toStdString();
  EXPECT_EQ(Def.Rset, "R");  // before any TERM
  EXPECT_EQ(Def.Ctrl, "\x1b" "A\r");
  // The written 2 is held as 3.
  EXPECT_EQ(Def.Damy, 3);
  // 511 is more than a byte holds and ends up as 255.
  EXPECT_EQ(Def.Stck, 0xFF);
  EXPECT_EQ(Def.Mode, 1);
  // INIT takes the last TERM: the empty one.
  EXPECT_EQ(Inits, (std::vector<std::string>{"I1", "I2"}));
}

TEST(DigitizerDefinition, UnusableValuesAreRefusedAndChangeNothing) {
  // Two values that aren't numbers, and a command of sixteen characters that grows to seventeen
  // with its terminator.
  for (const char* Bad : {"MODE=MODE1", "UNIT=abc", "CTRL=0123456789ABCDEF"}) {
    TDigitizerDef Def;
    Def.Mode = 7;
    std::vector<std::string> Inits;
    QString Error;
    // The valid TERM line comes first on purpose: if values were stored line by line, Term would
    // already be set when the bad line is met.
    EXPECT_FALSE(LoadDefinition({"TERM=(0D)h", Bad}, Def, Inits, Error)) << Bad;
    EXPECT_FALSE(Error.isEmpty()) << Bad;
    EXPECT_EQ(Def.Mode, 7) << Bad;
    EXPECT_TRUE(Def.Term.empty()) << Bad;
  }
}

TEST(DigitizerDefinition, FileKeepsItsLinesAndMessages) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("pad.mvd");
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("# comment\r\nNAME=Pad\r\n\r\nMESS=Press the button\r\n#MODE=1\r\nMODE=1\r\n");
  // Closing writes out the buffered bytes before the readers open the file by its path.
  F.close();
  TDefinitionFile File;
  QString Error;
  ASSERT_TRUE(ReadDefinitionFile(Path, File, Error));
  // Comments and blank lines are gone, the carriage returns are stripped, and the MESS text is
  // kept apart without its key.
  EXPECT_EQ(File.Lines, (std::vector<std::string>{"NAME=Pad", "MODE=1"}));
  EXPECT_EQ(File.Messages, (std::vector<std::string>{"Press the button"}));
  EXPECT_EQ(ReadDeviceName(Path), std::optional<std::string>("Pad"));
  EXPECT_FALSE(ReadDefinitionFile(Dir.filePath("missing.mvd"), File, Error));
  EXPECT_FALSE(Error.isEmpty());
}

}  // namespace
