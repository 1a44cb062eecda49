#pragma once
// Outside text (a file's field, a file name, an option's value) as it may
// appear in a message: control characters and bytes that are not UTF-8 are
// shown escaped (\x1b), so that no text can send escape sequences to a
// terminal or break a message box's line; a backslash is shown doubled.

#include <cstddef>
#include <string>
#include <string_view>

std::string EscapedText(std::string_view Text);

// Text escaped, cut after MaxCharacters characters ("..." marks the cut),
// in single quotes.
std::string QuotedText(std::string_view Text, std::size_t MaxCharacters = 40);
