// Listing the installed applications as the preferences' catalogue scans them, over the
// machine's desktop entries plus a folder of generated ones the size of a full desktop's. GIO
// reads the entries at its first listing and keeps them (watched) after, so the first listing
// is measured on its own.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QTextStream>
#include <cstdlib>

#include "workspace/GioApplicationCatalogue.hpp"

namespace {

constexpr int generatedEntries = 400;

// Entries with a localized name each, as installed applications carry them.
void writeEntries(const QString& folder) {
    for (int index = 0; index < generatedEntries; ++index) {
        QFile file(QStringLiteral("%1/bench.application%2.desktop").arg(folder).arg(index));
        file.open(QIODevice::WriteOnly);
        QTextStream(&file) << "[Desktop Entry]\nType=Application\nName=Application " << index
                           << "\nName[de]=Anwendung " << index << "\nExec=/bin/true %F\n"
                           << "Icon=utilities-terminal\nCategories=Utility;\n";
    }
}

void listApplications(benchmark::State& state) {
    const waypointer::linux_platform::GioApplicationCatalogue catalogue;
    std::size_t listed = 0;
    for (auto _ : state) {
        listed = catalogue.installedApplications().size();
    }
    state.counters["applications"] = static_cast<double>(listed);
}
BENCHMARK(listApplications)->Name("firstListing")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(listApplications)->Name("laterListing")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir dataHome;
    QDir(dataHome.path()).mkpath(QStringLiteral("applications"));
    writeEntries(dataHome.filePath(QStringLiteral("applications")));
    // Before GIO's first call, which reads the variable once.
    setenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit().constData(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
