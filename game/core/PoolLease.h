#pragma once
#include "engine/core/Handle.h"

#include <cstdint>

namespace vantrel {

// One use of a pooled member, from its spawn to its return. A delayed return holds the lease,
// not the bare handle: a member stays alive between uses, so a late timer of an earlier use
// would otherwise take back whoever holds the member now.
struct PoolLease {
    engine::Handle object;
    uint64_t use = 0;
};

}  // namespace vantrel
