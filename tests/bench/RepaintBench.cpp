// The panel's repaint with eight cells whose icons are image files (desktop entries that give
// an icon's path): a selection change repaints the whole panel.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>

#include "icons/ImageManager.hpp"
#include "reticle/QtReticleWindow.hpp"

namespace {

using waypointer::Directional;
using waypointer::IconRef;
using waypointer::ImageManager;

// A detailed 512-pixel picture, like the large icons applications install.
void writeIcon(const QString& path, int seed) {
    QImage image(512, 512, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgba((x * seed) % 256, (y * 7 + seed) % 256, (x ^ y) % 256, 255));
        }
    }
    image.save(path);
}

void repaintWithFileIcons(benchmark::State& state) {
    QTemporaryDir folder;
    waypointer::linux_platform::QtReticleWindow window;
    int seed = 1;
    for (const Directional d : waypointer::outerDirectionals) {
        const QString path = folder.filePath(QString("icon-%1.png").arg(seed));
        writeIcon(path, seed++);
        window.setCellImage(d, ImageManager::iconImage(IconRef{path.toStdString()}));
    }
    QImage target(window.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::transparent);
        window.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(repaintWithFileIcons)->Unit(benchmark::kMillisecond);

}  // namespace
