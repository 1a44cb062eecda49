#pragma once
// A broken property stops the fuzzer at once, with the input that broke it.

#include <cstdio>
#include <cstdlib>

#define FUZZ_REQUIRE(Condition)                                                                    \
  do {                                                                                             \
    if (!(Condition)) {                                                                            \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #Condition);        \
      std::abort();                                                                                \
    }                                                                                              \
  } while (false)
