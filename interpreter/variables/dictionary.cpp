// The variable dictionary: first-letter chains with a fast index beside them,
// back-pointer stacks, creation with interpreter memory, removal of entries,
// existence and level queries, listings and name checks.
#include "interpreter/variables/dictionary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "interpreter/core/state.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/internal.h"
#include "interpreter/variables/references.h"
#include "system/logname.h"
#include "system/text.h"

zib_dictionary zib_vardict;

namespace {

var_message_tap message_tap;
zib_savefile_hook savefile_hook = nullptr;

// Per-slot record of the back pointer of a slot: 0 none, 1 local, 2 global;
// and the previous slot of each chain, so that removal needs no chain walk.
std::vector<char> stacked;
std::vector<int> prev_slot;

bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }

std::uint64_t key_hash(const zib_varkey &key) {
    std::uint64_t h = 1469598103934665603ull ^ static_cast<std::uint32_t>(key.level);
    for (int i = 0; i < key.length; ++i) {
        h ^= static_cast<unsigned char>(key.name[i]);
        h *= 1099511628211ull;
    }
    h ^= h >> 29;
    return h;
}

bool key_equal(const zib_varkey &a, const zib_varkey &b) {
    return a.level == b.level && a.length == b.length &&
           std::memcmp(a.name, b.name, static_cast<std::size_t>(a.length)) == 0;
}

std::size_t index_mask(const zib_dictionary &d) { return d.index.size() - 1; }

int index_find(const zib_dictionary &d, const zib_varkey &key) {
    if (d.index.empty()) return 0;
    const std::size_t mask = index_mask(d);
    for (std::size_t i = key_hash(key) & mask;; i = (i + 1) & mask) {
        const int s = d.index[i];
        if (s == 0) return 0;
        if (key_equal(d.dicvar[s].key, key)) return s;
    }
}

void index_insert(zib_dictionary &d, int slot) {
    const std::size_t mask = index_mask(d);
    std::size_t i = key_hash(d.dicvar[slot].key) & mask;
    while (d.index[i] != 0) i = (i + 1) & mask;
    d.index[i] = slot;
}

// Linear probing with backward-shift removal: no tombstones.
void index_remove(zib_dictionary &d, int slot) {
    const std::size_t mask = index_mask(d);
    std::size_t i = key_hash(d.dicvar[slot].key) & mask;
    while (d.index[i] != slot) {
        if (d.index[i] == 0) return;
        i = (i + 1) & mask;
    }
    std::size_t j = i;
    for (;;) {
        j = (j + 1) & mask;
        const int s = d.index[j];
        if (s == 0) break;
        const std::size_t home = key_hash(d.dicvar[s].key) & mask;
        // Move s into the hole when its home does not lie cyclically in (i, j].
        const bool stays = (i <= j) ? (i < home && home <= j) : (i < home || home <= j);
        if (!stays) {
            d.index[i] = s;
            i = j;
        }
    }
    d.index[i] = 0;
}

} // namespace

// ---- messages and small helpers ---------------------------------------------

void var_set_message_tap(var_message_tap tap) { message_tap = std::move(tap); }

void var_message(int kind, std::string_view routine, std::string_view text) {
    if (message_tap) message_tap(kind, routine, text);
    else zib_message(kind, routine, text);
}

void zib_set_savefile_hook(zib_savefile_hook hook) { savefile_hook = hook; }

std::string_view var_trim(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
    return text.substr(0, n);
}

std::string_view var_strip(std::string_view text) {
    text = var_trim(text);
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return text.substr(i);
}

char var_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string var_dims_text(const zib_vardesc &desc) {
    if (desc.ndim <= 0) return {};
    std::string out = "[";
    for (int i = 0; i < desc.ndim && i < zib_maxdims; ++i) {
        if (i) out += ',';
        out += std::to_string(desc.dims[i]);
    }
    out += ']';
    return out;
}

bool var_read_integer(std::string_view text, std::int64_t &value) {
    text = var_strip(text);
    if (text.empty()) return false;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        ++i;
    }
    if (i >= text.size()) return false;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        if (v > (INT64_MAX - (c - '0')) / 10) return false;
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return true;
}

