#include "reticle/IconResolver.hpp"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>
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

QPixmap iconPixmap(const IconRef& icon, const QSize& size, qreal pixelRatio) {
    const QString name = QString::fromStdString(icon.name);
    if (!QDir::isAbsolutePath(name)) {
        // Qt's theme icons keep their own cache.
        return resolveIcon(icon).pixmap(size, pixelRatio);
    }
    // The file's time and length are part of the key, so a changed file is read again; Qt's
    // pixmap cache drops the least used pictures once it is full.
    const QFileInfo file(name);
    const QString key = QStringLiteral("waypointer-icon:") + name + ':' +
                        QString::number(file.lastModified().toMSecsSinceEpoch()) + ':' +
                        QString::number(file.size()) + ':' + QString::number(size.width()) + 'x' +
                        QString::number(size.height()) + '@' + QString::number(pixelRatio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = resolveIcon(icon).pixmap(size, pixelRatio);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

}  // namespace waypointer::linux_platform
