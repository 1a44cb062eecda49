#include "FloatError.h"
#include "FaultOf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

TEST(FloatError, EachFaultCarriesItsMessage) {
  EXPECT_STREQ(EFloatError(TFloatFault::DivisionByZero).what(), "Floating point division by zero");
  EXPECT_STREQ(EFloatError(TFloatFault::InvalidOperation).what(),
               "Invalid floating point operation");
  EXPECT_STREQ(EFloatError(TFloatFault::Overflow).what(), "Floating point overflow");
}

TEST(FloatError, CheckedOperationsRaiseTheRightFault) {
  const double Inf = std::numeric_limits<double>::infinity();
  const double Nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(FaultOf([] { CheckedDivide(1, 0); }), TFloatFault::DivisionByZero);
  EXPECT_EQ(FaultOf([] { CheckedDivide(-5, -0.0); }), TFloatFault::DivisionByZero);
  EXPECT_EQ(FaultOf([] { CheckedDivide(0, 0); }), TFloatFault::InvalidOperation);
  EXPECT_EQ(FaultOf([] { CheckedDivide(1e308, 1e-308); }), TFloatFault::Overflow);
  EXPECT_EQ(FaultOf([] { CheckedSqrt(-1e-300); }), TFloatFault::InvalidOperation);
  EXPECT_EQ(FaultOf([=] { CheckedResult(-Inf); }), TFloatFault::Overflow);
  EXPECT_EQ(FaultOf([=] { CheckedResult(Nan); }), TFloatFault::InvalidOperation);
  EXPECT_EQ(FaultOf([] { RoundToInt32(2147483647.5); }), TFloatFault::InvalidOperation);
  EXPECT_EQ(FaultOf([] { RoundToInt32(-2147483649.0); }), TFloatFault::InvalidOperation);
  EXPECT_EQ(FaultOf([=] { RoundToInt32(Nan); }), TFloatFault::InvalidOperation);

  EXPECT_EQ(CheckedDivide(1, 4), 0.25);
  EXPECT_EQ(CheckedSqrt(0.0), 0.0);
  EXPECT_EQ(CheckedResult(1e308), 1e308);
}

TEST(FloatError, RoundingTiesGoToEven) {
  const std::pair<double, int> Cases[] = {{0.5, 0},
                                          {1.5, 2},
                                          {2.5, 2},
                                          {-0.5, 0},
                                          {-1.5, -2},
                                          {-2.5, -2},
                                          {2.4999, 2},
                                          {2.5001, 3},
                                          {338.3333333, 338},
                                          {2147483647.4, 2147483647},
                                          {-2147483648.5, -2147483647 - 1}};
  for (const auto& [Value, Expected] : Cases)
    EXPECT_EQ(RoundToInt32(Value), Expected) << Value;
}

} // namespace
