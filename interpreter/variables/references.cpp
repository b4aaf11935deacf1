// Variable references: splitting a reference into its name and bracket
// groups, resolving it into a descriptor of the referenced part, implicit
// index variables, and scratch memory.
#include "interpreter/variables/references.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/internal.h"
#include "system/memory.h"

namespace {

struct parse_context {
    zib_subscript_spec &spec;
    bool verbose;
};

void clear_group(zib_subscript_group &g) {
    // Implicit names are only ever set with has_implicit: the common case
    // skips their 64-character fields.
    if (g.has_implicit)
        for (zib_varkey &k : g.implicit_name) k.clear();
    g.has_range = false;
    g.has_implicit = false;
    g.ndim = 0;
    for (int i = 0; i < zib_maxdims; ++i) {
        g.first[i] = 0;
        g.last[i] = 0;
    }
}

// Value of a numeric scalar variable as an 8-byte integer; false when the
// name is no such variable.
bool variable_index(std::string_view name, std::int64_t &value, bool &failed) {
    zib_varkey key;
    key.set(name);
    if (name.size() > zib_namelen) return false;
    const int slot = zib_findvar(key);
    if (slot == 0) return false;
    const zib_vardesc &d = zib_vardict.dicvar[slot].desc;
    if (d.ndim != 0 || d.addr == nullptr || d.status == zib_status_free) return false;
    switch (d.type) {
    case zib_type_inte: value = *static_cast<const std::int32_t *>(d.addr); return true;
    case zib_type_long: value = *static_cast<const std::int64_t *>(d.addr); return true;
    case zib_type_real: r4toi8_fini_sl(static_cast<const float *>(d.addr), &value, 1, failed); return true;
    case zib_type_dble: r8toi8_fini_sl(static_cast<const double *>(d.addr), &value, 1, failed); return true;
    default: return false;
    }
}

// Decodes one part of a subscript into value; -1 marks an implicit index.
bool decode_part(parse_context &c, zib_subscript_group &g, int d, std::string_view part,
                 bool in_range, std::int64_t &value) {
    const std::string_view text = var_strip(part);
    const char first = text.empty() ? ' ' : text[0];
    if (static_cast<unsigned char>(first) < 'A') {
        if (!var_read_integer(text, value)) {
            if (c.verbose) var_message(seve.e, "DIMENSION", "Invalid dimension: " + std::string(part));
            return false;
        }
    } else {
        bool failed = false;
        if (text.size() <= zib_namelen && variable_index(text, value, failed)) {
            if (failed) return false;
        } else if (c.spec.allow_implicit && !in_range && text.size() <= zib_namelen) {
            g.has_implicit = true;
            g.implicit_name[d - 1].set(text);
            value = -1;
            return true;
        } else {
            if (c.verbose) var_message(seve.e, "DIMENSION", "Invalid dimension: " + std::string(part));
            return false;
        }
    }
    if (value < 1) {
        if (c.verbose)
            var_message(seve.e, "DIMENSION", "Out of bound dimension #" + std::to_string(d) + ": " +
                                                std::to_string(value));
        return false;
    }
    return true;
}

bool decode_item(parse_context &c, zib_subscript_group &g, std::string_view item) {
    if (g.ndim >= zib_maxdims) {
        if (c.verbose) var_message(seve.e, "DIMENSION", "Too many dimensions");
        return false;
    }
    g.ndim += 1;
    const int d = g.ndim;
    const std::size_t colon = item.find(':');
    bool both = false;
    if (colon != std::string_view::npos) {
        g.has_range = true;
        if (!c.spec.allow_range) {
            if (c.verbose) var_message(seve.e, "DIMENSION", "Index range not supported in this context");
            return false;
        }
        const std::string_view lo = item.substr(0, colon), hi = item.substr(colon + 1);
        if (colon == 0) {
            g.first[d - 1] = 0;
            if (!decode_part(c, g, d, hi, true, g.last[d - 1])) return false;
        } else if (colon + 1 == item.size()) {
            g.last[d - 1] = 0;
            if (!decode_part(c, g, d, lo, true, g.first[d - 1])) return false;
        } else {
            if (!decode_part(c, g, d, lo, true, g.first[d - 1])) return false;
            if (!decode_part(c, g, d, hi, true, g.last[d - 1])) return false;
            both = true;
        }
    } else {
        if (!decode_part(c, g, d, item, false, g.first[d - 1])) return false;
        g.last[d - 1] = g.first[d - 1];
        both = true;
    }
    if (both && g.first[d - 1] > g.last[d - 1]) {
        if (c.verbose) var_message(seve.e, "DIMENSION", "Invalid dimension: " + std::string(item));
        return false;
    }
    return true;
}

// Parses the bracket group opening at p (0-based); e receives its closing position.
bool parse_group(parse_context &c, zib_subscript_group &g, std::string_view text, std::size_t p,
                 std::size_t &e) {
    e = text.find(']', p + 1);
    if (e == std::string_view::npos) {
        if (c.verbose) var_message(seve.e, "DIMENSION", "Missing closing bracket");
        return false;
    }
    std::size_t i = p;
    while (i < e) {
        const std::size_t comma = text.find(',', i + 1);
        const std::size_t k = (comma != std::string_view::npos && comma <= e) ? comma - i : e - i;
        if (k == 1) {
            if (!c.spec.allow_empty) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "Subset not allowed in this context (dimension #%2d)",
                              g.ndim + 1);
                var_message(seve.e, "DIMENSION", buf);
                return false;
            }
            if (g.ndim >= zib_maxdims) {
                if (c.verbose) var_message(seve.e, "DIMENSION", "Too many dimensions");
                return false;
            }
            g.first[g.ndim] = 0;
            g.last[g.ndim] = 0;
            g.ndim += 1;
        } else if (!decode_item(c, g, text.substr(i + 1, k - 1))) {
            return false;
        }
        i += k;
    }
    return true;
}

