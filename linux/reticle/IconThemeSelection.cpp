#include "reticle/IconThemeSelection.hpp"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <QStandardPaths>

namespace waypointer::linux_platform::IconThemeSelection {

namespace {

const QString adwaita = QStringLiteral("Adwaita");
const QString hicolor = QStringLiteral("hicolor");

// Qt's own search paths plus the XDG icon folders, which some Qt platforms (offscreen,
// minimal) leave out.
QStringList iconFolders() {
    QStringList folders = QIcon::themeSearchPaths();
    QStringList xdg{QDir::homePath() + "/.icons"};
    xdg += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons",
                                     QStandardPaths::LocateDirectory);
    for (const QString& folder : xdg) {
        if (!folders.contains(folder)) {
            folders.append(folder);
        }
    }
    return folders;
}

bool isInstalled(const QString& theme) {
    if (theme.isEmpty()) {
        return false;
    }
    for (const QString& folder : iconFolders()) {
        if (QFileInfo::exists(folder + '/' + theme + "/index.theme")) {
            return true;
        }
    }
    return false;
}

// The user's settings come before the system's, GTK 4's before GTK 3's.
QString gtkIconThemeName() {
    for (const char* settingsFile : {"gtk-4.0/settings.ini", "gtk-3.0/settings.ini"}) {
        const QStringList files =
            QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation, settingsFile);
        for (const QString& file : files) {
            const QSettings settings(file, QSettings::IniFormat);
            const QString name =
                settings.value("Settings/gtk-icon-theme-name").toString().trimmed();
            if (!name.isEmpty()) {
                return name;
            }
        }
    }
    return {};
}

}  // namespace

QString preferredTheme() {
    for (const QString& theme : {gtkIconThemeName(), adwaita}) {
        if (isInstalled(theme)) {
            return theme;
        }
    }
    return hicolor;
}

void applyOnce() {
    static const bool applied = [] {
        if (!QIcon::themeName().isEmpty() && QIcon::themeName() != hicolor) {
            return false;
        }
        QIcon::setThemeSearchPaths(iconFolders());
        const QString theme = preferredTheme();
        // Generic icons missing from a sparse theme still come from a complete one. The
        // fallback joins a theme's parents when the theme loads, so it is set first.
        if (theme != adwaita && isInstalled(adwaita)) {
            QIcon::setFallbackThemeName(adwaita);
        }
        QIcon::setThemeName(theme);
        return true;
    }();
    (void)applied;
}

}  // namespace waypointer::linux_platform::IconThemeSelection
