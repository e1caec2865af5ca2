/*
 * Runs HTTP requests through a libcurl multi handle that Poll() steps forward on the caller's
 * thread. GlobalInit() loads the library once per process. Start() checks and configures a request
 * and hands it to curl, or parks a failure in `ready`. Poll() gathers the parked failures and the
 * transfers that CollectFinished() found ended into one local list, then runs the callbacks from
 * that list, so a callback may start new requests or destroy the client. Outside GlobalInit(),
 * curl is reached through Curl(), which needs GlobalInit() to have succeeded first.
 */
#include "engine/net/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "engine/net/WebLog.h"

namespace engine {

namespace {

// Redirects followed within one request; a sixth ends the transfer with an error.
constexpr long kMaxRedirects = 5;
constexpr const char* kAllowedProtocols = "http,https";

// libcurl's functions, from the library loaded with the first client: with its TLS and
// protocol libraries it was the largest part of the program's loading before main.
// clang-format off
#define VANTREL_CURL_FUNCTIONS(X)                                                  \
    X(curl_global_init, global_init) X(curl_version_info, version_info)          \
    X(curl_easy_init, easy_init) X(curl_easy_cleanup, easy_cleanup)              \
    X(curl_easy_setopt, easy_setopt) X(curl_easy_getinfo, easy_getinfo)          \
    X(curl_easy_escape, easy_escape) X(curl_easy_strerror, easy_strerror)        \
    X(curl_free, free) X(curl_multi_init, multi_init)                            \
    X(curl_multi_cleanup, multi_cleanup) X(curl_multi_add_handle, multi_add_handle) \
    X(curl_multi_remove_handle, multi_remove_handle)                             \
    X(curl_multi_perform, multi_perform) X(curl_multi_info_read, multi_info_read) \
    X(curl_multi_strerror, multi_strerror)
// clang-format on
VANTREL_LIBRARY_API(CurlApi, VANTREL_CURL_FUNCTIONS);
#undef VANTREL_CURL_FUNCTIONS

// Set once GlobalInit succeeded; every handle comes from it, so whoever holds one may call.
const CurlApi* g_curl = nullptr;
// Dereferences without a check. Callers get here only after GlobalInit() returned true or with a
// handle that curl made, so g_curl is set.
const CurlApi& Curl() {
    return *g_curl;
}

// Loads libcurl; curl_global_init is not thread-safe and must run once before any handle
// exists.
bool GlobalInit() {
    // The outcome is kept for the life of the process: a failed load is not tried again, and later
    // calls just return false. A second thread arriving during the load waits in call_once until
    // it is done.
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        // The library and the function table are static because g_curl and the loaded pointers are
        // used long after this lambda returns.
        static SharedLibrary lib({"libcurl.so.4", "libcurl-gnutls.so.4"});
        static CurlApi api;
        if (!lib.ok() || !api.Load(lib)) {
            log::Error().error("web: libcurl could not be loaded ({}); web requests will fail",
                               lib.problem());
            return;
        }
        ok = api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!ok) {
            log::Error().error("web: libcurl failed to initialise; web requests will fail");
            return;
        }
        g_curl = &api;
        const curl_version_info_data* info = api.version_info(CURLVERSION_NOW);
        if ((info->features & CURL_VERSION_ASYNCHDNS) == 0) {
            log::Error().error(
                "web: libcurl resolves host names synchronously; a slow lookup stalls the frame");
        }
    });
    return ok;
}

// Body of one answer as it grows. text.size() never exceeds maxBytes, which the subtraction in
// AppendBody relies on.
struct AnswerBody {
    std::string text;
    std::size_t maxBytes = 0;
    bool tooLong = false;
};

