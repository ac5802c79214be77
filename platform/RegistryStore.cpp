/*
 * Keeps a registry of typed settings in one UTF-8 text file. AcquireStore gives the TRegistry
 * objects of one path a shared TRegistryStore, which reads the file once, when it is made, into a
 * tree of keys per root. Reads and writes then work on the trees in memory; a change only sets
 * Dirty, and the file is written when a key is closed or switched, on Flush, or when a TRegistry
 * is destroyed. The Format functions and TStoreParser are two halves of one format and must change
 * together. A file that fails to parse makes the store unreadable, which blocks every write.
 */
#include "platform/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>
#include <array>
#include <bit>
#include <map>
#include <variant>
#include <vector>

#include "platform/SafeSaveFile.h"
#include "platform/BoundedRead.h"
#include "platform/RegularFile.h"

namespace mvk {

// ---------------------------------------------------------------------------
// The tree of keys and values.

// REG_DWORD, REG_SZ, REG_BINARY.
using TRegData = std::variant<uint32_t, QString, QByteArray>;

// An empty Name is the key's default value, written as @ in the file.
struct TRegValue {
  QString Name;
  TRegData Data;
};

// A node owns its subkeys through pointers, so its address stays the same while siblings come and
// go; deleting it frees the whole subtree.
struct TRegKeyNode {
  QString Name;
  // Keyed by the case-folded name: lookups ignore case, the stored Name keeps
  // the spelling, and listing comes out sorted without regard to case.
  std::map<QString, std::unique_ptr<TRegKeyNode>> SubKeys;
  std::vector<TRegValue> Values;  // in the order they were created

  TRegKeyNode* SubKey(const QString& name) const {
    const auto it = SubKeys.find(name.toCaseFolded());
    return it == SubKeys.end() ? nullptr : it->second.get();
  }

  // The subkey NAME, created when missing; CREATED tells which.
  TRegKeyNode& AddSubKey(const QString& name, bool& created) {
    // Indexing the map inserts a null pointer for a missing name, which is how a new key is told
    // from an old one. An existing key keeps its first spelling.
    auto& slot = SubKeys[name.toCaseFolded()];
    created = !slot;
    if (created) {
      slot = std::make_unique<TRegKeyNode>();
      slot->Name = name;
    }
    return *slot;
  }

  // The pointer leads into the Values vector and is good only until a value is added to or removed
  // from this key.
  TRegValue* Value(const QString& name) {
    for (TRegValue& value : Values) {
      if (value.Name.compare(name, Qt::CaseInsensitive) == 0) return &value;
    }
    return nullptr;
  }

