/*
 * Creates an anonymous memory file, maps it for painting and offers the same memory to the
 * compositor as a buffer. A failure on the way leaves buffer_ null, which isValid reports.
 * attachTo marks the buffer busy, and the compositor's release event clears that.
 */
#include "wayland/ShmBuffer.hpp"

#include <sys/mman.h>
#include <unistd.h>

namespace waypointer::linux_platform {

const wl_buffer_listener ShmBuffer::listener = {
    .release = [](void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy_ = false; },
};

// QImage's premultiplied ARGB32 is, in memory, what WL_SHM_FORMAT_ARGB8888 means: both are
// 32-bit words in native byte order with alpha in the high byte.
ShmBuffer::ShmBuffer(wl_shm* shm, const QSize& pixels) {
    if (pixels.isEmpty()) {
        return;
    }
    // Four bytes a pixel and no padding between rows: 100 by 50 pixels give a stride of 400 and
    // 20000 bytes.
    const int stride = pixels.width() * 4;
    bytes_ = static_cast<std::size_t>(stride) * static_cast<std::size_t>(pixels.height());
    const int fd = memfd_create("waypointer-panel", MFD_CLOEXEC);
    if (fd < 0) {
        return;
    }
    // The new file is empty and must be given its size before it is mapped. If that fails, memory_
    // is still null, hence both checks below.
    if (ftruncate(fd, static_cast<off_t>(bytes_)) == 0) {
        memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    if (memory_ == MAP_FAILED || memory_ == nullptr) {
        // MAP_FAILED is not null, so it is cleared to keep the destructor from unmapping it.
        memory_ = nullptr;
        close(fd);
        return;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes_));
    buffer_ = wl_shm_pool_create_buffer(pool, 0, pixels.width(), pixels.height(), stride,
                                        WL_SHM_FORMAT_ARGB8888);
    // The buffer keeps the pool's memory alive and the mapping outlasts the descriptor, so neither
    // is needed any longer.
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(buffer_, &listener, this);
    // New memory is zero: transparent black.
    image_ = QImage(static_cast<uchar*>(memory_), pixels.width(), pixels.height(), stride,
                    QImage::Format_ARGB32_Premultiplied);
}

ShmBuffer::~ShmBuffer() {
    if (buffer_) {
        wl_buffer_destroy(buffer_);
    }
    if (memory_) {
        munmap(memory_, bytes_);
    }
}

void ShmBuffer::attachTo(wl_surface* surface) {
    wl_surface_attach(surface, buffer_, 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, image_.width(), image_.height());
    busy_ = true;
}

}  // namespace waypointer::linux_platform