void zib_varkey::set(std::string_view text) {
    for (char &c : name) c = ' ';
    const std::size_t n = std::min<std::size_t>(text.size(), zib_namelen);
    for (std::size_t i = 0; i < n; ++i) name[i] = var_upper(text[i]);
    length = static_cast<std::int32_t>(var_trim(std::string_view(name, n)).size());
}

// ---- descriptors ---------------------------------------------------------------

std::int64_t desc_nelem(const zib_vardesc &desc) {
    if (desc.ndim <= 0) return 1;
    std::int64_t n = 1;
    for (int i = 0; i < desc.ndim && i < zib_maxdims; ++i) n *= desc.dims[i];
    return n;
}

std::int64_t zib_type_bytes(int type) {
    if (type > 0) return type;
    switch (type) {
    case zib_type_dble:
    case zib_type_cplx:
    case zib_type_long: return 8;
    case -18: return 16;
    case zib_type_byte: return 1;
    case zib_type_short: return 2;
    default: return 4;
    }
}

std::int64_t zib_type_words(int type, std::int64_t n) {
    if (type > 0) return (n * type + 3) / 4;
    return (zib_type_bytes(type) * n + 3) / 4;
}

bool zib_type_numeric(int type) {
    return type == zib_type_real || type == zib_type_dble || type == zib_type_inte ||
           type == zib_type_long || type == zib_type_cplx;
}

std::int64_t desc_size(const zib_vardesc &desc) { return desc_nelem(desc) * zib_type_bytes(desc.type); }
bool desc_2gbytes(const zib_vardesc &desc) { return desc_size(desc) >= (std::int64_t{1} << 31); }
bool desc_2gelems(const zib_vardesc &desc) { return desc_nelem(desc) >= (std::int64_t{1} << 31); }
bool desc_toobig(const zib_vardesc &desc, bool &) { return desc_2gelems(desc); }
void copy_descr(const zib_vardesc &in, zib_vardesc &out) { out = in; }

// ---- start and levels ------------------------------------------------------------

void zib_inivariable_capacity(int maxvar) {
    zib_dictionary &d = zib_vardict;
    if (maxvar < 1) maxvar = 1;
    try {
        d = zib_dictionary{};
        d.maxvar = maxvar;
        d.dicvar.assign(static_cast<std::size_t>(maxvar) + 1, zib_varentry{});
        d.pnvar.assign(static_cast<std::size_t>(maxvar) + 1, 0);
        d.var_pointer.assign(static_cast<std::size_t>(maxvar) + 1, 0);
        d.alias.assign(static_cast<std::size_t>(maxvar) + 1, 0);
        d.dicali.assign(static_cast<std::size_t>(maxvar) + 1, zib_varkey{});
        d.pointee.assign(static_cast<std::size_t>(maxvar) + 1, 0);
        std::size_t cap = 64;
        while (cap < 2 * static_cast<std::size_t>(maxvar)) cap *= 2;
        d.index.assign(cap, 0);
        stacked.assign(static_cast<std::size_t>(maxvar) + 1, 0);
        prev_slot.assign(static_cast<std::size_t>(maxvar) + 1, 0);
    } catch (const std::bad_alloc &) {
        var_message(seve.f, "INIVAR", "Insufficient memory for Dictionary");
        sysexi(44);
        return;
    }
    d.pfvar.fill(0);
    d.pfvar[26] = 1;
    for (int i = 1; i < maxvar; ++i) d.pnvar[i] = i + 1;
    d.pnvar[maxvar] = 0;
    d.var_n = 0;
    d.var_g = maxvar + 1;
    d.var_level = 0;
    d.nalias = 0;
}

void zib_inivariable() {
    std::int32_t value = zib_maxvar_default;
    const int answer = zib_getlog_i4("ZIB_MAXVAR", value);
    if (answer == 0) {
        var_message(seve.d, "INIVAR", "User-defined ZIB_MAXVAR is " + std::to_string(value));
    } else if (answer == 2) {
        var_message(seve.f, "INIVAR", "Could not decode user-defined ZIB_MAXVAR logical variable");
        sysexi(44);
        return;
    } else {
        value = zib_maxvar_default;
    }
    zib_inivariable_capacity(value);
}

