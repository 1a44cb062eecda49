/*
 * Drives the number conversions with tables of text and expected values. Each row of the
 * real-number table goes through ParseReal, where an empty optional stands for refused text, and
 * then through TextToReal, which has to turn that refusal into zero. Integer parsing is checked at
 * both ends of its range, and RealToFixed for rounding first and for width second.
 */
#include "NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct TRealCase {
  const char* Name;
  std::string Text;
  std::optional<double> Expected;
};

// 2^20 = 1,048,576 sevens. It stands before RealCases because statics of one file are initialized
// in order, and two rows copy it.
const std::string Megabyte(1 << 20, '7');

const TRealCase RealCases[] = {
    {"integer", "-300", -300.0},
    {"plus", "+300", 300.0},
    {"leading spaces", "   12.5", 12.5},
    {"trailing spaces", "12.5  ", 12.5},
    {"fraction only", ".5", 0.5},
    {"point last", "5.", 5.0},
    {"exponent", "1.5E3", 1500.0},
    {"signed exponent", "25e-1", 2.5},
    {"negative zero", "-0", -0.0},
    {"empty", "", std::nullopt},
    {"spaces only", "   ", std::nullopt},
    {"comma separator", "12,5", std::nullopt},
    {"letters", "abc", std::nullopt},
    {"trailing junk", "300x", std::nullopt},
    {"sign only", "-", std::nullopt},
    {"point only", ".", std::nullopt},
    {"exponent without digits", "1e", std::nullopt},
    {"exponent sign only", "1e+", std::nullopt},
    {"double sign", "+-1", std::nullopt},
    {"hexadecimal", "0x10", std::nullopt},
    {"inf", "inf", std::nullopt},
    {"nan", "nan", std::nullopt},
    {"beyond the double range", "1e999", std::nullopt},
    {"beyond the range by digits", "1" + std::string(400, '0'), std::nullopt},
    {"below the double range", "-1e-999", -0.0},
    {"a megabyte of digits", Megabyte, std::nullopt},
    {"a megabyte of fraction", "0." + Megabyte, 0.7777777777777778},
    {"tab is not a space", "\t5", std::nullopt},
};

TEST(ParseReal, FollowsTheEditGrammar) {
  for (const TRealCase& Case : RealCases) {
    SCOPED_TRACE(Case.Name);
    const auto Parsed = ParseReal(Case.Text);
    // ASSERT leaves the test here, so an empty Parsed is never dereferenced below.
    ASSERT_EQ(Parsed.has_value(), Case.Expected.has_value()) << '"' << Case.Text << '"';
    if (Case.Expected) {
      EXPECT_EQ(*Parsed, *Case.Expected);
      // -0.0 == 0.0 holds, so only the sign bit tells whether "-0" and "-1e-999" kept their minus.
      EXPECT_EQ(std::signbit(*Parsed), std::signbit(*Case.Expected));
    }
    // What the window fields make of it: invalid text counts as zero.
    EXPECT_EQ(TextToReal(Case.Text), Case.Expected.value_or(0.0));
  }
}

TEST(ParseInteger, TakesWholeNumbersInTheThirtyTwoBitRange) {
  EXPECT_EQ(ParseInteger("20"), 20);
  EXPECT_EQ(ParseInteger(" +5 "), 5);
  EXPECT_EQ(ParseInteger("-3"), -3);
  EXPECT_EQ(ParseInteger("2147483647"), 2147483647);
  // Written as a subtraction because 2147483648 alone does not fit an int.
  EXPECT_EQ(ParseInteger("-2147483648"), -2147483647 - 1);
  for (const char* Invalid : {"", "+", "-", "+-1", "2147483648", "1.5", "12a", "1e2", "0x1"})
    EXPECT_FALSE(ParseInteger(Invalid).has_value()) << Invalid;
}

struct TFixedCase {
  const char* Name;
  double Value;
  const char* Expected;
};

TEST(RealToFixed, TwoDecimalsHalfAwayFromZero) {
  // 0.125 and 0.375 are exact in binary and so true ties: rounding half to even would give 0.12
  // for the first.
  const TFixedCase Cases[] = {
      {"default_top", 406.0, "406.00"},
      {"narrower_window", 254.5, "254.50"},
      {"exact_half_up", 0.125, "0.13"},
      {"exact_half_negative", -0.125, "-0.13"},
      {"exact_half_odd", 0.375, "0.38"},
      // 2.675 is stored as 2.67499999999999982236431605997495353221893310546875
      {"below_half_in_binary", 2.675, "2.67"},
      // 0.005 is stored slightly above the half
      {"above_half_in_binary", 0.005, "0.01"},
      {"negative_rounds_to_zero", -0.001, "-0.00"},
      {"zero", 0.0, "0.00"},
      {"carry_into_new_digit", 9.999, "10.00"},
      {"huge", 1e20, "100000000000000000000.00"},
      {"tiny", 5e-324, "0.00"}};
  for (const TFixedCase& Case : Cases)
    EXPECT_EQ(RealToFixed(Case.Value, 2, 4), Case.Expected) << Case.Name;
}

TEST(RealToFixed, PadsToTheMinimumWidth) {
  EXPECT_EQ(RealToFixed(7, 0, 4), "   7");
  // -7.5 is a tie too and goes to -8; two characters are padded with two spaces in front.
  EXPECT_EQ(RealToFixed(-7.5, 0, 4), "  -8");
  EXPECT_EQ(RealToFixed(1e308, 2, 4).size(), 309u + 3u);
}

} // namespace
