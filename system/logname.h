#pragma once
// Logical names: the three dictionaries (zun.dico.gbl and zun.dico.lcl along
// $ZUN_PATH, ~/.zun.dico), the 500-name table, translation with environment
// expansion, typed getters, the listing and the release line. Also the
// first-letter name table reused for symbols, functions and variables, and
// the separated-list helpers.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int zib_logname_max = 500;   // names in the table
inline constexpr int zib_logname_width = 512; // characters of a name or a translation

// ---- First-letter name table -------------------------------------------
// Slots 1..N; heads[0..25] letter chains A..Z, heads[26] the free chain,
// heads[27] the number of names stored; next[slot-1] the next slot of a chain.
struct zun_hash_table {
    std::vector<std::string> names; // upper case, trailing blanks removed
    int heads[28]{};
    std::vector<int> next;
    explicit zun_hash_table(int n = 0) : names(n), next(n) {}
    int size() const { return static_cast<int>(names.size()); }
};
void zun_hasini(zun_hash_table &table);
// 1 inserted, 3 already present, 2 full, 0 not beginning with a letter. The
// name is upper-cased in place.
int zun_hasins(zun_hash_table &table, std::string &name, int &slot);
int zun_hasfin(const zun_hash_table &table, std::string &name, int &slot); // 1 found, 0 not
int zun_hasdel(zun_hash_table &table, std::string &name);                  // 1 removed, 3 not found
void zun_haslis(const zun_hash_table &table, std::vector<int> &list, int &count);

// ---- Logical names --------------------------------------------------------
int zib_getlog_ch(std::string_view name, std::string &value);  // 0 translated, 1 not
int zib_getlog_inplace(std::string &text);                      // 0 translated, 1 not
int zib_getlog_i4(std::string_view name, int32_t &value);       // 0, 1 undefined, 2 undecodable
int zib_getlog_i8(std::string_view name, int64_t &value);
int zib_getlog_r4(std::string_view name, float &value);
int zib_getlog_r8(std::string_view name, double &value);
int zib_getlog_l(std::string_view name, bool &value);
int zib_ramlog(std::string_view name, float &value);            // MiB
int zib_setlog(std::string_view name, std::string_view translation); // 1 ok, 0 invalid, 2 full
void zib_listlog(std::string_view pattern);
// Code 1 translates name in place, code 0 defines it; result as for the operation
// (translation: 1 when something was translated, else 0).
void zib_handlelog(std::string &name, std::string_view translation, int code, int &result);
// Translation into a NUL-terminated byte area of at most maxlen characters plus
// the NUL; maxlen returns the number of characters written.
void zib_ctrans(std::string_view name, char *out, int &maxlen);
int zib_expenv(std::string &text); // 1 when changed
void zun_setcleanlog(std::string_view value, std::string &translation, bool path);
int dictname(std::string_view kind, std::string &file); // 1 found, 12 not
int gtlblanc(std::string &line);                         // returns the new length

int zib_get_npath(std::string_view text, char separator);
void zib_get_path(std::string_view text, char separator, int k, int &first, int &last);
void zun_separ(char &input, char &output, char &directory);
void zun_release(std::string &text);

// Empties the dictionary and forgets that it was read: for tests.
void zib_logname_reset_for_tests();
