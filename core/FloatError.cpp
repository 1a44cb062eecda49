#include "FloatError.h"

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

void RaiseFloatError(TFloatFault Fault) { throw EFloatError(Fault); }