void zib_vardict_reset_for_tests() {
    if (zib_vardict.maxvar > 0) {
        // Interpreter memory of every user variable goes back.
        for (int s = 1; s <= zib_vardict.maxvar; ++s) {
            zib_varentry &e = zib_vardict.dicvar[s];
            if (e.desc.status == zib_status_user && e.desc.type != 0) zib_freemem(e.desc.addr);
            e.desc.status = zib_status_free;
        }
    }
    zib_vardict = zib_dictionary{};
    stacked.clear();
    prev_slot.clear();
    savefile_hook = nullptr;
}

void zib_enter_level(int level) {
    if (level < 0) level = 0;
    zib_vardict.var_level = level;
    if (level >= 1 && level <= zib_maxlevel) zib_vardict.var_macro[level] = zib_vardict.var_n;
}

// ---- the first-letter hash -----------------------------------------------------

namespace {

void key_upper(zib_varkey &key) {
    for (char &c : key.name) c = var_upper(c);
}

} // namespace

int zib_hasins(std::string_view routine, zib_dictionary &d, zib_varkey &key, int &slot) {
    slot = 0;
    key_upper(key);
    if (!is_letter(key.name[0])) {
        var_message(seve.e, routine, std::string("Invalid variable name ") + std::string(key.field()));
        return 0;
    }
    if (d.maxvar <= 0) return 2;
    if (const int found = index_find(d, key)) {
        slot = found;
        return 3;
    }
    const int s = d.pfvar[26];
    if (s == 0) {
        var_message(seve.e, routine, "Too many variables, set ZIB_MAXVAR to more than " +
                                        std::to_string(d.maxvar) + " in your $HOME/.zun.dico");
        return 2;
    }
    const int letter = key.name[0] - 'A';
    d.pfvar[26] = d.pnvar[s];
    const int head = d.pfvar[letter];
    d.pnvar[s] = head;
    if (head) prev_slot[head] = s;
    prev_slot[s] = 0;
    d.pfvar[letter] = s;
    d.dicvar[s].key = key;
    d.pfvar[27] += 1;
    index_insert(d, s);
    slot = s;
    return 1;
}

int zib_hasfin(zib_dictionary &d, zib_varkey &key, int &slot) {
    slot = 0;
    if (d.maxvar <= 0 || d.pfvar[27] == 0) return 0;
    key_upper(key);
    if (!is_letter(key.name[0])) return 0;
    slot = index_find(d, key);
    return slot ? 1 : 0;
}

int zib_hasdel(zib_dictionary &d, zib_varkey &key) {
    if (d.maxvar <= 0) return 3;
    key_upper(key);
    if (!is_letter(key.name[0])) return 3;
    const int s = index_find(d, key);
    if (s == 0) return 3;
    index_remove(d, s);
    const int letter = key.name[0] - 'A';
    const int before = prev_slot[s], after = d.pnvar[s];
    if (before) d.pnvar[before] = after;
    else d.pfvar[letter] = after;
    if (after) prev_slot[after] = before;
    d.pnvar[s] = d.pfvar[26];
    d.pfvar[26] = s;
    prev_slot[s] = 0;
    d.pfvar[27] -= 1;
    return 1;
}

void zib_haslis(const zib_dictionary &d, std::vector<int> &list, int &n) {
    list.clear();
    n = 0;
    if (d.maxvar <= 0) return;
    for (int letter = 0; letter < 26; ++letter)
        for (int s = d.pfvar[letter]; s != 0; s = d.pnvar[s]) list.push_back(s);
    n = static_cast<int>(list.size());
}

void zib_hassort(zib_dictionary &d, std::vector<int> &list, int &n) {
    list.clear();
    n = 0;
    if (d.maxvar <= 0 || d.pfvar[27] == 0) return;
    for (int letter = 0; letter < 26; ++letter) {
        const std::size_t begin = list.size();
        for (int s = d.pfvar[letter]; s != 0; s = d.pnvar[s]) list.push_back(s);
        std::sort(list.begin() + static_cast<std::ptrdiff_t>(begin), list.end(), [&d](int a, int b) {
            return std::memcmp(d.dicvar[a].key.name, d.dicvar[b].key.name, zib_namelen) < 0;
        });
    }
    n = static_cast<int>(list.size());
}

