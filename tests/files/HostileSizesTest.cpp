// Files of hostile sizes in every reader of drawings and survey data: long
// strings, deep nesting, counts far beyond the bytes that follow, huge
// arrays, at random. Every read ends (read or refused, with its message)
// without a crash, and what it makes stays within the readers' bounds.
// Their speed and memory are measured in bench/DxfReadBench and
// bench/SurveyReadBench.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <random>
#include <string>

#include "DxfTestSupport.h"
#include "NativeTestDocs.h"
#include "core/MvkWorkData.h"
#include "files/MvkFileCtrl.h"
#include "platform/UiServices.h"
#include "survey/ApaFieldBook.h"
#include "survey/SimaFile.h"
#include "survey/SurveyCsv.h"
#include "survey/SurveyText.h"
#include "tools/mvkdump/ToolFormats.h"

namespace {

// The most any read here may make: the block expansion bound and the few
// entities written around it.
constexpr int MostEntities = 250'000;

int EntityTotal(const TMvkWorkData& Doc) {
  int N = 0;
  for (int k = 0; k < TMvkWorkData::ListCount; ++k) N += Doc.Lists[k]->Count();
  return N;
}

std::string Repeat(std::size_t N, std::mt19937& Dice) {
  std::string S;
  S.reserve(N);
  for (std::size_t i = 0; i < N; ++i) S += static_cast<char>('a' + Dice() % 26);
  return S;
}

// A size from a few bytes to two megabytes, on a logarithmic scale.
std::size_t HostileSize(std::mt19937& Dice) { return std::size_t{1} << (Dice() % 22); }

std::string HostileDxf(std::mt19937& Dice) {
  switch (Dice() % 6) {
    case 0:
      return DxfFile({}, {{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2.5"}, {1, Repeat(HostileSize(Dice), Dice)}});
    case 1: {
      const std::size_t N = HostileSize(Dice);
      std::string Words;
      while (Words.size() < N) Words += Repeat(1 + Dice() % 12, Dice) + (Dice() % 7 ? " " : "\\P");
      return DxfFile({}, {{0, "MTEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2.5"}, {41, std::to_string(Dice() % 200)},
                          {1, Words}});
    }
    case 2: {
      const std::string Count = std::to_string(1 + Dice() % 2'000'000'000);
      return DxfFile({}, {{0, "INSERT"}, {8, "0"}, {2, "B"}, {70, Count}, {71, Count}, {44, "1"}, {45, "1"}}, {},
                     DxfBlock("B", {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}}));
    }
    case 3: {
      // Blocks nested as deep as the dice say, each inserting the next.
      TDxfPairs Blocks;
      const int Depth = 1 + static_cast<int>(Dice() % 3000);
      for (int i = 0; i < Depth; ++i) {
        const TDxfPairs B = DxfBlock("N" + std::to_string(i),
                                     {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"},
                                      {0, "INSERT"}, {8, "0"}, {2, "N" + std::to_string(i + 1)},
                                      {0, "INSERT"}, {8, "0"}, {2, "N" + std::to_string(i + 1)}});
        Blocks.insert(Blocks.end(), B.begin(), B.end());
      }
      return DxfFile({}, {{0, "INSERT"}, {8, "0"}, {2, "N0"}}, {}, Blocks);
    }
    case 4:
      return DxfFile({}, {{0, "LWPOLYLINE"}, {8, "0"}, {90, std::to_string(Dice())}, {10, "0"}, {20, "0"}});
    default:
      return DxfFile({}, {{0, "LINE"}, {8, Repeat(HostileSize(Dice), Dice)}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
  }
}

std::string Step21(const std::string& Data) {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\nENDSEC;\nDATA;\n" + Data +
         "ENDSEC;\nEND-ISO-10303-21;\n";
}

std::string HostileStep(std::mt19937& Dice) {
  switch (Dice() % 3) {
    case 0:
      return Step21("#1=TEXT_LITERAL('" + Repeat(HostileSize(Dice), Dice) + "');\n");
    case 1: {
      const std::size_t Depth = HostileSize(Dice) % 100'000;
      return Step21("#1=A(" + std::string(Depth, '(') + std::string(Depth, ')') + ");\n");
    }
    default: {
      std::string List = "1";
      for (std::size_t i = 1, N = HostileSize(Dice) / 4; i < N; ++i) List += ",1";
      return Step21("#1=A((" + List + "));\n#" + std::to_string(Dice()) + "=B(#1);\n");
    }
  }
}

// A written drawing with some of its bytes (counts, lengths) replaced by
// the largest values they hold, or the file cut.
std::string HostileBinary(const std::string& Written, std::mt19937& Dice) {
  std::string Bytes = Written;
  if (Bytes.empty()) return Bytes;
  for (int k = 1 + static_cast<int>(Dice() % 8); k > 0; --k) {
    const std::size_t At = Dice() % Bytes.size();
    for (std::size_t i = At; i < Bytes.size() && i < At + 4; ++i) Bytes[i] = Dice() % 2 ? '\xFF' : '\x7F';
  }
  if (Dice() % 3 == 0) Bytes.resize(Dice() % Bytes.size());
  return Bytes;
}

std::string WrittenAs(const QTemporaryDir& Dir, const QString& Name) {
  auto Doc = EveryKindDoc();
  TMvkFileCtrl Ctrl;
  mvk::TQuietUiHandler Quiet;
  mvk::TUiHandlerGuard Guard(Quiet);
  const QString Path = Dir.filePath(Name);
  EXPECT_TRUE(Ctrl.WriteFile(Path, false, *Doc));
  QFile F(Path);
  EXPECT_TRUE(F.open(QIODevice::ReadOnly));
  return F.readAll().toStdString();
}

TEST(HostileSizes, EveryReaderEndsWithinItsBounds) {
  RegisterToolFormats();
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const std::string Mvk = WrittenAs(Dir, QStringLiteral("written.mvk"));
  const std::string Jwc = WrittenAs(Dir, QStringLiteral("written.jwc"));
  std::mt19937 Dice(20261217);
  struct TFormat {
    const char* Extension;
    std::string (*Make)(std::mt19937&, const std::string&, const std::string&);
  };
  const TFormat Formats[] = {
      {"dxf", [](std::mt19937& D, const std::string&, const std::string&) { return HostileDxf(D); }},
      {"p21", [](std::mt19937& D, const std::string&, const std::string&) { return HostileStep(D); }},
      {"sfc", [](std::mt19937& D, const std::string&, const std::string&) { return HostileStep(D); }},
      {"mvk", [](std::mt19937& D, const std::string& M, const std::string&) { return HostileBinary(M, D); }},
      {"jwc", [](std::mt19937& D, const std::string&, const std::string& J) { return HostileBinary(J, D); }},
  };
  for (const TFormat& Format : Formats) {
    for (int Round = 0; Round < 12; ++Round) {
      const std::string Bytes = Format.Make(Dice, Mvk, Jwc);
      SCOPED_TRACE(std::string(Format.Extension) + " round " + std::to_string(Round) + ", " +
                   std::to_string(Bytes.size()) + " bytes");
      const QString Path = Dir.filePath(QStringLiteral("hostile.") + QLatin1String(Format.Extension));
      QFile F(Path);
      ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
      F.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
      F.close();
      // Whatever the read says is answered unseen, as for a preview.
      mvk::TQuietUiHandler Quiet;
      mvk::TUiHandlerGuard Guard(Quiet);
      TMvkFileCtrl Ctrl;
      TMvkWorkData Doc("", "");
      QString Folder;
      Ctrl.ReadFile(Path, rmOpen, Folder, Doc);
      EXPECT_LE(EntityTotal(Doc), MostEntities);
    }
  }
}

// Survey files: a field of up to ten megabytes (a name, a number, a quoted
// field never closed), point numbers up to the largest integer, a
// million lines, a line of a million fields.
std::string HostileSurveyLine(std::mt19937& Dice, const std::string& Head, char Separator) {
  const std::string Sep(1, Separator);
  const std::size_t Size = std::size_t{1} << (Dice() % 24);  // up to 8 MB
  switch (Dice() % 6) {
    case 0:
      return Head + "1" + Sep + Repeat(Size, Dice) + Sep + "1" + Sep + "2" + Sep + "\r\n";
    case 1:
      return Head + std::string(Size, '9') + Sep + "P" + Sep + "1" + Sep + "2" + Sep + "\r\n";
    case 2:
      return Head + std::to_string(Dice()) + Sep + "P" + Sep + std::string(Size, '1') + Sep + "2" + Sep + "\r\n";
    case 3: {
      std::string Lines;
      for (std::size_t i = 0, N = Size / 16; i < N; ++i) {
        Lines += Head + std::to_string(1 + Dice() % 200'000) + Sep + "P" + Sep + "1" + Sep + "2" + Sep + "\r\n";
      }
      return Lines;
    }
    case 4:
      return Head + "1" + Sep + "\"" + Repeat(Size, Dice) + "\r\n";
    default: {
      std::string Line = Head + "1" + Sep + "P" + Sep + "1" + Sep + "2";
      for (std::size_t i = 0, N = Size / 2; i < N; ++i) Line += Sep;
      return Line + "\r\n";
    }
  }
}

std::string HostileApa(std::mt19937& Dice) {
  const std::size_t Size = std::size_t{1} << (Dice() % 24);
  switch (Dice() % 3) {
    case 0:
      return "D,K1,,1.5,\r\nF,B1,,1,r,0.0000,90,10,\r\nF," + Repeat(Size, Dice) + ",,1.5,r,10.0000,90,5,\r\n";
    case 1: {
      std::string Book = "D,K1,,1.5,\r\nF,B1,,1,r,0.0000,90,10,\r\n";
      for (std::size_t i = 0, N = Size / 16; i < N; ++i) Book += "F,P,,1.5,r,10.0000,90,5,\r\n";
      return Book;
    }
    default: {
      std::string Book;
      for (std::size_t i = 0, N = Size / 16; i < N; ++i) Book += "D,K" + std::to_string(i) + ",,1.5,\r\n";
      return Book;
    }
  }
}

// Every survey reader ends each hostile file with its message or a table
// of at most the numbers a point may have.
TEST(HostileSizes, SurveyReadersEndWithinTheirBounds) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  std::mt19937 Dice(20261218);
  const QString Path = Dir.filePath(QStringLiteral("hostile.txt"));
  struct TFormat {
    const char* Name;
    std::string (*Make)(std::mt19937&);
    survey::TReadResult (*Read)(survey::TSurveyTable&, const QString&);
  };
  const TFormat Formats[] = {
      {"SIMA", [](std::mt19937& D) { return HostileSurveyLine(D, "A01,", ','); },
       [](survey::TSurveyTable& T, const QString& P) { return survey::ReadSimaFile(T, P, survey::TSimaReadMode::New); }},
      {"CSV", [](std::mt19937& D) { return HostileSurveyLine(D, "", D() % 2 ? ',' : '\t'); },
       [](survey::TSurveyTable& T, const QString& P) { return survey::ReadSurveyCsvFile(T, P); }},
      {"APA", HostileApa,
       [](survey::TSurveyTable& T, const QString& P) -> survey::TReadResult {
         return survey::ReadApaFile(T, P, "K1", "B1", [](const std::vector<survey::TApaStation>& S) {
           return std::optional<std::size_t>(S.size() - 1);
         });
       }},
  };
  for (const TFormat& Format : Formats) {
    for (int Round = 0; Round < 8; ++Round) {
      const std::string Bytes = Format.Make(Dice);
      SCOPED_TRACE(std::string(Format.Name) + " round " + std::to_string(Round) + ", " + std::to_string(Bytes.size()) +
                   " bytes");
      QFile F(Path);
      ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
      F.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
      F.close();
      survey::TSurveyTable Table(Format.Name[0] == 'A' ? survey::TTableMode::Traverse : survey::TTableMode::List);
      const survey::TReadResult R = Format.Read(Table, Path);
      EXPECT_TRUE(R.Ok || !R.Message.isEmpty()) << "a refusal says why";
      EXPECT_LE(Table.RowCount(), survey::MaxPointNumber + 1);
    }
  }
}

}  // namespace
