#pragma once
// Target-actions: a weakly held target and one of its methods, or a plain function.
// A target that is gone is not called.

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace ui {

namespace detail {
template <class M>
struct MemberArgument;
template <class C, class R, class A>
struct MemberArgument<R (C::*)(A)> {
    using type = A;
};

// Calls `method` on `target` with no argument, the sender, or the sender cast to the
// method's own parameter type (a Button& for a button's action).
template <class T, class M, class Sender>
void invokeAction(T& target, M method, Sender& sender) {
    if constexpr (std::is_invocable_v<M, T&>) {
        std::invoke(method, target);
    } else if constexpr (std::is_invocable_v<M, T&, Sender&>) {
        std::invoke(method, target, sender);
    } else {
        using Arg = typename MemberArgument<M>::type;
        std::invoke(method, target, dynamic_cast<Arg>(sender));
    }
}
}  // namespace detail

template <class Sender, class Mask = unsigned>
class TargetActionList {
public:
    struct Entry {
        const void* target;  // identity, for removal; null for plain functions
        Mask mask;
        std::function<bool(Sender&)> call;  // false when the target is gone
    };

    template <class T, class M>
    void add(const std::shared_ptr<T>& target, M method, Mask mask) {
        std::weak_ptr<T> weak = target;
        entries_.push_back({target.get(), mask, [weak, method](Sender& sender) {
                                if (auto t = weak.lock()) {
                                    detail::invokeAction(*t, method, sender);
                                    return true;
                                }
                                return false;
                            }});
    }
    void add(std::function<void(Sender&)> fn, Mask mask) {
        entries_.push_back({nullptr, mask, [fn = std::move(fn)](Sender& s) {
                                fn(s);
                                return true;
                            }});
    }
    void remove(const void* target) {
        std::erase_if(entries_, [&](const Entry& e) { return target == nullptr || e.target == target; });
    }
    // Calls every entry whose mask meets `mask`, in the order they were added; drops entries
    // whose target is gone.
    void send(Sender& sender, Mask mask) {
        auto copy = entries_;
        std::vector<const void*> gone;
        for (auto& e : copy)
            if ((e.mask & mask) != Mask{} && !e.call(sender)) gone.push_back(e.target);
        for (auto t : gone)
            if (t) remove(t);
    }
    size_t count(Mask mask) const {
        size_t n = 0;
        for (auto& e : entries_)
            if ((e.mask & mask) != Mask{}) ++n;
        return n;
    }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace ui