void zun_hassort(const zun_hash_table &table, std::vector<int> &list, int &n) {
    list.clear();
    n = 0;
    if (table.size() == 0 || table.heads[27] == 0) return;
    // Blank-padded comparison: a shorter name compares as if followed by blanks.
    auto less = [&table](int a, int b) {
        const std::string &x = table.names[static_cast<std::size_t>(a - 1)];
        const std::string &y = table.names[static_cast<std::size_t>(b - 1)];
        const std::size_t w = std::max(x.size(), y.size());
        for (std::size_t i = 0; i < w; ++i) {
            const unsigned char cx = i < x.size() ? static_cast<unsigned char>(x[i]) : ' ';
            const unsigned char cy = i < y.size() ? static_cast<unsigned char>(y[i]) : ' ';
            if (cx != cy) return cx < cy;
        }
        return false;
    };
    for (int letter = 0; letter < 26; ++letter) {
        const std::size_t begin = list.size();
        for (int s = table.heads[letter]; s != 0; s = table.next[static_cast<std::size_t>(s - 1)]) list.push_back(s);
        std::sort(list.begin() + static_cast<std::ptrdiff_t>(begin), list.end(), less);
    }
    n = static_cast<int>(list.size());
}

int zib_hasambigs(zib_dictionary &d, std::string_view abbreviation, int &first, int &last) {
    first = last = 0;
    zib_varkey text;
    text.set(abbreviation);
    const int t = text.length;
    if (!is_letter(text.name[0]) || d.maxvar <= 0 || d.pfvar[27] == 0) return 0;
    std::vector<int> matches;
    for (int s = d.pfvar[text.name[0] - 'A']; s != 0; s = d.pnvar[s])
        if (std::memcmp(d.dicvar[s].key.name, text.name, static_cast<std::size_t>(t)) == 0) matches.push_back(s);
    if (matches.empty()) return 0;
    first = matches.front();
    last = matches.back();
    if (first == last && std::memcmp(d.dicvar[first].key.name, text.name, zib_namelen) == 0) return 1;
    var_message(seve.w, "ZIB", "Ambiguous Name, Could be:");
    for (int s : matches) {
        const std::string line = std::string(d.dicvar[s].key.trimmed()) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    std::fflush(stdout);
    return static_cast<int>(matches.size());
}

int zib_findvar(zib_varkey &key) {
    zib_dictionary &d = zib_vardict;
    int slot = 0;
    key.level = d.var_level;
    if (zib_hasfin(d, key, slot) == 1) return slot;
    if (d.var_level != 0) {
        key.level = 0;
        if (zib_hasfin(d, key, slot) == 1) return slot;
        key.level = d.var_level;
    }
    return 0;
}

// ---- back pointers ---------------------------------------------------------------

void var_push_pointer(int slot, bool global) {
    zib_dictionary &d = zib_vardict;
    if (global) {
        d.var_g -= 1;
        d.var_pointer[d.var_g] = slot;
        stacked[slot] = 2;
    } else {
        d.var_n += 1;
        d.var_pointer[d.var_n] = slot;
        stacked[slot] = 1;
    }
}

bool var_pop_pointer(int slot, bool local) {
    zib_dictionary &d = zib_vardict;
    int *p = d.var_pointer.data();
    if (local) {
        // Newest first: a local is usually deleted soon after its creation.
        int i = d.var_n;
        while (i >= 1 && p[i] != slot) --i;
        if (i < 1) return false;
        std::memmove(p + i, p + i + 1, sizeof(int) * static_cast<std::size_t>(d.var_n - i));
        p[d.var_n] = 0;
        d.var_n -= 1;
    } else {
        int *const begin = p + d.var_g, *const end = p + d.maxvar + 1;
        int *const at = std::find(begin, end, slot);
        if (at == end) return false;
        std::memmove(begin + 1, begin, sizeof(int) * static_cast<std::size_t>(at - begin));
        p[d.var_g] = 0;
        d.var_g += 1;
    }
    stacked[slot] = 0;
    return true;
}

// Drops the record of back pointers of slots taken off the stacks wholesale.
void var_forget_pointer(int slot) {
    if (slot > 0 && static_cast<std::size_t>(slot) < stacked.size()) stacked[slot] = 0;
}

// ---- creation and removal --------------------------------------------------------

void zib_defvariable(int type, std::string_view name, bool global, bool &error) {
    zib_dictionary &d = zib_vardict;
    zib_varkey key;
    zib_subscript_spec spec;
    spec.report_invalid_name = true;
    bool perr = false;
    std::int32_t length = 0;
    if (type != 0) zib_parse_dim(name, key, spec, true, perr);
    else zib_parse_char(name, key, length, spec, true, perr);
    bool verr = false;
    std::string upname;
    if (!perr) {
        upname = std::string(key.trimmed());
        zib_validname(upname, verr);
    }
    if (perr || verr) {
        var_message(seve.e, "DEFINE", "Invalid variable name " + std::string(name));
        error = true;
        return;
    }
    const zib_subscript_group &g = spec.group[0];
    std::int64_t n = 1;
    for (int i = 0; i < g.ndim; ++i) n *= g.first[i];
    // A variable of level 0 is global whatever the caller says, so that its
    // back pointer lies on the stack its deletion looks at.
    if (d.var_level == 0) global = true;
    if (!zib_checkstruct(key.trimmed(), global)) {
        error = true;
        return;
    }
    key.level = global ? 0 : d.var_level;
    int slot = 0;
    if (zib_hasfin(d, key, slot) == 1) {
        var_message(seve.e, "DEFINE", "Variable " + std::string(key.trimmed()) +
                                         var_dims_text(d.dicvar[slot].desc) + " already exists");
        error = true;
        return;
    }
    const int answer = zib_hasins("DEFINE", d, key, slot);
    if (answer == 0 || answer == 2) {
        error = true;
        return;
    }
    zib_vardesc desc;
    desc.type = type != 0 ? type : length;
    desc.ndim = g.ndim;
    for (int i = 0; i < g.ndim; ++i) desc.dims[i] = g.first[i];
    desc.size = zib_type_words(desc.type, n);
    desc.status = zib_status_user;
    desc.header_addr = nullptr;
    desc.readonly = false;
    desc.addr = zib_getmem(desc.size);
    if (desc.addr == nullptr) {
        var_message(seve.e, "DEFINE", "Memory allocation failure");
        zib_hasdel(d, key);
        d.dicvar[slot].desc = zib_vardesc{};
        error = true;
        return;
    }
    if (desc.type > 0) blank_fill(static_cast<char *>(desc.addr), desc.size * 4);
    else std::memset(desc.addr, 0, static_cast<std::size_t>(desc.size) * 4);
    d.dicvar[slot].desc = desc;
    var_push_pointer(slot, global);
    error = false;
    if (d.lunsav != 0 && savefile_hook) {
        std::string line;
        if (d.lsavcom > 0) line = d.savcom.substr(0, static_cast<std::size_t>(d.lsavcom));
        line += ' ';
        line += key.trimmed();
        savefile_hook(d.lunsav, line);
    }
}

void zib_zapvariable(int slot, bool unstack, bool local, bool &error) {
    zib_dictionary &d = zib_vardict;
    if (slot < 1 || slot > d.maxvar) {
        error = true;
        return;
    }
    zib_varentry &e = d.dicvar[slot];
    e.desc.status = zib_status_free;
    zib_varkey key = e.key;
    if (zib_hasdel(d, key) == 3) {
        var_message(seve.e, "VARIABLE", "No such variable " + std::string(e.key.trimmed()));
        error = true;
        return;
    }
    if (!unstack) {
        // A back pointer left behind would name this slot once it is reused:
        // it goes with the entry whoever deletes it.
        if (stacked[slot] != 0) var_pop_pointer(slot, stacked[slot] == 1);
        return;
    }
    if (!var_pop_pointer(slot, local)) {
        var_message(seve.e, "VARIABLE", "Internal error, no back pointer");
        error = true;
    }
}

// ---- queries -----------------------------------------------------------------------

namespace {

bool parse_for_query(std::string_view reference, zib_varkey &key, bool verbose) {
    if (var_trim(reference).empty()) return false;
    zib_subscript_spec spec;
    spec.report_invalid_name = true;
    spec.allow_range = true;
    spec.allow_empty = true;
    spec.allow_second_group = true;
    bool error = false;
    zib_parse_dim(reference, key, spec, verbose, error);
    return !error;
}

} // namespace

bool zib_varexist(std::string_view reference) {
    zib_varkey key;
    if (!parse_for_query(reference, key, false)) return false;
    return zib_findvar(key) != 0;
}

int zib_level(std::string_view reference) {
    zib_varkey key;
    if (!parse_for_query(reference, key, true)) return -1;
    if (zib_findvar(key) == 0) return -1;
    return key.level;
}

// ---- name checks -------------------------------------------------------------------

void zib_validname(std::string &name, bool &error) {
    error = false;
    const std::size_t n = var_trim(name).size();
    bool invalid = false;
    for (std::size_t i = 0; i < n; ++i) {
        char &c = name[i];
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '%') continue;
        if (c >= 'a' && c <= 'z') {
            c = var_upper(c);
            continue;
        }
        if (c == '$') {
            if (i + 1 != n) var_message(seve.w, "ZIB", "$ is only valid as last char " + name.substr(0, n));
            continue;
        }
        var_message(seve.e, "ZIB", std::string(1, c) + " is not a valid character");
        invalid = true;
    }
    if (invalid) {
        var_message(seve.e, "ZIB_VALID", "Invalid variable " + name.substr(0, n));
        error = true;
    }
}

