// LET: assignment of numbers, formulas, lists, strings, sexagesimal and
// formatted values to variables and parts of them, with creation (/NEW),
// resizing, masks, prompting, read-only switching and renaming; and the
// member-by-member assignment of structures.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/prompt.h"
#include "interpreter/core/system_services.h"
#include "interpreter/expressions/common.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/expressions/tree.h"
#include "interpreter/internal.h"
#include "interpreter/variables/commands.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/handlers.h"
#include "interpreter/variables/header_members.h"
#include "interpreter/variables/image_variables.h"
#include "interpreter/variables/incarnate.h"
#include "interpreter/variables/internal.h"
#include "interpreter/variables/references.h"
#include "system/convert.h"
#include "system/format.h"
#include "system/sysio.h"
#include "system/text.h"

int varcmd_integer_kind();
void varcmd_insert_length(std::string &name, const std::string &length_text);

namespace {

constexpr double pi = 3.141592653589793;

enum let_option {
    o_choice = 1, o_file, o_format, o_formula, o_index, o_lower, o_new, o_noquote, o_prompt, o_range, o_replace,
    o_resize, o_sexagesimal, o_status, o_upper, o_where
};
const char *const optnames[17] = {"",         "/CHOICE",  "/FILE",    "/FORMAT", "/FORMULA",     "/INDEX",
                                  "/LOWER",   "/NEW",     "/NOQUOTE", "/PROMPT", "/RANGE",       "/REPLACE",
                                  "/RESIZE",  "/SEXAGESIMAL", "/STATUS", "/UPPER", "/WHERE"};

// The command line LET reads: the caller's, or the line completed by the
// value typed at the prompt, built in the caller's buffer for it.
std::string_view cur;
std::string *completed_line = nullptr;

bool has(int option) { return zib_present(option, 0); }

void fail(std::string_view routine, const std::string &text, bool &error) {
    var_message(seve.e, routine, text);
    error = true;
}

int first_value() { return zib_arg_raw(cur, 0, 2) == "=" ? 3 : 2; }

zib_vardesc &desc_of(int slot) { return zib_vardict.dicvar[static_cast<std::size_t>(slot)].desc; }

// Stores a text into one CHARACTER element of n bytes: cut or blank-padded.
void ctodes(char *addr, int n, std::string_view text) {
    const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(n), text.size());
    std::memcpy(addr, text.data(), k);
    std::memset(addr + k, ' ', static_cast<std::size_t>(n) - k);
}

// ---- the parts of one assignment ---------------------------------------------------

struct assignment {
    zib_varkey key;
    zib_subscript_spec spec;
    int implicit[zib_maxdims] = {};
    int slot = 0;
    bool any_implicit() const {
        for (int s : implicit)
            if (s) return true;
        return false;
    }
};

// The target region: the part the reference selects, a scratch copy when not contiguous.
bool region_of(const assignment &a, zib_vardesc &region, bool &error) {
    extract_descr(region, desc_of(a.slot), a.spec.group, a.key.trimmed(), true, 0, error);
    return !error;
}

// Writes a scratch copy of the region back into the variable and frees it.
// The subscripts are completed over every dimension: leading dimensions the
// reference leaves out, and open bounds, are whole.
void write_back(const assignment &a, zib_vardesc &region, bool &error) {
    if (region.status != zib_status_scratch) return;
    const zib_vardesc &var = desc_of(a.slot);
    const zib_subscript_group &g = a.spec.group[0];
    std::int64_t first[zib_maxdims] = {}, last[zib_maxdims] = {};
    const int shift = var.ndim - g.ndim;
    for (int i = 0; i < var.ndim; ++i) {
        first[i] = 1;
        last[i] = var.dims[i];
        if (i >= shift) {
            if (g.first[i - shift] >= 1) first[i] = g.first[i - shift];
            if (g.last[i - shift] >= 1) last[i] = g.last[i - shift];
        }
    }
    copy_back(region, var, var.ndim, first, last, a.key.trimmed(), error);
    zib_volatile(region);
    region.addr = nullptr;
    region.status = zib_status_free;
}

