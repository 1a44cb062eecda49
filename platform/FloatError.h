#pragma once
// Floating-point faults as errors. The program never lets an infinity or a
// NaN travel on: each operation that can produce one goes through a checked
// helper here, which throws EFloatError carrying the fault and its message.

#include <cstdint>
#include <stdexcept>

enum class TFloatFault { DivisionByZero, InvalidOperation, Overflow };

// The user-visible text of a fault (without the full stop the box adds).
const char* FloatFaultMessage(TFloatFault Fault) noexcept;

class EFloatError : public std::runtime_error {
public:
  explicit EFloatError(TFloatFault Fault);
  TFloatFault Fault() const noexcept { return Kind; }

private:
  TFloatFault Kind;
};

// Returns Value if it is finite; an infinity is an overflow, a NaN an
// invalid operation. Use it on every result that may have left the range.
double CheckedResult(double Value);

// A / B. A zero divisor is a division by zero, or an invalid operation for 0/0.
double CheckedDivide(double A, double B);

// Square root; a negative argument is an invalid operation.
double CheckedSqrt(double X);

// Round to nearest, ties to even. A value outside the 32-bit range (or a
// NaN) is an invalid operation.
std::int32_t RoundToInt32(double X);
