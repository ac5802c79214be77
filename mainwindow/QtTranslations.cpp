#include "mainwindow/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallQtTranslations(QCoreApplication& App) {
  const QLocale Japanese(QLocale::Japanese, QLocale::Japan);
  QLocale::setDefault(Japanese);
  auto* Translator = new QTranslator(&App);
  if (!Translator->load(Japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete Translator;
    return false;
  }
  return QCoreApplication::installTranslator(Translator);
}
