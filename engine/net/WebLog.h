#pragma once
// How web failures reach the error log. Only the method, the URL without credentials, query or
// fragment, and the error text are written: queries and form values may carry user ids.
#include <string>
#include <string_view>

namespace engine {

// "https://user:pw@host/a/b.php?x=1#f" -> "https://host/a/b.php"
std::string UrlForLog(std::string_view url);

void LogWebFailure(std::string_view method, std::string_view url, std::string_view error);

}  // namespace engine
