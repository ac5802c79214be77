#include "mainwindow/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QVariant>
#include <cstring>

namespace {

struct TQtTextAddition {
  const char* Context;
  const char* Source;
  const char* Japanese;
};

// Texts of Qt 6 that its Japanese translation does not hold (Qt 6.4).
constexpr TQtTextAddition kQtTextAdditions[] = {
    {"QAbstractFileIconProvider", "Folder", "フォルダ"},
    {"QAbstractFileIconProvider", "File Folder", "フォルダ"},
    {"QAbstractFileIconProvider", "Drive", "ドライブ"},
    {"QAbstractFileIconProvider", "File", "ファイル"},
    {"QAbstractFileIconProvider", "Shortcut", "ショートカット"},
    {"QAbstractFileIconProvider", "Alias", "ショートカット"},
    {"QAbstractFileIconProvider", "Unknown", "不明"},
    // The print dialog's page range, duplex choice and properties.
    {"QPrintSettingsOutput", "Pages", "ページ指定"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "ページまたはページの範囲をカンマで区切って指定します。範囲は二つの数をハイフンでつないで指定します。"
     "例：3,5-7,9 は 3、5、6、7、9 ページを印刷します。"},
    {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
    {"QPrintSettingsOutput", "Off", "しない"},
    {"QPrintSettingsOutput", "Long side binding", "長辺綴じ"},
    {"QPrintSettingsOutput", "Short side binding", "短辺綴じ"},
    {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
};

// Asked before Qt's own translation (the translator installed last is asked
// first); an empty answer lets Qt's translation answer.
class TQtTextAdditions : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* Context, const char* Source, const char*, int) const override {
    if (Context == nullptr || Source == nullptr) return QString();
    for (const TQtTextAddition& A : kQtTextAdditions) {
      if (std::strcmp(A.Context, Context) == 0 && std::strcmp(A.Source, Source) == 0) {
        return QString::fromUtf8(A.Japanese);
      }
    }
    return QString();
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

bool InstallQtTranslations(QCoreApplication& App) {
  const QLocale Japanese(QLocale::Japanese, QLocale::Japan);
  QLocale::setDefault(Japanese);
  // Once for an application: a second call only makes Japanese the default
  // locale again.
  constexpr char kInstalled[] = "mvkQtTranslations";
  if (const QVariant Loaded = App.property(kInstalled); Loaded.isValid()) return Loaded.toBool();
  auto* Translator = new QTranslator(&App);
  const bool Loaded = Translator->load(Japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (Loaded) {
    QCoreApplication::installTranslator(Translator);
  } else {
    delete Translator;
  }
  QCoreApplication::installTranslator(new TQtTextAdditions(&App));
  App.setProperty(kInstalled, Loaded);
  return Loaded;
}