bool zib_checkstruct(std::string_view name, bool global) {
    name = var_trim(name);
    if (!name.empty() && name.back() == '%') {
        var_message(seve.e, "CHECK", "Invalid structure member name " + std::string(name.substr(0, name.size() - 1)));
        return false;
    }
    std::size_t pos = std::string_view::npos;
    for (std::size_t i = name.size(); i-- > 1;)
        if (name[i] == '%') {
            pos = i;
            break;
        }
    if (pos == std::string_view::npos) return true;
    zib_varkey parent;
    parent.set(name.substr(0, pos));
    parent.level = global ? 0 : zib_vardict.var_level;
    int slot = 0;
    if (zib_hasfin(zib_vardict, parent, slot) != 1) {
        var_message(seve.e, "CHECK", std::string(global ? "Global structure " : "Structure ") +
                                        std::string(parent.trimmed()) + " does not exist");
        return false;
    }
    const zib_vardesc &p = zib_vardict.dicvar[slot].desc;
    if (p.type != 0 && p.header_addr == nullptr) {
        var_message(seve.e, "CHECK", std::string(parent.trimmed()) + " is not a structure");
        return false;
    }
    if (p.header_addr != nullptr || p.status == zib_status_user || p.status == zib_status_program) return true;
    var_message(seve.e, "CHECK", "Not allowed on the structure " + std::string(parent.field()));
    return false;
}

