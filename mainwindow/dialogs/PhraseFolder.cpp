/*
 * Builds the paths of the phrase list's files and judges category names, with
 * PhraseFileNameProblem as the one test behind both, so a name refused for its form gets no path
 * either.
 */
#include "mainwindow/dialogs/PhraseFolder.h"


namespace {

// A file name of the system holds at most this many bytes.
constexpr qsizetype kPhraseFileNameMaxBytes = 255;

// Characters that would name another folder or break the file of lines.
bool PhraseNameHasBadCharacter(const QString& Name) {
  for (const QChar C : Name) {
    if (C == QLatin1Char('/') || C == QLatin1Char('\\') || C.unicode() < 0x20 || C.unicode() == 0x7F) return true;
  }
  return false;
}

bool PhraseNameIsOnlyDots(const QString& Name) {
  for (const QChar C : Name) {
    if (C != QLatin1Char('.')) return false;
  }
  return true;
}

QString PhraseFileNameProblem(const QString& Name) {
  if (Name.trimmed().isEmpty()) return QStringLiteral("カテゴリー名が空です。");
  if (PhraseNameHasBadCharacter(Name)) {
    return QStringLiteral("カテゴリー名に「/」「\\」や制御文字は使えません。");
  }
  if (PhraseNameIsOnlyDots(Name)) return QStringLiteral("「.」だけのカテゴリー名は使えません。");
  // The limit counts UTF-8 bytes with the extension: ".mvt" takes 4 of the 255, which leaves 251,
  // or 83 kana of three bytes each.
  if ((Name + kPhraseFileExtension).toUtf8().size() > kPhraseFileNameMaxBytes) {
    return QStringLiteral("カテゴリー名が長すぎます。");
  }
  return QString();
}

}  // namespace

QString PhraseCategoryListPath(const QString& Folder) { return Folder + kPhraseCategoryFile; }

QString PhraseFilePath(const QString& Folder, const QString& Category) {
  if (!PhraseFileNameProblem(Category).isEmpty()) return QString();
  return Folder + Category + kPhraseFileExtension;
}

QString PhraseCategoryNameProblem(const QString& Name, const QStringList& Categories, int Self) {
  if (QString Problem = PhraseFileNameProblem(Name); !Problem.isEmpty()) return Problem;
  for (int i = 0; i < Categories.size(); ++i) {
    // Self is skipped so that a category can keep its name or change only its case; -1 equals no
    // index, so a new name is compared with the whole list.
    if (i != Self && Categories[i].compare(Name, Qt::CaseInsensitive) == 0) {
      return QStringLiteral("「") + Name + QStringLiteral("」と同じ名前のカテゴリーが既にあります。");
    }
  }
  return QString();
}
