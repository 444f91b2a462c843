/*
 * Counts terminate requests instead of ending the process running the test.
 */
#pragma once

#include "platform/Application.hpp"

namespace waypointer::testing {

class FakeApplication : public Application {
public:
    void terminate() override { ++terminations; }

    int terminations = 0;
};

}  // namespace waypointer::testing
