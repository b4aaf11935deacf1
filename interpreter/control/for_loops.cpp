// FOR loops. The lines of a loop are recorded into one shared buffer; at the
// NEXT closing the outermost loop an input level reading that buffer opens,
// and each NEXT read from it steps the current loop.
#include "interpreter/control/for_loops.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "interpreter/control/errors.h"
#include "interpreter/control/if_blocks.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/history.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/main_loop.h"
#include "interpreter/core/prompt.h"
#include "interpreter/internal.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/help/help_command.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/program_variables.h"
#include "system/format.h"
#include "system/message.h"
#include "system/os.h"

zib_loops_t zib_loops;

namespace {

zib_loops_t &L = zib_loops;
zib_structures_t &S = zib_structures;

// Name of the variable of each loop (blank for /WHILE loops), also while an
// inner loop is only recorded and its variable does not exist yet.
struct loop_names {
    std::array<std::string, zib_max_loops + 1> name{};
    std::array<bool, zib_max_loops + 1> is_while{};
};
loop_names N;

std::string keyword_arg(std::string_view line, int option, int k, bool &error) {
    std::string text;
    int n = 0;
    zib_ke(line, option, k, text, zib_namelen, n, true, error);
    if (error) return {};
    text.resize(at(std::max(n, 0)));
    return core_upper(core_trim(text));
}

bool is_control(std::string_view name) {
    return ccomm.command_index >= 1 && ccomm.command_index <= 23 && ccomm.command == name;
}

void too_many_loops(bool &error) {
    zib_message(seve.e, "FOR", "Only " + std::to_string(zib_max_loops) + " levels of FOR - NEXT loops");
    error = true;
}

int loop_var_slot(int l) { return std::abs(L.loop_var[at(l)]); }

// Element bytes of a variable of the given type (a character type is its length).
int element_bytes(int type) {
    switch (type) {
    case zib_type_dble:
    case zib_type_long:
    case zib_type_cplx: return 8;
    case zib_type_short: return 2;
    case zib_type_byte: return 1;
    default: return type > 0 ? type : 4;
    }
}

long long element_count(const zib_vardesc &d) {
    long long n = 1;
    for (int i = 0; i < d.ndim; ++i) n *= d.dims[i];
    return n;
}

// The list, /IN or /WHILE part of a FOR line, for loop l; creates the variable.
void prepare_loop(int l, std::string_view line, bool &error) {
    L.kloo[at(l)] = 0;
    if (zib_present(2, 0)) {
        N.is_while[at(l)] = true;
        N.name[at(l)].clear();
        check_loop_logical(l, line, error);
        return;
    }
    N.is_while[at(l)] = false;
    if (zib_present(1, 0)) {
        check_loop_variable(l, line, error);
        if (!error) begin_forin(l);
        return;
    }
    if (!zib_present(0, 2)) {
        zib_message(seve.e, "FOR", "No variable or list");
        error = true;
        return;
    }
    const std::size_t from = at(zib_start(0, 2) - 2);
    zib_parse_listr8("FOR", line.substr(from), L.loop_index[at(l)], 10, error);
    if (error) return;
    check_loop_variable(l, line, error);
    L.loop_length[at(l)] = 0;
}

void verbose_finished(int l) {
    if (S.lverif) zib_message(seve.i, "FOR", zfmt_string("(A,I2,A)", {"Loop ", l, " has finished"}));
}

// The value of an /IN loop's variable for the verify message.
std::string in_value_text(const zib_vardesc &d) {
    const void *p = d.addr;
    switch (d.type) {
    case zib_type_inte: return zfmt_string("(A,I0,A)", {"[", *static_cast<const std::int32_t *>(p), "]"});
    case zib_type_long: return zfmt_string("(A,I0,A)", {"[", *static_cast<const std::int64_t *>(p), "]"});
    case zib_type_short: return zfmt_string("(A,I0,A)", {"[", *static_cast<const std::int16_t *>(p), "]"});
    case zib_type_byte: return zfmt_string("(A,I0,A)", {"[", *static_cast<const std::int8_t *>(p), "]"});
    case zib_type_real: return zfmt_string("(A,1PG24.17,A)", {"[", *static_cast<const float *>(p), "]"});
    case zib_type_dble: return zfmt_string("(A,1PG24.17,A)", {"[", *static_cast<const double *>(p), "]"});
    case zib_type_logi: return std::string("[") + ((*static_cast<const std::int32_t *>(p) & 1) ? "T" : "F") + "]";
    case zib_type_cplx: {
        const float *c = static_cast<const float *>(p);
        return zfmt_string("(A,1PG24.17,A,1PG24.17,A)", {"[", c[0], ",", c[1], "]"});
    }
    default: break;
    }
    if (d.type > 0) {
        std::string_view s(static_cast<const char *>(p), at(std::min(d.type, 180)));
        return "\"" + std::string(core_trim(s)) + "\"";
    }
    return "[]";
}

// Closes the IF blocks above index base.
void close_if_blocks(int base) {
    if (S.if_current > base) {
        for (int i = base + 1; i <= S.if_current; ++i) {
            S.if_active[at(i)] = false;
            S.if_elsefound[at(i)] = false;
            S.if_finished[at(i)] = true;
        }
        S.zib_quiet = false;
    }
    S.if_current = S.if_last = base;
}

void abandon_recording(bool verbose) {
    const int l = L.cloop;
    if (l <= 0) {
        S.compil = false;
        return;
    }
    if (verbose) zib_message(seve.i, "FOR", zfmt_string("(A,I2,A)", {"Loop ", l, " compilation aborted"}));
    for (int k = l; k <= L.aloop; ++k) {
        if (N.is_while[at(k)]) L.loop_length[at(k)] = 0;
        else delete_loop_variable(k);
    }
    const int parent = L.ploop[at(l)];
    const int base = L.ifloop[at(S.nlire + 1)];
    S.if_last = L.ifllev[at(l)];
    L.cloop = parent;
    // Loops numbered from l on were all recorded inside it; the numbers below
    // stay in use (an inner loop already closed, or a loop running below).
    L.aloop = l - 1;
    if (parent == 0 && base == 0) {
        S.compil = false;
        L.loobuf.clear();
        L.loolen = 0;
        L.bulend = 1;
        return;
    }
    // An inner loop loses its FOR line too, so that no loop without its NEXT stays recorded.
    int keep = L.firllo[at(l)];
    if (parent > base && keep > 0) --keep;
    L.loobuf.resize(at(keep));
    L.loolen = keep;
    L.bulend = 1;
    for (const zib_loop_record &r : L.loobuf) L.bulend += r.words;
    if (parent <= base) S.compil = false;
}

}  // namespace