// curl's write callback, run from inside multi_perform, possibly many times for one answer. With
// maxBytes 10 and 8 bytes held, a chunk of 2 is appended, while a chunk of 3 is refused whole and
// sets tooLong.
size_t AppendBody(char* data, size_t size, size_t count, void* userdata) {
    auto& body = *static_cast<AnswerBody*>(userdata);
    const std::size_t n = size * count;
    // Compared with the room left instead of adding n to the size, so the sum cannot overflow.
    if (n > body.maxBytes - body.text.size()) {
        // Returning short makes curl end the transfer with a write error.
        body.tooLong = true;
        return 0;
    }
    body.text.append(data, n);
    return n;
}

std::string TooLongMessage(std::size_t maxBytes) {
    return "answer longer than " + std::to_string(maxBytes) + " bytes";
}

// name=value pairs joined by '&', in the given order, each part percent-encoded by curl.
bool EncodeForm(CURL* easy, const WebFields& fields, std::string& body) {
    // Appends the encoded text to body and returns false when curl cannot encode it. Body then
    // holds a partial form, so the caller has to give up the request.
    const auto escape = [&](const std::string& text) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
        // A length of 0 would make curl measure the text itself; empty needs no escaping.
        if (text.empty()) return true;
        // Passing the length lets curl encode zero bytes inside the text as well, instead of
        // stopping at the first one.
        char* escaped = Curl().easy_escape(easy, text.data(), static_cast<int>(text.size()));
        if (!escaped) return false;
        body += escaped;
        // The string was allocated by curl and has to go back through curl's own free.
        Curl().free(escaped);
        return true;
    };
    // The fields {"a", "1 2"} and {"b", ""} become "a=1%202&b=": an empty value still keeps its
    // '='.
    bool first = true;
    for (const auto& [name, value] : fields) {
        if (!first) body += '&';
        first = false;
        if (!escape(name)) return false;
        body += '=';
        if (!escape(value)) return false;
    }
    return true;
}

// Rounds up, because a time-out cut down to 0 ms would mean no limit to curl: 0.0004 s gives 1 ms
// and 2.5 s gives 2500 ms. Start() has already turned away NaN, infinite, zero and negative
// values.
long ToMillis(double sec) {
    // CURLOPT_TIMEOUT_MS is a long; clamp so a huge value cannot overflow it.
    const double ms = std::min(std::ceil(sec * 1000.0), 2147483647.0);
    return std::max(1L, static_cast<long>(ms));
}

}  // namespace

struct CurlWebClient::Impl {
    // Everything curl points into while a transfer runs. It lives on the heap behind a unique_ptr,
    // so its address stays the same when the map rehashes.
    struct Request {
        CURL* easy = nullptr;
        const char* method = "";
        std::string url;
        std::string requestBody;  // curl reads it in place until the transfer ends
        AnswerBody responseBody;
        char errorText[CURL_ERROR_SIZE] = {};
        WebCallback callback;

        // A handle that was added to the multi handle must be removed from it before this runs.
        ~Request() {
            if (easy) Curl().easy_cleanup(easy);
        }
    };

    // A finished request cut loose from its curl handle. It owns its callback, result and URL, so
    // it stays valid after the Request is erased or the client is destroyed. The method is a plain
    // pointer to the literal passed by Post() or Get().
    struct Completion {
        WebCallback callback;
        WebResult result;
        const char* method;
        std::string url;
    };

    std::size_t maxAnswerBytes = kDefaultMaxAnswerBytes;
    CURLM* multi = nullptr;
    // Transfers handed to curl, keyed by handle so that a completion message can be matched to its
    // request.
    std::unordered_map<CURL*, std::unique_ptr<Request>> active;
    std::vector<Completion> ready;  // failed before reaching curl; delivered on the next Poll
    bool polling = false;
    // Lets Poll notice that a callback destroyed the client and stop touching it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // Queues the failure instead of calling back at once, which keeps the promise that a callback
    // never runs inside Post() or Get(). The status stays 0 because no response arrived.
    void Fail(const char* method, const std::string& url, WebCallback callback, std::string error) {
        WebResult result;
        result.error = std::move(error);
        ready.push_back({std::move(callback), std::move(result), method, url});
    }