// ---- /FORMAT --------------------------------------------------------------------

void apply_case(std::string &text) {
    if (has(o_upper))
        for (char &c : text) c = var_upper(c);
    else if (has(o_lower))
        for (char &c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

} // namespace

void zib_letformat(std::string_view line, int k, std::string &text, bool &error) {
    std::string fmt;
    int len = 0;
    zib_ch(line, o_format, 1, fmt, 79, len, true, error);
    if (error) return;
    fmt.resize(static_cast<std::size_t>(std::max(len, 0)));
    const std::string eff = "(" + fmt + ",A)";
    char kind = 'A';
    for (std::size_t i = 1; i < eff.size(); ++i) {
        const char c = var_upper(eff[i]);
        if (c == 'A' || c == 'I' || c == 'F' || c == 'G' || c == 'E' || c == 'D') {
            kind = c;
            break;
        }
    }
    std::string out, why;
    int status = 0;
    if (kind == 'I') {
        std::int32_t v = 0;
        bool e = false;
        zib_i4(line, 0, k, v, true, e);
        if (e) return fail("LET", "Format / Variable type mismatch", error);
        status = zfmt_write_text(eff, {zfmt_item(static_cast<int>(v)), zfmt_item("?")}, out, why);
    } else if (kind != 'A') {
        double v = 0;
        bool e = false;
        zib_r8(line, 0, k, v, true, e);
        if (e) return fail("LET", "Format / Variable type mismatch", error);
        status = zfmt_write_text(eff, {zfmt_item(v), zfmt_item("?")}, out, why);
    } else {
        const int b = zib_start(0, k), e = zib_end(0, k);
        const std::string_view written =
            (b >= 1 && e >= b) ? line.substr(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(e - b + 1))
                               : std::string_view{};
        if (written.find('"') == std::string_view::npos && !var_trim(text).empty()) {
            zib_vardesc d;
            bool found = false;
            zib_descriptor(var_trim(text), d, found);
            if (found) {
                if (d.type > 0 && d.addr) text.assign(static_cast<const char *>(d.addr),
                                                      static_cast<std::size_t>(std::min(d.type, 2048)));
                else text.clear();
            }
        }
        status = zfmt_write_text(eff, {zfmt_item(std::string_view(text)), zfmt_item("?")}, out, why);
    }
    if (status != 0) {
        putios("E-LET,  ", status);
        return fail("LET", "Error executing LET /FORMAT", error);
    }
    std::size_t n = var_trim(out).size();
    if (n > 0) out[n - 1] = ' ';
    text = out.substr(0, 2048);
}

namespace {

// ---- the kinds of assignment ----------------------------------------------------------

void let_avar_character(const assignment &a, int first, bool &error) {
    zib_vardesc region;
    if (!region_of(a, region, error)) return;
    const int len = region.type;
    char *base = static_cast<char *>(region.addr);
    auto value = [&](int k, std::string &text) {
        text = arg_ch(cur, 0, k, 2048, true, error);
        if (error) return;
        if (has(o_upper) || has(o_lower)) apply_case(text);
        else if (has(o_format)) zib_letformat(cur, k, text, error);
    };
    const int nargs = zib_narg(0);
    std::string text;
    if (region.ndim == 0 && !a.any_implicit()) {
        if (has(o_noquote)) {
            const int b = zib_start(0, first), e = zib_end(0, nargs);
            text = std::string(cur.substr(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(e - b + 1)));
        } else {
            value(first, text);
        }
        if (!error) ctodes(base, len, text);
    } else {
        const std::int64_t m = desc_nelem(region);
        if (a.any_implicit() && nargs != first) {
            fail("LET", "Trailing arguments in assignment", error);
        } else if (nargs == m + first - 1) {
            for (std::int64_t i = 0; i < m && !error; ++i) {
                value(first + static_cast<int>(i), text);
                if (!error) ctodes(base + i * len, len, text);
            }
        } else if (nargs == first) {
            value(first, text);
            for (std::int64_t i = 0; i < m && !error; ++i) ctodes(base + i * len, len, text);
        } else {
            fail("LET", "Wrong number of arguments in assignment", error);
        }
    }
    bool cb = error;
    write_back(a, region, cb);
    error = error || cb;
}

void let_avar_sexag(const assignment &a, int first, bool &error) {
    zib_vardesc region;
    if (!region_of(a, region, error)) return;
    struct release {
        zib_vardesc &r;
        ~release() { zib_volatile(r); }
    } guard{region};
    if (a.any_implicit() || region.ndim != 0)
        return fail("LET", "Sexagesimal mode only valid for scalar variables", error);
    static const std::vector<std::string> units = {"D", "H", "R"};
    std::string out_unit = "D", in_unit = "D", full;
    int index = 0;
    if (zib_present(o_sexagesimal, 1)) {
        core_ambigs("LET", arg_ke(cur, o_sexagesimal, 1, 12, false, error), full, index, units, error);
        if (error) return;
        out_unit = full;
    }
    if (zib_present(o_sexagesimal, 2)) {
        core_ambigs("LET", arg_ke(cur, o_sexagesimal, 2, 12, false, error), full, index, units, error);
        if (error) return;
        in_unit = full;
    }
    const int t = region.type;
    if (t == zib_type_real || t == zib_type_dble || t == zib_type_inte || t == zib_type_long) {
        if (in_unit == "R") return fail("LET", "Illegal Radian unit for input sexagesimal string", error);
        const std::string text = arg_ch(cur, 0, first, 1024, true, error);
        if (error) return;
        double v = 0;
        zib_sexa(text, static_cast<int>(text.size()), v, error);
        if (error) return;
        if (in_unit == "H") v *= 15;
        if (out_unit == "H") v /= 15;
        else if (out_unit == "R") v *= pi / 180;
        switch (t) {
        case zib_type_real: *static_cast<float *>(region.addr) = static_cast<float>(v); break;
        case zib_type_dble: *static_cast<double *>(region.addr) = v; break;
        case zib_type_inte: r8toi4_fini(&v, static_cast<std::int32_t *>(region.addr), 1, error); break;
        default: r8toi8_fini(&v, static_cast<std::int64_t *>(region.addr), 1, error); break;
        }
    } else if (t > 0) {
        if (out_unit == "R") return fail("LET", "Illegal Radian unit for output sexagesimal string", error);
        double v = 0;
        zib_r8(cur, 0, first, v, true, error);
        if (error) return;
        const double rad = in_unit == "D" ? v * pi / 180 : in_unit == "H" ? v * pi / 12 : v;
        std::string text;
        rad2sexa(rad, out_unit == "D" ? 360 : 24, text, std::min(t, 1024));
        ctodes(static_cast<char *>(region.addr), t, text);
    } else {
        return fail("LET", "Unsupported output type in sexagesimal mode", error);
    }
    bool cb = error;
    write_back(a, region, cb);
    error = error || cb;
}

// Evaluates the text of one value into element i of a numeric region.
void store_element(const zib_vardesc &region, std::int64_t i, const std::string &text, bool &error) {
    const int n = static_cast<int>(text.size());
    char *p = static_cast<char *>(region.addr) + i * zib_type_bytes(region.type);
    switch (region.type) {
    case zib_type_long: zib_math_long(text, n, *reinterpret_cast<std::int64_t *>(p), error); break;
    case zib_type_dble: zib_math_dble(text, n, *reinterpret_cast<double *>(p), error); break;
    case zib_type_inte: zib_math_inte(text, n, *reinterpret_cast<std::int32_t *>(p), error); break;
    case zib_type_real: zib_math_real(text, n, *reinterpret_cast<float *>(p), error); break;
    case zib_type_logi: zib_math_logi(text, n, *reinterpret_cast<std::int32_t *>(p), error); break;
    case zib_type_cplx: {
        float re = 0;
        zib_math_real(text, n, re, error);
        if (!error) {
            reinterpret_cast<float *>(p)[0] = re;
            reinterpret_cast<float *>(p)[1] = 0;
        }
        break;
    }
    default: fail("LET", "Output type not supported (1)", error);
    }
}

void let_avar_numeric(assignment &a, int first, bool &error) {
    zib_vardesc &target = desc_of(a.slot);
    if (a.spec.group[1].ndim > 0)
        return fail("LET", "Invalid substring specification on non-character string", error);
    const int nargs = zib_narg(0);
    if (a.any_implicit()) {
        if (nargs != first) return fail("LET", "Trailing arguments in assignment", error);
        const int c = a.spec.group[0].ndim;
        for (int k = 0; k < c; ++k) {
            if (!a.implicit[k]) continue;
            const int dim = target.ndim - c + k + 1;
            zib_vardesc &iv = desc_of(a.implicit[k]);
            iv = zib_vardesc{};
            iv.type = (dim >= 1 && target.dims[dim - 1] > 2147483647LL) ? zib_type_long : zib_type_inte;
            iv.ndim = target.ndim;
            for (int j = 0; j < zib_maxdims; ++j) iv.dims[j] = target.dims[j];
            iv.size = zib_type_words(iv.type, desc_nelem(target));
            iv.status = zib_status_user;
            iv.addr = zib_getmem(iv.size);
            if (!iv.addr) {
                iv.status = zib_status_free;
                return fail("LET", "Could not allocate memory for implicit variables", error);
            }
            if (iv.type == zib_type_inte) i4_index(dim, static_cast<std::int32_t *>(iv.addr), iv.dims);
            else i8_index(dim, static_cast<std::int64_t *>(iv.addr), iv.dims);
        }
        a.spec.group[0].ndim = 0;
    }
    zib_vardesc mask, values;
    bool own_mask = false;
    const bool where = has(o_where);
    if (where) {
        zib_vardesc region;
        if (!region_of(a, region, error)) return;
        const std::int64_t count = desc_nelem(region);
        zib_volatile(region);
        const std::string text = arg_st(cur, o_where, 1, 1024, true, error);
        if (error) return;
        zib_vardesc named;
        bool found = false;
        zib_materialize(text, named, found);
        if (found && expr_slot_count(named) == count && named.size == zib_type_words(named.type, count)) {
            if (named.type != zib_type_logi) {
                zib_volatile(named);
                return fail("LET /WHERE", "Variable is not a logical array", error);
            }
            mask = named;
            own_mask = named.status == zib_status_scratch;
        } else {
            if (found) zib_volatile(named);
            zib_math_desc(text, static_cast<int>(text.size()), &count, mask, error);
            if (error) return fail("/WHERE", "Invalid logical expression " + text, error);
            own_mask = true;
        }
        values = target;
        values.ndim = 1;
        values.dims[0] = count;
        for (int j = 1; j < zib_maxdims; ++j) values.dims[j] = 0;
        values.size = zib_type_words(target.type, count);
        values.status = zib_status_user;
        values.readonly = false;
        values.addr = zib_getmem(values.size);
        if (!values.addr) {
            if (own_mask) expr_volatile(mask);
            return fail("LET", "Memory allocation failure", error);
        }
    }
    auto release = [&] {
        if (where) {
            zib_freemem(values.addr);
            if (own_mask) {
                if (mask.status == zib_status_scratch) expr_volatile(mask);
            }
        }
    };
    zib_vardesc region;
    if (!region_of(a, region, error)) {
        release();
        return;
    }
    const std::int64_t m = desc_nelem(region);
    bool element = false;
    if (nargs == m + first - 1) {
        if (where && m > 1) {
            zib_volatile(region);
            release();
            return fail("LET", "Cannot assign element per element with /WHERE option", error);
        }
        element = !where;
    } else if (nargs != first) {
        zib_volatile(region);
        release();
        return fail("LET", "Wrong number of arguments in assignment", error);
    }
    if (element) {
        for (int i = 0; i < nargs - first + 1 && !error; ++i) {
            const std::string text = arg_st(cur, 0, first + i, 1024, true, error);
            if (!error) store_element(region, i, text, error);
        }
    } else {
        const std::string text = arg_st(cur, 0, first, 1024, true, error);
        std::string formula;
        int flen = 0;
        if (!error) zib_add_expr(text, static_cast<int>(text.size()), formula, flen, error, 1024);
        zib_operand_table operands;
        zib_tree tree{};
        int last = 0, maxl = 0, minl = 0;
        if (!error) {
            formula.resize(static_cast<std::size_t>(std::max(flen, 0)));
            build_tree(formula, flen, operands, tree, last, maxl, minl, error);
            if (error)
                var_message(seve.e, "DECODE",
                            std::string(region.type == zib_type_logi ? "Invalid logical expression "
                                                                     : "Invalid arithmetic expression ") +
                                formula.substr(0, 512));
        }
        if (!error) {
            zib_vardesc result = where ? values : region;
            int result_slot = 0;
            evaluate_tree(operands, tree, last, maxl, minl, result, result_slot, error);
            if (!error && where) mask_fill(values, region, mask);
        }
    }
    write_back(a, region, error);
    zib_volatile(region);
    release();
}

// ---- the parts of LET ---------------------------------------------------------------

void let_new(std::string &name, std::string &typetext, bool &created, bool &error) {
    std::string attr = "LOCAL";
    if (zib_present(o_new, 2)) {
        attr = arg_ke(cur, o_new, 2, 8, false, error);
        if (error) return;
    }
    bool global = false;
    if (attr == "GLOBAL") global = true;
    else if (attr == "LOCAL") global = zib_vardict.var_level <= 0;
    else return fail("LET", "Invalid attribute " + attr, error);
    const std::string text = arg_ke(cur, o_new, 1, 32, true, error);
    if (error) return;
    std::string word = text;
    const std::size_t star = text.find('*');
    if (star != std::string::npos) {
        varcmd_insert_length(name, text.substr(star));
        word = text.substr(0, star);
    }
    word = word.substr(0, 12);
    static const std::vector<std::string> types = {"REAL", "DOUBLE", "INTEGER", "LOGICAL", "CHARACTER"};
    std::string keyword;
    int index = 0;
    core_ambigs("DEFINE", word, keyword, index, types, error);
    if (error) return;
    std::string padded = attr;
    padded.resize(8, ' ');
    typetext = keyword + " " + padded;
    if (star != std::string::npos && keyword != "CHARACTER") return fail("LET", "Invalid keyword " + text, error);
    static const int codes[] = {zib_type_real, zib_type_dble, 0, zib_type_logi, 0};
    const int type = keyword == "INTEGER" ? varcmd_integer_kind() : codes[index - 1];
    zib_defvariable(type, name, global, error);
    if (error) return;
    created = true;
    if (keyword == "CHARACTER")
        if (const std::size_t s = name.find('*'); s != std::string::npos) name.resize(s);
    if (const std::size_t b = name.find('['); b != std::string::npos) name.resize(b);
}

// Reads the value from the terminal and analyses the completed line again.
void let_prompt(const std::string &name_key, const std::string &typetext, bool &error) {
    std::string prompt;
    int cut = 0;
    const bool with_new = has(o_new);
    if (has(o_prompt)) {
        const std::string text = arg_ch(cur, o_prompt, 1, 80, true, error);
        if (error) return;
        prompt = text + ": " + name_key + " = ";
        cut = zib_start(o_prompt, 0);
        if (with_new && zib_start(o_new, 0) < cut) cut = zib_start(o_new, 0);
    } else {
        prompt = name_key + " = ";
        if (with_new) cut = zib_start(o_new, 0);
    }
    std::string answer;
    int alen = 0;
    zib_wprn(prompt, answer, alen);
    if (alen <= 0) {
        error = true;
        return;
    }
    // The line receives the answer, so that the recorded command shows it;
    // it is analysed again as the current command.
    std::string text(cur);
    if (cut > 0) text.resize(static_cast<std::size_t>(cut - 1));
    else text = std::string(var_trim(text)) + " ";
    text += answer.substr(0, static_cast<std::size_t>(alen));
    if (text.size() > zib_line_width) text.resize(zib_line_width);
    // Room for the /NEW tail: the analysed buffer must not move afterwards.
    std::string &line = *completed_line;
    line.reserve(zib_line_width + 64);
    line.assign(text);
    int n = static_cast<int>(line.size());
    zib_format(line, n);
    line.resize(static_cast<std::size_t>(n));
    std::string command;
    zib_analyse(command, line, n, error);
    cur = line;
    if (error) return;
    line.resize(static_cast<std::size_t>(n));
    if (with_new) {
        // Shown in the recorded line only: the arguments stay as analysed.
        std::string tail = " /NEW " + typetext;
        tail.resize(std::min<std::size_t>(tail.size(), 28));
        if (line.size() + tail.size() <= zib_line_width) line += tail;
    }
    cur = std::string_view(line).substr(0, static_cast<std::size_t>(n));
}

bool let_resize(assignment &a, int first, bool &error) {
    const zib_vardesc d = desc_of(a.slot);
    if (d.status == zib_status_program) {
        fail("LET", "Program defined variables cannot be resized", error);
        return false;
    }
    if (d.ndim != 1) {
        fail("LET", "Only Rank-1 arrays can be resized", error);
        return false;
    }
    const std::int64_t n = zib_narg(0) - first + 1;
    if (n == d.dims[0]) return true;
    const std::string name(a.key.trimmed());
    var_message(seve.w, "LET", "Resizing array " + name + " to length " + std::to_string(n));
    const bool global = a.key.level == 0;
    zib_delvariable(name, true, error);
    if (error) return false;
    zib_defvariable(d.type, name + "[" + std::to_string(n) + "]", global, error);
    if (error) return false;
    a.slot = zib_findvar(a.key);
    if (a.slot == 0) {
        var_message(seve.w, "LET", "Error relocating the array during /RESIZE");
        error = true;
        return false;
    }
    return true;
}

bool options_conflict(int type) {
    bool bad = false;
    auto msg = [&](const char *text) {
        var_message(seve.e, "LET", text);
        bad = true;
    };
    const bool chr = type > 0;
    if (has(o_resize) && (has(o_format) || has(o_noquote) || has(o_sexagesimal) || has(o_where)))
        msg("Conflicting options");
    if (has(o_where)) {
        if (zib_narg(o_where) > 1) msg("/WHERE has trailing arguments");
        if (has(o_lower) || has(o_sexagesimal) || has(o_format) || has(o_upper)) msg("Conflicting options");
        if (chr) msg("Option not valid for Character string");
    } else if (has(o_upper) && has(o_lower)) {
        msg("Conflicting options");
    } else if (has(o_upper) || has(o_lower)) {
        if (has(o_format) || has(o_noquote) || has(o_sexagesimal)) msg("Conflicting options");
        if (!chr) msg("Option only valid for Character string");
    } else if (has(o_sexagesimal) && (has(o_format) || has(o_noquote))) {
        msg("Conflicting options");
    } else if ((has(o_format) || has(o_noquote)) && !chr) {
        msg("Option only valid for Character string");
    }
    return bad;
}

void let_avar(std::string name, bool &error) {
    bool created = false;
    std::string typetext;
    assignment a;
    std::string created_name;
    if (has(o_new)) {
        let_new(name, typetext, created, error);
        if (error) return;
        created_name = name;
    }
    a.spec.report_invalid_name = true;
    a.spec.allow_range = true;
    a.spec.allow_empty = true;
    a.spec.allow_implicit = true;
    a.spec.allow_second_group = true;
    zib_parse_var(name, a.key, a.spec, a.implicit, error);
    auto cleanup = [&] {
        if (created && error) {
            bool e = false;
            zib_delvariable(created_name, true, e);
        }
        for (int k = 0; k < zib_maxdims; ++k) {
            const int s = a.implicit[k];
            if (!s) continue;
            zib_vardesc &iv = desc_of(s);
            if (iv.status == zib_status_user) zib_freemem(iv.addr);
            iv.addr = nullptr;
            bool e = false;
            zib_zapvariable(s, true, true, e);
            a.implicit[k] = 0;
        }
    };
    if (error) {
        cleanup();
        return;
    }
    do {
        a.slot = zib_findvar(a.key);
        if (a.slot == 0) {
            fail("LET", "No such variable " + name, error);
            break;
        }
        const zib_vardesc &d = desc_of(a.slot);
        if (d.type <= 0 && a.spec.group[0].ndim > d.ndim) {
            fail("LET", "Too many dimensions for variable " + name, error);
            break;
        }
        if (d.readonly) {
            fail("LET", "Readonly variables cannot be modified", error);
            break;
        }
        if (options_conflict(d.type)) {
            error = true;
            break;
        }
        int first = first_value();
        if (!zib_present(0, first)) {
            let_prompt(std::string(a.key.trimmed()), typetext, error);
            if (error) break;
            first = first_value();
        }
        if (has(o_resize) && !let_resize(a, first, error)) break;
        const int type = desc_of(a.slot).type;
        if (has(o_sexagesimal)) let_avar_sexag(a, first, error);
        else if (type == 0) fail("LET", "Header structures cannot be assigned", error);
        else if (type < 0) let_avar_numeric(a, first, error);
        else let_avar_character(a, first, error);
    } while (false);
    cleanup();
}

void varcmd_changevariable(const std::string &name, bool readonly, bool &error) {
    zib_changevariable(name, readonly, error);
}

void let_status(bool &error) {
    for (int o = 1; o <= 16; ++o)
        if (o != o_status && has(o))
            return fail("LET", std::string("Option ") + optnames[o] + " conflicts with /STATUS", error);
    static const std::vector<std::string> states = {"READ", "WRITE"};
    std::string full;
    int index = 0;
    core_ambigs("LET /STATUS", arg_ke(cur, o_status, 1, 12, true, error), full, index, states, error);
    if (error) return;
    for (int i = 1; i <= zib_narg(0); ++i) {
        const std::string name = arg_ke(cur, 0, i, 64, true, error);
        if (error) return;
        varcmd_changevariable(name, index == 1, error);
        if (error) return;
    }
}

void let_replace(const std::string &name, bool &error) {
    for (int o = 1; o <= 16; ++o)
        if (o != o_replace && has(o))
            return fail("LET", std::string("Option ") + optnames[o] + " conflicts with /REPLACE", error);
    const std::string old = arg_ke(cur, 0, first_value(), 64, true, error);
    if (error) return;
    rename_variable(old, name, error);
}

void let_header(const std::string &name, bool &error) {
    zib_varkey target;
    target.set(name.substr(0, name.size() - 1));
    const int ts = zib_findvar(target);
    if (ts == 0) return fail("LET", "No such header/structure " + name, error);
    if (desc_of(ts).readonly) return fail("LET", "Readonly headers cannot be modified", error);
    std::string src = arg_ke(cur, 0, 2, 64, true, error);
    if (error) return;
    if (!src.empty() && src.back() == '%') src.pop_back();
    zib_varkey source;
    source.set(src);
    const int ss = zib_findvar(source);
    if (ss == 0) return fail("LET", "No such header " + src, error);
    if (desc_of(ss).status > 0 && desc_of(ts).status > 0 && desc_of(ss).header_addr && desc_of(ts).header_addr)
        return let_copyheader(*static_cast<vorlan_header *>(desc_of(ss).header_addr),
                              *static_cast<vorlan_header *>(desc_of(ts).header_addr));
    var_message(seve.d, "LET", "Doing my best to assign structures");
    assign_structure(source, target, error);
}

} // namespace

void assign_structure(const zib_varkey &source, const zib_varkey &target, bool &) {
    zib_dictionary &d = zib_vardict;
    const std::string tp = std::string(target.trimmed()) + "%", sp = std::string(source.trimmed()) + "%";
    std::vector<int> list;
    int n = 0;
    zib_haslis(d, list, n);
    bool partial = false;
    auto num = [](std::int64_t v) { return "  " + std::to_string(v); };
    for (int t : list) {
        zib_varentry &te = d.dicvar[static_cast<std::size_t>(t)];
        if (te.key.level != target.level || te.desc.readonly || te.desc.type == 0) continue;
        const std::string_view tn = te.key.trimmed();
        if (tn.substr(0, tp.size()) != tp) continue;
        const std::string_view rest = tn.substr(tp.size());
        for (int s : list) {
            const zib_varentry &se = d.dicvar[static_cast<std::size_t>(s)];
            const std::string_view sn = se.key.trimmed();
            if (se.key.level != source.level || sn.substr(0, sp.size()) != sp || sn.substr(sp.size()) != rest) continue;
            const zib_vardesc &T = te.desc, &S = se.desc;
            bool ok = true;
            const int common = std::min(T.ndim, S.ndim);
            for (int i = 0; i < common; ++i)
                if (T.dims[i] != S.dims[i]) {
                    var_message(seve.w, "LET", "Dimension mismatch " + num(i + 1));
                    ok = false;
                }
            if (common >= 1) partial = true;
            if (T.ndim != S.ndim) {
                var_message(seve.w, "LET", "Shape mismatch " + num(T.ndim) + num(S.ndim));
                ok = false;
            }
            const bool rd = (T.type == zib_type_real && S.type == zib_type_dble) ||
                            (T.type == zib_type_dble && S.type == zib_type_real);
            if (T.type != S.type && !rd) {
                var_message(seve.w, "LET", "Type mismatch" + num(T.type) + num(S.type));
                ok = false;
            }
            if (!ok && !partial) {
                var_message(seve.w, "LET", "Mismatch between " + std::string(tn) + " " + std::string(sn));
                continue;
            }
            const std::int64_t tel = desc_nelem(T), sel = desc_nelem(S);
            if (T.type == S.type) {
                const std::int64_t words = ok ? T.size : std::min(T.size, S.size);
                std::memcpy(T.addr, S.addr, static_cast<std::size_t>(words) * 4);
            } else if (T.type == zib_type_real && S.type == zib_type_dble) {
                r8tor4_sl(static_cast<const double *>(S.addr), static_cast<float *>(T.addr),
                          ok ? tel : std::min(sel, T.size));
            } else if (T.type == zib_type_dble && S.type == zib_type_real) {
                r4tor8_sl(static_cast<const float *>(S.addr), static_cast<double *>(T.addr),
                          ok ? sel : std::min(tel, S.size));
            } else {
                var_message(seve.w, "LET", "Strange case " + num(T.type) + num(S.type));
            }
        }
    }
}

void let_variable(std::string_view line, bool &error, std::string *completed) {
    std::string own;
    cur = line;
    completed_line = completed ? completed : &own;
    std::string name = arg_ke(cur, 0, 1, 64, true, error);
    if (error) return;
    if (has(o_replace)) return let_replace(name, error);
    if (has(o_status)) return let_status(error);
    if (name.empty() || name.back() != '%') return let_avar(name, error);
    if (has(o_resize)) return fail("LET", "/RESIZE cannot apply to Structures", error);
    let_header(name, error);
}