void core_for_reset_for_tests() {
    L = zib_loops_t{};
    N = loop_names{};
}

// ---- the buffer ------------------------------------------------------------------

void insloo(std::string_view line, int length, bool &error) {
    length = std::clamp(length, 0, static_cast<int>(line.size()));
    const int c = (length + 3) / 4;
    if (L.bulend + c >= zib_loop_words - 3) {
        zib_message(seve.e, "FOR", "Loop buffer overflow");
        error = true;
        return;
    }
    L.loobuf.push_back(zib_loop_record{std::string(line.substr(0, at(length))), c + 3, 0});
    L.bulend += c + 3;
    L.mlen = c + 3;
    ++L.loolen;
}

void desinsloo() {
    if (L.loobuf.empty()) return;
    L.bulend -= L.loobuf.back().words;
    L.loobuf.pop_back();
    --L.loolen;
}

void getlin(std::string &line, int &length) {
    line.clear();
    length = 0;
    if (L.jloo < 0 || L.jloo >= L.loolen) return;
    const zib_loop_record &r = L.loobuf[at(L.jloo)];
    line = r.text;
    length = static_cast<int>(line.size());
    L.nloo += r.words;
    ++L.jloo;
}

// ---- starting a loop ---------------------------------------------------------------

void check_loop_logical(int l, std::string_view line, bool &error) {
    const std::string text(zib_arg_raw(line, 2, 1));
    if (text.size() > 240) {
        zib_message(seve.e, "FOR", "Logical expression is too long");
        error = true;
        return;
    }
    L.loop_string[at(l)] = text;
    L.loop_length[at(l)] = static_cast<int>(text.size());
    L.loop_var[at(l)] = 0;
    std::string shaped;
    int n = 0;
    zib_shape(shaped, zib_line_width, text, 1, static_cast<int>(text.size()), n, error);
    if (error) return;
    std::int32_t value = 0;
    zib_math_logi(shaped, n, value, error);
}

