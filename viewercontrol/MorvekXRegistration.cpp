/*
 * Registration writes a fixed set of keys under the classes root, and unregistration deletes the
 * top keys of the same set. Both first check that the store is readable, then gather success in
 * one flag while carrying on past a refused key, and end in Finish, which closes the store and
 * settles the result and the error text. The key paths are built from the same identifiers in both
 * functions, so a key added to one needs its counterpart in the other.
 */
#include "viewercontrol/MorvekXRegistration.h"

#include <initializer_list>
#include <utility>

#include "platform/RegistryStore.h"
#include "viewercontrol/MORVEKcontrolImpl1.h"

namespace {

using mvk::TRegistry;

const QString kControlName = QStringLiteral("MORVEK ActiveXコントロール");
const QString kLibraryName = QStringLiteral("MorvekXcontrol ライブラリ");
// The simple-frame and acts-like-label bits.
constexpr int kMiscStatus = 0x12000;

// Puts a backslash before each part, the first included: the parts TypeLib, X and 1.0 give
// \TypeLib\X\1.0.
QString Key(std::initializer_list<QString> Parts) {
  QString Path;
  for (const QString& P : Parts) Path += QLatin1Char('\\') + P;
  return Path;
}

QString Id(const char* Text) { return QString::fromLatin1(Text); }

// One key with its default value and named string values.
bool WriteKey(TRegistry& Reg, const QString& Path, const QString& Default,
              std::initializer_list<std::pair<QString, QString>> Values = {}) {
  // With true the key is created when it is not there yet.
  if (!Reg.OpenKey(Path, true)) return false;
  // A null Default leaves the default value unwritten, so the key only has to exist; an empty but
  // non-null string would be written.
  bool Ok = Default.isNull() || Reg.WriteString(QString(), Default);
  // The write stands left of && so that it still runs after an earlier failure; swapped, the first
  // failure would skip the remaining values.
  for (const auto& [Name, Value] : Values) Ok = Reg.WriteString(Name, Value) && Ok;
  return Ok;
}

// Closes the store even when a key failed, as closing is also what reports a failed save. A save
// error takes precedence; otherwise the text tells a refused key from a store that has become
// unreadable. Success needs both Ok and a good close.
bool Finish(TRegistry& Reg, bool Ok, QString& Error) {
  const bool Saved = Reg.CloseKey();
  if (!Saved) Error = Reg.SaveError();
  if (Ok && Saved) return true;
  if (Error.isEmpty()) {
    Error = Reg.StoreReadable() ? QStringLiteral("the registry store refused a key") : Reg.StoreError();
  }
  return false;
}

}  // namespace

bool RegisterMorvekXcontrol(const QString& LibraryPath, QString& Error) {
  using namespace morvekx;
  TRegistry Reg(mvk::HKEY_CLASSES_ROOT);
  if (!Reg.StoreReadable()) {
    Error = Reg.StoreError();
    return false;
  }
  const QString Clsid = Key({QStringLiteral("CLSID"), Id(ControlClsid)});
  const QString Apartment = QStringLiteral("Apartment");
  bool Ok = WriteKey(Reg, Clsid, kControlName);
  Ok = WriteKey(Reg, Clsid + QStringLiteral("\\InprocServer32"), LibraryPath,
                {{QStringLiteral("ThreadingModel"), Apartment}}) && Ok;
  Ok = WriteKey(Reg, Clsid + QStringLiteral("\\ProgID"), Id(ProgId)) && Ok;
  // The null default makes this a bare marker key: its presence alone tells COM that the class is
  // a control.
  Ok = WriteKey(Reg, Clsid + QStringLiteral("\\Control"), QString()) && Ok;
  Ok = WriteKey(Reg, Clsid + QStringLiteral("\\MiscStatus"), QStringLiteral("0")) && Ok;
  // The number is written in decimal, so 0x12000 is stored as the text 73728.
  Ok = WriteKey(Reg, Clsid + QStringLiteral("\\MiscStatus\\1"), QString::number(kMiscStatus)) && Ok;
  Ok = WriteKey(Reg, Clsid + QStringLiteral("\\ToolboxBitmap32"), LibraryPath + QStringLiteral(",1")) && Ok;
  Ok = WriteKey(Reg, Clsid + QStringLiteral("\\TypeLib"), Id(LibId)) && Ok;
  Ok = WriteKey(Reg, Clsid + QStringLiteral("\\Version"), QStringLiteral("1.0")) && Ok;
  Ok = WriteKey(Reg, Key({Id(ProgId)}), kControlName) && Ok;
  Ok = WriteKey(Reg, Key({Id(ProgId), QStringLiteral("CLSID")}), Id(ControlClsid)) && Ok;
  Ok = WriteKey(Reg, Key({QStringLiteral("TypeLib"), Id(LibId), QStringLiteral("1.0")}), kLibraryName) && Ok;
  Ok = WriteKey(Reg, Key({QStringLiteral("Interface"), Id(ControlIid)}), QStringLiteral("IMORVEKcontrol")) && Ok;
  Ok = WriteKey(Reg, Key({QStringLiteral("Interface"), Id(EventsIid)}), QStringLiteral("IMORVEKcontrolEvents")) && Ok;
  // The property page is a COM class of its own, served by the same library, so it needs its own
  // in-process server key.
  const QString Page = Key({QStringLiteral("CLSID"), Id(PropertyPageClsid)});
  Ok = WriteKey(Reg, Page, QStringLiteral("TPropertyPage1")) && Ok;
  Ok = WriteKey(Reg, Page + QStringLiteral("\\InprocServer32"), LibraryPath,
                {{QStringLiteral("ThreadingModel"), Apartment}}) && Ok;
  return Finish(Reg, Ok, Error);
}

bool UnregisterMorvekXcontrol(QString& Error) {
  using namespace morvekx;
  TRegistry Reg(mvk::HKEY_CLASSES_ROOT);
  if (!Reg.StoreReadable()) {
    Error = Reg.StoreError();
    return false;
  }
  bool Ok = true;
  // The type library is removed at its identifier, one level above the 1.0 key that registration
  // writes.
  for (const QString& K : {Key({QStringLiteral("CLSID"), Id(ControlClsid)}), Key({Id(ProgId)}),
                           Key({QStringLiteral("TypeLib"), Id(LibId)}),
                           Key({QStringLiteral("Interface"), Id(ControlIid)}),
                           Key({QStringLiteral("Interface"), Id(EventsIid)}),
                           Key({QStringLiteral("CLSID"), Id(PropertyPageClsid)})}) {
    // A missing key leaves Ok untouched, so unregistering twice succeeds both times.
    if (Reg.KeyExists(K)) Ok = Reg.DeleteKey(K) && Ok;
  }
  return Finish(Reg, Ok, Error);
}
