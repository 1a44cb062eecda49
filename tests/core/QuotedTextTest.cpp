#include "QuotedText.h"

#include <gtest/gtest.h>

namespace {

TEST(QuotedText, ControlCharactersAndBrokenUtf8AreEscaped) {
  const std::pair<std::string, std::string> Cases[] = {
      {"plain 1.5e3", "'plain 1.5e3'"},
      {"\x1b[31mred", "'\\x1b[31mred'"},                 // an escape sequence
      {"tab\there\r\n", "'tab\\x09here\\x0d\\x0a'"},    // line breaks cannot split a message
      {"caf\xc3\xa9 \xe2\x82\xac", "'caf\xc3\xa9 \xe2\x82\xac'"}, // UTF-8 stays
      {"\xc2\x9b" "2J", "'\\xc2\\x9b2J'"},               // a C1 control (CSI)
      {"bad\xff\xc3", "'bad\\xff\\xc3'"},                // not UTF-8, cut short
      {"\xc0\xaf", "'\\xc0\\xaf'"},                      // an overlong form
      {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},             // a surrogate
      {"back\\slash", "'back\\\\slash'"},
      {"", "''"},
  };
  for (const auto& [Text, Expected] : Cases)
    EXPECT_EQ(QuotedText(Text), Expected) << Expected;
}

TEST(QuotedText, LongTextIsCutByCharacters) {
  EXPECT_EQ(QuotedText(std::string(50, 'x'), 40), "'" + std::string(40, 'x') + "...'");
  EXPECT_EQ(QuotedText(std::string(40, 'x'), 40), "'" + std::string(40, 'x') + "'");
  // Three characters of two bytes each, cut after two: never inside one.
  EXPECT_EQ(QuotedText("\xc3\xa9\xc3\xa9\xc3\xa9", 2), "'\xc3\xa9\xc3\xa9...'");
  EXPECT_EQ(EscapedText("dir/\x1b.bpt"), "dir/\\x1b.bpt");
}

} // namespace
