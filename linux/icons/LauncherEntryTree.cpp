#include "icons/LauncherEntryTree.hpp"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QXmlStreamReader>

namespace waypointer::linux_platform {

namespace {

const QString launcherEntry = QStringLiteral("com.canonical.Unity.LauncherEntry");
// Where publishers put their entries, one object per application below it.
const QString entriesPath = QStringLiteral("/com/canonical/unity/launcherentry");
const QString applicationScheme = QStringLiteral("application://");
const QString desktopSuffix = QStringLiteral(".desktop");
const QString entrySignature = QStringLiteral("sa{sv}");

QDBusMessage busCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

// The desktop-file ID without ".desktop" of an "application://ID.desktop" URI.
std::optional<std::string> applicationId(const QString& uri) {
    if (!uri.startsWith(applicationScheme) || !uri.endsWith(desktopSuffix) ||
        uri.size() <= applicationScheme.size() + desktopSuffix.size()) {
        return std::nullopt;
    }
    return uri
        .mid(applicationScheme.size(), uri.size() - applicationScheme.size() - desktopSuffix.size())
        .toStdString();
}

// The objects below the entries' path, and that path itself, that offer the entry interface,
// from its introspection data.
QStringList entryPaths(const QString& introspection) {
    QStringList paths;
    QXmlStreamReader xml(introspection);
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        ++depth;
        if (depth != 2) {
            continue;
        }
        const QString name = xml.attributes().value(QStringLiteral("name")).toString();
        if (xml.name() == QStringLiteral("node") && !name.isEmpty() && !name.contains('/')) {
            paths << entriesPath + '/' + name;
        } else if (xml.name() == QStringLiteral("interface") && name == launcherEntry) {
            paths << entriesPath;
        }
    }
    return paths;
}

}  // namespace

LauncherEntryTree::LauncherEntryTree(QDBusConnection bus) : bus_(std::move(bus)) {
    senders_.setConnection(bus_);
    senders_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&senders_, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString& sender) { dropSender(sender); });
}

LauncherEntryTree::~LauncherEntryTree() {
    stopWatching();
}

std::optional<DockElement> LauncherEntryTree::applicationElement() const {
    return bus_.isConnected() ? std::optional(root) : std::nullopt;
}

std::optional<std::vector<DockElement>> LauncherEntryTree::children(DockElement element) const {
    if (element == root) {
        std::vector<DockElement> elements;
        for (const auto& [id, item] : items_) {
            elements.push_back(item.element);
        }
        return elements;
    }
    if (entryWith(element)) {
        return std::vector<DockElement>{};
    }
    return std::nullopt;
}

std::optional<std::string> LauncherEntryTree::title(DockElement element) const {
    const auto* entry = entryWith(element);
    return entry ? std::optional(entry->first) : std::nullopt;
}

std::optional<std::string> LauncherEntryTree::statusLabel(DockElement element) const {
    const auto* entry = entryWith(element);
    return entry ? badgeOf(entry->second) : std::nullopt;
}

const std::pair<const std::string, LauncherEntryTree::Item>* LauncherEntryTree::entryWith(
    DockElement element) const {
    for (const auto& entry : items_) {
        if (entry.second.element == element) {
            return &entry;
        }
    }
    return nullptr;
}

Subscription LauncherEntryTree::addObserver(DockChange change, ChangeHandler handler) {
    if (observers_.empty()) {
        startWatching();
    }
    auto registration =
        std::make_shared<Subscription>(observers_.add({change, std::move(handler)}));
    return Subscription([this, registration, alive = std::weak_ptr(alive_)] {
        registration->cancel();
        if (alive.lock() && observers_.empty()) {
            stopWatching();
        }
    });
}

void LauncherEntryTree::startWatching() {
    if (watching_ || !bus_.isConnected()) {
        return;
    }
    watching_ = true;
    bus_.connect(QString(), QString(), launcherEntry, QStringLiteral("Update"), this,
                 SLOT(handleUpdate(QDBusMessage)));
    askRunningPublishers();
}

void LauncherEntryTree::stopWatching() {
    if (!watching_) {
        return;
    }
    watching_ = false;
    ++round_;
    bus_.disconnect(QString(), QString(), launcherEntry, QStringLiteral("Update"), this,
                    SLOT(handleUpdate(QDBusMessage)));
    senders_.setWatchedServices({});
    items_.clear();
}

