#pragma once
// The engine's web client on the libcurl multi interface. Every call, callbacks included, happens
// on the game thread; Poll() never waits on the network. TLS certificates and host names are
// always verified, only http and https are spoken (redirects included), every request ends
// within its time-out and an answer body is never kept beyond maxAnswerBytes. Destroying the client
// cancels what is in flight without calling back.
#include <memory>

#include "engine/net/IWebClient.h"

namespace engine {

class CurlWebClient final : public IWebClient {
  public:
    static constexpr double kConnectTimeoutSec = 5.0;

    // libcurl is loaded with the first client. A start-up worker loads it ahead, off the game
    // thread; false (and in the error log) when it cannot be loaded or initialised.
    static bool LoadLibrary();

    explicit CurlWebClient(std::size_t maxAnswerBytes = kDefaultMaxAnswerBytes);
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    void Post(const std::string& url, const WebFields& fields, WebCallback callback,
              double timeoutSec = kDefaultTimeoutSec) override;
    void Get(const std::string& url, WebCallback callback,
             double timeoutSec = kDefaultTimeoutSec) override;
    void Poll() override;
    std::size_t PendingCount() const override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

using WebClient = CurlWebClient;

}  // namespace engine
