#pragma once

#include <QProcess>
#include <initializer_list>

namespace waypointer::testing {

// The test injector's virtual keyboard (and pointer) on the session's seat, kept for the
// whole test: a seat whose devices come and go would drop held keys.
class VirtualInput {
public:
    VirtualInput();
    ~VirtualInput();
    VirtualInput(const VirtualInput&) = delete;
    VirtualInput& operator=(const VirtualInput&) = delete;

    // Presses the keys (evdev codes) in order, then lets them go in `releaseOrder`; returns
    // once the compositor has taken every event.
    void chord(std::initializer_list<int> pressOrder, std::initializer_list<int> releaseOrder);

private:
    void send(const QByteArray& command);
    // A round trip through the compositor.
    void sync();

    QProcess injector_;
};

}  // namespace waypointer::testing
