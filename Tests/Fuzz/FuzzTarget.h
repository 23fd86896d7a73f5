#pragma once
// Each harness defines the libFuzzer entry point. Built with clang and -fsanitize=fuzzer
// (tools/fuzz) libFuzzer drives it; in the ordinary build ReplayMain.cpp feeds it the files of
// its corpus, so an input that once failed keeps being tried.
//
// A harness answers 0, and calls std::abort() when a property of the code fails (a sanitizer
// reports memory errors and undefined behaviour itself).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Stops the run with the property that failed.
#define FUZZ_EXPECT(condition)                                                                      \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            std::fprintf(stderr, "%s:%d: expected %s\n", __FILE__, __LINE__, #condition);          \
            std::abort();                                                                           \
        }                                                                                           \
    } while (false)