void check_loop_variable(int l, std::string_view line, bool &error) {
    const std::string name = keyword_arg(line, 0, 1, error);
    if (error) return;
    zib_dictionary &d = zib_vardict;
    const int level = d.var_level;
    zib_varkey key;
    key.set(name);
    key.level = level;
    int slot = 0;
    if (zib_hasfin(d, key, slot) == 1) {
        zib_message(seve.e, "VARIABLE", "Variable " + name + " already exists");
        error = true;
        return;
    }
    if (!zib_present(1, 0)) {
        zib_def_avar(name, &L.indice[at(l)], zib_type_dble, 2, 0, nullptr, true, level, error);
        if (error) return;
        key.set(name);
        key.level = level;
        if (zib_hasfin(d, key, slot) != 1) {
            error = true;
            return;
        }
        L.loop_var[at(l)] = slot;
        N.name[at(l)] = name;
        return;
    }
    if (zib_narg(1) != 1) {
        zib_message(seve.e, "VARIABLE", "/IN must have one argument");
        error = true;
        return;
    }
    const std::string list = keyword_arg(line, 1, 1, error);
    if (error) return;
    zib_varkey lkey;
    lkey.set(list);
    const int lslot = zib_findvar(lkey);
    if (lslot == 0) {
        zib_message(seve.e, "VARIABLE", "Variable " + list + " does not exists");
        error = true;
        return;
    }
    const zib_vardesc &ld = d.dicvar[at(lslot)].desc;
    if (ld.ndim > 1 || ld.type == zib_type_struct) {
        zib_message(seve.e, "VARIABLE", "Variable " + list + " must be scalar or rank 1");
        error = true;
        return;
    }
    L.loop_list[at(l)] = lslot;
    L.loop_size[at(l)] = element_count(ld);
    const std::string spec = ld.type > 0 ? name + "*" + std::to_string(ld.type) : name;
    zib_defvariable(ld.type > 0 ? 0 : ld.type, spec, false, error);
    if (error) return;
    key.set(name);
    key.level = level;
    if (zib_hasfin(d, key, slot) != 1) {
        error = true;
        return;
    }
    L.loop_var[at(l)] = -slot;
    N.name[at(l)] = name;
}

void begin_forin(int l) { L.loop_curarg[at(l)] = 0; }

