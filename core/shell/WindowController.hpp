#pragma once

#include <memory>

#include "platform/Window.hpp"

namespace waypointer {

// A window the program keeps once made, with the controller of its content when the content
// has logic of its own. The content goes before the window it works on.
class WindowController {
public:
    class Content {
    public:
        virtual ~Content() = default;
    };

    explicit WindowController(std::unique_ptr<Window> window,
                              std::unique_ptr<Content> content = nullptr)
        : window_(std::move(window)), content_(std::move(content)) {}

    Window& window() const { return *window_; }
    Content* contentViewController() const { return content_.get(); }

private:
    std::unique_ptr<Window> window_;
    std::unique_ptr<Content> content_;
};

}  // namespace waypointer
