/*
 * Guarantees a non-null client_, which client() and AfterUpdate() dereference without checking.
 */
#include "engine/net/WebSystem.h"

#include "engine/net/WebClient.h"

namespace engine {

WebSystem::WebSystem(std::unique_ptr<IWebClient> client) : client_(std::move(client)) {
    if (!client_) client_ = std::make_unique<CurlWebClient>();
}

}  // namespace engine
