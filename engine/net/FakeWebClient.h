#pragma once
// Recording test double for IWebClient. Requests are kept in the order they were made; a test
// answers one with Respond() and the answer reaches its callback on the next Poll(), as with the
// real client. Failed answers are written to the error log the same way the real client does.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/IWebClient.h"
#include "engine/net/WebLog.h"

namespace engine {

class FakeWebClient final : public IWebClient {
  public:
    struct Request {
        std::string method;  // "POST" or "GET"
        std::string url;
        WebFields fields;  // empty for GET
        double timeoutSec = 0.0;
        bool answered = false;
    };

    void Post(const std::string& url, const WebFields& fields, WebCallback callback,
              double timeoutSec = kDefaultTimeoutSec) override {
        Record("POST", url, fields, std::move(callback), timeoutSec);
    }
    void Get(const std::string& url, WebCallback callback,
             double timeoutSec = kDefaultTimeoutSec) override {
        Record("GET", url, {}, std::move(callback), timeoutSec);
    }

    void Poll() override {
        std::vector<Delivery> due = std::move(due_);
        due_.clear();
        // No member is touched after the first callback: it may destroy this client.
        for (Delivery& delivery : due) {
            if (!delivery.result.ok) {
                LogWebFailure(delivery.method, delivery.url, delivery.result.error);
            }
            if (delivery.callback) delivery.callback(delivery.result);
        }
    }

    std::size_t PendingCount() const override {
        std::size_t pending = due_.size();
        for (const Request& request : requests_) pending += request.answered ? 0 : 1;
        return pending;
    }

    const std::vector<Request>& Requests() const { return requests_; }
    const Request& Last() const {
        if (requests_.empty()) throw std::logic_error("FakeWebClient: no request was made");
        return requests_.back();
    }

    // Answers request `index` (0 = the first one made); each request is answered once.
    void Respond(std::size_t index, WebResult result) {
        if (index >= requests_.size()) {
            throw std::out_of_range("FakeWebClient: no request number " + std::to_string(index));
        }
        Request& request = requests_[index];
        if (request.answered) {
            throw std::logic_error("FakeWebClient: request " + std::to_string(index) +
                                   " was answered already");
        }
        request.answered = true;
        due_.push_back(
            {std::move(callbacks_[index]), std::move(result), request.method, request.url});
    }
    void RespondOk(std::size_t index, std::string body, long status = 200) {
        Respond(index, WebResult{true, status, std::move(body), {}});
    }
    void RespondError(std::size_t index, std::string error, long status = 0) {
        Respond(index, WebResult{false, status, {}, std::move(error)});
    }

  private:
    struct Delivery {
        WebCallback callback;
        WebResult result;
        std::string method;
        std::string url;
    };

    void Record(const char* method, const std::string& url, const WebFields& fields,
                WebCallback callback, double timeoutSec) {
        requests_.push_back({method, url, fields, timeoutSec, false});
        callbacks_.push_back(std::move(callback));
    }

    std::vector<Request> requests_;
    std::vector<WebCallback> callbacks_;  // parallel to requests_
    std::vector<Delivery> due_;
};

}  // namespace engine
