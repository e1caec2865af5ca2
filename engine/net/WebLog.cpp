/*
 * Writes failed web requests to the error log with their URLs shortened by UrlForLog().
 */
#include "engine/net/WebLog.h"

#include "engine/core/Log.h"

namespace engine {

std::string UrlForLog(std::string_view url) {
    // Cutting the query first keeps an '@' or '/' inside it from being taken for part of the host.
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t schemeEnd = url.find("://");
    const std::size_t hostStart = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
    const std::size_t authorityEnd = url.find('/', hostStart);
    const std::string_view authority = url.substr(hostStart, authorityEnd - hostStart);
    // The last '@' ends the credentials, so "a@b@host" leaves "host".
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    std::string cleaned(url.substr(0, hostStart));
    cleaned += url.substr(hostStart + at + 1);
    return cleaned;
}

void LogWebFailure(std::string_view method, std::string_view url, std::string_view error) {
    log::Error().error("web: {} {} failed: {}", method, UrlForLog(url), error);
}

}  // namespace engine
