#pragma once
// Row id -> live object of one entity, for a context's identity map: an open-addressing
// table (linear probing, backward-shift removal), so registering a row costs no allocation
// of its own. Entries hold weak pointers; eraseExpired() drops those whose object is gone.

#include <cstdint>
#include <memory>
#include <vector>

namespace store {

class ManagedObject;

class IdentityMap {
public:
    size_t size() const { return size_; }
    // Room for `count` entries without growing.
    void reserve(size_t count);
    // The entry of the row; null when the row has none.
    std::weak_ptr<ManagedObject>* find(int64_t rowId);
    // The entry of the row, made empty when the row had none.
    std::weak_ptr<ManagedObject>& operator[](int64_t rowId);
    void erase(int64_t rowId);
    void eraseExpired();
    // Calls `visit(rowId, entry)` for every entry.
    template <class Visit>
    void forEach(Visit visit) {
        for (auto& slot : slots_)
            if (slot.used) visit(slot.rowId, slot.object);
    }

private:
    struct Slot {
        int64_t rowId = 0;
        bool used = false;
        std::weak_ptr<ManagedObject> object;
    };
    size_t home(int64_t rowId) const;
    void rehash(size_t capacity);

    std::vector<Slot> slots_;  // a power of two long, at most 3/4 full
    size_t size_ = 0;
};

}  // namespace store
