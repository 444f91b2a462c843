#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/UpdateFeed.hpp"

namespace waypointer::testing {

// Requests wait until the test answers them, oldest first.
class FakeUpdateFeed : public UpdateFeed {
public:
    Subscription fetch(const std::string& url, Completion completion) override {
        auto request = std::make_shared<Request>(Request{url, std::move(completion)});
        pending_.push_back(request);
        urls.push_back(url);
        return Subscription([request] { request->completion = nullptr; });
    }

    // Answers the oldest request with the document, or fails it with the error; false when
    // none waits. A request whose subscription ended is answered without a call.
    bool answer(const std::string& document) { return finish(document, ""); }
    bool fail(const std::string& error) { return finish(std::nullopt, error); }
    std::size_t pendingCount() const { return pending_.size(); }

    std::vector<std::string> urls;

private:
    struct Request {
        std::string url;
        Completion completion;
    };

    bool finish(const std::optional<std::string>& document, const std::string& error) {
        if (pending_.empty()) {
            return false;
        }
        const auto request = pending_.front();
        pending_.pop_front();
        if (auto completion = std::move(request->completion)) {
            completion(document, error);
        }
        return true;
    }

    std::deque<std::shared_ptr<Request>> pending_;
};

}  // namespace waypointer::testing
