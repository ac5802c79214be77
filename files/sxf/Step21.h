#pragma once
// ISO 10303-21 clear-text exchange files: a tokenizer and the table of the
// DATA section's entity instances by id, with typed parameters (numbers,
// strings, enumerations, references, lists, typed values) and complex
// instances as their list of partial entities. No schema is known here:
// the AP202 mapping (Step21Ap202.h) gives the entities their meaning.
//
// Strings are decoded from the file's escapes (\X2\...\X0\, \X4\, \X\hh,
// \S\, doubled apostrophes and backslashes) into CP932.

#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace step {

struct TValue {
  enum TKind : uint8_t { Null, Derived, Integer, Real, String, Enum, Ref, List, Typed, Binary };
  TKind Kind = Null;
  double Number = 0;   // Integer, Real
  int64_t Id = 0;      // Ref
  std::string Text;    // String (CP932), Enum (without dots), Typed (type name), Binary
  std::vector<TValue> Items;  // List; Typed: its one parameter

  bool IsNumber() const { return Kind == Integer || Kind == Real; }
};

// One entity of an instance: its name (upper case) and parameters.
struct TEntity {
  std::string Name;
  std::vector<TValue> Params;
};

struct TInstance {
  int64_t Id = 0;
  std::vector<TEntity> Parts;  // one for a simple instance
  // The part of that name, or null.
  const TEntity* Part(std::string_view Name) const;
};

// The DATA section as a table of where each instance stands in the file:
// an instance is parsed when it is asked for, so that a file is never held
// whole as parsed values (they take several times the file's bytes). The
// table reads from the caller's bytes, which must outlive it.
// What the strings of a file did not give whole: the first line of a
// \X2\ or \X4\ escape that is damaged (odd in length, no hexadecimal
// digits, without its \X0\), read up to the damage; the characters that
// CP932 has no place for, read as "?" (at most MaxMissing, in the order
// met).
struct TStringNotes {
  static constexpr std::size_t MaxMissing = 32;
  int BadEscapeLine = 0;
  std::vector<char32_t> Missing;
};

class TInstanceTable {
 public:
  // What the strings of the file read by Parse did not give whole.
  const TStringNotes& StringNotes() const { return Notes; }

  // Reads a whole file. False with Error (for the user) when it is no
  // ISO 10303-21 file, is cut short, breaks the syntax, defines an instance
  // twice or refers to an instance it does not hold. Files of 4 GB and
  // more are refused.
  bool Parse(std::string_view Data, QString& Error);
  bool Parse(std::string&&, QString&) = delete;  // the table would outlive its bytes

  const std::vector<TEntity>& Header() const { return HeaderEntities; }
  // The instances in file order.
  std::size_t Count() const { return Records.size(); }
  int64_t IdAt(std::size_t Index) const { return Records[Index].Id; }
  const TInstance& At(std::size_t Index) const;
  // Whether instance Index is a simple instance of that entity (read from
  // the file without parsing the instance).
  bool IsSimple(std::size_t Index, std::string_view Name) const;
  // The entity name of instance Index as the file writes it, empty for a
  // complex instance.
  std::string_view SimpleName(std::size_t Index) const;
  // Whether instance Index is a complex one (a list of partial entities).
  bool IsComplex(std::size_t Index) const;
  // The instance of that id, or null.
  const TInstance* Find(int64_t Id) const;
  // The simple instance of that id when it is an entity of that name.
  const TEntity* Entity(int64_t Id, std::string_view Name) const;

  // The instances parsed while a scope is open are let go when it closes
  // (those parsed before stay): what a reader is handed inside a scope must
  // not be kept beyond it. Without any scope open they stay while the table
  // lives.
  class TScope {
   public:
    explicit TScope(const TInstanceTable& T) : Table(T), Mark(T.Parsed.size()) {}
    ~TScope() { Table.Release(Mark); }
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

   private:
    const TInstanceTable& Table;
    std::size_t Mark;
  };

 private:
  struct TRecord {
    int64_t Id = 0;
    uint32_t Offset = 0;        // where "#id" stands in the file
    mutable uint32_t Slot = 0;  // 1 + its place in Parsed while it is parsed, else 0
  };
  std::string_view Data;
  TStringNotes Notes;
  std::vector<TEntity> HeaderEntities;
  // Blocks of records rather than one array: growing never copies them
  // all, which at the last doubling would hold the table twice.
  std::deque<TRecord> Records;
  // Files number their instances upwards: then Records itself is searched
  // by id. Otherwise ById holds the indices of Records sorted by id.
  bool Ascending = true;
  std::vector<uint32_t> ById;
  mutable std::vector<std::unique_ptr<TInstance>> Parsed;
  mutable std::vector<uint32_t> ParsedIndex;  // the record of each of Parsed

  std::size_t IndexOf(int64_t Id) const;  // Count() when there is none
  void Release(std::size_t Mark) const;
  // Checks the references of the instances read; Pending receives those
  // that may be to instances further on.
  void ResolveLater(const TInstance& I, std::vector<std::pair<int64_t, int64_t>>& Pending) const;
};

// Entity names compare without regard to case.
bool SameName(std::string_view A, std::string_view B);

// Text in the file's string form: quoted, non-ASCII as \X2\...\X0\ (the STEP rule of
// FieldText: a lone lead byte is left out, a character Unicode lacks is "?").
std::string EncodeString(std::string_view Cp932);

}  // namespace step
