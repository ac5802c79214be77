#pragma once
// Qt's own texts (the buttons and labels of the standard file dialogs and
// message boxes) in Japanese, whatever the user's locale: the program
// speaks Japanese throughout. Debian ships them in qt6-translations-l10n;
// the few texts that Qt's Japanese translation lacks (the kinds of the
// file dialogs' entries: "Folder", "Drive", ...; the print dialog's page
// range "Pages" and its duplex choice) are given here.

class QCoreApplication;

// Installs Qt's Japanese translations and the program's own additions into
// App (once) and makes Japanese the default locale; false when Qt's
// translations are not installed (Qt then shows its English texts, except
// the additions).
bool InstallQtTranslations(QCoreApplication& App);
