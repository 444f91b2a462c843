#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <initializer_list>

namespace waypointer::testing_support {

// The test's one virtual pointer and keyboard on the Wayland session (the injector tool):
// every command returns once the compositor has handled it. Ended with the test.
class WaylandInjector {
public:
    // `layout` is the size of the rectangle around all outputs, which absolute moves span.
    explicit WaylandInjector(const QSize& layout);
    ~WaylandInjector();
    WaylandInjector(const WaylandInjector&) = delete;
    WaylandInjector& operator=(const WaylandInjector&) = delete;

    // Once both devices exist; false when the tool could not make them.
    bool isReady();
    // The pointer to a place of the whole layout, in the compositor's logical pixels.
    bool moveTo(int x, int y);
    // Linux key codes (KEY_LEFTALT ...) and button codes (BTN_LEFT ...).
    bool key(int code, bool pressed);
    bool button(int code, bool pressed);
    // Presses the keys in order, then lets them go in `releaseOrder`.
    bool chord(std::initializer_list<int> pressOrder, std::initializer_list<int> releaseOrder);

private:
    bool send(const QString& command);
    QByteArray nextLine();

    QProcess process_;
};

}  // namespace waypointer::testing_support
