#pragma once
// The registry of the original platform, kept in one settings file: keys and
// typed values under HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER and
// HKEY_CLASSES_ROOT, reached through a class shaped like the classic VCL
// TRegistry so that settings code reads like registry code.
//
// The file is $MORVEK_REGISTRY, else ~/.config/morvek/registry.ini. Its
// format is a small, hand-editable relative of a .reg export (UTF-8):
//
//   MORVEK REGISTRY 1
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Ostrevane\MORVEK_Setings]
//   "AutoSaveTime"=dword:00000005
//   "InitFile"="標準環境.mvi"
//   "LDistance0"=hex:00,00,00,00,00,70,8c,40
//   @="default value of the key"
//   END
//
// Every key has its own section, so an empty key exists; string and name
// escapes are \\ \" \n \r \t and \xHH; ';' starts a comment line. The END line
// lets a truncated file be told from a complete one.
//
// Names of keys and values are found whatever their case, as on Windows; the
// spelling they were created with is kept.
//
// Sharing and saving: all TRegistry objects of a process that use the same
// file share one in-memory store, so each sees the others' writes at once.
// The store is read from the file when the first of them is created and is
// written back (to a temporary file in the same folder, synced, then renamed
// over the old one) on CloseKey, Flush, opening another key, changing the
// root, and destruction, whenever something changed. Once the last TRegistry
// on a file is gone, the next one reads the file again.
//
// Failures: reads answer std::nullopt when the value is missing or of another
// type (the caller then writes its default); other calls answer false. A store
// file that exists but cannot be read or parsed makes StoreReadable() false,
// and then every call fails and the file is never overwritten.
//
// Like the rest of the user interface, use it from the GUI thread only.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace mvk {

// Root keys.
enum class THKey { ClassesRoot, CurrentUser, LocalMachine };
inline constexpr THKey HKEY_CLASSES_ROOT = THKey::ClassesRoot;
inline constexpr THKey HKEY_CURRENT_USER = THKey::CurrentUser;
inline constexpr THKey HKEY_LOCAL_MACHINE = THKey::LocalMachine;

// Value types: rdString is REG_SZ, rdInteger REG_DWORD, rdBinary REG_BINARY.
enum TRegDataType { rdUnknown, rdString, rdInteger, rdBinary };

// The store file used by TRegistry objects created now.
QString RegistryFilePath();

class TRegistryStore;
struct TRegKeyNode;
struct TRegValue;

class TRegistry {
 public:
  // The root starts as HKEY_CURRENT_USER, as in the VCL.
  explicit TRegistry(THKey root = HKEY_CURRENT_USER);
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // False when the store file exists but could not be read or is damaged.
  bool StoreReadable() const;
  // Why the store could not be read (file and line); empty when it could.
  QString StoreError() const;
  // Why the last save of the store failed (file and the system's reason);
  // empty when it succeeded.
  QString SaveError() const;
  QString FileName() const;

  THKey RootKey() const { return Root; }
  // Closes the current key first.
  void SetRootKey(THKey root);

  // Key paths use backslashes. A path starting with '\' starts at the root;
  // any other path is relative to the current key (or to the root when no key
  // is open). Paths with empty parts ("a\\b") are refused.
  //
  // Makes KEY the current key; with CANCREATE false a missing key fails and
  // the current key stays as it was.
  bool OpenKey(const QString& key, bool canCreate);
  // As OpenKey without creating; value writes and deletes then fail.
  bool OpenKeyReadOnly(const QString& key);
  // Creates KEY and its missing parents without changing the current key.
  bool CreateKey(const QString& key);
  bool KeyExists(const QString& key) const;
  // Deletes KEY with all its subkeys and values (never a root).
  bool DeleteKey(const QString& key);
  // Saves pending changes and leaves no key open; false when saving failed
  // (the changes stay in memory and are tried again on the next save).
  bool CloseKey();
  // Saves pending changes, keeping the current key open.
  bool Flush();
  bool HasCurrentKey() const { return KeyOpen; }
  // The current key's path below the root, as it was asked for; empty when
  // no key is open.
  QString CurrentPath() const;

  // Values of the current key. An empty name is the key's default value.
  bool ValueExists(const QString& name) const;
  bool DeleteValue(const QString& name);
  QStringList GetValueNames() const;  // in the order they were created
  QStringList GetKeyNames() const;    // sorted without regard to case
  TRegDataType GetDataType(const QString& name) const;  // rdUnknown when missing
  // Bytes the value holds (strings as UTF-16 with the terminating null, as on
  // Windows); -1 when missing.
  int GetDataSize(const QString& name) const;

  std::optional<int32_t> ReadInteger(const QString& name) const;  // rdInteger only
  bool WriteInteger(const QString& name, int32_t value);
  std::optional<QString> ReadString(const QString& name) const;  // rdString only
  bool WriteString(const QString& name, const QString& value);
  // Booleans are integers: 0 is false, anything else true.
  std::optional<bool> ReadBool(const QString& name) const;
  bool WriteBool(const QString& name, bool value);
  std::optional<QByteArray> ReadBinaryData(const QString& name) const;  // rdBinary only
  bool WriteBinaryData(const QString& name, const QByteArray& data);
  // A double as 8 binary bytes (little-endian), as the VCL's WriteFloat.
  std::optional<double> ReadFloat(const QString& name) const;
  bool WriteFloat(const QString& name, double value);

 private:
  // KEY as parts below the root, or nullopt for a malformed path.
  std::optional<QStringList> ResolvePath(const QString& key) const;
  TRegKeyNode* CurrentNode() const;
  const TRegValue* FindValue(const QString& name) const;
  bool StoreValue(TRegValue&& value);

  std::shared_ptr<TRegistryStore> Store;
  THKey Root;
  bool KeyOpen = false;
  bool ReadOnly = false;
  QStringList CurrentParts;  // as asked for; found again on every use
};

}  // namespace mvk