std::size_t find_open_bracket(std::string_view text) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        else if (text[i] == '[' && !quoted) return i;
    }
    return std::string_view::npos;
}

} // namespace

void zib_parse_dim(std::string_view reference, zib_varkey &key, zib_subscript_spec &spec, bool verbose,
                   bool &error) {
    error = false;
    clear_group(spec.group[0]);
    clear_group(spec.group[1]);
    key.clear();
    const std::string_view text = var_strip(reference);
    const std::size_t p = find_open_bracket(text);
    if (p == std::string_view::npos) {
        if (text.size() > zib_namelen) {
            error = true;
            return;
        }
        key.set(text);
        return;
    }
    if (p > zib_namelen) {
        error = true;
        return;
    }
    key.set(text.substr(0, p));
    key.length = static_cast<std::int32_t>(p);
    parse_context c{spec, verbose};
    std::size_t e = text.find(']', p + 1);
    if (spec.allow_second_group && e != std::string_view::npos) {
        const std::size_t q = text.find('[', p + 1);
        if (q != std::string_view::npos && q < e) {
            var_message(seve.e, "DIMENSION", "Invalid syntax");
            error = true;
            return;
        }
    }
    if (!parse_group(c, spec.group[0], text, p, e)) {
        error = true;
        return;
    }
    auto invalid_name = [&] {
        if (spec.report_invalid_name)
            var_message(seve.e, "DIMENSION", "Invalid variable name " + std::string(reference));
        error = true;
    };
    if (spec.allow_second_group) {
        const std::size_t q = text.find('[', p + 1);
        if (q != std::string_view::npos) {
            if (q < e) {
                var_message(seve.e, "DIMENSION", "Invalid syntax");
                error = true;
                return;
            }
            if (q != e + 1) {
                invalid_name();
                return;
            }
            if (!parse_group(c, spec.group[1], text, q, e)) {
                error = true;
                return;
            }
        }
    }
    if (e + 1 != text.size()) invalid_name();
}

