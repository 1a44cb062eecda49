#pragma once
// Conversions between text and numbers, independent of the locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A decimal real number: leading spaces, optional sign, digits with an
// optional "." and fraction (at least one digit in all), optional exponent
// ("E" or "e", optional sign, digits), trailing spaces. "." is the separator
// whatever the locale. Returns nothing for any other text, and for a number
// beyond the double range, so no text ever yields an infinity or a NaN.
// A number too small for a double reads as zero.
std::optional<double> ParseReal(std::string_view Text);

// Whether Text has the form of a decimal real number (as ParseReal reads
// it), whatever its magnitude: tells "not a number" from "out of range".
bool IsRealText(std::string_view Text);

// What an edit field's text is worth: the number, 0 for empty text, and 0
// for text that is not a valid number.
double TextToReal(std::string_view Text);

// A whole number in the 32-bit range: spaces around, optional sign, digits.
std::optional<std::int32_t> ParseInteger(std::string_view Text);

// Value in fixed-point notation with Decimals digits after ".", rounded half
// away from zero on the exact binary value, a "-" for any negative value
// (so -0.001 gives "-0.00"), padded with spaces on the left to MinWidth.
// Value must be finite.
std::string RealToFixed(double Value, int Decimals, int MinWidth);
