#pragma once
// A callable bound to a receiving object, equal to another when both name the same receiver
// and the same operation. The event bus and the timers look listeners up by this equality, so
// a handler made afresh for (object, &Class::Method) finds the one registered earlier.
//
// A receiver that is an engine component is held as a handle: a call after the component was
// destroyed does nothing instead of touching freed memory.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace vantrel {

template <class... Args>
class BoundCall {
  public:
    BoundCall() = default;
    BoundCall(std::nullptr_t) {}

    template <class C>
    static BoundCall Of(C* receiver, void (C::*method)(Args...)) {
        BoundCall call;
        call.SetIdentity(receiver, method);
        if constexpr (std::is_base_of_v<engine::Component, C>) {
            engine::Ref<C> ref(receiver);
            call.fn_ = [ref, method](Args... args) {
                if (C* c = ref.Get()) (c->*method)(std::forward<Args>(args)...);
            };
        } else {
            call.fn_ = [receiver, method](Args... args) {
                (receiver->*method)(std::forward<Args>(args)...);
            };
        }
        return call;
    }

    // Any callable under an explicit identity: `receiver` and `operation` play the parts of the
    // object and the method (an operation is any address that names the action, e.g. a static).
    static BoundCall Make(const void* receiver, const void* operation,
                          std::function<void(Args...)> fn) {
        BoundCall call;
        call.receiver_ = reinterpret_cast<uintptr_t>(receiver);
        call.receiverIsComponent_ = false;
        std::memcpy(call.operation_.data(), &operation, sizeof(operation));
        call.operationType_ = &typeid(const void*);
        call.fn_ = std::move(fn);
        return call;
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()(Args... args) const { fn_(std::forward<Args>(args)...); }

    friend bool operator==(const BoundCall& a, const BoundCall& b) {
        if (!a.fn_ || !b.fn_) return !a.fn_ && !b.fn_;
        return a.receiver_ == b.receiver_ && a.receiverIsComponent_ == b.receiverIsComponent_ &&
               *a.operationType_ == *b.operationType_ && a.operation_ == b.operation_;
    }

  private:
    // Member pointers of any class fit in two words on the compilers we build with.
    using OperationBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    template <class C, class M>
    void SetIdentity(C* receiver, M method) {
        static_assert(sizeof(M) <= sizeof(OperationBytes));
        if constexpr (std::is_base_of_v<engine::Component, C>) {
            // The serial is unique for the whole process, unlike an address that a later
            // component may reuse.
            receiver_ = static_cast<const engine::Component*>(receiver)->handle().serial;
            receiverIsComponent_ = true;
        } else {
            receiver_ = reinterpret_cast<uintptr_t>(receiver);
            receiverIsComponent_ = false;
        }
        operation_.fill(0);
        std::memcpy(operation_.data(), &method, sizeof(M));
        operationType_ = &typeid(M);
    }

    uint64_t receiver_ = 0;
    bool receiverIsComponent_ = false;
    OperationBytes operation_{};
    const std::type_info* operationType_ = nullptr;
    std::function<void(Args...)> fn_;
};

}  // namespace vantrel
