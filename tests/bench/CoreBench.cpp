// The core's hot paths over the fake platform: what one pointer event costs while the panel
// shows, what a cell's picture costs built and reused, and naming a dropped file in a folder
// full of its copies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "files/FileUtil.hpp"
#include "files/ReplaceDialog.hpp"
#include "icons/ImageManager.hpp"
#include "reticle/ReticleManager.hpp"
#include "shell/AppContext.hpp"
#include "support/TemporaryFolder.hpp"
#include "testing/FakePlatform.hpp"

namespace {

using waypointer::Action;
using waypointer::ActionType;
using waypointer::AppContext;
using waypointer::testing::FakePlatform;

// A main set with an application in each outer cell, as most people configure it.
struct SummonedPanel {
    SummonedPanel() {
        nlohmann::json cells = {{"id", 0}};
        for (const char* cell : {"t", "tr", "r", "br", "b", "bl", "l", "tl"}) {
            const std::string id = std::string("app-") + cell;
            cells[cell] = {{"stringValue", id}, {"type", 0}};
            fakes.workspace.installedApps[id] = "/apps/" + id + ".desktop";
        }
        fakes.store.seed("mainReticleSpec", cells.dump());
        context = std::make_unique<AppContext>(fakes.platform());
        manager = context->makeReticleManager();
        fakes.pointer.location = {500, 500};
        manager->showReticle(0);
    }

    FakePlatform fakes;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<waypointer::ReticleManager> manager;
};

// Events 1 pixel apart on a circle 60 points from the centre: most stay in their cell, and
// the selection moves round all eight.
void pointerMoved(benchmark::State& state) {
    SummonedPanel panel;
    double angle = 0;
    for (auto _ : state) {
        angle += 1.0 / 60;
        const double x = 500 + 60 * std::cos(angle);
        const double y = 500 + 60 * std::sin(angle);
        panel.fakes.pointer.location = {x, y};
        benchmark::DoNotOptimize(panel.manager->pointerMoved(x, y));
    }
}
BENCHMARK(pointerMoved);

// A folder cell: icon, two-letter label and tag dots.
struct FolderCell {
    FolderCell() {
        fakes.files.directories.insert(folder.stringValue);
        fakes.files.tags[folder.stringValue] = {"Red", "Blue"};
        context = std::make_unique<AppContext>(fakes.platform());
    }

    FakePlatform fakes;
    std::unique_ptr<AppContext> context;
    Action folder{"/home/user/Project Notes", ActionType::file};
};

void cellPictureCached(benchmark::State& state) {
    FolderCell cell;
    auto& images = cell.context->imageManager();
    images.cellImage(cell.folder);
    for (auto _ : state) {
        benchmark::DoNotOptimize(images.cellImage(cell.folder));
    }
}
BENCHMARK(cellPictureCached);

// The caches are emptied (allowed every 5 s of the queue's clock) before each build.
void cellPictureUncached(benchmark::State& state) {
    FolderCell cell;
    auto& images = cell.context->imageManager();
    for (auto _ : state) {
        state.PauseTiming();
        cell.fakes.queue.advance(waypointer::ImageManager::cacheTimeout + 1);
        images.renewCache(true);
        state.ResumeTiming();
        benchmark::DoNotOptimize(images.cellImage(cell.folder));
    }
}
BENCHMARK(cellPictureUncached);

// "report.pdf" dropped on a folder that holds it and "report copy.pdf" ... "report copy 99.pdf".
void uniqueDestinationWith100Clashes(benchmark::State& state) {
    waypointer::testing::TemporaryFolder folder;
    folder.write("report.pdf", "");
    folder.write("report copy.pdf", "");
    for (int n = 2; n < 100; ++n) {
        folder.write("report copy " + std::to_string(n) + ".pdf", "");
    }
    FakePlatform fakes;
    waypointer::NotificationCenter notifications;
    waypointer::ReplaceDialog dialog{&fakes.replaceWindow};
    waypointer::FileUtil files({fakes.fileManager, fakes.background, fakes.log, fakes.queue,
                                notifications, dialog, fakes.alerts, fakes.mounts});
    for (auto _ : state) {
        benchmark::DoNotOptimize(files.uniqueDestination("report.pdf", folder.path("")));
    }
}
BENCHMARK(uniqueDestinationWith100Clashes)->Unit(benchmark::kMicrosecond);

}  // namespace
