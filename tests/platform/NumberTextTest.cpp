// The one number form of the program's texts: the same characters written
// and the same values read under the C locale and under a decimal-comma one.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "platform/NumberText.h"
#include "platform/TypedNumber.h"
#include "tests/support/NumberLocale.h"

namespace {

struct TFormatCase {
  const char* Format;
  long double Value;
  bool Long;  // written as a long double
  const char* Text;
};

const TFormatCase kFormats[] = {
    {"%.7E", 1000, false, "1.0000000E+03"},
    {"%.7E", -0.0L, false, "0.0000000E+00"},
    {"%.7E", -2.5e-7L, false, "-2.5000000E-07"},
    {"H=%0.3f", 10.5, false, "H=10.500"},
    {"H=%0.3f", -0.0L, false, "H=0.000"},
    {"H=%0.3f", -0.0004L, false, "H=0.000"},
    {"H=%0.3f", -0.0006L, false, "H=-0.001"},
    {"%6.1f", 2.5, false, "   2.5"},
    {"%6.1f", -0.04L, false, "   0.0"},
    {"%+.2f", -0.001L, false, "+0.00"},
    {"%g", 0.5, false, "0.5"},
    {"%G", 1e-20L, false, "1E-20"},
    {"%.3e", -1e-300L, false, "-1.000e-300"},
    {"%%%.1f%%", 5, false, "%5.0%"},
    {"no number", 5, false, "no number"},
    {"%10.4f", 12.306L, true, "   12.3060"},
    {"%10.4Lf", 0.5L, true, "    0.5000"},
    {"%02.0f", -0.3L, true, "00"},
    // Only a number that shows as zero loses its sign.
    {"%.3f", -std::numeric_limits<long double>::infinity(), false, "-inf"},
    {"%.3f", std::numeric_limits<long double>::infinity(), true, "inf"},
    {"%.3f", -std::numeric_limits<long double>::infinity(), true, "-inf"},
};

std::string Formatted(const TFormatCase& C) {
  return C.Long ? mvk::FormatNumber(C.Format, C.Value) : mvk::FormatNumber(C.Format, static_cast<double>(C.Value));
}

struct TParseCase {
  const char* Text;
  std::optional<double> Value;
};

const TParseCase kParses[] = {
    {"12.5", 12.5},      {" 3 ", 3},           {"\t7\r\n", 7},          {"+1.5", 1.5},
    {"-0", 0},           {"1e3", 1000},        {"-2.5E-7", -2.5e-7},    {".5", 0.5},
    {"5.", 5},           {"1,5", std::nullopt}, {"10,500", std::nullopt}, {"0x10", std::nullopt},
    {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt}, {"", std::nullopt},
    {"  ", std::nullopt}, {"1.5m", std::nullopt}, {"--1", std::nullopt}, {"1e", std::nullopt},
    {".", std::nullopt},  {"1 2", std::nullopt},  {"１２", std::nullopt},
};

// Every case's text or value, in one string to compare across locales.
std::string AllResults() {
  std::string Out;
  for (const TFormatCase& C : kFormats) {
    Out += Formatted(C) + "\n";
  }
  for (const TParseCase& C : kParses) {
    const auto V = mvk::ParseNumber(C.Text);
    const auto E = mvk::ParseExtendedNumber(C.Text);
    Out += std::string(C.Text) + " -> " + (V ? mvk::FormatNumber("%.17g", *V) : "none") + " / " +
           (E ? mvk::FormatNumber("%.20g", *E) : "none") + "\n";
  }
  return Out;
}

TEST(NumberText, WritesAndReadsOneFormInEveryLocale) {
  const std::string Comma = mvk_test::DecimalCommaLocale();
  ASSERT_FALSE(Comma.empty()) << "no decimal-comma locale is installed (scripts/setup.sh makes de_DE.UTF-8)";
  std::string InC, InComma;
  {
    const mvk_test::TScopedNumberLocale C("C");
    ASSERT_TRUE(C.Ok());
    InC = AllResults();
    for (const TFormatCase& Case : kFormats) {
      EXPECT_EQ(Formatted(Case), Case.Text) << Case.Format;
    }
    for (const TParseCase& Case : kParses) {
      const auto V = mvk::ParseNumber(Case.Text);
      EXPECT_EQ(V, Case.Value) << '"' << Case.Text << '"';
      if (V && *V == 0) {
        EXPECT_FALSE(std::signbit(*V)) << Case.Text;
      }
    }
  }
  {
    const mvk_test::TScopedNumberLocale Locale(Comma);
    ASSERT_TRUE(Locale.Ok());
    // The locale is one the C library writes with a comma: a test of
    // nothing otherwise.
    char Probe[16];
    std::snprintf(Probe, sizeof Probe, "%.1f", 2.5);
    ASSERT_STREQ(Probe, "2,5");
    InComma = AllResults();
  }
  EXPECT_EQ(InComma, InC);
}

// The value written reads back as the value, whatever the magnitude.
TEST(NumberText, ShortestFormReadsBack) {
  const double Values[] = {0.1, 1.0 / 3, 123.456, -9.87654321e-300, 6.02214076e23,
                           std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min() * 4096};
  const mvk_test::TScopedNumberLocale Locale(mvk_test::DecimalCommaLocale());
  for (const double V : Values) {
    const std::string Text = mvk::FormatNumber("%.17g", V);
    EXPECT_EQ(mvk::ParseNumber(Text), V) << Text;
  }
}

// A kept value in a field: the field's usual form where it reads back as
// the value, else the shortest text that does; singles read back through
// the double they are read as.
TEST(NumberText, AKeptValueIsShownWhole) {
  const mvk_test::TScopedNumberLocale Locale(mvk_test::DecimalCommaLocale());
  EXPECT_EQ(mvk::KeptNumber("%4.1f", 2.5f), " 2.5");
  EXPECT_EQ(mvk::KeptNumber("%4.1f", 1.25f), "1.25");
  EXPECT_EQ(mvk::KeptNumber("%.2f", 0.125f), "0.125");
  EXPECT_EQ(mvk::KeptNumber("%.2f", 10.0f), "10.00");
  EXPECT_EQ(mvk::KeptNumber("%11.3f", 123.4567), "123.4567");
  EXPECT_EQ(mvk::KeptNumber("%11.3f", 123.5), "    123.500");
  for (float V = 1e-6f; V < 1e9f; V *= 1.37f) {
    for (const char* Format : {"%4.1f", "%.2f", "%7.3f"}) {
      const std::optional<double> Back = mvk::ParseNumber(mvk::KeptNumber(Format, V));
      ASSERT_TRUE(Back.has_value()) << V;
      ASSERT_EQ(static_cast<float>(*Back), V) << Format;
    }
  }
}

// What a person types, read in the program's form in every locale: a
// point, blanks of any kind round it; a comma is no decimal point.
TEST(TypedNumber, OneFormWhateverTheLocale) {
  const mvk_test::TScopedNumberLocale Locale(mvk_test::DecimalCommaLocale());
  EXPECT_EQ(mvk::ParseTypedNumber(QStringLiteral(" 4.5 ")), 4.5);
  EXPECT_EQ(mvk::ParseTypedNumber(QStringLiteral("\u30004.5\u3000")), 4.5);
  EXPECT_EQ(mvk::ParseTypedNumber(QStringLiteral("-1e3")), -1000);
  for (const char* No : {"4,5", "1,234.5", "", "inf", "nan", "1e400", "0x10", "4.5mm"}) {
    EXPECT_FALSE(mvk::ParseTypedNumber(QString::fromUtf8(No)).has_value()) << No;
  }
}

}  // namespace