void zib_parse_char(std::string_view reference, zib_varkey &key, std::int32_t &length,
                    zib_subscript_spec &spec, bool verbose, bool &error) {
    zib_parse_dim(reference, key, spec, verbose, error);
    if (error) return;
    const std::string_view name = key.trimmed();
    const std::size_t star = name.find('*');
    if (star == std::string_view::npos) {
        var_message(seve.e, "DIMENSION", "Missing character size");
        error = true;
        return;
    }
    const std::string rest(name.substr(star + 1));
    std::int64_t value = 0;
    if (!var_read_integer(rest, value) || value < 1 || value > 0x7fffffff) {
        var_message(seve.e, "DIMENSION", "Invalid string length " + rest);
        error = true;
        return;
    }
    length = static_cast<std::int32_t>(value);
    const std::string base(name.substr(0, star));
    const std::int32_t level = key.level;
    key.set(base);
    key.level = level;
}

void zib_parse_var(std::string_view reference, zib_varkey &key, zib_subscript_spec &spec,
                   int implicit_slots[zib_maxdims], bool &error) {
    for (int i = 0; i < zib_maxdims; ++i) implicit_slots[i] = 0;
    zib_parse_dim(reference, key, spec, true, error);
    if (error) return;
    zib_subscript_group &g = spec.group[0];
    if (!g.has_implicit) return;
    for (int i = 0; i < g.ndim; ++i)
        if (g.first[i] >= 1) {
            var_message(seve.e, "DIMENSION", "Invalid mixture of implicit and explicit dimensions");
            error = true;
            return;
        }
    zib_dictionary &d = zib_vardict;
    const int var_n_start = d.var_n;
    bool failed = false;
    for (int i = 0; i < g.ndim && !failed; ++i) {
        if (g.first[i] != -1) continue;
        zib_varkey ik = g.implicit_name[i];
        ik.level = d.var_level;
        int slot = 0;
        if (zib_hasfin(d, ik, slot) == 1) {
            var_message(seve.e, "IMPLICIT", "Variable " + std::string(ik.trimmed()) + " already exists");
            failed = true;
        } else if (ik.trimmed().find('%') != std::string_view::npos) {
            var_message(seve.e, "IMPLICIT", "Invalid implicit variable name " + std::string(ik.trimmed()));
            failed = true;
        } else if (const int answer = zib_hasins("IMPLICIT", d, ik, slot); answer != 1) {
            failed = true;
        } else {
            zib_vardesc &desc = d.dicvar[slot].desc;
            desc = zib_vardesc{};
            desc.status = zib_status_free;
            desc.size = 0;
            var_push_pointer(slot, false);
            implicit_slots[i] = slot;
            g.first[i] = 1;
        }
    }
    if (!failed) return;
    for (int i = 0; i < zib_maxdims; ++i) {
        if (implicit_slots[i] == 0) continue;
        zib_varkey ik = d.dicvar[implicit_slots[i]].key;
        zib_hasdel(d, ik);
        d.dicvar[implicit_slots[i]].desc = zib_vardesc{};
        var_forget_pointer(implicit_slots[i]);
        implicit_slots[i] = 0;
    }
    for (int i = var_n_start + 1; i <= d.var_n; ++i) d.var_pointer[i] = 0;
    d.var_n = var_n_start;
    error = true;
}

// ---- resolving a reference -------------------------------------------------------

