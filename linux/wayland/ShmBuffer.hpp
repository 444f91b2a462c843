#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>

#include "wayland/WaylandProtocols.hpp"

namespace waypointer::linux_platform {

// A picture in memory shared with the compositor, painted through a QImage over that memory.
// The compositor reads it from the attach until it releases it, and it must not be painted
// meanwhile. It starts fully transparent.
class ShmBuffer {
public:
    ShmBuffer(wl_shm* shm, const QSize& pixels);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    // False when the memory could not be had; such a buffer is never attached.
    bool isValid() const { return buffer_ != nullptr; }
    bool isBusy() const { return busy_; }
    QSize size() const { return image_.size(); }
    QImage& image() { return image_; }
    // Attaches it to the surface for its next commit, damaged whole.
    void attachTo(wl_surface* surface);

private:
    static const wl_buffer_listener listener;

    wl_buffer* buffer_ = nullptr;
    void* memory_ = nullptr;
    std::size_t bytes_ = 0;
    QImage image_;
    bool busy_ = false;
};

}  // namespace waypointer::linux_platform
