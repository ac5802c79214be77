#pragma once
// A digitizer's device definition file (.mvd): a text file in CP932 of KEY=value
// lines that tells how the device's records look and which commands it needs.
// The values the input uses are held in TDigitizerDef.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TDigitizerDef {
  // The longest command with its terminator (RSET, CTRL, STAT, GETD) and the
  // longest INIT command with its terminator.
  static constexpr std::size_t MaxCommandBytes = 15;
  static constexpr std::size_t MaxInitBytes = 127;

  int Mode = 0;        // 1: both coordinates in one record, separated by Ecod
  int Damy = 0;        // DAMY + 1: the position (1-based) of a coordinate's first character
  std::string Ecod;    // separator ending the first coordinate
  std::string Term;    // the record terminator, one byte; appended to every command
  double Unit = 0;     // paper millimetres per device unit
  std::string Rset, Penu, Ctrl, Stat;  // Rset, Ctrl, Stat and Getd end with Term
  uint8_t Stck = 0;
  std::string Getd;
};

// "(XX)h" with two hexadecimal digits stands for the byte XX.
std::string DecodeHexEscapes(const std::string& S);

// One trimmed line of a definition file: its key (the first four characters)
// and its value (after the first "=", cut at the first ";", trimmed).
struct TDefinitionLine {
  std::string Key;
  std::string Value;
};
TDefinitionLine SplitDefinitionLine(const std::string& Line);

// The lines of a definition file that count (trimmed, neither empty nor a
// comment), and its MESS values in order. False with Error when the file
// cannot be read.
struct TDefinitionFile {
  std::vector<std::string> Lines;
  std::vector<std::string> Messages;
};
bool ReadDefinitionFile(const QString& Path, TDefinitionFile& File, QString& Error);
// The first NAME value of the file; empty when it has none or cannot be read.
std::optional<std::string> ReadDeviceName(const QString& Path);

// Applies Lines to Def (the per-set-up values emptied first) and collects the
// decoded INIT commands, each with its terminator. False with Error (Japanese)
// when a number does not read or a command is longer than the device may take;
// Def is then left unchanged.
bool LoadDefinition(const std::vector<std::string>& Lines, TDigitizerDef& Def,
                    std::vector<std::string>& Inits, QString& Error);
