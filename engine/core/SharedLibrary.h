#pragma once
// A shared library opened when it is first needed instead of when the program starts: every
// library loaded at the start adds its loading to the start, though a run that never uses it
// (headless, a test) has no use for it. An opened library stays for the process's life, as one
// linked in would: libraries that register exit handlers must not go before them.
#include <initializer_list>
#include <string>

namespace engine {

class SharedLibrary {
  public:
    // Opens the first of the names (sonames or paths) that loads.
    explicit SharedLibrary(std::initializer_list<const char*> names);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // False, with the reason in problem(), when none loaded or a function asked for is missing.
    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    // The function of that name, or null (and the library is no longer ok()).
    template <typename F>
    F* Function(const char* name) {
        return reinterpret_cast<F*>(Symbol(name));
    }
    // Sets `f` to the function named; false when it is missing.
    template <typename F>
    bool Bind(F*& f, const char* name) {
        f = Function<F>(name);
        return f != nullptr;
    }

  private:
    void* Symbol(const char* name);

    void* handle_ = nullptr;
    std::string problem_;
};

}  // namespace engine

// A struct `Name` with a pointer for each function of LIST, typed from the library's own
// header, and Load(library) looking them all up: each function is named once. LIST(X) calls
// X(function, member) for each, e.g. X(curl_free, free).
#define VANTREL_LIBRARY_DECLARE(function, member) decltype(::function)* member = nullptr;
#define VANTREL_LIBRARY_BIND(function, member) &&library.Bind(member, #function)
#define VANTREL_LIBRARY_API(Name, LIST)                                                         \
    struct Name {                                                                               \
        LIST(VANTREL_LIBRARY_DECLARE)                                                           \
        bool Load(::engine::SharedLibrary& library) { return true LIST(VANTREL_LIBRARY_BIND); } \
    }
