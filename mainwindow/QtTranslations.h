#pragma once
// Qt's own texts (the buttons and labels of the standard file dialogs and
// message boxes) in Japanese, whatever the user's locale: the program
// speaks Japanese throughout. Debian ships them in qt6-translations-l10n.

class QCoreApplication;

// Installs Qt's Japanese translations into App; false when they are not
// installed (Qt then shows its English texts).
bool InstallQtTranslations(QCoreApplication& App);