// ---- debug listing ---------------------------------------------------------------

namespace {

std::string col4(long long v) {
    char buf[16];
    if (v > 9999 || v < -999) return "****";
    std::snprintf(buf, sizeof buf, "%4lld", v);
    return buf;
}

void debug_line(std::string &out, long long index, int slot) {
    const zib_varentry &e = zib_vardict.dicvar[static_cast<std::size_t>(slot)];
    out += col4(index) + ": " + col4(slot) + col4(e.key.level) + col4(e.desc.status) + " " +
           std::string(e.key.trimmed()) + "\n";
}

} // namespace

void zib_debug_variables() {
    zib_dictionary &d = zib_vardict;
    std::string out;
    std::vector<int> list;
    int n = 0;
    zib_hassort(d, list, n);
    out += "         #  Lev Stat Name\n";
    for (int i = 0; i < n; ++i) debug_line(out, i + 1, list[static_cast<std::size_t>(i)]);
    out += "\nLocal user-defined variables:\n";
    for (int i = 1; i <= d.var_n; ++i) debug_line(out, i, d.var_pointer[i]);
    out += "\nGlobal user-defined variables:\n";
    for (int i = d.maxvar; i >= d.var_g && i >= 1; --i) debug_line(out, i, d.var_pointer[i]);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}