namespace {

void copy_selection(const char *src, char *dst, const std::int64_t ext[zib_maxdims],
                    const std::int64_t first[zib_maxdims], const std::int64_t last[zib_maxdims],
                    std::int64_t elsize) {
    // Strides of the source in bytes.
    std::int64_t stride[zib_maxdims];
    stride[0] = elsize;
    for (int i = 1; i < zib_maxdims; ++i) stride[i] = stride[i - 1] * ext[i - 1];
    const std::int64_t run = (last[0] - first[0] + 1) * elsize;
    std::int64_t idx[zib_maxdims];
    for (int i = 0; i < zib_maxdims; ++i) idx[i] = first[i];
    for (;;) {
        std::int64_t off = 0;
        for (int i = 0; i < zib_maxdims; ++i) off += (idx[i] - 1) * stride[i];
        std::memcpy(dst, src + off, static_cast<std::size_t>(run));
        dst += run;
        int i = 1;
        for (; i < zib_maxdims; ++i) {
            if (++idx[i] <= last[i]) break;
            idx[i] = first[i];
        }
        if (i == zib_maxdims) return;
    }
}

void extract_subarray(zib_vardesc &out, const zib_vardesc &in, const zib_subscript_group &g,
                      std::string_view name, bool materialize, int wanted_type, bool &error) {
    if (g.ndim > in.ndim) {
        var_message(seve.e, "PARSE", "Variable " + std::string(var_trim(name)) + " has only " +
                                        std::to_string(in.ndim) + " dimensions");
        error = true;
        return;
    }
    std::int64_t ext[zib_maxdims], first[zib_maxdims], last[zib_maxdims];
    const int shift = in.ndim - g.ndim;
    for (int i = 0; i < zib_maxdims; ++i) {
        ext[i] = (i < in.ndim) ? in.dims[i] : 1;
        first[i] = last[i] = (i < in.ndim) ? 0 : 1;
    }
    for (int i = 0; i < g.ndim; ++i) {
        first[shift + i] = g.first[i];
        last[shift + i] = g.last[i];
    }
    std::int64_t offset = 0;
    for (int i = in.ndim - 1; i >= 0; --i) {
        if (first[i] < 1) first[i] = 1;
        if (last[i] < 1) last[i] = ext[i];
        for (const std::int64_t v : {first[i], last[i]}) {
            if (v > ext[i]) {
                var_message(seve.e, "PARSE", "Index " + std::to_string(v) + " exceed dimension #" +
                                                std::to_string(i + 1) + " (" + std::to_string(ext[i]) +
                                                ") of " + std::string(var_trim(name)));
                error = true;
                return;
            }
        }
    }
    std::int64_t mult = 1;
    for (int i = 0; i < in.ndim; ++i) {
        offset += (first[i] - 1) * mult;
        mult *= ext[i];
    }
    std::int64_t n = 1;
    for (int i = 0; i < in.ndim; ++i) n *= last[i] - first[i] + 1;
    const std::int64_t elsize = zib_type_bytes(in.type);
    if (wanted_type != 0 && wanted_type != in.type) {
        var_message(seve.e, "PARSE", "Incarnation not yet implemented");
        error = true;
        return;
    }
    out = in;
    out.size = zib_type_words(in.type, n);
    bool contiguous = true;
    for (int i = 0; i < in.ndim && contiguous; ++i) {
        if (first[i] == 1 && last[i] == ext[i]) continue;
        for (int j = i + 1; j < in.ndim; ++j)
            if (first[j] != last[j]) {
                contiguous = false;
                break;
            }
    }
    if (contiguous) {
        out.addr = static_cast<char *>(in.addr) + offset * elsize;
    } else if (!materialize) {
        error = true;
        return;
    } else {
        void *mem = zib_getmem(out.size);
        if (mem == nullptr) {
            error = true;
            return;
        }
        copy_selection(static_cast<const char *>(in.addr), static_cast<char *>(mem), ext, first, last, elsize);
        out.addr = mem;
        out.status = zib_status_scratch;
    }
    int nd = 0;
    for (int i = 0; i < zib_maxdims; ++i) out.dims[i] = 0;
    for (int i = 0; i < in.ndim; ++i)
        if (first[i] < last[i]) out.dims[nd++] = last[i] - first[i] + 1;
    out.ndim = nd;
}

void extract_substring(zib_vardesc &out, const zib_vardesc &in, const zib_subscript_group &g,
                       std::string_view name, bool &error) {
    auto fail = [&](const std::string &text) {
        var_message(seve.e, "PARSE", text);
        error = true;
    };
    if (in.type <= 0) return fail("Invalid substring specification on non-character string");
    if (in.ndim != 0) return fail("Can not extract substring from array");
    if (in.status == zib_status_scratch) return fail("Can not extract substring from scratch variable");
    if (!g.has_range) return fail("Substring specification must provide a range");
    if (g.ndim != 1) return fail("Substring specification must be 1D");
    const std::int64_t len = in.type;
    std::int64_t first = g.first[0] < 1 ? 1 : g.first[0];
    std::int64_t last = g.last[0] < 1 ? len : g.last[0];
    for (const std::int64_t v : {first, last})
        if (v > len)
            return fail("Index " + std::to_string(v) + " exceeds length " + std::to_string(len) +
                        " of string " + std::string(var_trim(name)));
    if (last - first + 1 <= 0) return fail("Negative-length substring");
    const zib_vardesc src = in;
    out = zib_vardesc{};
    out.type = static_cast<std::int32_t>(last - first + 1);
    out.ndim = 0;
    out.addr = static_cast<char *>(src.addr) + (first - 1);
    out.size = (out.type + 3) / 4;
    out.status = src.status;
    out.readonly = src.readonly;
    out.header_addr = src.header_addr;
}

void resolve(std::string_view reference, zib_vardesc &desc, bool &found, bool materialize) {
    const bool verbose = found;
    desc = zib_vardesc{};
    found = false;
    if (var_trim(reference).empty()) return;
    // Lookups run for every name of every formula: the subscript template (two
    // groups of seven implicit names) is built once and cleared by the parser.
    thread_local zib_subscript_spec spec;
    spec.report_invalid_name = false;
    spec.allow_range = true;
    spec.allow_empty = true;
    spec.allow_implicit = false;
    spec.allow_second_group = true;
    zib_varkey key;
    bool error = false;
    zib_parse_dim(reference, key, spec, verbose, error);
    if (error) return;
    const int slot = zib_findvar(key);
    if (slot == 0) return;
    extract_descr(desc, zib_vardict.dicvar[slot].desc, spec.group, key.trimmed(), materialize, 0, error);
    if (error) {
        desc = zib_vardesc{};
        return;
    }
    found = true;
}

} // namespace