    // fields == nullptr makes a GET.
    void Start(const char* method, const std::string& url, const WebFields* fields,
               WebCallback callback, double timeoutSec);
    void CollectFinished(std::vector<Completion>& out);
};

void CurlWebClient::Impl::Start(const char* method, const std::string& url, const WebFields* fields,
                                WebCallback callback, double timeoutSec) {
    // A null multi also covers the case where libcurl was not loaded, so this check must come
    // before the first use of Curl().
    if (!multi) {
        Fail(method, url, std::move(callback), "web client unavailable (libcurl failed)");
        return;
    }
    if (!std::isfinite(timeoutSec) || timeoutSec <= 0.0) {
        // curl reads 0 as "no time-out", which would let a request hang forever.
        Fail(method, url, std::move(callback), "invalid time-out: must be above 0 s");
        return;
    }
    auto request = std::make_unique<Request>();
    request->easy = Curl().easy_init();
    if (!request->easy) {
        Fail(method, url, std::move(callback), "could not create a libcurl handle");
        return;
    }
    request->method = method;
    request->url = url;
    request->responseBody.maxBytes = maxAnswerBytes;
    // On failure the callback has not been moved into the request yet, so it can still be handed
    // to Fail(). Returning destroys the request and with it the easy handle.
    if (fields && !EncodeForm(request->easy, *fields, request->requestBody)) {
        Fail(method, url, std::move(callback), "could not encode the form fields");
        return;
    }
    request->callback = std::move(callback);

    CURL* easy = request->easy;
    const long timeoutMs = ToMillis(timeoutSec);
    Curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Connecting may not take longer than the whole request: the default 10 s gives 5000 ms here,
    // a time-out of 2 s gives 2000 ms.
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                       std::min(timeoutMs, ToMillis(kConnectTimeoutSec)));
    // Time-outs must not raise signals in a process with other threads.
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(easy, CURLOPT_USERAGENT, "Vantrel/" VANTREL_VERSION);
    // curl keeps the addresses of errorText and responseBody and writes to them during the
    // transfer, so the request must outlive it.
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorText);
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, &request->responseBody);
    // An announced length over the cap fails before any of the body is read.
    Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxAnswerBytes));
    Curl().easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    if (fields) {
        Curl().easy_setopt(easy, CURLOPT_POST, 1L);
        // curl does not copy this buffer, so requestBody must not change from here until the
        // transfer has ended.
        Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, request->requestBody.c_str());
        Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                           static_cast<curl_off_t>(request->requestBody.size()));
    } else {
        Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    const CURLMcode added = Curl().multi_add_handle(multi, easy);
    if (added != CURLM_OK) {
        // The callback was moved into the request above and is taken back from there. The handle
        // did not join the multi handle, so the request can clean it up on return.
        Fail(method, url, std::move(request->callback), Curl().multi_strerror(added));
        return;
    }
    // From here the map owns the request, until CollectFinished() or the client's destructor
    // erases it.
    active.emplace(easy, std::move(request));
}

// Lets curl do the work that is ready now, then moves each ended transfer from `active` to `out`.
// No game callback runs here, so the map cannot change under the loop.
void CurlWebClient::Impl::CollectFinished(std::vector<Completion>& out) {
    int running = 0;
    const CURLMcode performed = Curl().multi_perform(multi, &running);
    // An error here is only logged; messages already queued are still read below.
    if (performed != CURLM_OK) {
        log::Error().error("web: curl_multi_perform failed: {}", Curl().multi_strerror(performed));
    }
    int queued = 0;
    while (CURLMsg* message = Curl().multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Both values are copied out first, because removing the handle makes the message invalid.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        auto found = active.find(easy);
        Curl().multi_remove_handle(multi, easy);
        if (found == active.end()) continue;
        Request& request = *found->second;

        WebResult result;
        Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
        // Checked ahead of the general error, since a body refused by AppendBody would otherwise
        // be reported as a mere write error. The partial text is dropped.
        if (request.responseBody.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
            result.error = TooLongMessage(maxAnswerBytes);
        } else if (code != CURLE_OK) {
            // curl's detailed text may be empty, in which case the general text for the code is
            // used.
            result.error = request.errorText[0] ? request.errorText : Curl().easy_strerror(code);
        } else if (result.status < 200 || result.status > 299) {
            // The transfer itself worked, so a 404 gives "HTTP status 404" and keeps the body the
            // server sent.
            result.error = "HTTP status " + std::to_string(result.status);
            result.body = std::move(request.responseBody.text);
        } else {
            result.ok = true;
            result.body = std::move(request.responseBody.text);
        }
        out.push_back(
            {std::move(request.callback), std::move(result), request.method, request.url});
        // Destroys the request and its easy handle, so this comes after the handle left the multi
        // handle and after the last use of `request`.
        active.erase(found);
    }
}

