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
        Question question;
        bool applyAllHidden = false;
        bool applyAllOn = false;
    };

    ViewId appendPanel(PanelActions actions) override;
    ViewId appendSeparator() override;
    void removeView(ViewId view) override;
    void setQuestion(ViewId panel, const Question& question) override;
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
    // The button Return presses.
    void pressReturn(std::size_t panelIndex) {
        press(panelIndex, panel(panelIndex).question.defaultButton);
    }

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