  // Name stays, so a cleared root can still be used as one.
  void Clear() {
    SubKeys.clear();
    Values.clear();
  }
};

namespace {

using TRoots = std::array<TRegKeyNode, 3>;

// The order must match the numeric values of THKey, since the same index picks the name here and
// the tree in Roots.
constexpr const char* kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};
constexpr const char* kHeader = "MORVEK REGISTRY 1";
constexpr const char* kEndLine = "END";
// A settings file is a few kilobytes; anything near this is not ours.
constexpr qint64 kMaxStoreBytes = 64 * 1024 * 1024;
constexpr int kMaxKeyNameLength = 255;

// The case numbers are positions in TRegData, so reordering the variant's types means changing
// them too.
TRegDataType TypeOf(const TRegData& data) {
  switch (data.index()) {
    case 0: return rdInteger;
    case 1: return rdString;
    default: return rdBinary;
  }
}

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// Key names cannot hold the separator, and control characters would break
// the one-line section headers of the file.
bool ValidKeyName(const QString& name) {
  // A closing bracket is allowed in a name, because ParseSection takes only the last character of
  // the line as the end of the header.
  if (name.isEmpty() || name.size() > kMaxKeyNameLength) return false;
  for (QChar c : name) {
    if (c == u'\\' || IsControl(c)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Writing the file.

QString Quote(const QString& text) {
  QString out = QStringLiteral("\"");
  for (QChar c : text) {
    switch (c.unicode()) {
      case u'\\': out += QLatin1String("\\\\"); break;
      case u'"': out += QLatin1String("\\\""); break;
      case u'\n': out += QLatin1String("\\n"); break;
      case u'\r': out += QLatin1String("\\r"); break;
      case u'\t': out += QLatin1String("\\t"); break;
      default:
        if (IsControl(c)) {
          // Control characters lie below 0x80, so two hex digits always suffice: character 1
          // becomes \x01. ParseQuoted reads exactly two back.
          out += QStringLiteral("\\x%1").arg(uint(c.unicode()), 2, 16, QLatin1Char('0'));
        } else {
          out += c;
        }
    }
  }
  return out + u'"';
}

QString FormatData(const TRegData& data) {
  if (const auto* dword = std::get_if<uint32_t>(&data)) {
    // Eight digits padded with zeros, as ParseData demands: 31 is written as dword:0000001f.
    return QStringLiteral("dword:%1").arg(*dword, 8, 16, QLatin1Char('0'));
  }
  if (const auto* text = std::get_if<QString>(&data)) return Quote(*text);
  const QByteArray& bytes = std::get<QByteArray>(data);
  return QStringLiteral("hex:") + QString::fromLatin1(bytes.toHex(','));
}

void FormatKey(QString& out, const QString& path, const TRegKeyNode& key, bool isRoot) {
  // Every key but a root gets a section, so that empty keys survive.
  if (!isRoot || !key.Values.empty()) {
    out += u'[' + path + QLatin1String("]\n");
    for (const TRegValue& value : key.Values) {
      // Only the empty name is written as a bare @; a value really named @ gets quotes, so the two
      // stay apart when read back.
      out += (value.Name.isEmpty() ? QStringLiteral("@") : Quote(value.Name)) + u'=' + FormatData(value.Data) +
             u'\n';
    }
    out += u'\n';
  }
  // Parents come before their subkeys, and subkeys in the order of their folded names, so equal
  // trees with equal value order give the same text.
  for (const auto& [folded, sub] : key.SubKeys) FormatKey(out, path + u'\\' + sub->Name, *sub, false);
}

QByteArray FormatStore(const TRoots& roots) {
  QString out = QLatin1String(kHeader) + QLatin1String("\n; Morvek settings: [root\\key] sections, \"name\"=value lines\n\n");
  // The machine's settings first: they are the ones people look for.
  for (THKey root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT}) {
    const auto index = static_cast<std::size_t>(root);
    FormatKey(out, QLatin1String(kRootNames[index]), roots[index], true);
  }
  out += QLatin1String(kEndLine) + u'\n';
  return out.toUtf8();
}

// ---------------------------------------------------------------------------
// Reading the file. Anything unexpected makes the whole file unreadable: a
// settings file that was damaged must not be half-used and then overwritten.

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// Parses the quoted text starting at LINE[POS]; POS ends after the closing quote.
bool ParseQuoted(QStringView line, qsizetype& pos, QString& out) {
  // On failure POS and OUT may be left part-way, so a caller must drop both.
  if (pos >= line.size() || line[pos] != u'"') return false;
  out.clear();
  for (++pos; pos < line.size(); ++pos) {
    const QChar c = line[pos];
    if (c == u'"') {
      ++pos;
      return true;
    }
    if (c != u'\\') {
      out += c;
      continue;
    }
    if (++pos >= line.size()) return false;
    switch (line[pos].unicode()) {
      case u'\\': out += u'\\'; break;
      case u'"': out += u'"'; break;
      case u'n': out += u'\n'; break;
      case u'r': out += u'\r'; break;
      case u't': out += u'\t'; break;
      case u'x': {
        // POS stands on the x here. Both digits must lie inside the line, and after the skip by
        // two the loop's own step moves past the second one.
        if (pos + 2 >= line.size()) return false;
        const int high = HexDigit(line[pos + 1]);
        const int low = HexDigit(line[pos + 2]);
        if (high < 0 || low < 0) return false;
        out += QChar(char16_t(high * 16 + low));
        pos += 2;
        break;
      }
      default: return false;
    }
  }
  // The line ended before the closing quote.
  return false;
}

std::optional<TRegData> ParseData(QStringView text) {
  if (text.startsWith(u'"')) {
    qsizetype pos = 0;
    QString value;
    // The closing quote must be the last character, so text after it makes the line invalid.
    if (!ParseQuoted(text, pos, value) || pos != text.size()) return std::nullopt;
    return value;
  }
  if (text.startsWith(QLatin1String("dword:"))) {
    const QStringView digits = text.mid(6);
    // Exactly eight digits also means that the 32-bit sum below cannot overflow.
    if (digits.size() != 8) return std::nullopt;
    uint32_t value = 0;
    for (QChar c : digits) {
      const int digit = HexDigit(c);
      if (digit < 0) return std::nullopt;
      value = value * 16 + uint32_t(digit);
    }
    return value;
  }
  if (text.startsWith(QLatin1String("hex:"))) {
    const QStringView list = text.mid(4);
    QByteArray bytes;
    if (list.isEmpty()) return bytes;
    // Two digits per byte, bytes separated by single commas.
    if ((list.size() + 1) % 3 != 0) return std::nullopt;
    // N bytes take 3N - 1 characters, which the length test above relies on: "01,ff" has 5, and 5
    // + 1 divides by 3, while a trailing comma as in "01," gives 4 and is refused. The last byte
    // has no comma to check.
    for (qsizetype i = 0; i < list.size(); i += 3) {
      const int high = HexDigit(list[i]);
      const int low = HexDigit(list[i + 1]);
      if (high < 0 || low < 0 || (i + 2 < list.size() && list[i + 2] != u',')) return std::nullopt;
      bytes.append(char(high * 16 + low));
    }
    return bytes;
  }
  return std::nullopt;
}

// Fills the caller's trees line by line while Current remembers the key that the latest section
// opened. Keys and values read before an error stay in the trees; TRegistryStore::Load clears
// them.
class TStoreParser {
 public:
  explicit TStoreParser(TRoots& roots) : Roots(roots) {}

  // An empty answer when TEXT was read whole; otherwise what was wrong.
  QString Parse(const QString& text) {
    // A final newline yields one more, empty line, which is accepted after END like other blank
    // lines there.
    const QStringList lines = text.split(u'\n');
    bool ended = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      QStringView line = lines[i];
      if (line.endsWith(u'\r')) line.chop(1);  // edited on Windows
      QString error;
      if (i == 0) {
        if (line != QLatin1String(kHeader)) error = QStringLiteral("MORVEKのレジストリファイルではありません");
      } else if (ended) {
        if (!line.trimmed().isEmpty()) error = QStringLiteral("END 行の後に文字があります");
      } else if (line == QLatin1String(kEndLine)) {
        ended = true;
      } else {
        error = ParseLine(line);
      }
      if (!error.isEmpty()) return QStringLiteral("%1 行目: %2").arg(i + 1).arg(error);
    }
    // The END line is the only sign that the text is complete: a file cut off between two lines
    // would otherwise parse without an error and lose settings at the next save.
    return ended ? QString() : QStringLiteral("ファイルが途中で切れています（END 行がありません）");
  }

 private:
  QString ParseLine(QStringView line) {
    // Comments and sections must start in the first column; an indented one is an error. Comments
    // are not kept, so the next save drops them.
    if (line.trimmed().isEmpty() || line.startsWith(u';')) return QString();
    if (line.startsWith(u'[')) return ParseSection(line);
    if (line.startsWith(u'"') || line.startsWith(u'@')) return ParseValue(line);
    return QStringLiteral("読み取れない行です");
  }

  QString ParseSection(QStringView line) {
    // The shortest header that passes has one character between its brackets.
    if (!line.endsWith(u']') || line.size() < 3) return QStringLiteral("キーの行が正しくありません");
    const QList<QStringView> parts = line.mid(1, line.size() - 2).split(u'\\');
    Current = nullptr;
    for (std::size_t r = 0; r < std::size(kRootNames); ++r) {
      if (parts.front().compare(QLatin1String(kRootNames[r]), Qt::CaseInsensitive) == 0) Current = &Roots[r];
    }
    if (!Current) return QStringLiteral("ルートキーの名前が正しくありません");
    // Missing keys along the path are made on the way, so a deep section needs none for its
    // parents, and a section that appears twice adds to the same key.
    for (qsizetype i = 1; i < parts.size(); ++i) {
      const QString name = parts[i].toString();
      if (!ValidKeyName(name)) return QStringLiteral("キーの名前が正しくありません");
      bool created = false;
      Current = &Current->AddSubKey(name, created);
    }
    return QString();
  }

  QString ParseValue(QStringView line) {
    if (!Current) return QStringLiteral("キーの外に値があります");
    QString name;
    qsizetype pos = 0;
    if (line.startsWith(u'@')) {
      pos = 1;
    } else if (!ParseQuoted(line, pos, name)) {
      return QStringLiteral("値の名前が正しくありません");
    }
    if (pos >= line.size() || line[pos] != u'=') return QStringLiteral("'=' がありません");
    std::optional<TRegData> data = ParseData(line.mid(pos + 1));
    if (!data) return QStringLiteral("値のデータが正しくありません");
    // When a name is repeated the later data wins, while the first spelling and position stay.
    if (TRegValue* existing = Current->Value(name)) {
      existing->Data = std::move(*data);
    } else {
      Current->Values.push_back({name, std::move(*data)});
    }
    return QString();
  }

  TRoots& Roots;
  TRegKeyNode* Current = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------
// One file's keys in memory, shared by the TRegistry objects of the process.

class TRegistryStore {
 public:
  explicit TRegistryStore(QString fileName) : FileName(std::move(fileName)) {
    // The names must be in place before Load; clearing the roots after a failed read does not
    // remove them.
    for (std::size_t r = 0; r < Roots.size(); ++r) Roots[r].Name = QLatin1String(kRootNames[r]);
    Load();
  }

  const QString FileName;
  // False after a failed read. Create, Delete and Save then refuse, which keeps the damaged file
  // from being overwritten with empty trees.
  bool Readable = true;
  QString Error;
  QString SaveError;  // why the last save failed; empty after a success
  bool Dirty = false;  // changed since the file was read or written

  // An empty path gives the root itself, even in an unreadable store, so callers test Readable
  // first.
  TRegKeyNode* Find(THKey root, const QStringList& parts) {
    TRegKeyNode* key = &RootNode(root);
    for (const QString& part : parts) {
      key = key->SubKey(part);
      if (!key) return nullptr;
    }
    return key;
  }

  // Creates every missing key along the path. Dirty is set only if one was missing, so opening
  // existing keys with permission to create does not rewrite the file.
  TRegKeyNode* Create(THKey root, const QStringList& parts) {
    if (!Readable) return nullptr;
    TRegKeyNode* key = &RootNode(root);
    for (const QString& part : parts) {
      bool created = false;
      key = &key->AddSubKey(part, created);
      Dirty = Dirty || created;
    }
    return key;
  }

  // Removes the key with all its subkeys and values. An empty path means a root, which cannot be
  // deleted.
  bool Delete(THKey root, const QStringList& parts) {
    if (!Readable || parts.isEmpty()) return false;
    TRegKeyNode* parent = Find(root, parts.mid(0, parts.size() - 1));
    if (!parent || parent->SubKeys.erase(parts.back().toCaseFolded()) == 0) return false;
    Dirty = true;
    return true;
  }

  // Writes the file when something changed, through the safe save: a crash
  // or a full disk half-way leaves the previous file whole, and the reason
  // of a failure is kept in SaveError.
  bool Save() {
    if (!Readable) return false;
    // Nothing changed counts as success, so closing a key that was only read never touches the
    // disk.
    if (!Dirty) return true;
    SaveError.clear();
    if (!QDir().mkpath(QFileInfo(FileName).absolutePath())) {
      SaveError = FileName + QLatin1String(": ") + QStringLiteral("フォルダを作れません");
      return false;
    }
    QString reason;
    if (!mvk::SaveFileContents(FileName, FormatStore(Roots), &reason)) {
      SaveError = FileName + QLatin1String(": ") + reason;
      return false;
    }
    // Cleared only after a successful write; after a failure Dirty stays set and the next save
    // tries again.
    Dirty = false;
    return true;
  }

 private:
  TRegKeyNode& RootNode(THKey root) { return Roots[static_cast<std::size_t>(root)]; }

  void Load() {
    const QFileInfo info(FileName);
    if (!info.exists()) return;  // the first run starts empty
    QString error = ReadInto(info);
    if (error.isEmpty()) return;
    Readable = false;
    Error = FileName + QLatin1String(": ") + error;
    // The parser may have stored part of the file before it met the error.
    for (TRegKeyNode& root : Roots) root.Clear();
  }

  QString ReadInto(const QFileInfo& info) {
    if (info.isDir()) return QStringLiteral("フォルダです");
    // A FIFO or a device would block or never end.
    if (!info.isFile()) return QStringLiteral("通常のファイルではありません");
    QByteArray bytes;
    QString reason;
    if (!ReadBoundedFile(FileName, kMaxStoreBytes, bytes, reason)) return reason;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoding happens in this conversion to QString, so hasError has an answer only after it.
    const QString text = decoder(bytes);
    if (decoder.hasError()) return QStringLiteral("UTF-8 の文字として読めません");
    return TStoreParser(Roots).Parse(text);
  }

  TRoots Roots;
};

namespace {

// One store per file while any TRegistry uses it.
std::shared_ptr<TRegistryStore> AcquireStore(const QString& fileName) {
  // The map holds weak pointers: when the last TRegistry of a file goes, its store is freed, and
  // the next one reads the file afresh.
  static std::map<QString, std::weak_ptr<TRegistryStore>> stores;
  std::erase_if(stores, [](const auto& entry) { return entry.second.expired(); });
  // Relative and absolute spellings of a path share one store this way; two stores for one file
  // would overwrite each other's changes.
  const QString path = QFileInfo(fileName).absoluteFilePath();
  std::weak_ptr<TRegistryStore>& slot = stores[path];
  if (auto store = slot.lock()) return store;
  auto store = std::make_shared<TRegistryStore>(path);
  slot = store;
  return store;
}

}  // namespace

// Asked again for each new TRegistry, so a change to the variable affects only objects made later.
// An empty variable counts as unset.
QString RegistryFilePath() {
  const QString fromEnvironment = qEnvironmentVariable("MORVEK_REGISTRY");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  return QDir::homePath() + QLatin1String("/.config/morvek/registry.ini");
}

// ---------------------------------------------------------------------------
// TRegistry

TRegistry::TRegistry(THKey root) : Store(AcquireStore(RegistryFilePath())), Root(root) {}

// The result of this save is dropped; a caller that needs it calls CloseKey or Flush beforehand.
TRegistry::~TRegistry() { CloseKey(); }

bool TRegistry::StoreReadable() const { return Store->Readable; }

QString TRegistry::StoreError() const { return Store->Error; }
QString TRegistry::SaveError() const { return Store->SaveError; }

QString TRegistry::FileName() const { return Store->FileName; }

void TRegistry::SetRootKey(THKey root) {
  // Closing first matters, since the open path belongs to the old root and would otherwise be
  // looked up under the new one.
  CloseKey();
  Root = root;
}

// A leading backslash starts at the root, anything else at the open key. With Software open,
// "App\View\" gives Software, App, View, and "\App" gives App alone. A doubled separator leaves an
// empty part and so no path.
std::optional<QStringList> TRegistry::ResolvePath(const QString& key) const {
  QStringView path = key;
  QStringList parts;
  if (path.startsWith(u'\\')) {
    path = path.mid(1);
  } else if (KeyOpen) {
    parts = CurrentParts;
  }
  if (path.endsWith(u'\\')) path.chop(1);
  // Splitting an empty text would give one empty part and be refused. Returned here, "" means the
  // open key and "\" the root.
  if (path.isEmpty()) return parts;
  for (QStringView part : path.split(u'\\')) {
    if (!ValidKeyName(part.toString())) return std::nullopt;
    parts << part.toString();
  }
  return parts;
}

bool TRegistry::OpenKey(const QString& key, bool canCreate) {
  const std::optional<QStringList> parts = ResolvePath(key);
  // Readable is tested here because Find would still return the cleared root of an unreadable
  // store.
  if (!Store->Readable || !parts) return false;
  // A failure up to here leaves the previously open key as it was. A key created here is written
  // by the save in CloseKey, whose result does not decide this one.
  if (!(canCreate ? Store->Create(Root, *parts) : Store->Find(Root, *parts))) return false;
  // Changing keys saves, as closing a key does.
  CloseKey();
  KeyOpen = true;
  CurrentParts = *parts;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key) {
  if (!OpenKey(key, false)) return false;
  // Set after OpenKey, whose CloseKey resets the flag. It makes StoreValue and DeleteValue refuse.
  ReadOnly = true;
  return true;
}

// The open key stays open, and the new key reaches the file only with the next save.
bool TRegistry::CreateKey(const QString& key) {
  const std::optional<QStringList> parts = ResolvePath(key);
  return parts && Store->Create(Root, *parts);
}

bool TRegistry::KeyExists(const QString& key) const {
  const std::optional<QStringList> parts = ResolvePath(key);
  return parts && Store->Readable && Store->Find(Root, *parts);
}

// An empty name with a key open deletes that key itself; later reads and writes through it then
// find nothing.
bool TRegistry::DeleteKey(const QString& key) {
  const std::optional<QStringList> parts = ResolvePath(key);
  return parts && Store->Delete(Root, *parts);
}

// Saves the whole store, so changes made through other TRegistry objects of the same file are
// written too. False means that the save failed or the store is unreadable.
bool TRegistry::CloseKey() {
  KeyOpen = false;
  ReadOnly = false;
  CurrentParts.clear();
  return Store->Save();
}

bool TRegistry::Flush() { return Store->Save(); }

QString TRegistry::CurrentPath() const { return CurrentParts.join(u'\\'); }

// Null when no key is open, so even the root's own values need an OpenKey of the root first.
TRegKeyNode* TRegistry::CurrentNode() const {
  // Found again on every use: another TRegistry may have deleted the key.
  return KeyOpen && Store->Readable ? Store->Find(Root, CurrentParts) : nullptr;
}

const TRegValue* TRegistry::FindValue(const QString& name) const {
  TRegKeyNode* key = CurrentNode();
  return key ? key->Value(name) : nullptr;
}

bool TRegistry::StoreValue(TRegValue&& value) {
  TRegKeyNode* key = ReadOnly ? nullptr : CurrentNode();
  if (!key) return false;
  // The comparison covers the type as well: the string "1" over the integer 1 is a change and
  // replaces the type.
  if (TRegValue* existing = key->Value(value.Name)) {
    // Rewriting a value as it is leaves the file alone.
    if (existing->Data == value.Data) return true;
    existing->Data = std::move(value.Data);  // the first spelling of the name stays
  } else {
    key->Values.push_back(std::move(value));
  }
  Store->Dirty = true;
  return true;
}

bool TRegistry::ValueExists(const QString& name) const { return FindValue(name) != nullptr; }

bool TRegistry::DeleteValue(const QString& name) {
  TRegKeyNode* key = ReadOnly ? nullptr : CurrentNode();
  const TRegValue* value = key ? key->Value(name) : nullptr;
  if (!value) return false;
  // The distance from the start of the vector turns the pointer back into the iterator that erase
  // needs.
  key->Values.erase(key->Values.begin() + (value - key->Values.data()));
  Store->Dirty = true;
  return true;
}

QStringList TRegistry::GetValueNames() const {
  QStringList names;
  if (const TRegKeyNode* key = CurrentNode()) {
    for (const TRegValue& value : key->Values) names << value.Name;
  }
  return names;
}

QStringList TRegistry::GetKeyNames() const {
  QStringList names;
  if (const TRegKeyNode* key = CurrentNode()) {
    for (const auto& [folded, sub] : key->SubKeys) names << sub->Name;
  }
  return names;
}

TRegDataType TRegistry::GetDataType(const QString& name) const {
  const TRegValue* value = FindValue(name);
  return value ? TypeOf(value->Data) : rdUnknown;
}

// Sizes are in bytes, and a string counts two per UTF-16 unit plus a closing zero: "abc" gives (3
// + 1) * 2 = 8. An integer is 4, a missing value -1.
int TRegistry::GetDataSize(const QString& name) const {
  const TRegValue* value = FindValue(name);
  if (!value) return -1;
  if (const auto* text = std::get_if<QString>(&value->Data)) return int((text->size() + 1) * 2);
  if (const auto* bytes = std::get_if<QByteArray>(&value->Data)) return int(bytes->size());
  return 4;
}

// A value of another type reads as missing, without conversion. Negative numbers survive the
// unsigned storage: -1 is kept as ffffffff and cast back to -1.
std::optional<int32_t> TRegistry::ReadInteger(const QString& name) const {
  const TRegValue* value = FindValue(name);
  const uint32_t* dword = value ? std::get_if<uint32_t>(&value->Data) : nullptr;
  if (!dword) return std::nullopt;
  return static_cast<int32_t>(*dword);
}

bool TRegistry::WriteInteger(const QString& name, int32_t value) {
  return StoreValue({name, static_cast<uint32_t>(value)});
}

std::optional<QString> TRegistry::ReadString(const QString& name) const {
  const TRegValue* value = FindValue(name);
  const QString* text = value ? std::get_if<QString>(&value->Data) : nullptr;
  if (!text) return std::nullopt;
  return *text;
}

bool TRegistry::WriteString(const QString& name, const QString& value) { return StoreValue({name, value}); }

std::optional<bool> TRegistry::ReadBool(const QString& name) const {
  const std::optional<int32_t> value = ReadInteger(name);
  if (!value) return std::nullopt;
  return *value != 0;
}

bool TRegistry::WriteBool(const QString& name, bool value) { return WriteInteger(name, value ? 1 : 0); }

std::optional<QByteArray> TRegistry::ReadBinaryData(const QString& name) const {
  const TRegValue* value = FindValue(name);
  const QByteArray* bytes = value ? std::get_if<QByteArray>(&value->Data) : nullptr;
  if (!bytes) return std::nullopt;
  return *bytes;
}

bool TRegistry::WriteBinaryData(const QString& name, const QByteArray& data) { return StoreValue({name, data}); }

std::optional<double> TRegistry::ReadFloat(const QString& name) const {
  const std::optional<QByteArray> bytes = ReadBinaryData(name);
  // Any binary value of eight bytes is accepted, since nothing in the store marks one as a float.
  if (!bytes || bytes->size() != qsizetype(sizeof(double))) return std::nullopt;
  return std::bit_cast<double>(qFromLittleEndian<quint64>(bytes->constData()));
}

bool TRegistry::WriteFloat(const QString& name, double value) {
  // The byte order is fixed as little-endian so that the file reads alike on every machine: 1.0 is
  // stored as 00,00,00,00,00,00,f0,3f.
  QByteArray bytes(sizeof(double), '\0');
  qToLittleEndian<quint64>(std::bit_cast<quint64>(value), bytes.data());
  return WriteBinaryData(name, bytes);
}

}  // namespace mvk
