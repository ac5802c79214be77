#pragma once
// The user's number locale switched for a test's scope: the C library's
// (through mvk_test::TScopedNumberLocale) and Qt's default locale (what a
// person's typed numbers are read by), both back as they were afterwards.
// A test skips where no decimal-comma locale is installed.

#include <QLocale>
#include <memory>
#include <string>

#include "tests/support/NumberLocale.h"

class TNumberLocale {
 public:
  // The C locale: a decimal point.
  static TNumberLocale Point() { return TNumberLocale("C", QLocale::c()); }
  // The first decimal-comma locale installed; Active() is false when none is.
  static TNumberLocale Comma() {
    const std::string Name = mvk_test::DecimalCommaLocale();
    if (Name.empty()) return TNumberLocale();
    return TNumberLocale(Name, QLocale(QLocale::German, QLocale::Germany));
  }

  TNumberLocale(TNumberLocale&&) noexcept = default;
  TNumberLocale(const TNumberLocale&) = delete;
  TNumberLocale& operator=(const TNumberLocale&) = delete;
  ~TNumberLocale() {
    if (Active()) QLocale::setDefault(SavedQt);
  }

  bool Active() const { return CLocale && CLocale->Ok(); }

 private:
  TNumberLocale() = default;
  TNumberLocale(const std::string& Name, const QLocale& Qt)
      : CLocale(std::make_unique<mvk_test::TScopedNumberLocale>(Name)), SavedQt(QLocale()) {
    if (Active()) QLocale::setDefault(Qt);
  }

  std::unique_ptr<mvk_test::TScopedNumberLocale> CLocale;
  QLocale SavedQt;
};
