// EXAMINE: one reference in its display forms, pattern listings, structure
// listings, the alias listing and the save file of assignment lines.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/commands/zib_commands.h"
#include "interpreter/core/arguments.h"
#include "interpreter/variables/commands.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/handlers.h"
#include "interpreter/variables/incarnate.h"
#include "interpreter/variables/internal.h"
#include "interpreter/variables/references.h"
#include "system/interrupt.h"
#include "system/lun.h"
#include "system/os.h"
#include "system/sysio.h"
#include "system/text.h"
#include "terminal/keyboard.h"

namespace {

int default_lines() { return zib_ttynlin(); }
bool default_more() { return hlp_more() != 0; }

struct examine_parameters {
    bool global = false, header = false, address = false, dopage = false, dosave = false;
    int savlun = 0;
    std::string savname;
} ep;

enum form { summary = 1, shortf = 2, full = 3 };

void put(const std::string &line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A line on the form's unit: the save file, or standard output.
void emit(bool save, const std::string &line) {
    if (save) zib_write_record(ep.savlun, line);
    else put(line);
}

std::string pad(std::string_view s, std::size_t n) {
    std::string r(s);
    if (r.size() < n) r.resize(n, ' ');
    return r;
}

std::string trim_copy(const char *p, std::size_t n) { return std::string(var_trim(std::string_view(p, n))); }

int page_length() {
    const int lines = (varcmd_pager_hooks.lines ? varcmd_pager_hooks.lines : default_lines)();
    return std::max(1, lines - 1);
}
bool page_stop(long long counter) {
    if (!ep.dopage || counter % page_length() != 0) return false;
    return (varcmd_pager_hooks.more ? varcmd_pager_hooks.more : default_more)();
}

std::string address_text(const void *p) {
    return std::to_string(static_cast<long long>(reinterpret_cast<std::intptr_t>(p)));
}

void descriptor_lines(bool save, const zib_vardesc &d, int level) {
    std::string l1 = pad("Data type, address, size:", 27) + std::to_string(d.type) + "  " + address_text(d.addr) +
                     "  " + std::to_string(d.size) + "  ";
    std::string l2 = pad("Header associated:", 27) + (d.header_addr ? " T" : " F");
    std::string l3 = pad("Ndim, dims:", 27) + std::to_string(d.ndim) + "  ";
    for (int i = 0; i < zib_maxdims; ++i) l3 += std::to_string(d.dims[i]) + "  ";
    std::string l4 = pad("Status, read-only, level:", 27) + std::to_string(d.status) + "  " +
                     (d.readonly ? " T" : " F") + "  " + std::to_string(level);
    for (const std::string &l : {l1, l2, l3, l4}) emit(save, l);
}

// ---- save lines ---------------------------------------------------------------------

constexpr std::size_t save_width = 1024;  // longest save line
constexpr int save_values = 400;           // most values on one save line

struct save_element {
    std::string text;  // " value"
    bool bad = false;  // cannot be written in a procedure line
};

bool representable(std::string_view s) {
    for (const char c : s)
        if (c == '"' || static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) == 127) return false;
    return true;
}

std::vector<save_element> save_texts(const zib_vardesc &d) {
    std::vector<save_element> out;
    const std::int64_t n = desc_nelem(d);
    out.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        save_element e;
        switch (d.type) {
        case zib_type_real: e.text = " " + varcmd_real_min(static_cast<const float *>(d.addr)[i], 7); break;
        case zib_type_dble: e.text = " " + varcmd_real_min(static_cast<const double *>(d.addr)[i], 16); break;
        case zib_type_inte: e.text = " " + std::to_string(static_cast<const std::int32_t *>(d.addr)[i]); break;
        case zib_type_long: e.text = " " + std::to_string(static_cast<const std::int64_t *>(d.addr)[i]); break;
        case zib_type_logi: e.text = (static_cast<const std::int32_t *>(d.addr)[i] & 1) ? " yes" : " no"; break;
        default: {
            const char *p = static_cast<const char *>(d.addr) + i * d.type;
            const std::string v = trim_copy(p, static_cast<std::size_t>(std::min(d.type, 25)));
            e.bad = !representable(v);
            e.text = " \"" + v + "\"";
        }
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::string subscripts(const std::string &head, const std::vector<std::int64_t> &trailing) {
    if (head.empty() && trailing.empty()) return "";
    std::string s = "[" + head;
    for (std::size_t i = 0; i < trailing.size(); ++i) s += (i == 0 && head.empty() ? "" : ",") + std::to_string(trailing[i]);
    return s + "]";
}

struct save_writer {
    std::string name;
    const zib_vardesc &d;
    const std::vector<save_element> &el;
    bool bad_seen = false;

    bool fits(std::int64_t offset, std::int64_t count, std::size_t head) const {
        if (count > save_values) return false;
        std::size_t len = head;
        for (std::int64_t i = 0; i < count; ++i) {
            const save_element &e = el[static_cast<std::size_t>(offset + i)];
            if (e.bad) return false;
            len += e.text.size();
            if (len > save_width) return false;
        }
        return true;
    }
    void line(const std::string &ref, std::int64_t offset, std::int64_t count) {
        std::string l = ref + " =";
        for (std::int64_t i = 0; i < count; ++i) l += el[static_cast<std::size_t>(offset + i)].text;
        zib_write_record(ep.savlun, l);
    }
    void bad(const std::string &ref) {
        bad_seen = true;
        zib_write_record(ep.savlun, "! " + ref + " = ?  ! value not representable");
    }
    // The block of dimensions 1..k at the fixed trailing indices.
    void block(int k, std::vector<std::int64_t> trailing, std::int64_t offset) {
        std::int64_t count = 1;
        for (int i = 0; i < k; ++i) count *= d.dims[i];
        const std::string ref = name + subscripts("", trailing);
        if (fits(offset, count, ref.size() + 2)) return line(ref, offset, count);
        if (k > 1) {
            const std::int64_t inner = count / d.dims[k - 1];
            for (std::int64_t j = 1; j <= d.dims[k - 1]; ++j) {
                std::vector<std::int64_t> t{j};
                t.insert(t.end(), trailing.begin(), trailing.end());
                block(k - 1, t, offset + (j - 1) * inner);
            }
            return;
        }
        // Runs along the first dimension.
        std::int64_t i = 0;
        while (i < count) {
            if (el[static_cast<std::size_t>(offset + i)].bad) {
                bad(name + subscripts(std::to_string(i + 1), trailing));
                ++i;
                continue;
            }
            std::int64_t j = i;
            std::size_t len = name.size() + 40;
            while (j < count && !el[static_cast<std::size_t>(offset + j)].bad && j - i < save_values &&
                   len + el[static_cast<std::size_t>(offset + j)].text.size() <= save_width) {
                len += el[static_cast<std::size_t>(offset + j)].text.size();
                ++j;
            }
            if (j == i) ++j;  // one element longer than a line on its own: written anyway
            const std::string head =
                j - i == 1 ? std::to_string(i + 1) : std::to_string(i + 1) + ":" + std::to_string(j);
            line(name + subscripts(head, trailing), offset + i, j - i);
            i = j;
        }
    }
};

// The save lines of one reference (text t as typed, whole: no subscripts of its own).
void save_form(const std::string &t, bool whole_variable, const zib_vardesc &d) {
    if (d.type == 0) return;
    if (d.type == zib_type_cplx) {
        zib_write_record(ep.savlun, "! " + t + " = ?  ! Complex values not available");
        return;
    }
    if (d.type < 0 && d.type != zib_type_real && d.type != zib_type_dble && d.type != zib_type_inte &&
        d.type != zib_type_long && d.type != zib_type_logi)
        return;
    const std::vector<save_element> el = save_texts(d);
    save_writer w{t, d, el};
    if (w.fits(0, static_cast<std::int64_t>(el.size()), t.size() + 2)) {
        w.line(t, 0, static_cast<std::int64_t>(el.size()));
        return;
    }
    if (d.ndim == 0 || !whole_variable) {
        w.bad(t);
    } else {
        w.block(d.ndim, {}, 0);
    }
    if (w.bad_seen)
        var_message(seve.w, "EXAMINE", "Value of " + t + " cannot be written in a procedure line, saved as a comment");
}

// ---- one reference ------------------------------------------------------------------------

void values_of_array(const zib_vardesc &p) {
    const std::int64_t n = desc_nelem(p);
    switch (p.type) {
    case zib_type_real: r4_type(n, static_cast<const float *>(p.addr)); break;
    case zib_type_dble: r8_type(n, static_cast<const double *>(p.addr)); break;
    case zib_type_inte: i4_type(n, static_cast<const std::int32_t *>(p.addr)); break;
    case zib_type_long: i8_type(n, static_cast<const std::int64_t *>(p.addr)); break;
    case zib_type_logi: l_type(n, static_cast<const std::int32_t *>(p.addr)); break;
    case zib_type_cplx: c4_type(n, static_cast<const float *>(p.addr)); break;
    default:
        if (p.type > 0)
            for (std::int64_t i = 0; i < n; ++i) {
                const char *s = static_cast<const char *>(p.addr) + i * p.type;
                put(trim_copy(s, static_cast<std::size_t>(std::min(p.type, 1024))));
                if (zib_ctrlc()) break;
            }
    }
}

const char *phrase(int type) {
    switch (type) {
    case zib_type_real: return " is a real";
    case zib_type_dble: return " is a double precision";
    case zib_type_inte: return " is an integer";
    case zib_type_long: return " is a long integer";
    case zib_type_logi: return " is a logical";
    case zib_type_cplx: return " is a complex";
    default: return nullptr;
    }
}

void zib_examine_print(const std::string &t, int detail, bool copy, bool save, bool &error) {
    zib_dictionary &dict = zib_vardict;
    zib_varkey key;
    zib_subscript_spec spec;
    spec.report_invalid_name = true;
    spec.allow_range = true;
    spec.allow_empty = true;
    spec.allow_second_group = true;
    zib_parse_dim(t, key, spec, true, error);
    if (error) return;
    std::string scope;
    int slot = 0;
    if (dict.var_level == 0 || ep.global) {
        key.level = 0;
        zib_hasfin(dict, key, slot);
        scope = "GLOBAL";
    } else {
        key.level = dict.var_level;
        zib_hasfin(dict, key, slot);
        char buf[32];
        if (dict.var_level >= 100) std::snprintf(buf, sizeof buf, "LOCAL **");
        else std::snprintf(buf, sizeof buf, "LOCAL %2d", dict.var_level);
        scope = buf;
        if (slot == 0) {
            key.level = 0;
            zib_hasfin(dict, key, slot);
            scope = "GLOBAL";
        }
    }
    if (slot == 0) {
        var_message(seve.e, "EXAMINE", "No such variable " + t);
        error = true;
        return;
    }
    const zib_vardesc entry = dict.dicvar[static_cast<std::size_t>(slot)].desc;
    zib_vardesc part;
    bool xerr = false;
    extract_descr(part, entry, spec.group, key.trimmed(), copy, 0, xerr);
    if (xerr) {
        if (!copy) var_message(seve.e, "EXAMINE", "Incarnation not allowed in this context");
        error = true;
        return;
    }
    const std::string partword = zib_notsamedesc(part, entry) ? " Sub-Array " : " Array     ";
    scope.resize(11, ' ');
    if (part.readonly) scope.replace(scope[0] == 'G' ? 7 : 9, 2, "RO");
    const std::string field = save ? t : pad(t, 15);
    if (part.status == zib_status_alias) {
        std::string target;
        for (int i = 1; i <= dict.nalias; ++i)
            if (dict.alias[static_cast<std::size_t>(i)] == slot)
                target = std::string(dict.dicali[static_cast<std::size_t>(i)].trimmed());
        emit(save, field + " is an alias of " + target);
    }
    const bool scalar = entry.ndim == 0;
    if (part.type == 0) {
        if (!save) emit(false, field + (part.status > 0 ? "! Header    " : "! Structure ") + scope);
    } else if (save) {
        save_form(t, spec.group[0].ndim == 0, part);
    } else if (!scalar) {
        std::string head = field;
        if (part.type > 0) head += " is a character*" + std::to_string(part.type);
        else if (const char *ph = phrase(part.type)) head += ph;
        else {
            var_message(seve.e, "EXAMINE", "Invalid data format, internal logic error");
            head.clear();
        }
        if (!head.empty()) {
            head += partword + "of dimensions";
            for (int i = 0; i < part.ndim; ++i) head += "  " + std::to_string(part.dims[i]);
            put(head);
            if (detail == full) values_of_array(part);
        }
    } else if (part.type > 0) {
        const int n = part.type;
        const std::string value(static_cast<const char *>(part.addr), static_cast<std::size_t>(n));
        if (detail == summary || (detail == full && n > 25)) {
            put(field + "       ! Character*" + std::to_string(n) + " " + scope);
            if (detail == full) put(std::string(var_trim(value.substr(0, 1024))));
        } else {
            std::string one = pad(value.substr(0, 25), 25);
            if (n > 25) one.replace(22, 3, "...");
            put(field + " = " + one + "  ! Character*" + (detail == full ? varcmd_int(n, 2) : std::to_string(n)) +
                " " + scope);
        }
    } else {
        const void *a = part.addr;
        std::string value, comment, sum;
        switch (part.type) {
        case zib_type_real:
            value = varcmd_real(*static_cast<const float *>(a), 15, 7);
            comment = "            ! Real    ";
            sum = "       ! Real    ";
            break;
        case zib_type_dble:
            value = varcmd_real(*static_cast<const double *>(a), 25, 16);
            comment = "  ! Double  ";
            sum = "       ! Double  ";
            break;
        case zib_type_inte:
            value = varcmd_int(*static_cast<const std::int32_t *>(a), 12);
            comment = "               ! Integer ";
            sum = "       ! Integer ";
            break;
        case zib_type_long:
            value = varcmd_int(*static_cast<const std::int64_t *>(a), 20);
            comment = "       ! Long    ";
            sum = "       ! Long    ";
            break;
        case zib_type_logi:
            value = (*static_cast<const std::int32_t *>(a) & 1) ? "T" : "F";
            comment = "                          ! Logical ";
            sum = "       ! Logical ";
            break;
        case zib_type_cplx: {
            const float *c = static_cast<const float *>(a);
            value = "(" + varcmd_real(c[0], 15, 7) + "," + varcmd_real(c[1], 15, 7) + ")";
            comment = "  ! Complex ";
            sum = "       ! Complex  ";
            break;
        }
        default: var_message(seve.e, "EXAMINE", "Invalid data format, internal logic error");
        }
        if (!comment.empty()) put(detail == summary ? field + sum + scope : field + " = " + value + comment + scope);
    }
    if (ep.address) descriptor_lines(save, part, key.level);
    zib_volatile(part);
}

int type_index_of(const zib_vardesc &d) {
    switch (d.type) {
    case zib_type_real: return 1;
    case zib_type_dble: return 2;
    case zib_type_inte: return 3;
    case zib_type_long: return 4;
    case zib_type_logi: return 5;
    case zib_type_cplx: return 7;
    case 0: return d.status > 0 ? 8 : 9;
    default: return d.type > 0 ? 6 : 0;
    }
}

void zib_examine_type(const std::string &text, int &index, bool &error) {
    zib_varkey key;
    key.set(text);
    int slot = 0;
    if (ep.global || zib_vardict.var_level == 0) {
        key.level = 0;
        zib_hasfin(zib_vardict, key, slot);
    } else {
        slot = zib_findvar(key);
    }
    if (slot == 0) {
        var_message(seve.e, "EXAMINE", "Undefined variable " + text);
        error = true;
        index = 0;
        return;
    }
    index = type_index_of(zib_vardict.dicvar[static_cast<std::size_t>(slot)].desc);
    if (index == 0) var_message(seve.e, "EXAMINE", "Invalid data format, internal logic error");
}

void zib_examine_brief(int slot) {
    const zib_varentry &e = zib_vardict.dicvar[static_cast<std::size_t>(slot)];
    const std::string name(e.key.trimmed());
    std::size_t w = 15;
    if (name.size() >= 16) w = ((name.size() - 7 + 7) / 8) * 8 + 7;
    while (w < name.size()) w += 8;
    std::string types;
    zib_examine_strtype_byid(slot, types);
    std::string line = pad(name, w) + " ";
    const zib_vardesc &d = e.desc;
    if (ep.address) {
        char lv[32];
        if (e.key.level == 0) std::snprintf(lv, sizeof lv, "G ");
        else std::snprintf(lv, sizeof lv, "%-2d", std::min(e.key.level, 99));
        line += std::string(lv) + types + varcmd_int(d.type, 5) + "  " + address_text(d.addr) + varcmd_int(d.ndim, 2);
        for (int i = 0; i < zib_maxdims; ++i) line += "  " + std::to_string(d.dims[i]);
        line += "  " + std::to_string(d.size) + varcmd_int(d.status, 3);
    } else if (e.key.level == 0) {
        line += types;
        line = line.size() < 71 ? pad(line, 71) : line + " ";
        line += std::string("GBL,") + (d.readonly ? "RD" : "WR");
    } else {
        line += types;
        line = line.size() < 68 ? pad(line, 68) : line + " ";
        char lv[32];
        if (e.key.level >= 100) std::snprintf(lv, sizeof lv, "**");
        else std::snprintf(lv, sizeof lv, "%-2d", e.key.level);
        line += "LCL(" + std::string(lv) + ")," + (d.readonly ? "RD" : "WR");
    }
    put(line);
}

void zib_list_alias() {
    const zib_dictionary &d = zib_vardict;
    const int level = ep.global ? 0 : d.var_level;
    for (int i = 1; i <= d.nalias; ++i) {
        const zib_varkey &k = d.dicali[static_cast<std::size_t>(i)];
        if (k.level != level) continue;
        const std::string name(d.dicvar[static_cast<std::size_t>(d.alias[static_cast<std::size_t>(i)])].key.trimmed());
        put(pad(name, 15) + " " + "  =>  " + std::string(k.trimmed()));
    }
}

void zib_examine(std::string t, bool &error) {
    zib_dictionary &d = zib_vardict;
    t = std::string(var_trim(t));
    bool full_members = false;
    if (t.size() >= 2 && t.compare(t.size() - 2, 2, "%*") == 0) {
        t.pop_back();
        full_members = true;
    }
    if (t.find('*') != std::string::npos) {
        std::vector<int> list;
        int n = 0;
        zib_hassort(d, list, n);
        const int level = ep.global ? 0 : d.var_level;
        const bool members = t.find('%') != std::string::npos;
        long long counter = 0;
        for (int s : list) {
            const zib_varentry &e = d.dicvar[static_cast<std::size_t>(s)];
            const std::string name(e.key.trimmed());
            if (e.key.level != level || !match_string(name, t)) continue;
            if (ep.header && e.desc.status <= 0) continue;
            if (!members && name.find('%') != std::string::npos) continue;
            ++counter;
            if (page_stop(counter)) return;
            zib_examine_brief(s);
        }
        return;
    }
    if (!t.empty() && t.back() == '%') {
        const std::string a = t.substr(0, t.size() - 1);
        const bool save = ep.dosave, address = ep.address;
        ep.address = false;
        zib_examine_print(a, shortf, false, false, error);
        ep.address = address;
        if (error) return;
        int index = 0;
        zib_examine_type(a, index, error);
        if (error) return;
        std::vector<int> list;
        int n = 0;
        if (index == 8) {
            zib_haslis(d, list, n);
            std::vector<int> ordered;
            for (int letter = 25; letter >= 0; --letter) {
                std::vector<int> chain;
                for (int s : list)
                    if (d.dicvar[static_cast<std::size_t>(s)].key.name[0] == 'A' + letter) chain.push_back(s);
                ordered.insert(ordered.end(), chain.rbegin(), chain.rend());
            }
            list = ordered;
        } else {
            zib_hassort(d, list, n);
        }
        bool failed = false;
        long long counter = 0;
        for (int s : list) {
            const std::string name(d.dicvar[static_cast<std::size_t>(s)].key.trimmed());
            if (name.compare(0, t.size(), t) != 0) continue;
            ++counter;
            if (page_stop(counter)) break;
            bool e = false;
            if (save) zib_examine_print(name, full, false, true, e);
            else if (ep.address) zib_examine_print(name, summary, false, false, e);
            else if (full_members && name != t + "U" && name != t + "V") zib_examine_print(name, full, true, false, e);
            else zib_examine_print(name, shortf, false, false, e);
            failed = failed || e;
        }
        if (failed) error = true;
        return;
    }
    if (ep.dosave) zib_examine_print(t, full, false, true, error);
    else if (ep.address) zib_examine_print(t, summary, false, false, error);
    else {
        zib_examine_print(t, full, true, false, error);
        if (error) {
            int first = 0, last = 0;
            zib_hasambigs(d, t, first, last);
        }
    }
}

} // namespace

varcmd_pager varcmd_pager_hooks;

void examine_variable(std::string_view line, bool &error) {
    if (zib_present(2, 0)) {
        var_message(seve.e, "EXAMINE", "/FUNCTION is obsolete, use HELP FUNCTION [Name] instead");
        error = true;
        return;
    }
    ep.global = zib_present(1, 0);
    if (zib_present(5, 0)) {
        zib_list_alias();
        return;
    }
    if (zib_vardict.maxvar <= 0 || zib_vardict.pfvar[27] == 0) {
        var_message(seve.w, "EXAMINE", "No known variables");
        return;
    }
    ep.header = zib_present(3, 0);
    ep.address = zib_present(4, 0);
    ep.dopage = zib_present(6, 0);
    ep.dosave = zib_present(7, 0);
    if (ep.dosave) {
        std::string name;
        int len = 0;
        zib_ch(line, 7, 1, name, 512, len, true, error);
        if (error) return;
        name.resize(static_cast<std::size_t>(std::max(len, 0)));
        int lun = 0;
        if (zib_getlun(lun) != 1) {
            error = true;
            return;
        }
        zib_parse_file(name, "", ".zib", ep.savname);
        const int status = zib_open(lun, ep.savname, "NEW", false);
        if (status != 0) {
            putios("E-ZIB, ", status);
            bool closing = false;
            zib_output_close(closing);
            zib_frelun(lun);
            error = true;
            return;
        }
        ep.savlun = lun;
    }
    const int nargs = zib_narg(0);
    if (nargs == 0) {
        zib_examine("*", error);
    } else {
        for (int i = 1; i <= nargs && !error; ++i) {
            std::string t;
            int len = 0;
            zib_ke(line, 0, i, t, 64, len, true, error);
            if (error) break;
            t.resize(static_cast<std::size_t>(std::max(len, 0)));
            zib_examine(t, error);
        }
    }
    if (ep.savlun != 0) {
        const int status = zib_close(ep.savlun);
        if (status != 0) {
            putios("E-SAY, ", status);
            error = true;
        }
        zib_frelun(ep.savlun);
        ep.savlun = 0;
    }
}
