#pragma once
// A record of what a test double saw that keeps only its latest entries, for doubles that
// stay in headless runs of any length. Once it holds twice `kept`, the older half goes at once,
// so an append costs a constant on average and the latest `kept` are always there.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T>
void AppendKeepingLatest(std::vector<T>& record, T entry, std::size_t kept) {
    if (record.size() >= 2 * kept)
        record.erase(record.begin(), record.end() - static_cast<std::ptrdiff_t>(kept));
    record.push_back(std::move(entry));
}

}  // namespace engine