// Has the same effect as the first client's load; a client built meanwhile on another thread waits
// for it.
bool CurlWebClient::LoadLibrary() {
    return GlobalInit();
}

// A failed start leaves multi null and the object usable: each request then fails through its
// callback on a later Poll().
CurlWebClient::CurlWebClient(std::size_t maxAnswerBytes) : impl_(std::make_unique<Impl>()) {
    impl_->maxAnswerBytes = maxAnswerBytes;
    if (GlobalInit()) impl_->multi = Curl().multi_init();
    if (!impl_->multi) log::Error().error("web: could not create a libcurl multi handle");
}

// Handles leave the multi handle first, then the requests clean them up, and the multi handle goes
// last. Without libcurl `active` is empty, so Curl() is not touched. Parked failures are dropped
// along with impl_.
CurlWebClient::~CurlWebClient() {
    *impl_->alive = false;
    for (auto& [easy, request] : impl_->active) Curl().multi_remove_handle(impl_->multi, easy);
    impl_->active.clear();
    if (impl_->multi) Curl().multi_cleanup(impl_->multi);
}

void CurlWebClient::Post(const std::string& url, const WebFields& fields, WebCallback callback,
                         double timeoutSec) {
    impl_->Start("POST", url, &fields, std::move(callback), timeoutSec);
}

void CurlWebClient::Get(const std::string& url, WebCallback callback, double timeoutSec) {
    impl_->Start("GET", url, nullptr, std::move(callback), timeoutSec);
}

void CurlWebClient::Poll() {
    if (impl_->polling) return;  // a callback polling again would deliver out of order
    // Takes the parked failures out first, so they are delivered before transfers that ended in
    // this Poll(). A request that fails to start inside a callback lands in the emptied list and
    // waits for the next Poll().
    std::vector<Impl::Completion> done = std::move(impl_->ready);
    impl_->ready.clear();
    if (impl_->multi) impl_->CollectFinished(done);

    impl_->polling = true;
    // A copy of the shared pointer, because impl_ is gone once a callback has destroyed the
    // client.
    const std::shared_ptr<bool> alive = impl_->alive;
    for (Impl::Completion& completion : done) {
        if (!*alive) return;  // a callback destroyed the client: the rest is cancelled
        if (!completion.result.ok) {
            LogWebFailure(completion.method, completion.url, completion.result.error);
        }
        if (!completion.callback) continue;
        // An exception leaving this loop would lose the remaining results and leave `polling` set,
        // which would turn every later Poll() into a no-op.
        try {
            completion.callback(completion.result);
        } catch (const std::exception& e) {
            log::Error().error("web: callback for {} {} threw: {}", completion.method,
                               UrlForLog(completion.url), e.what());
        } catch (...) {
            log::Error().error("web: callback for {} {} threw", completion.method,
                               UrlForLog(completion.url));
        }
    }
    if (*alive) impl_->polling = false;
}

// A request rejected by Start() counts too, until a Poll() picks it up.
std::size_t CurlWebClient::PendingCount() const {
    return impl_->active.size() + impl_->ready.size();
}

}  // namespace engine
