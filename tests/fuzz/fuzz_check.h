// What every fuzz target shares: a check that stops the run, so that the
// fuzzer keeps the input that broke a property as a crash and the corpus
// replay in the ordinary tests fails on it.
#pragma once

#include <cstdio>
#include <cstdlib>

#define TAVOLIN_FUZZ_CHECK(condition)                                                          \
  do {                                                                                         \
    if (!(condition)) {                                                                        \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                            \
    }                                                                                          \
  } while (false)
