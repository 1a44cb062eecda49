#include "FloatError.h"

#include <cmath>

const char* FloatFaultMessage(TFloatFault Fault) noexcept {
  switch (Fault) {
  case TFloatFault::DivisionByZero: return "Floating point division by zero";
  case TFloatFault::InvalidOperation: return "Invalid floating point operation";
  case TFloatFault::Overflow: return "Floating point overflow";
  }
  return "Invalid floating point operation";
}

EFloatError::EFloatError(TFloatFault Fault)
    : std::runtime_error(FloatFaultMessage(Fault)), Kind(Fault) {}

double CheckedResult(double Value) {
  if (std::isnan(Value))
    throw EFloatError(TFloatFault::InvalidOperation);
  if (std::isinf(Value))
    throw EFloatError(TFloatFault::Overflow);
  return Value;
}

double CheckedDivide(double A, double B) {
  if (B == 0.0) {
    if (A == 0.0 || std::isnan(A))
      throw EFloatError(TFloatFault::InvalidOperation);
    throw EFloatError(TFloatFault::DivisionByZero);
  }
  return CheckedResult(A / B);
}

double CheckedSqrt(double X) {
  if (!(X >= 0.0))
    throw EFloatError(TFloatFault::InvalidOperation);
  return CheckedResult(std::sqrt(X));
}

std::int32_t RoundToInt32(double X) {
  // nearbyint rounds in the default mode, to nearest with ties to even.
  const double R = std::nearbyint(X);
  // Compare in double: both bounds are exact there, and a NaN fails both.
  if (!(R >= -2147483648.0 && R <= 2147483647.0))
    throw EFloatError(TFloatFault::InvalidOperation);
  return static_cast<std::int32_t>(R);
}
