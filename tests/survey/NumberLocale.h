#pragma once
// The user's number locale switched for a test's scope: the C library's
// (LC_NUMERIC, what printf and strtod follow) and Qt's default locale
// (what a person's typed numbers are read by), both back as they were
// afterwards. A decimal-comma locale must be installed (scripts/setup.sh
// installs de_DE.UTF-8); a test skips where none is.

#include <QLocale>
#include <clocale>
#include <string>

class TNumberLocale {
 public:
  // The C locale: a decimal point.
  static TNumberLocale Point() { return TNumberLocale("C", QLocale::c()); }
  // The first decimal-comma locale installed; Active() is false when none is.
  static TNumberLocale Comma() {
    for (const char* Name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"}) {
      TNumberLocale L(Name, QLocale(QLocale::German, QLocale::Germany));
      if (L.Active()) return L;
    }
    return TNumberLocale(nullptr, QLocale::c());
  }

  TNumberLocale(TNumberLocale&& Other) noexcept
      : Saved(std::move(Other.Saved)), SavedQt(Other.SavedQt), IsActive(Other.IsActive), Restores(Other.Restores) {
    Other.Restores = false;
  }
  TNumberLocale(const TNumberLocale&) = delete;
  TNumberLocale& operator=(const TNumberLocale&) = delete;
  ~TNumberLocale() {
    if (!Restores) return;
    std::setlocale(LC_NUMERIC, Saved.c_str());
    QLocale::setDefault(SavedQt);
  }

  bool Active() const { return IsActive; }

 private:
  TNumberLocale(const char* Name, const QLocale& Qt) : Saved(std::setlocale(LC_NUMERIC, nullptr)), SavedQt(QLocale()) {
    IsActive = Name != nullptr && std::setlocale(LC_NUMERIC, Name) != nullptr;
    if (!IsActive) return;
    QLocale::setDefault(Qt);
    Restores = true;
  }

  std::string Saved;
  QLocale SavedQt;
  bool IsActive = false;
  bool Restores = false;
};
