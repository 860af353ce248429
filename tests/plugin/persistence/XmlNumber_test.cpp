/*
 * Pins the locale-independent number helpers for preset text. FormatXmlDouble must match printf's
 * %f in the C locale. ParseXmlDouble must read a leading number the way scanf would, but refuse
 * non-finite results.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "plugin/persistence/XmlNumber.h"

namespace
{
TEST(XmlNumber, FormatsSixDecimalsWithAPoint)
{
  // The rows show rounding to six places: 1e-7 becomes 0.000000, 6e-7 rounds up to 0.000001, and
  // -1e-9 keeps its minus sign.
  const std::pair<double, const char*> rows[] = {
    {1.0, "1.000000"},   {-0.1, "-0.100000"}, {100.0, "100.000000"}, {0.0, "0.000000"},
    {-60.0, "-60.000000"}, {2.75, "2.750000"}, {1e-7, "0.000000"}, {0.0000006, "0.000001"}, {-1e-9, "-0.000000"}, {1e20, "100000000000000000000.000000"},
  };
  for (const auto& [v, text] : rows)
  {
    EXPECT_EQ(FormatXmlDouble(v), text) << v;
    // The same text printf gives in the C locale.
    char buf[64];
    // This comparison relies on the C locale, which is the locale a program starts in.
    std::snprintf(buf, sizeof(buf), "%f", v);
    EXPECT_EQ(FormatXmlDouble(v), buf);
  }
}

TEST(XmlNumber, ParsesTheLeadingNumberLikeScanf)
{
  struct Row
  {
    const char* text;
    bool ok;
    double value;
  };
  // Leading blanks are skipped and trailing text is ignored, so -6.5dB gives -6.5 and 1,5 stops at
  // the comma, giving 1. For 0xg only the 0 is read. NaN, infinities and out-of-range exponents
  // are refused.
  const Row rows[] = {
    {"1.5", true, 1.5},      {" \t-2", true, -2.0},   {"+3", true, 3.0},      {"-6.5dB", true, -6.5},
    {"1,5", true, 1.0},      {".5", true, 0.5},       {"1e2", true, 100.0},   {"0x10", true, 16.0},
    {"0xg", true, 0.0},      {"", false, 0},          {"abc", false, 0},      {"--1", false, 0},
    {"+-1", false, 0},       {"nan", false, 0},       {"-inf", false, 0},     {"infinity", false, 0},
    {"1e999", false, 0},     {"-1e999", false, 0},
  };
  for (const Row& r : rows)
  {
    double v = -123.0;
    EXPECT_EQ(ParseXmlDouble(r.text, v), r.ok) << '"' << r.text << '"';
    if (r.ok) { EXPECT_DOUBLE_EQ(v, r.value) << '"' << r.text << '"'; }
  }
  double v = 0;
  // A null text is refused as well.
  EXPECT_FALSE(ParseXmlDouble(nullptr, v));
}
} // namespace
