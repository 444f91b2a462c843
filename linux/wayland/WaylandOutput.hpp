#pragma once

#include <QRect>
#include <cstdint>
#include <functional>

#include "wayland/WaylandProtocols.hpp"

namespace waypointer::linux_platform {

// One monitor: its place and size in the compositor's logical coordinates (y down, the
// monitors side by side as the user arranged them) and its scale. The logical rectangle comes
// from xdg-output, since wl_output only knows modes in the monitor's own pixels.
class WaylandOutput {
public:
    // `changed` runs whenever the output has sent a complete new state.
    WaylandOutput(wl_output* output, std::uint32_t globalName, std::function<void()> changed);
    ~WaylandOutput();
    WaylandOutput(const WaylandOutput&) = delete;
    WaylandOutput& operator=(const WaylandOutput&) = delete;

    // Asks for the logical rectangle; until then the output is not ready.
    void describeWith(zxdg_output_manager_v1* manager);

    wl_output* get() const { return output_; }
    std::uint32_t globalName() const { return globalName_; }
    bool isReady() const { return !logicalRect_.isEmpty(); }
    QRect logicalRect() const { return logicalRect_; }
    // Buffer pixels per logical pixel: the panel is painted at this scale to stay sharp.
    int scale() const { return scale_; }

private:
    static const wl_output_listener outputListener;
    static const zxdg_output_v1_listener xdgOutputListener;
    void applyPending();

    wl_output* output_;
    std::uint32_t globalName_;
    std::function<void()> changed_;
    zxdg_output_v1* xdgOutput_ = nullptr;
    QRect logicalRect_;
    QRect pendingRect_;
    int scale_ = 1;
    int pendingScale_ = 1;
};

}  // namespace waypointer::linux_platform
