#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ReplaceWindow.hpp"

namespace waypointer::testing {

// Records the window's column and lets a test answer a panel the way a person would.
class FakeReplaceWindow : public ReplaceWindow {
public:
    struct View {
        ViewId id = 0;
        bool isSeparator = false;
        PanelActions actions;
        std::string question;
        bool applyAllHidden = false;
        bool applyAllOn = false;
    };
    enum class Button { keepBoth, stop, replace };

    ViewId appendPanel(PanelActions actions) override;
    ViewId appendSeparator() override;
    void removeView(ViewId view) override;
    void setQuestion(ViewId panel, const std::string& text) override;
    void setApplyAllHidden(ViewId panel, bool hidden) override;
    bool isApplyAllOn(ViewId panel) const override;
    void present() override;
    void close() override;

    // The column top to bottom, "panel" or "separator" for each view.
    std::vector<std::string> layout() const;
    // The panel at `index`, counting panels only from the top.
    View& panel(std::size_t index);
    void setApplyAll(std::size_t panelIndex, bool on) { panel(panelIndex).applyAllOn = on; }
    void press(std::size_t panelIndex, Button button);

    std::vector<View> column;
    bool isVisible = false;
    int presentCount = 0;
    int closeCount = 0;

private:
    View& find(ViewId id);
    const View& find(ViewId id) const;

    ViewId nextId_ = 1;
};

}  // namespace waypointer::testing