void iniloo(std::string &line, int /*length*/, bool &error) {
    if (S.compil) {  // an inner loop met while its outer loop is recorded
        if (L.aloop >= zib_max_loops) return too_many_loops(error);
        insloo(line, static_cast<int>(line.size()), error);
        if (error) return;
        const int l = L.aloop + 1;
        L.loobuf.back().loop = l;
        N.is_while[at(l)] = zib_present(2, 0);
        N.name[at(l)].clear();
        L.loop_var[at(l)] = 0;
        if (N.is_while[at(l)]) {
        } else if (zib_present(1, 0)) {
            if (zib_narg(1) != 1) {
                zib_message(seve.e, "FOR", "/IN option takes exactly 1 argument");
                error = true;
            }
        } else if (zib_present(0, 2)) {
            // Checked now, created again each time the loop starts.
            check_loop_variable(l, line, error);
            if (!error) delete_loop_variable(l);
        } else {
            zib_message(seve.e, "FOR", "No variable or list");  // fails when the loop runs
        }
        if (error) {
            desinsloo();
            return;
        }
        if (N.name[at(l)].empty() && !N.is_while[at(l)] && zib_present(0, 1)) {
            bool kerr = false;
            N.name[at(l)] = keyword_arg(line, 0, 1, kerr);
        }
        L.aloop = l;
        L.ploop[at(l)] = L.cloop;
        L.cloop = l;
        L.firllo[at(l)] = L.loolen;
        L.firblo[at(l)] = L.bulend;
        L.kloo[at(l)] = 0;
        return;
    }
    if (S.lire < -1) {  // a nested loop read from the running buffer starts again
        const int l = (L.jloo >= 1 && L.jloo <= L.loolen) ? L.loobuf[at(L.jloo - 1)].loop : 0;
        if (l <= 0) {
            zib_message(seve.e, "ZIB", "Command FOR is invalid in this context");
            error = true;
            return;
        }
        L.kloo[at(l)] = 0;
        L.if_loop_level[at(l)] = S.if_current;
        prepare_loop(l, line, error);
        if (error) {
            // The loop is skipped whole; its body never runs without its variable.
            delete_loop_variable(l);
            L.jloo = L.lasllo[at(l)];
            L.nloo = L.lasblo[at(l)];
            if (zib_errors.nerr[at(std::clamp(zib_vardict.var_level, 0, zib_max_levels))] == -1) error = false;
            verbose_finished(l);
            L.loop_length[at(l)] = 0;
            return;
        }
        L.cloop = l;
        exeloo(error);
        return;
    }
    if (L.aloop >= zib_max_loops) return too_many_loops(error);
    if (S.nlire > 125) {
        zib_message(seve.e, "FOR", "Input level too deep");
        error = true;
        return;
    }
    const int l = L.aloop + 1;
    prepare_loop(l, line, error);
    if (error) {
        delete_loop_variable(l);
        L.loop_length[at(l)] = 0;
        return;
    }
    L.ifloop[at(S.nlire + 1)] = L.aloop;
    L.curlin[at(S.nlire + 1)] = L.jloo;
    L.curbyt[at(S.nlire + 1)] = L.nloo;
    L.aloop = l;
    L.ploop[at(l)] = L.cloop;
    L.cloop = l;
    L.kloo[at(l)] = 0;
    L.firllo[at(l)] = L.loolen;
    L.firblo[at(l)] = L.bulend;
    S.compil = true;
    zib_interactions.qprompt_nlire_old = -10;
}

// ---- running ---------------------------------------------------------------------

void exeloo(bool &error) {
    const int l = L.cloop;
    if (l <= 0) return;
    // Each pass starts at the IF nesting the loop started with, also when a
    // NEXT typed at a pause left a block of the body open.
    auto to_first_line = [l] {
        close_if_blocks(L.if_loop_level[at(l)]);
        L.jloo = L.firllo[at(l)];
        L.nloo = L.firblo[at(l)];
    };
    const int var = L.loop_var[at(l)];
    if (var == 0) {
        const std::string &text = L.loop_string[at(l)];
        std::string shaped;
        int n = 0;
        zib_shape(shaped, zib_line_width, text, 1, L.loop_length[at(l)], n, error);
        if (error) return;
        std::int32_t value = 0;
        bool cerr = false;
        zib_math_logi(shaped, n, value, cerr);
        if (!cerr && (value & 1) != 0) to_first_line();
        else finloo();
        return;
    }
    if (var < 0) {
        const int arg = ++L.loop_curarg[at(l)];
        zib_dictionary &d = zib_vardict;
        const zib_vardesc &list = d.dicvar[at(L.loop_list[at(l)])].desc;
        const zib_vardesc &out = d.dicvar[at(-var)].desc;
        if (arg > L.loop_size[at(l)] || list.status == zib_status_free || list.addr == nullptr ||
            arg > element_count(list) || out.addr == nullptr) {
            finloo();
            return;
        }
        to_first_line();
        L.indice[at(l)] = arg;
        const int from = element_bytes(list.type), to = element_bytes(out.type);
        const char *src = static_cast<const char *>(list.addr) + static_cast<std::size_t>(arg - 1) * at(from);
        std::memcpy(out.addr, src, at(std::min(from, to)));
        if (S.lverif) {
            const std::string v = in_value_text(out);
            zib_message(seve.i, "FOR", zfmt_string("(A,I0,A)", {"Loop ", l, " is running with argument "}) + v);
        }
        return;
    }
    bool end = false;
    list2(L.loop_index[at(l)], L.kloo[at(l)], L.indice[at(l)], end);
    if (end) {
        finloo();
        return;
    }
    to_first_line();
    if (S.lverif)
        zib_message(seve.i, "FOR", zfmt_string("(A,I0,A,1PG24.17)", {"Loop ", l, " is running with index ", L.indice[at(l)]}));
}

