#pragma once
// Entries of the observation lists (karven_obslist): appending, copying and exchanging entries
// of the input list, finding an entry by file name, and the whole-list moves that the sorts
// and the exclusions make (a permutation, a compaction) in one pass per field.
//
// An entry is moved as a whole: its 38 single-valued fields, its skydip columns 1 to
// min(olndcrps, 4) (the columns above its count stay in the slot) and its file name olfnin.
#include <cstdint>
#include <span>
#include <string_view>

// Makes room for n entries of the input list (the OFF list, the output list); when the
// arrays move, the list's interpreter variables are defined again. False when n exceeds the
// capacity or memory is short.
bool karven_obslist_room_in(std::int64_t n);
bool karven_obslist_room_of(std::int64_t n);
bool karven_obslist_room_ou(std::int64_t n);

// Appends the staging entry karven_entryol to the OFF list (off) or to the input list, with
// the file name fname. error 1 when the list is full.
void milistentry(bool off, std::string_view fname, int &error);
// Copies every field of input entry from onto slot to, but its file name (entries from 1).
void mireolentry(std::int32_t to, std::int32_t from);
// Exchanges every field of input entries i and j, but their file names.
void miexolentry(std::int32_t i, std::int32_t j);
// The input entry whose file name the given name (its first lname characters) ends with;
// nrobj 0 when none, the last match when several (mode 2 makes that an error).
void migetnrobj(std::string_view name, std::int32_t lname, std::int32_t &nrobj, std::int32_t mode, int &error);

// Entry p (from 1) of the input list becomes the entry that was at order[p - 1] (from 1),
// for p = 1 .. order.size(): every field and the file name, in one pass per field.
void karven_obslist_permute(std::span<const std::int32_t> order);
// Keeps the input entries j whose keep[j - 1] is set, in their order, from slot 1 on; returns
// their number (nobsin is the caller's to set). Each kept entry is moved once.
std::int32_t karven_obslist_compact(std::span<const unsigned char> keep);
