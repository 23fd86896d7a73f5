/*
 * Maps each row id to a weak pointer in an open-addressing table whose size is always a power of
 * two of at least 16. Reads go through find(), which never grows the table; operator[] grows
 * before probing and claims a free slot for an unknown row. rehash() and eraseExpired() both
 * rebuild by reinserting through operator[], and erase() closes its hole by shifting entries back.
 * slots_ and size_ are the only state, and every method keeps the table at most 3/4 full so a
 * probe always ends at an unused slot.
 */
#include "Platform/Store/IdentityMap.h"

#include <bit>

namespace store {

size_t IdentityMap::home(int64_t rowId) const {
    // Fibonacci hashing spreads consecutive row ids over the table.
    uint64_t mixed = static_cast<uint64_t>(rowId) * 0x9E3779B97F4A7C15ull;
    // The shift keeps the top log2(size) bits of the product: for 16 slots countr_zero gives 4,
    // the shift is 60, and the home lies in 0..15. Callers only ask on a non-empty table.
    return static_cast<size_t>(mixed >> (64 - std::countr_zero(slots_.size())));
}

void IdentityMap::reserve(size_t count) {
    // The extra third keeps `count` entries under the 3/4 load: reserve(12) on an empty table
    // needs 17, so it rehashes to bit_ceil(17) = 32 slots.
    size_t needed = count + count / 3 + 1;
    if (needed > slots_.size() * 3 / 4) rehash(std::bit_ceil(std::max<size_t>(needed, 16)));
}

void IdentityMap::rehash(size_t capacity) {
    // The old slots are moved out first so that operator[] reinserts each live entry into the
    // fresh, empty table.
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(capacity, Slot{});
    size_ = 0;
    for (auto& slot : old)
        if (slot.used) (*this)[slot.rowId] = std::move(slot.object);
}

std::weak_ptr<ManagedObject>* IdentityMap::find(int64_t rowId) {
    if (slots_.empty()) return nullptr;
    size_t mask = slots_.size() - 1;
    // The probe stops at the first unused slot; it cannot run forever because the table is never
    // full.
    for (size_t i = home(rowId);; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (!slot.used) return nullptr;
        if (slot.rowId == rowId) return &slot.object;
    }
}

std::weak_ptr<ManagedObject>& IdentityMap::operator[](int64_t rowId) {
    // Growth is checked before the lookup, even for a row already present, so a reference returned
    // by an earlier call may no longer be valid. With 16 slots and 12 entries, (12 + 1) * 4 = 52 >
    // 48, and the table doubles to 32.
    if ((size_ + 1) * 4 > slots_.size() * 3) rehash(std::max<size_t>(16, slots_.size() * 2));
    size_t mask = slots_.size() - 1;
    for (size_t i = home(rowId);; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.used && slot.rowId == rowId) return slot.object;
        if (!slot.used) {
            slot.used = true;
            slot.rowId = rowId;
            ++size_;
            return slot.object;
        }
    }
}

void IdentityMap::erase(int64_t rowId) {
    if (slots_.empty()) return;
    size_t mask = slots_.size() - 1;
    size_t i = home(rowId);
    while (slots_[i].used && slots_[i].rowId != rowId) i = (i + 1) & mask;
    if (!slots_[i].used) return;
    // Backward shift: entries after the hole that may live in it move back, so every
    // entry stays reachable from its home without markers for removed ones.
    size_t hole = i;
    for (size_t j = (i + 1) & mask; slots_[j].used; j = (j + 1) & mask) {
        size_t want = home(slots_[j].rowId);
        // Cyclic test: the entry at j may fill the hole only when its home does not lie in (hole,
        // j]. With mask 15, hole 14 and j 1, a home of 13 moves back, but a home of 15 stays,
        // because slot 14 comes before its home.
        bool movable = hole <= j ? (want <= hole || want > j) : (want <= hole && want > j);
        if (movable) {
            slots_[hole] = std::move(slots_[j]);
            hole = j;
        }
    }
    // The last hole left by the shifts is cleared, so the chain of used slots ends there.
    slots_[hole] = Slot{};
    --size_;
}

void IdentityMap::eraseExpired() {
    size_t live = 0;
    for (auto& slot : slots_) live += slot.used && !slot.object.expired();
    // When no entry has expired, the table is left untouched.
    if (live == size_) return;
    // The table keeps its size: a context that fetched this many rows will again.
    std::vector<Slot> old(slots_.size());
    old.swap(slots_);
    size_ = 0;
    if (live == 0) return;
    for (auto& slot : old)
        if (slot.used && !slot.object.expired()) (*this)[slot.rowId] = std::move(slot.object);
}

}  // namespace store
