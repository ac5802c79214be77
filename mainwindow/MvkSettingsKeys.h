#pragma once
// Where the installation keeps its preferences in the registry store: the key
// paths under HKEY_LOCAL_MACHINE and the value names that several parts of
// the main window share, spelt as the installed registry has them (the
// misspelt "Setings" included, so existing stores keep working).

#include <QString>

namespace mvksettings {

// The settings key and its subkeys.
inline const QString kSettingsKey = QStringLiteral("SOFTWARE\\Ostrevane\\MORVEK_Setings");
inline const QString kPrnSetKey = QStringLiteral("SOFTWARE\\Ostrevane\\MORVEK_Setings\\PrnSet");
inline const QString kRecentKey =
    QStringLiteral("SOFTWARE\\Ostrevane\\MORVEK_Setings\\Recent File List");
inline const QString kPlugInsKey = QStringLiteral("SOFTWARE\\Ostrevane\\MORVEK_Setings\\PlugIns");
// Empty; its presence means the .jwc association question was asked once.
inline const QString kFileTypeSetKey =
    QStringLiteral("SOFTWARE\\Ostrevane\\MORVEK_Setings\\FileTypeSet");
// Read only: its value "Path" names the program folder.
inline const QString kAppPathsKey =
    QStringLiteral("SoftWare\\MicroSoft\\Windows\\CurrentVersion\\App Paths\\MORVEK.exe");
inline const QString kAppPathsValue = QStringLiteral("Path");

// "Recent File List": File0..File9 and Group0..Group4, the newest first; an
// empty string ends a list. FileC and GroupC hold an entry during a rotation.
inline constexpr int kRecentFileCount = 10;
inline constexpr int kRecentGroupCount = 5;
inline QString RecentFileValueName(int index) { return QStringLiteral("File%1").arg(index); }
inline QString RecentGroupValueName(int index) { return QStringLiteral("Group%1").arg(index); }
inline const QString kRecentFileSpare = QStringLiteral("FileC");
inline const QString kRecentGroupSpare = QStringLiteral("GroupC");

// "PlugIns": the outside image editor, stored the first time a picture is
// edited outside the program.
inline const QString kImageEditorValue = QStringLiteral("Image");
inline const QString kDefaultImageEditor = QStringLiteral("MSPAINT.EXE");

// Shown when the settings needed to create a drawing cannot be read; the
// program then ends with exit code 1.
inline const QString kRegistryMissingMessage = QStringLiteral(
    "レジストリに必要な値が見つかりません！正しくセットアップされていない可能性があります。"
    "再セットアップしてください。");

}  // namespace mvksettings
