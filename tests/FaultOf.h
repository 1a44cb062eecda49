#pragma once
// The fault an operation raises; a test failure if it raises none.

#include "FloatError.h"

#include <gtest/gtest.h>

#include <functional>

inline TFloatFault FaultOf(const std::function<void()>& Operation) {
  try {
    Operation();
  } catch (const EFloatError& Error) {
    return Error.Fault();
  }
  ADD_FAILURE() << "no fault raised";
  return TFloatFault::InvalidOperation;
}