void finloo() {
    const int l = L.cloop;
    if (l <= 0) return;
    L.jloo = L.lasllo[at(l)];
    L.nloo = L.lasblo[at(l)];
    if (L.loop_var[at(l)] != 0) delete_loop_variable(l);
    L.loop_list[at(l)] = 0;
    L.loop_size[at(l)] = 0;
    L.indice[at(l)] = 0;
    L.kloo[at(l)] = 0;
    L.loop_length[at(l)] = 0;
    L.loop_string[at(l)].clear();
    L.loop_curarg[at(l)] = 0;
    close_if_blocks(L.if_loop_level[at(l)]);  // IF blocks opened inside the loop end with it
    verbose_finished(l);
    L.cloop = L.ploop[at(l)];
    const int level = S.nlire;
    if (level >= 1 && S.mlire[at(level)] == -2 && L.cloop <= L.ifloop[at(level)]) {
        L.aloop = L.ifloop[at(level)];
        L.loolen = L.firllo[at(l)];
        L.bulend = L.firblo[at(l)];
        L.loobuf.resize(at(std::max(L.loolen, 0)));
        L.jloo = L.curlin[at(level)];
        L.nloo = L.curbyt[at(level)];
        --S.nlire;
        S.lire = S.nlire > 0 ? S.mlire[at(S.nlire)] : 0;
    }
}

void finloo_level() {
    const int level = S.nlire;
    for (int guard = 0; guard <= zib_max_loops && S.nlire == level && level >= 1 && S.mlire[at(level)] == -2 &&
                        L.cloop > 0;
         ++guard)
        finloo();
}

void aboloo() { abandon_recording(true); }

void loop_forget_recording() {
    for (int guard = 0; guard <= zib_max_loops && S.compil; ++guard) abandon_recording(false);
    S.compil = false;
}

void delete_loop_variable(int l) {
    const int v = L.loop_var[at(l)];
    if (v == 0) return;
    zib_dictionary &d = zib_vardict;
    const int slot = loop_var_slot(l);
    if (slot < 1 || slot > d.maxvar || d.dicvar[at(slot)].desc.status == zib_status_free ||
        d.dicvar[at(slot)].key.trimmed() != N.name[at(l)]) {
        L.loop_var[at(l)] = 0;  // already gone
        return;
    }
    bool err = false;
    if (v > 0) {
        zib_zapvariable(slot, false, d.dicvar[at(slot)].key.level != 0, err);
    } else {
        const std::string name(d.dicvar[at(slot)].key.trimmed());
        zib_delvariable(name, false, err);
        if (err) return;
    }
    L.loop_var[at(l)] = 0;
}

void verify_loop_variable(int l, std::string_view line, bool &error) {
    if (N.is_while[at(l)]) {
        zib_message(seve.e, "FOR", "No variable for FOR /WHILE loops");
        error = true;
        return;
    }
    const std::string given = keyword_arg(line, 0, 1, error);
    if (error) return;
    if (given != N.name[at(l)]) {
        zib_message(seve.e, "FOR", "Wrong loop variable " + given + " expected " + N.name[at(l)]);
        error = true;
    }
}

// ---- recording -------------------------------------------------------------------

