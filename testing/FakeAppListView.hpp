#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/AppListView.hpp"

namespace waypointer::testing {

// Reads its rows from the delegate whenever told to reload, as a list view would.
class FakeAppListView : public AppListView {
public:
    void setDelegate(AppListViewDelegate* d) override { delegate = d; }
    void reloadData() override {
        ++reloads;
        names.clear();
        for (std::size_t row = 0; delegate && row < delegate->numberOfRows(); ++row) {
            names.push_back(delegate->app(row).name);
        }
    }
    std::optional<std::size_t> selectedRow() const override { return selection; }

    AppListViewDelegate* delegate = nullptr;
    std::vector<std::string> names;
    int reloads = 0;
    std::optional<std::size_t> selection;
};

}  // namespace waypointer::testing
