#pragma once
// One quantity of the data records (karven_dasrg, karven_dasts): its two storages, the pointer
// to the storage in use and the pointer to a new copy, and their lengths, named by members of
// the record. The allocation and release engines of the data buffers work on these.
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "karven/core/message.h"
#include "karven/core/record_types.h"

// The status of a failed allocation (the callers test for non-zero).
inline constexpr int karven_allocation_failed = 1;

template <class Rec, class T> struct karven_quantity {
    karven_storage<T> Rec::*storage;
    karven_storage<T> Rec::*storage_n;
    std::span<T> Rec::*pointer;
    std::span<T> Rec::*pointer_n;  // nullptr: none
    std::int32_t Rec::*length;
    std::int32_t Rec::*length_n;  // nullptr: none
};

// A pointer refers to a storage: same first element, same non-zero length.
template <class T> bool karven_refers(std::span<T> pointer, const karven_storage<T> &storage) {
    return !pointer.empty() && !storage.empty() && pointer.data() == storage.data() &&
           pointer.size() == storage.size();
}

// Frees a storage (nothing when it is not allocated).
template <class T> void karven_release(karven_storage<T> &storage) { karven_storage<T>().swap(storage); }

// Allocates a storage with n elements, values not initialised; false when memory is short.
template <class T> bool karven_allocate(karven_storage<T> &storage, std::int64_t n) noexcept {
    try {
        karven_storage<T> fresh;
        fresh.resize(static_cast<std::size_t>(n));
        storage.swap(fresh);
        return true;
    } catch (...) {
        return false;
    }
}

// Disconnects both pointers of the quantity, releases both storages, zeroes both lengths.
template <class Rec, class T> void karven_quantity_release(Rec &rec, const karven_quantity<Rec, T> &q) {
    rec.*q.pointer = {};
    if (q.pointer_n != nullptr) rec.*q.pointer_n = {};
    karven_release(rec.*q.storage);
    karven_release(rec.*q.storage_n);
    rec.*q.length = 0;
    if (q.length_n != nullptr) rec.*q.length_n = 0;
}

// The "Requested dimension" line of a refused size: indent blanks, the text, the size.
void karven_requested_dimension(int indent, std::int64_t n, bool mes_only = false);

// The allocation of the first storage of a quantity with head + count values:
// - a total below 1 (or beyond what the 4-byte lengths hold) prints "<tag>: Can't allocate
//   negative or 0 memory !" and the "Requested dimension" line (indented by indent blanks; to
//   the MES file only when mes_only), calls release() and sets error 1 (when still 0);
// - a total equal to the present length changes nothing;
// - otherwise release() (false: an inconsistency it reported; error is then set and nothing
//   more happens), the length takes the total and the storage is allocated; a failure prints
//   "<tag>: <failure>", leaves the length 0 and sets error;
// - on success the pointer of the quantity refers to the new storage.
// release() returns false when it found an inconsistency it reported. True when a storage was
// allocated.
template <class Rec, class T, class Release>
bool karven_quantity_allocate(Rec &rec, const karven_quantity<Rec, T> &q, std::string_view tag, int indent,
                              std::string_view failure, bool mes_only, std::int64_t head, std::int64_t count,
                              int &error, Release &&release) {
    const std::int64_t total = head + count;
    if (total <= 0 || total > std::numeric_limits<std::int32_t>::max()) {
        mimessage3(std::string(tag) + ": Can't allocate negative or 0 memory !");
        karven_requested_dimension(indent, total, mes_only);
        release();
        if (error == 0) error = 1;
        return false;
    }
    if (total == rec.*q.length) return false;
    if (!release()) {
        if (error == 0) error = 1;
        return false;
    }
    rec.*q.length = static_cast<std::int32_t>(total);
    if (!karven_allocate(rec.*q.storage, total)) {
        mimessage3(std::string(tag) + ": " + std::string(failure));
        rec.*q.length = 0;
        error = karven_allocation_failed;
        return false;
    }
    rec.*q.pointer = std::span<T>(rec.*q.storage);
    return true;
}