void zib_compil(std::string &line, int &length, bool freelet, bool from_terminal, std::string_view typed, int &code,
                bool &error) {
    code = 10;
    line.resize(at(std::clamp(length, 0, static_cast<int>(line.size()))));
    bool parsed = false;
    if (!freelet) {
        const std::string as_read = line;
        std::string command;
        bool ferr = false;
        zib_find(command, line, length, ferr);
        if (ferr) {
            if (from_terminal) {
                zib_message(seve.e, "FOR", "Ignoring error in FOR block");
                return;
            }
            line = as_read;  // a procedure's line is recorded anyway
            length = static_cast<int>(line.size());
        } else {
            parsed = true;
            line.resize(at(std::clamp(length, 0, static_cast<int>(line.size()))));
        }
    }
    const auto control = [parsed](std::string_view name) { return parsed && is_control(name); };
    if (control("BEGIN") || (control("END") && zib_present(0, 1) && core_upper(zib_arg_raw(line, 0, 1)) != "IF")) {
        zib_message(seve.e, "ZIB", "Command " + ccomm.command + " is invalid in this context");
        error = true;
        return;
    }
    if (control("QUIT")) {
        aboloo();
        zib_interactions.qprompt_nlire_old = -10;
        if (zib_interactions.logbuf) insert("ZIB\\QUIT", 8);
        zib_log("ZIB\\QUIT", 8, from_terminal ? 0 : 1);
        return;
    }
    if (from_terminal && control("HELP")) {
        zib_help(line, error);
        code = 20;
        return;
    }
    if (from_terminal && control("TYPE")) {  // shows the history, never recorded
        int outcome = 0, follow = 0;
        bool logged = false;
        zib_run_comm(line, length, error, outcome, follow, logged);
        code = 20;
        return;
    }
    if (from_terminal && zib_interactions.edit_mode && control("RECALL")) {
        // The line fetched and edited is recorded in turn, or run in the shell.
        int follow = 0;
        bool rerr = false;
        zib_recall_command(line, length, follow, rerr);
        code = 20;
        if (rerr) return;
        if (follow == -1) {
            std::fflush(stdout);
            zun_system(std::string_view(line).substr(1, line.size() > 0 ? line.size() - 1 : 0));
        } else if (follow == 1) {
            code = 40;
        }
        return;
    }
    if (parsed && ccomm.command_index >= 1 && zib_vocab_flag(ccomm.command_index) == '#') {
        zib_message(seve.w, "FOR", "Line not valid in this context, ignored");
        return;
    }
    const bool next = control("NEXT");
    if (next) {
        if (zib_narg(0) > 1) {
            zib_message(seve.e, "NEXT", "Wrong number of arguments");
            error = true;
            return;
        }
        if (L.ifllev[at(L.cloop)] != S.if_last) {
            zib_message(seve.e, "NEXT", "Invalid nesting of loops and IF");
            error = true;
            return;
        }
        if (zib_narg(0) == 1) {
            verify_loop_variable(L.cloop, line, error);
            if (error) return;
        }
    }
    if (control("FOR")) {
        const int before = L.cloop;
        iniloo(line, length, error);
        if (error) return;
        if (L.cloop != before) L.ifllev[at(L.cloop)] = S.if_last;
    } else {
        insloo(line, length, error);
        if (error) return;
        if (control("IF")) {
            bool then = false, ierr = false;
            zib_ifconstruct("IF", line, 2, true, then, ierr);
            if (then) ++S.if_last;
        } else if (control("END")) {
            --S.if_last;
        }
    }
    zib_log(line, length, from_terminal ? 0 : 1);
    if (!typed.empty() && !(parsed && ccomm.command_index >= 1 && zib_vocab_flag(ccomm.command_index) == '#'))
        insert(typed, core_lenc(typed));
    if (!next) return;
    const int l = L.cloop;
    L.lasllo[at(l)] = L.loolen;
    L.lasblo[at(l)] = L.bulend;
    if (L.ploop[at(l)] > L.ifloop[at(S.nlire + 1)]) {
        L.cloop = L.ploop[at(l)];
        return;
    }
    // The outermost loop of this level is complete: run it.
    ++S.nlire;
    S.mlire[at(S.nlire)] = -2;
    S.lire = -2;
    S.if_depth[at(S.nlire)] = S.if_current + 1;
    S.compil = false;
    L.if_loop_level[at(l)] = S.if_current;
    exeloo(error);
    zib_interactions.qprompt_nlire_old = -10;
    code = 20;
}
