#include "digitizer/DigitizerDef.h"
#include "platform/BoundedRead.h"
#include "platform/NumberText.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <cctype>
#include <cstdlib>

namespace {

// A definition file is a few dozen lines; anything far larger is not one.
constexpr qint64 kMaxDefinitionFileBytes = 256 * 1024;

std::string Trimmed(const std::string& S) {
  std::size_t B = 0;
  std::size_t E = S.size();
  while (B < E && static_cast<unsigned char>(S[B]) <= ' ') ++B;
  while (E > B && static_cast<unsigned char>(S[E - 1]) <= ' ') --E;
  return S.substr(B, E - B);
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

std::optional<long> ReadInteger(const std::string& S) {
  if (S.empty()) return std::nullopt;
  char* End = nullptr;
  const long V = std::strtol(S.c_str(), &End, 10);
  if (End == S.c_str() || *End != '\0') return std::nullopt;
  return V;
}

QString TooLong(const std::string& Key) {
  return QStringLiteral("機器定義ファイルの %1 のコマンドが長すぎます。").arg(QString::fromLatin1(Key.c_str()));
}

QString NotNumber(const std::string& Key) {
  return QStringLiteral("機器定義ファイルの %1 の値が数値ではありません。").arg(QString::fromLatin1(Key.c_str()));
}

// A command with the terminator read so far, refused when the device could
// not take it whole.
bool StoreCommand(const TDefinitionLine& L, const std::string& Term, std::string& Out, QString& Error) {
  std::string Cmd = DecodeHexEscapes(L.Value) + Term;
  if (Cmd.size() > TDigitizerDef::MaxCommandBytes) {
    Error = TooLong(L.Key);
    return false;
  }
  Out = std::move(Cmd);
  return true;
}

bool StoreNumber(const TDefinitionLine& L, TDigitizerDef& Def, QString& Error) {
  if (L.Key == "UNIT") {
    const auto V = mvk::ParseNumber(L.Value);
    if (!V) return Error = NotNumber(L.Key), false;
    Def.Unit = *V;
    return true;
  }
  const auto V = ReadInteger(L.Value);
  if (!V || *V < -1000000 || *V > 1000000) return Error = NotNumber(L.Key), false;
  if (L.Key == "MODE") Def.Mode = static_cast<int>(*V);
  if (L.Key == "DAMY") Def.Damy = static_cast<int>(*V) + 1;
  if (L.Key == "STCK") Def.Stck = static_cast<uint8_t>(*V & 0xFF);
  return true;
}

bool StoreValue(const TDefinitionLine& L, TDigitizerDef& Def, QString& Error) {
  if (L.Key == "MODE" || L.Key == "DAMY" || L.Key == "UNIT" || L.Key == "STCK") return StoreNumber(L, Def, Error);
  if (L.Key == "ECOD") Def.Ecod = DecodeHexEscapes(L.Value);
  if (L.Key == "TERM") Def.Term = DecodeHexEscapes(L.Value);
  if (L.Key == "PENU") Def.Penu = DecodeHexEscapes(L.Value);
  if (L.Key == "RSET") return StoreCommand(L, Def.Term, Def.Rset, Error);
  if (L.Key == "CTRL") return StoreCommand(L, Def.Term, Def.Ctrl, Error);
  if (L.Key == "STAT") return StoreCommand(L, Def.Term, Def.Stat, Error);
  if (L.Key == "GETD") return StoreCommand(L, Def.Term, Def.Getd, Error);
  return true;
}

}  // namespace

std::string DecodeHexEscapes(const std::string& S) {
  std::string Out;
  std::size_t I = 0;
  while (I < S.size()) {
    if (S[I] == '(' && I + 4 < S.size() && S[I + 3] == ')' && S[I + 4] == 'h' && HexDigit(S[I + 1]) >= 0 &&
        HexDigit(S[I + 2]) >= 0) {
      Out.push_back(static_cast<char>(HexDigit(S[I + 1]) * 16 + HexDigit(S[I + 2])));
      I += 5;
    } else {
      Out.push_back(S[I++]);
    }
  }
  return Out;
}

TDefinitionLine SplitDefinitionLine(const std::string& Line) {
  const std::string T = Trimmed(Line);
  TDefinitionLine L;
  L.Key = T.substr(0, 4);
  std::string V = T;
  if (const auto Eq = V.find('='); Eq != std::string::npos) V = V.substr(Eq + 1);
  if (const auto Semi = V.find(';'); Semi != std::string::npos) V = V.substr(0, Semi);
  L.Value = Trimmed(V);
  return L;
}

namespace {

bool ReadLines(const QString& Path, std::vector<std::string>& Lines, QString& Error) {
  QByteArray Bytes;
  QString Reason;
  if (!mvk::ReadBoundedFile(Path, kMaxDefinitionFileBytes, Bytes, Reason)) {
    Error = QStringLiteral("機器定義ファイル %1 が読めません。\n%2").arg(Path, Reason);
    return false;
  }
  std::string Line;
  for (const char C : Bytes) {
    if (C == '\n') {
      Lines.push_back(Trimmed(Line));
      Line.clear();
    } else {
      Line.push_back(C);
    }
  }
  if (!Line.empty()) Lines.push_back(Trimmed(Line));
  return true;
}

}  // namespace

bool ReadDefinitionFile(const QString& Path, TDefinitionFile& File, QString& Error) {
  std::vector<std::string> Lines;
  if (!ReadLines(Path, Lines, Error)) return false;
  for (const std::string& Line : Lines) {
    if (Line.empty() || Line[0] == '#') continue;
    const TDefinitionLine L = SplitDefinitionLine(Line);
    if (L.Key == "MESS") {
      File.Messages.push_back(L.Value);
    } else {
      File.Lines.push_back(Line);
    }
  }
  return true;
}

std::optional<std::string> ReadDeviceName(const QString& Path) {
  std::vector<std::string> Lines;
  QString Error;
  if (!ReadLines(Path, Lines, Error)) return std::nullopt;
  for (const std::string& Line : Lines) {
    const TDefinitionLine L = SplitDefinitionLine(Line);
    if (L.Key == "NAME") return L.Value;
  }
  return std::nullopt;
}

bool LoadDefinition(const std::vector<std::string>& Lines, TDigitizerDef& Def, std::vector<std::string>& Inits,
                    QString& Error) {
  TDigitizerDef New = Def;
  New.Rset.clear();
  New.Penu.clear();
  New.Ctrl.clear();
  New.Stat.clear();
  New.Stck = 0;
  New.Getd.clear();
  std::vector<std::string> InitValues;
  for (const std::string& Line : Lines) {
    const TDefinitionLine L = SplitDefinitionLine(Line);
    if (L.Key == "INIT") {
      InitValues.push_back(DecodeHexEscapes(L.Value));
    } else if (!StoreValue(L, New, Error)) {
      return false;
    }
  }
  std::vector<std::string> NewInits;
  for (const std::string& V : InitValues) {
    NewInits.push_back(V + New.Term);
    if (NewInits.back().size() > TDigitizerDef::MaxInitBytes) return Error = TooLong("INIT"), false;
  }
  Def = std::move(New);
  Inits = std::move(NewInits);
  return true;
}
