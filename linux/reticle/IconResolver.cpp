#include "reticle/IconResolver.hpp"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QStyle>

#include "reticle/IconThemeSelection.hpp"

namespace waypointer::linux_platform {

namespace {

// Qt's own pictures, present whatever themes are installed.
QIcon builtInIcon(QStyle::StandardPixmap pixmap) {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    return application ? application->style()->standardIcon(pixmap) : QIcon();
}

// The first of the names the theme in use has (with the themes it inherits, the fallback theme
// and hicolor), else the generic icon.
QIcon themedIcon(QStringList names, const QString& generic, QStyle::StandardPixmap builtIn) {
    names.append(generic);
    for (const QString& candidate : names) {
        if (!candidate.isEmpty()) {
            QIcon icon = QIcon::fromTheme(candidate);
            if (!icon.isNull()) {
                return icon;
            }
        }
    }
    return builtInIcon(builtIn);
}

}  // namespace

QIcon resolveIcon(const IconRef& icon) {
    IconThemeSelection::applyOnce();
    const QString name = QString::fromStdString(icon.name);
    if (QDir::isAbsolutePath(name)) {
        // QIcon accepts a missing or broken file and then draws nothing; check it first.
        if (QImageReader(name).canRead()) {
            return QIcon(name);
        }
        return themedIcon({}, QStringLiteral("text-x-generic"), QStyle::SP_FileIcon);
    }
    QStringList names{name};
    for (const std::string& fallback : icon.fallbackNames) {
        names.append(QString::fromStdString(fallback));
    }
    return themedIcon(names, QStringLiteral("application-x-executable"), QStyle::SP_FileIcon);
}

}  // namespace waypointer::linux_platform