template <typename Handler>
void LauncherEntryTree::callAsync(const QDBusMessage& call, Handler handler) {
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, round = round_, handler = std::move(handler)] {
                watcher->deleteLater();
                if (round == round_ && watching_ && !watcher->isError()) {
                    handler(watcher->reply());
                }
            });
}

// Every other client on the bus is asked for entries below the usual path: a publisher that
// set a count before this started watching says so only when asked.
void LauncherEntryTree::askRunningPublishers() {
    callAsync(busCall(QStringLiteral("ListNames")), [this](const QDBusMessage& reply) {
        for (const QString& name : reply.arguments().value(0).toStringList()) {
            if (name.startsWith(':') && name != bus_.baseService()) {
                askForEntries(name);
            }
        }
    });
}

void LauncherEntryTree::askForEntries(const QString& sender) {
    const auto introspect = QDBusMessage::createMethodCall(
        sender, entriesPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect"));
    callAsync(introspect, [this, sender](const QDBusMessage& reply) {
        for (const QString& path : entryPaths(reply.arguments().value(0).toString())) {
            query(sender, path);
        }
    });
}

void LauncherEntryTree::query(const QString& sender, const QString& path) {
    const auto call =
        QDBusMessage::createMethodCall(sender, path, launcherEntry, QStringLiteral("Query"));
    callAsync(call, [this, sender](const QDBusMessage& reply) {
        if (reply.signature() == entrySignature) {
            apply(sender, reply.arguments().at(0).toString(),
                  qdbus_cast<QVariantMap>(reply.arguments().at(1)));
        }
    });
}

void LauncherEntryTree::handleUpdate(const QDBusMessage& message) {
    if (!watching_ || message.signature() != entrySignature) {
        return;
    }
    apply(message.service(), message.arguments().at(0).toString(),
          qdbus_cast<QVariantMap>(message.arguments().at(1)));
}

void LauncherEntryTree::apply(const QString& sender, const QString& appUri,
                              const QVariantMap& properties) {
    const auto id = applicationId(appUri);
    if (!id || sender.isEmpty()) {
        return;
    }
    const bool created = items_.count(*id) == 0;
    if (created) {
        items_[*id].element = DockElement{nextElement_++};
    }
    Item& item = items_[*id];
    const auto before = badgeOf(item);
    const bool newSender = item.bySender.count(sender) == 0;
    PublishedState& state = item.bySender[sender];
    state.entry.apply(properties);
    state.sequence = ++nextSequence_;
    if (newSender) {
        watchSender(sender);
    }
    if (created) {
        notify(DockChange::elementsCreated);
    } else if (badgeOf(item) != before) {
        notify(DockChange::statusLabelsChanged);
    }
}

// The bus tells of a sender leaving only once the watch is in place; a sender that left
// before then is found out by asking whether it is still there.
void LauncherEntryTree::watchSender(const QString& sender) {
    if (senders_.watchedServices().contains(sender)) {
        return;
    }
    senders_.addWatchedService(sender);
    QDBusMessage ask = busCall(QStringLiteral("NameHasOwner"));
    ask << sender;
    callAsync(ask, [this, sender](const QDBusMessage& reply) {
        if (!reply.arguments().value(0).toBool()) {
            dropSender(sender);
        }
    });
}

void LauncherEntryTree::dropSender(const QString& sender) {
    senders_.removeWatchedService(sender);
    bool destroyed = false;
    bool changed = false;
    for (auto it = items_.begin(); it != items_.end();) {
        Item& item = it->second;
        const auto before = badgeOf(item);
        if (item.bySender.erase(sender) == 0) {
            ++it;
        } else if (item.bySender.empty()) {
            it = items_.erase(it);
            destroyed = true;
        } else {
            changed = changed || badgeOf(item) != before;
            ++it;
        }
    }
    if (destroyed) {
        notify(DockChange::elementsDestroyed);
    }
    if (changed) {
        notify(DockChange::statusLabelsChanged);
    }
}

// The badge of the publisher that changed its state last among those showing one.
std::optional<std::string> LauncherEntryTree::badgeOf(const Item& item) {
    const PublishedState* latest = nullptr;
    for (const auto& [sender, state] : item.bySender) {
        if (state.entry.badge() && (!latest || state.sequence > latest->sequence)) {
            latest = &state;
        }
    }
    return latest ? latest->entry.badge() : std::nullopt;
}

void LauncherEntryTree::notify(DockChange change) {
    observers_.forEach([change](const std::pair<DockChange, ChangeHandler>& observer) {
        if (observer.first == change) {
            observer.second();
        }
    });
}

}  // namespace waypointer::linux_platform
