/*
 * Starts applications and opens files asynchronously through GIO and passes each outcome to a
 * completion. A request allocates a pending object that travels through GIO as a raw pointer; the
 * matching finish function takes ownership back and frees it. The requests share one cancellable,
 * which the destructor cancels. Finish functions still run after that, but they see a cancelled
 * error and skip the completion, and they never touch the launcher itself.
 */
#include "workspace/GioLauncher.hpp"

#include <gio/gdesktopappinfo.h>

#include <filesystem>
#include <memory>

#include "workspace/GioPointers.hpp"

namespace waypointer::linux_platform {

namespace {

struct PendingLaunch {
    GioLauncher::LaunchCompletion completion;
    GObjectPtr<GAppLaunchContext> context;
    std::int64_t processId = 0;

    // GIO may hold the context longer than this object lives, so the handler that writes to
    // processId has to go first. The context member is still valid here, as members are destroyed
    // after this body.
    ~PendingLaunch() {
        if (context) {
            g_signal_handlers_disconnect_by_data(context.get(), this);
        }
    }
};

struct PendingOpen {
    GioLauncher::OpenCompletion completion;
};

// Runs during the launch, before finishLaunch. Without an int32 "pid" in the platform data the
// process ID stays 0.
void rememberProcessId(GAppLaunchContext*, GAppInfo*, GVariant* platformData, gpointer data) {
    gint32 processId = 0;
    if (g_variant_lookup(platformData, "pid", "i", &processId)) {
        static_cast<PendingLaunch*>(data)->processId = processId;
    }
}

bool wasCancelled(const GErrorPtr& error) {
    return error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

GioLauncher::Error messageOf(const GErrorPtr& error) {
    if (!error) {
        return std::nullopt;
    }
    return std::string(error->message);
}

void completeLaunch(std::unique_ptr<PendingLaunch> pending, bool launched, GError* failure) {
    const GErrorPtr error(failure);
    if (!wasCancelled(error)) {
        // A failed launch reports 0 even if a process ID was noted earlier.
        pending->completion(launched ? pending->processId : 0, messageOf(error));
    }
}

void finishLaunch(GObject* source, GAsyncResult* result, gpointer data) {
    GError* failure = nullptr;
    const bool launched = g_app_info_launch_uris_finish(G_APP_INFO(source), result, &failure);
    completeLaunch(std::unique_ptr<PendingLaunch>(static_cast<PendingLaunch*>(data)), launched,
                   failure);
}

void finishRefusedLaunch(GObject*, GAsyncResult* result, gpointer data) {
    GError* failure = nullptr;
    // The task carries nothing but an error, so the returned boolean is ignored. Once the
    // cancellable is cancelled, GTask reports that instead of the stored error, which keeps the
    // completion from running.
    g_task_propagate_boolean(G_TASK(result), &failure);
    completeLaunch(std::unique_ptr<PendingLaunch>(static_cast<PendingLaunch*>(data)), false,
                   failure);
}

void finishOpen(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingOpen> pending(static_cast<PendingOpen*>(data));
    GError* failure = nullptr;
    g_app_info_launch_default_for_uri_finish(result, &failure);
    const GErrorPtr error(failure);
    if (!wasCancelled(error)) {
        pending->completion(messageOf(error));
    }
}

// Reports a failure found before anything was started, still from the main loop.
void refuseLater(GCancellable* cancellable, PendingLaunch* pending, const std::string& message) {
    // GTask defers its callback when the result is returned in the same main loop iteration that
    // created the task. It keeps itself alive until then, so the unref below does not lose the
    // callback.
    GTask* task = g_task_new(nullptr, cancellable, finishRefusedLaunch, pending);
    g_task_return_new_error(task, G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s", message.c_str());
    g_object_unref(task);
}

}  // namespace

GioLauncher::GioLauncher(ActivationTokens activationTokens)
    : activationTokens_(std::move(activationTokens)), cancellable_(g_cancellable_new()) {}

GioLauncher::~GioLauncher() {
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
}

void GioLauncher::launch(const std::string& desktopEntryPath, const std::vector<std::string>& uris,
                         LaunchCompletion completion) {
    // Owned by no one in this function: either refuseLater or the asynchronous launch carries it
    // to a finish function that deletes it.
    auto* pending = new PendingLaunch{std::move(completion), nullptr, 0};
    GObjectPtr<GDesktopAppInfo> info(
        g_desktop_app_info_new_from_filename(desktopEntryPath.c_str()));
    if (!info) {
        refuseLater(cancellable_, pending,
                    desktopEntryPath + " is not an application's desktop entry");
        return;
    }
    // A desktop entry's file is named after the app id its windows carry.
    pending->context.reset(newLaunchContext(std::filesystem::path(desktopEntryPath).stem()));
    g_signal_connect(pending->context.get(), "launched", G_CALLBACK(rememberProcessId), pending);
    GList* uriList = nullptr;
    // Prepending takes constant time, and walking backwards keeps the order: for a, b first b and
    // then a is prepended, giving a, b.
    for (auto it = uris.rbegin(); it != uris.rend(); ++it) {
        uriList = g_list_prepend(uriList, const_cast<char*>(it->c_str()));
    }
    g_app_info_launch_uris_async(G_APP_INFO(info.get()), uriList, pending->context.get(),
                                 cancellable_, finishLaunch, pending);
    // Frees the list nodes alone; the strings still belong to `uris`.
    g_list_free(uriList);
}

std::string GioLauncher::uriForPath(const std::string& path) {
    GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    const GCharPtr uri(g_file_get_uri(file.get()));
    return uri.get();
}

void GioLauncher::openWithDefaultApplication(const std::string& path, OpenCompletion completion) {
    // The launch holds the context as long as it needs it.
    const GObjectPtr<GAppLaunchContext> context(newLaunchContext({}));
    g_app_info_launch_default_for_uri_async(uriForPath(path).c_str(), context.get(), cancellable_,
                                            finishOpen, new PendingOpen{std::move(completion)});
}

GAppLaunchContext* GioLauncher::newLaunchContext(const std::string& appId) const {
    GAppLaunchContext* context = g_app_launch_context_new();
    if (activationTokens_) {
        if (const auto token = activationTokens_(appId)) {
            g_app_launch_context_setenv(context, "XDG_ACTIVATION_TOKEN", token->c_str());
        }
    }
    return context;
}

}  // namespace waypointer::linux_platform
