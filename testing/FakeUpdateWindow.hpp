/*
 * Collects update reports in the order shown and gives a report a stream form, so a test can print
 * one as readable text, with "-" where it has no download page.
 */
#pragma once

#include <ostream>
#include <vector>

#include "platform/UpdateWindow.hpp"

namespace waypointer {

inline std::ostream& operator<<(std::ostream& out, const UpdateReport& report) {
    return out << "{" << report.headline << " | " << report.details << " | "
               << report.downloadPage.value_or("-") << "}";
}

}  // namespace waypointer

namespace waypointer::testing {

// Keeps every report shown.
class FakeUpdateWindow : public UpdateWindow {
public:
    void show(const UpdateReport& report) override { shown.push_back(report); }

    std::vector<UpdateReport> shown;
};

}  // namespace waypointer::testing
