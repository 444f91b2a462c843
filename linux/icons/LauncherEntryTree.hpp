#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "foundation/ObserverList.hpp"
#include "icons/LauncherEntryState.hpp"
#include "platform/DockTree.hpp"

class QDBusMessage;

namespace waypointer::linux_platform {

// The unread counts that applications publish on the session bus for docks and panels
// (com.canonical.Unity.LauncherEntry), as a tree of badged items: under the root, one item per
// desktop-file ID that has a state, titled with the ID without ".desktop", whose status label
// is the count while the publisher shows it.
//
// Each publisher's state is kept apart, under its unique bus name, so one client cannot change
// or hide another's badge; where several show a count for one application, the latest shown
// wins. A publisher that leaves the bus takes its states along, and an item without states
// vanishes. Publishers that were there before the tree was watched are asked for their state
// (Query) once, when watching starts. Everything arrives as signals and replies: nothing is
// polled, and nothing is watched or read while the tree has no observers.
class LauncherEntryTree : public QObject, public DockTree {
    Q_OBJECT

public:
    static constexpr DockElement root{1};

    explicit LauncherEntryTree(QDBusConnection bus);
    ~LauncherEntryTree() override;

    std::optional<DockElement> applicationElement() const override;
    std::optional<std::vector<DockElement>> children(DockElement element) const override;
    std::optional<std::string> title(DockElement element) const override;
    std::optional<std::string> statusLabel(DockElement element) const override;
    Subscription addObserver(DockChange change, ChangeHandler handler) override;

private slots:
    void handleUpdate(const QDBusMessage& message);

private:
    struct PublishedState {
        LauncherEntryState entry;
        // When it last changed, to find the latest of several publishers.
        std::uint64_t sequence = 0;
    };
    struct Item {
        DockElement element;
        std::map<QString, PublishedState> bySender;
    };

    void startWatching();
    void stopWatching();
    void askRunningPublishers();
    void askForEntries(const QString& sender);
    void query(const QString& sender, const QString& path);
    // Runs the handler with the reply of a call made while this round of watching lasts.
    template <typename Handler>
    void callAsync(const QDBusMessage& call, Handler handler);

    void apply(const QString& sender, const QString& appUri, const QVariantMap& properties);
    void watchSender(const QString& sender);
    void dropSender(const QString& sender);
    static std::optional<std::string> badgeOf(const Item& item);
    // The item of the element with its ID; none for the root and for elements that vanished.
    const std::pair<const std::string, Item>* entryWith(DockElement element) const;
    void notify(DockChange change);

    QDBusConnection bus_;
    QDBusServiceWatcher senders_;
    // Items by desktop-file ID without ".desktop".
    std::map<std::string, Item> items_;
    std::uint64_t nextElement_ = root.id + 1;
    std::uint64_t nextSequence_ = 0;
    bool watching_ = false;
    // Counts the rounds of watching, so that a reply to a call of an earlier round is ignored.
    std::uint64_t round_ = 0;
    ObserverList<std::pair<DockChange, ChangeHandler>> observers_;
    // Lets a subscription that outlives the tree end without touching it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace waypointer::linux_platform
