#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "apps/InstalledApp.hpp"
#include "graphics/Image.hpp"

namespace waypointer {

// The source of the app list's rows, and what the user does in the list.
class AppListViewDelegate {
public:
    virtual ~AppListViewDelegate() = default;

    virtual std::size_t numberOfRows() const = 0;
    // The application of a row below numberOfRows(), and its icon.
    virtual const InstalledApp& app(std::size_t row) const = 0;
    virtual Image icon(std::size_t row) const = 0;

    virtual void searchChanged(const std::string& text) = 0;
    // A double-click on a row.
    virtual void openSelectedApp() = 0;
    // A key pressed in the list: the characters it types and its virtual key code. False hands
    // it on to the list's own handling.
    virtual bool keyDown(const std::string& characters, std::int64_t keyCode) = 0;
};

// The window that lists the installed applications, to drag onto position buttons or to open.
// Each row shows an application's icon and name; dragging a row carries its application file.
class AppListView {
public:
    virtual ~AppListView() = default;

    virtual void setDelegate(AppListViewDelegate* delegate) = 0;
    // The rows changed: the view reads them again.
    virtual void reloadData() = 0;
    virtual std::optional<std::size_t> selectedRow() const = 0;
};

}  // namespace waypointer
