#pragma once
// Floating-point faults as errors. The program never lets an infinity or a
// NaN travel on: each operation that can produce one goes through a checked
// helper here, which throws EFloatError carrying the fault and its message.
// The helpers are inline: they sit on the picture's hot path, and the
// checks cost a compare each.

#include <cmath>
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

[[noreturn]] void RaiseFloatError(TFloatFault Fault);

// Returns Value if it is finite; an infinity is an overflow, a NaN an
// invalid operation. Use it on every result that may have left the range.
inline double CheckedResult(double Value) {
  if (!std::isfinite(Value)) [[unlikely]]
    RaiseFloatError(std::isnan(Value) ? TFloatFault::InvalidOperation : TFloatFault::Overflow);
  return Value;
}

// A / B. A zero divisor is a division by zero, or an invalid operation for 0/0.
inline double CheckedDivide(double A, double B) {
  if (B == 0.0) [[unlikely]]
    RaiseFloatError(A == 0.0 || std::isnan(A) ? TFloatFault::InvalidOperation
                                              : TFloatFault::DivisionByZero);
  return CheckedResult(A / B);
}

// Square root; a negative argument is an invalid operation.
inline double CheckedSqrt(double X) {
  if (!(X >= 0.0)) [[unlikely]]
    RaiseFloatError(TFloatFault::InvalidOperation);
  return CheckedResult(std::sqrt(X));
}

// Round to nearest, ties to even. A value outside the 32-bit range (or a
// NaN) is an invalid operation.
inline std::int32_t RoundToInt32(double X) {
  // Below 2^51 in magnitude, adding and subtracting 1.5 * 2^52 leaves X
  // rounded to an integer in the current mode (to nearest, ties to even),
  // as nearbyint would, without a library call. Anything larger is far
  // outside the 32-bit range; a NaN fails the test as well.
  if (!(std::fabs(X) < 0x1p51)) [[unlikely]]
    RaiseFloatError(TFloatFault::InvalidOperation);
  constexpr double Shift = 0x1.8p52;
  const double R = (X + Shift) - Shift; // IEEE arithmetic: not folded away
  if (!(R >= -2147483648.0 && R <= 2147483647.0)) [[unlikely]]
    RaiseFloatError(TFloatFault::InvalidOperation);
  return static_cast<std::int32_t>(R);
}
