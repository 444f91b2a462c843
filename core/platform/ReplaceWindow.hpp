#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace waypointer {

// The window that asks what to do with moved items whose names are already taken: a column
// of panels, one per drop, with a separator between neighbouring panels. Each panel has a
// question, an "Apply to all" checkbox and the buttons Keep Both, Merge (only where the
// question offers it), Stop and Replace. Closing the window, by its close button or Escape,
// answers Stop for every panel.
class ReplaceWindow {
public:
    using ViewId = std::uint64_t;

    struct PanelActions {
        std::function<void()> keepBoth;
        std::function<void()> merge;
        std::function<void()> stop;
        std::function<void()> replace;
    };

    enum class Button { keepBoth, merge, stop, replace };

    struct Question {
        // "A file named “x.txt” already exists in “Projects”."
        std::string text;
        // What each of the two is and holds, and what the answers would do.
        std::string details;
        bool offersMerge = false;
        // The button Return presses, which never takes an existing item's place.
        Button defaultButton = Button::keepBoth;

        bool operator==(const Question&) const = default;
    };

    virtual ~ReplaceWindow() = default;

    // Appends to the bottom of the column.
    virtual ViewId appendPanel(PanelActions actions) = 0;
    virtual ViewId appendSeparator() = 0;
    virtual void removeView(ViewId view) = 0;

    virtual void setQuestion(ViewId panel, const Question& question) = 0;
    virtual void setApplyAllHidden(ViewId panel, bool hidden) = 0;
    virtual bool isApplyAllOn(ViewId panel) const = 0;

    // Shows the window in front of every other window and gives it the keyboard focus.
    virtual void present() = 0;
    // Hides the window; its column is empty by then.
    virtual void close() = 0;
};

}  // namespace waypointer
