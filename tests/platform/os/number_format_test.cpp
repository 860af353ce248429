/*
 * Checks that FormatFixed and ParseNumber give fixed, locale-free results. ExpectFormatsAndParses
 * runs both tables and is shared by three tests: the default C locale, a global C++ stream locale
 * that uses a comma, and a C library locale that uses a comma. CommaCLocale finds a comma locale
 * once per suite, trying installed names first and then compiling one with localedef. Each test
 * switches to that locale in SetUp and back to "C" in TearDown.
 */
#include "platform/os/NumberFormat.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <thread>

#include "platform/os/ChildProcess.h"
#include "tests/platform/os/ChildCheck.h"
#include "tests/support/TempFolder.h"

namespace
{
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FormatCase
{
  double value;
  int decimals;
  const char* expected;
};
const FormatCase kFormatCases[] = {
    {1.5, 1, "1.5"},        {0.25, 1, "0.2"},   {0.35, 1, "0.3"},     {1.35, 1, "1.4"},     {2.5, 0, "2"},
    {-0.04, 1, "-0.0"},     {-12.345, 2, "-12.35"}, {1e6, 2, "1000000.00"}, {0.1, 20, "0.10000000000000000555"},
    {-6.0, 0, "-6"},        {3.0, -1, "3"},     {kInf, 1, "inf"},     {-kInf, 1, "-inf"},   {kNaN, 2, "nan"},
};

struct ParseCase
{
  const char* text;
  bool ok;
  double value;
};
// Only the whole text may form a finite number. A leading sign and a bare leading or trailing
// point are accepted. Spaces, a comma, a doubled sign, nan, inf, overflow (1e999), hex and
// trailing units are rejected.
const ParseCase kParseCases[] = {
    {"1.5", true, 1.5},   {"-6", true, -6},       {"+2", true, 2},       {"1e3", true, 1000},  {".5", true, 0.5},
    {"5.", true, 5},      {"-0.25e-1", true, -0.025}, {"1,5", false, 0}, {" 1", false, 0},     {"1 ", false, 0},
    {"", false, 0},       {"-", false, 0},        {"+", false, 0},       {"+-1", false, 0},    {"--1", false, 0},
    {"nan", false, 0},    {"inf", false, 0},      {"-infinity", false, 0}, {"1e999", false, 0}, {"0x10", false, 0},
    {"abc", false, 0},    {"1.5dB", false, 0},    {"1.2.3", false, 0},
};

void ExpectFormatsAndParses(const char* where)
{
  for (const FormatCase& k : kFormatCases)
    EXPECT_EQ(os::FormatFixed(k.value, k.decimals), k.expected) << where << ": " << k.value << " to " << k.decimals;
  for (const ParseCase& k : kParseCases)
  {
    // Starts at 42 so the check below can see that a failed parse leaves out unchanged.
    double out = 42.0;
    EXPECT_EQ(os::ParseNumber(k.text, out), k.ok) << where << ": \"" << k.text << "\"";
    EXPECT_EQ(out, k.ok ? k.value : 42.0) << where << ": \"" << k.text << "\"";
  }
}

TEST(NumberFormat, FixedTextsAndWholeTextNumbers) { ExpectFormatsAndParses("C locale"); }

// The same texts as printf in the C locale, over a spread of values and precisions.
TEST(NumberFormat, FixedMatchesPrintfInTheCLocale)
{
  // The values include near-halfway cases (0.15, 1.005, 2.675), negative zero, the smallest
  // subnormal and the largest double. A 400-byte buffer fits the largest double's 309 integer
  // digits plus 17 decimals.
  for (const double v : {0.0, -0.0, 0.05, 0.15, 1.005, 2.675, 99.95, -1e-7, 123456.789, 1e20, 5e-324, 1.7976931348623157e308})
    for (int decimals = 0; decimals <= 17; ++decimals)
    {
      char buf[400];
      std::snprintf(buf, sizeof(buf), "%.*f", decimals, v);
      EXPECT_EQ(os::FormatFixed(v, decimals), buf) << v << " to " << decimals;
    }
}

// C++ streams under a global locale with a comma for the decimal point.
struct CommaPunct : std::numpunct<char>
{
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // With these overrides, a stream would print a million as "1.000.000,00", so any formatting that
  // goes through streams would show it.
  std::string do_grouping() const override { return "\3"; }
};

TEST(NumberFormat, UnchangedUnderACommaStreamLocale)
{
  // Installs the comma facet over the classic locale, keeping the previous global locale so it can
  // be restored after the checks.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  ExpectFormatsAndParses("comma stream locale");
  std::locale::global(previous);
}

// The C library's locale, as a host sets it with setlocale. One with a comma is taken from the
// system, or built with localedef when the system has none.
class CommaCLocale : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    // The first installed name that setlocale accepts is kept, and the locale goes straight back
    // to "C" until a test needs it.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
      if (std::setlocale(LC_ALL, name))
      {
        sName = name;
        std::setlocale(LC_ALL, "C");
        return;
      }
    // Only when no such locale is installed: it builds de_DE.UTF-8 into a temporary folder with
    // localedef.
    const std::string program = os::FindExecutable("localedef", "/usr/bin:/bin");
    if (program.empty()) return;
    sFolder = std::make_unique<testsupport::TempFolder>();
    os::ChildProcess localedef;
    if (!localedef.Start(program, {"localedef", "-i", "de_DE", "-f", "UTF-8", *sFolder / "de_DE.UTF-8"},
                         os::ChildOutput::kDiscard))
      return;
    while (!localedef.Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Any failure to start or finish localedef returns with sName empty, so every test in the
    // suite skips.
    if (localedef.End() != os::ChildEnd::kExitedZero) return;
    // LOCPATH stays set until TearDownTestSuite so that setlocale in SetUp can find the compiled
    // locale.
    sLocPath = std::make_unique<childcheck::ScopedEnv>("LOCPATH", sFolder->Path().c_str());
    sName = "de_DE.UTF-8";
  }

  static void TearDownTestSuite()
  {
    std::setlocale(LC_ALL, "C");
    // The locale goes back to "C" before LOCPATH is restored and the compiled folder is deleted.
    sLocPath.reset();
    sFolder.reset();
  }

  void SetUp() override
  {
    if (sName.empty() || !std::setlocale(LC_ALL, sName.c_str())) GTEST_SKIP() << "no locale with a decimal comma";
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%.1f", 1.5);
    // Confirms that printf now writes a comma, so the test really runs under a locale that uses
    // one.
    ASSERT_STREQ(buf, "1,5");
  }

  void TearDown() override { std::setlocale(LC_ALL, "C"); }

  static inline std::string sName;
  static inline std::unique_ptr<testsupport::TempFolder> sFolder;
  static inline std::unique_ptr<childcheck::ScopedEnv> sLocPath;
};

TEST_F(CommaCLocale, FormatAndParseKeepTheFullStop) { ExpectFormatsAndParses("comma C locale"); }
} // namespace
