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
#include <string>
#include <string_view>
#include <unordered_map>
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

class TInstanceTable {
 public:
  // Reads a whole file. False with Error (for the user) when it is no
  // ISO 10303-21 file, is cut short, or breaks the syntax.
  bool Parse(std::string_view Data, QString& Error);

  const std::vector<TEntity>& Header() const { return HeaderEntities; }
  const std::vector<TInstance>& Instances() const { return List; }
  // The instance of that id, or null.
  const TInstance* Find(int64_t Id) const;
  // The simple instance of that id when it is an entity of that name.
  const TEntity* Entity(int64_t Id, std::string_view Name) const;

 private:
  std::vector<TEntity> HeaderEntities;
  std::vector<TInstance> List;
  // Files number their instances upwards: then List itself is searched by
  // id. Otherwise ById holds (id, index) pairs sorted by id.
  bool Ascending = true;
  std::vector<std::pair<int64_t, std::size_t>> ById;
};

// Text in the file's string form: quoted, non-ASCII as \X2\...\X0\.
std::string EncodeString(std::string_view Cp932);

}  // namespace step
