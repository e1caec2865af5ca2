#pragma once
// Web requests as seen by the game: fire a request, get exactly one result later, on the game
// thread, from inside Poll(). Nothing here blocks, and nothing is called back from another
// thread. The game codes against IWebClient so its tests can swap in FakeWebClient.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct WebResult {
    bool ok = false;    // transfer completed with a 2xx status
    long status = 0;    // HTTP status, 0 when no response arrived
    std::string body;   // response body (kept for non-2xx answers too)
    std::string error;  // why ok is false; empty when ok
};

// Form fields in the order they are sent; names may repeat.
using WebFields = std::vector<std::pair<std::string, std::string>>;
using WebCallback = std::function<void(const WebResult&)>;

class IWebClient {
  public:
    static constexpr double kDefaultTimeoutSec = 10.0;
    // A longer answer is a failed request: a broken or hostile server cannot fill the memory.
    static constexpr std::size_t kDefaultMaxAnswerBytes = 1024 * 1024;

    virtual ~IWebClient() = default;

    // Posts fields as an application/x-www-form-urlencoded body. The callback runs once, during
    // a later Poll(), never inside Post itself; it may issue new requests.
    virtual void Post(const std::string& url, const WebFields& fields, WebCallback callback,
                      double timeoutSec = kDefaultTimeoutSec) = 0;
    virtual void Get(const std::string& url, WebCallback callback,
                     double timeoutSec = kDefaultTimeoutSec) = 0;

    // Called once per frame by the frame loop: advances transfers and delivers finished ones.
    virtual void Poll() = 0;

    // Requests whose callback has not run yet.
    virtual std::size_t PendingCount() const = 0;
};

}  // namespace engine
