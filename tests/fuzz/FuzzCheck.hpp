#pragma once

#include <cstdio>
#include <cstdlib>

namespace waypointer::fuzzing {

// Ends the run when a property does not hold, so that libFuzzer keeps the input that broke it.
inline void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

}  // namespace waypointer::fuzzing
