#pragma once
// Conversions between text and numbers, independent of the locale: the
// one place where the program reads and writes decimal numbers (fields,
// patch files, fitted windows, vector files, the renderer's options).

#include <cstddef>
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

// A count: a decimal integer of digits only. Values above Limit read as
// Limit + 1: they are refused either way, and nothing is allocated for them.
bool ParseCount(std::string_view Field, std::size_t Limit, std::size_t& Value);

// Value in fixed-point notation with Decimals digits after ".", rounded half
// away from zero on the exact binary value, a "-" for any negative value
// (so -0.001 gives "-0.00"), padded with spaces on the left to MinWidth.
// Value must be finite.
std::string RealToFixed(double Value, int Decimals, int MinWidth);

// The shortest decimal text that reads back as exactly Value (finite), as
// std::to_chars writes it: "0.1", "-150", "1e+300".
void AppendShortest(std::string& Out, double Value);
std::string ShortestText(double Value);

// Value rounded to three decimals (correctly, on the exact binary value,
// ties to even), without needless zeros or a "-" on zero: "12.5", "-3",
// "0.062". A thousandth of a pixel is below anything a zoom shows, so
// vector files write their coordinates so. Value must be finite.
void AppendThousandths(std::string& Out, double Value);

// Value rounded towards +infinity (Up) or -infinity to at most 6
// significant digits, as a short decimal text ("-123.457", "0.00125",
// "1.5e+20") that ParseReal reads as a value on that side of Value.
// Raises an overflow (EFloatError) where no such text is within the double
// range.
std::string OutwardDecimal(double Value, bool Up);
