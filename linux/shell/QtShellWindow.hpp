#pragma once

#include <QCloseEvent>
#include <QEvent>

#include "platform/Window.hpp"
#include "shell/QtTopLevelWindow.hpp"

namespace waypointer::linux_platform {

// An ordinary top-level window of the program behind one of the core's window ports: shown in
// front with the focus, hidden (and kept) when closed, and telling its delegate about both.
template <typename Port>
class QtShellWindow : public QtTopLevelWindow, public Port {
public:
    void showWindow() override { bringForward(); }
    bool isVisible() const override { return QWidget::isVisible(); }
    void setDelegate(WindowDelegate* delegate) override { delegate_ = delegate; }

protected:
    void closeEvent(QCloseEvent* event) override {
        QWidget::closeEvent(event);
        if (event->isAccepted() && delegate_) {
            delegate_->windowWillClose(*this);
        }
    }

    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && isActiveWindow() && delegate_) {
            delegate_->windowDidBecomeKey(*this);
        }
    }

private:
    WindowDelegate* delegate_ = nullptr;
};

}  // namespace waypointer::linux_platform
