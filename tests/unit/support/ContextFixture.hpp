#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "model/ReticleSpecModel.hpp"
#include "settings/Defaults.hpp"
#include "shell/AppContext.hpp"
#include "testing/FakePlatform.hpp"

namespace waypointer::testing {

// A fresh context over fake platform services; tests seed the store before first use.
class ContextFixture : public ::testing::Test {
protected:
    AppContext& context() {
        if (!context_) {
            context_ = std::make_unique<AppContext>(fakes.platform(withReticleWindow));
        }
        return *context_;
    }

    void seedCells(const std::string& key, const nlohmann::json& cells) {
        fakes.store.seed(key, cells.dump());
    }

    // Installs an application as /apps/<id>.desktop.
    void install(const std::string& bundleId) {
        fakes.workspace.installedApps[bundleId] = "/apps/" + bundleId + ".desktop";
    }

    // The application files the workspace was asked to launch, in order.
    std::vector<std::string> launched() const {
        const std::string prefix = "openApplication ";
        std::vector<std::string> paths;
        for (const auto& call : fakes.workspace.calls) {
            if (call.rfind(prefix, 0) == 0) {
                paths.push_back(call.substr(prefix.size()));
            }
        }
        return paths;
    }

    static nlohmann::json appCell(const std::string& bundleId) {
        return {{"stringValue", bundleId}, {"type", 0}};
    }

    FakePlatform fakes;
    bool withReticleWindow = true;

private:
    std::unique_ptr<AppContext> context_;
};

}  // namespace waypointer::testing
