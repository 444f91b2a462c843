#include "reticle/IconResolver.hpp"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>
#include <QStyle>
#include <functional>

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

// A picture kept in Qt's pixmap cache, which drops the least used ones once it is full.
QPixmap cachedPixmap(const QString& key, const std::function<QPixmap()>& make) {
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = make();
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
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

QIcon themeIcon(const QString& name, QStyle::StandardPixmap builtIn) {
    IconThemeSelection::applyOnce();
    return themedIcon({name}, {}, builtIn);
}

QPixmap iconPixmap(const IconRef& icon, const QSize& size, qreal pixelRatio) {
    IconThemeSelection::applyOnce();
    const QString name = QString::fromStdString(icon.name);
    const QString sizeKey = ':' + QString::number(size.width()) + 'x' +
                            QString::number(size.height()) + '@' + QString::number(pixelRatio);
    if (!QDir::isAbsolutePath(name)) {
        // Qt keeps each theme icon it looked up with the file it decoded at the file's own
        // size: a theme that scales one large picture to every size (512 pixels for a 70-pixel
        // cell) would keep a mebibyte per icon for as long as the program runs. The picture is
        // made from a copy of the icon of its own, which goes with the call, and kept at the
        // size asked for.
        QString key = QStringLiteral("waypointer-theme-icon:") + QIcon::themeName() + ':' + name;
        for (const std::string& fallback : icon.fallbackNames) {
            key += ',' + QString::fromStdString(fallback);
        }
        return cachedPixmap(key + sizeKey, [&] {
            QIcon own = resolveIcon(icon);
            own.detach();
            return own.pixmap(size, pixelRatio);
        });
    }
    // The file's time and length are part of the key, so a changed file is read again.
    const QFileInfo file(name);
    const QString key = QStringLiteral("waypointer-icon:") + name + ':' +
                        QString::number(file.lastModified().toMSecsSinceEpoch()) + ':' +
                        QString::number(file.size());
    return cachedPixmap(key + sizeKey, [&] { return resolveIcon(icon).pixmap(size, pixelRatio); });
}

}  // namespace waypointer::linux_platform