void extract_descr(zib_vardesc &out, const zib_vardesc &in, const zib_subscript_group groups[2],
                   std::string_view name, bool materialize, int wanted_type, bool &error) {
    const zib_subscript_group &g1 = groups[0], &g2 = groups[1];
    if (g1.ndim == 0) {
        out = in;
        return;
    }
    if (g2.ndim == 0) {
        if (in.ndim == 0 && in.type > 0) extract_substring(out, in, g1, name, error);
        else extract_subarray(out, in, g1, name, materialize, wanted_type, error);
        return;
    }
    zib_vardesc sub;
    extract_subarray(sub, in, g1, name, materialize, wanted_type, error);
    if (error) return;
    extract_substring(out, sub, g2, name, error);
    if (error) zib_volatile(sub);
}

void zib_descriptor(std::string_view reference, zib_vardesc &desc, bool &found) {
    resolve(reference, desc, found, false);
}

void zib_materialize(std::string_view reference, zib_vardesc &desc, bool &found) {
    resolve(reference, desc, found, true);
}

void zib_volatile(zib_vardesc &desc) {
    if (desc.status == zib_status_scratch) zib_freemem(desc.addr);
}

void *zib_getmem(std::int64_t nwords) {
    std::int64_t address = 0;
    if (zib_getvm8(nwords < 1 ? 1 : nwords, address) != 1) return nullptr;
    return reinterpret_cast<void *>(static_cast<std::intptr_t>(address));
}

void zib_freemem(void *addr) {
    if (addr != nullptr) free_vm8(0, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(addr)));
}

namespace {

template <class I> void fill_index(int k, I *array, const std::int64_t dims[zib_maxdims]) {
    if (k < 1 || k > zib_maxdims) return;
    std::int64_t ext[zib_maxdims];
    std::int64_t total = 1;
    for (int i = 0; i < zib_maxdims; ++i) {
        ext[i] = dims[i] < 1 ? 1 : dims[i];
        total *= ext[i];
    }
    std::int64_t inner = 1;
    for (int i = 0; i < k - 1; ++i) inner *= ext[i];
    const std::int64_t n = ext[k - 1];
    for (std::int64_t e = 0; e < total; ++e) array[e] = static_cast<I>((e / inner) % n + 1);
}

} // namespace

void i4_index(int k, std::int32_t *array, const std::int64_t dims[zib_maxdims]) { fill_index(k, array, dims); }
void i8_index(int k, std::int64_t *array, const std::int64_t dims[zib_maxdims]) { fill_index(k, array, dims); }
