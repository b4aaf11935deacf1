#include "karven/core/dispatch.h"

#include <array>
#include <cctype>

#include "interpreter/core/arguments.h"
#include "karven/core/handlers.h"
#include "karven/core/pending_routines.h"
#include "karven/core/message.h"
#include "karven/core/records.h"

namespace {

// One row: up to two command names, the path, the text of the call and the
// call. Path A: a non-zero status makes the command fail; path B: the row
// sets the error. The text tells which handlers the row reaches, so that
// HELP can name the commands whose handler is not built yet.
using row_call = void (*)(const std::string &line, std::string_view command, int &stat, bool &error);
struct row {
    std::string_view name, other;
    char path;
    std::string_view text;
    row_call call;
};

void refuse(std::string_view text, int &stat, bool &error) {
    mimessage3(text);
    error = true;
    stat = 1;
}

// Commands that hand the data over to the plotting library need them in 8-byte reals.
void to_kurvo(void (*kurvo)(const std::string &, int, int &), const std::string &line, int mode, int &stat,
              bool &error) {
    if (!karven_tdhea.dbleprec) return refuse("OLVU: For R*4 data currently only PLOT possible", stat, error);
    kurvo(line, mode, stat);
    if (stat != 0) error = true;
}

#define ROW(name, call) {name, {}, 'A', #call, [](const std::string &l, std::string_view, int &s, bool &) { call; }}
#define ROW2(name, other, call) {name, other, 'A', #call, [](const std::string &l, std::string_view c, int &s, bool &) { (void)c; call; }}
#define ROWB(name, call) {name, {}, 'B', #call, [](const std::string &l, std::string_view, int &s, bool &e) { (void)l; (void)s; (void)e; call; }}

// clang-format off
const std::array<row, 119> rows = {{
    ROW("?", mihelp(l, s)),
    ROW2("+", "-", mioptnas(l, c, s)),
    ROW2("*", "|", mioptndivmul(l, s)),
    ROW("=", mioptnequal(l, s)),
    ROW("<", mioptnlow(l, 1, s)),
    ROW(">", mioptnhig(l, 1, s)),
    ROW("<>", mioptnoutside(l, s)),
    ROW("><", mioptnwithin(l, s)),
    ROW("CUMULATE", mioptnaccum(l, s)),
    ROWB("AEOBS", mishowaeo(); miprompt()),
    ROW("ALIGN", mioptnalign(l, s)),
    ROW("ALTERNATE", mioptnaltern(l, s)),
    ROW("APPEND", miappend(l, s)),
    ROW("APPLY", mioptnapply(l, s)),
    ROW("AVERAGE", mioptnav(l, s)),
    ROW("BACKGROUND", mioptnbackgr(l, s)),
    ROW("BAD", mioptnbad(l, s)),
    ROW("BASE", mioptnbase(l, s)),
    ROW("BIN", mioptnbin(l, s)),
    ROW("BSMOOTH", mioptnbsm(l, 0, s)),
    ROW("CALCULATE", mioptncalc(l, s)),
    ROW("CALIBRATE", mioptncali(l, s)),
    ROW("CHECK", micheck(l, s)),
    ROW("CHSMOOTH", mioptnchsm(l, 0, s)),
    ROW("CGSMOOTH", mioptncgsm(l, 0, s)),
    ROWB("CLOSE", mioptnclose(l, e)),
    ROW2("COMBINE", "REPROJECT", mioptncomb(l, c, s)),
    ROW("COMPARE", mioptncomp(l, s)),
    ROW("CONVERT", mioptncnv(l, s)),
    ROW("COPY", mioptncp(l, s)),
    ROW("CORRECT", mioptncorrect(l, s)),
    ROW("CORRELATE", mioptncorrel(l, 1, s)),
    ROW("CSF", micsf(l, s)),
    ROWB("DBCORRECT", refuse("OLVU: dbCorrect is disabled", s, e)),
    ROWB("DBFILTER", refuse("OLVU: dbFilter is disabled", s, e)),
    ROWB("DBRESTORE", refuse("OLVU: dbRestore is disabled", s, e)),
    ROW("DEFINE", mioptndefine(l, s)),
    ROW("DELETE", mioptndel(l, s)),
    ROW("DEROTATE", mioptnderot(l, s)),
    ROW("DEVICE", mioptndevice(l, s)),
    ROW("DIRECTORY", misetdir(l, s)),
    ROWB("DROP", mioptndrop(l, e)),
    ROW("EXAMPLE", miexamples(l, s)),
    ROW("EXCLUDE", mioptnexcl(l, s)),
    ROW("EXPAND", mioptnexpand(l, s)),
    ROW("EXTINCT", micorrext(l, s)),
    ROW("EXTRACT", mioptnextract(l, s)),
    ROW("FFT", mioptnfft(l, s)),
    ROW("FILE", mioptnfile(l, s)),
    ROW("FIND", mioptnfind(l, s)),
    ROW("FLIP", miflip(l, s)),
    ROW("FOCUS", mifocus(l, s)),
    ROW("FREE", midealloc(l, s)),
    ROW("GFITS", mioptngfit2d(l, s)),
    ROW("GRID", mioptngrid(l, s)),
    ROW("GSMOOTH", mioptngsm(l, 0, s)),
    ROW("GSOURCES", mioptngsou(l, s)),
    ROW("HISTOGRAM", mipldata(l, 2, 0, true, s)),
    ROW("INDIR", miindir(l, 0, s)),
    ROW("INLIST", mioptninlist(l, s)),
    ROW("INITIALIZE", miinit(l, s)),
    ROW("INTEGRATE", mioptnintg(l, s)),
    ROW("INTERPOLATE", mioptninterp(l, s)),
    ROWB("ISOPHOTES", to_kurvo(mitokurvo18, l, 3, s, e)),
    ROW("LFITS", mioptnlfit2d(l, s); miprompt()),
    ROW("LIST", miprlist(l, s)),
    ROWB("LOAD", mioptnload(l, s); if (s == 0) karven_reaopt.nrfin = karven_defs.nrf; else e = true),
    ROW("LSOURCES", mioptnlsou(l, s)),
    ROW("MASK", mioptnmask(l, s)),
    ROW("MJYTONH", mimjytonh(l, 0, s)),
    ROW("MODIFY", mioptnmodify(l, s)),
    ROW("MONTECARLO", mimontecarlo(); (void)l; (void)s),
    ROW("MOVE", mioptnmv(l, s)),
    ROW("MSMOOTH", mioptnmsm(l, 0, s)),
    ROWB("NEWS", minews(l, e)),
    ROW("NHTOMJY", minhtomjy(l, 0, s)),
    ROW("NORM", mioptnnorm(l, s)),
    ROWB("OO", refuse("OLVU: oo is disabled", s, e)),
    ROW("OPEN", mioptnopen(l, s)),
    ROW("OUTDIR", misetoutdir(l, 0, s)),
    ROWB("PLACE", mioptnplace(l, s); if (s == 0) karven_defs.nrf = karven_reaopt.nrfin; else e = true),
    ROW("PLAIT", mioptnplait(s); (void)l),
    ROW("PLANE", mioptnplane(l, s)),
    ROW("PLANETS", mioptnplanets(s); (void)l),
    ROW("PLOT", mioptnplot(l, s)),
    ROW("POINTING", mipointing(l, s)),
    ROW("POWERSPEC", mioptnpowersp(l, s)),
    ROW("PRECESS", mioptnprecess(l, s)),
    ROW("POSITION", misetproj(l, s)),
    ROWB("PUT", to_kurvo(mitokurvo18, l, 1, s, e)),
    ROW("READ", mioptnread(l, s)),
    ROW("REPLACE", mireplist(l, s)),
    ROWB("RESAMPLE", if (karven_dasts.dims > 0) { migrid13v(l, s); if (s != 0) e = true; }
                     else refuse(karven_prompt_text() + "SIGNALS not defined", s, e)),
    ROW("REVERSE", mioptnreverse(l, s)),
    ROWB("REWIND", mioptnrewind(l, e)),
    ROW("ROTATE", mioptnrotate(l, s)),
    ROW("RUN", mioptnrun(l, s)),
    ROW("SCAN", mioptnscan(l, s)),
    ROW("SELECT", mioptnselect(l, s)),
    ROW("SET", mioptnset(l, s)),
    ROW("SHIFT", mioptnshift(l, s)),
    ROW("SHOW", mioptnshow(l, s)),
    ROW("SIMULATE", mioptnsim(l, s)),
    ROW("SKYDIP", miskydip(l, s)),
    ROW("SMOOTH", mioptnsm(l, s)),
    ROW("SLICE", mislice(l, "SLICE", s); miprompt()),
    ROW("SORT", mioptnsort(l, s)),
    ROW2("MEAN", "STATISTICS", mioptnstat(l, s)),
    ROW("STORE", mioptnstore(l, s)),
    ROW("SUBCUBE", mioptnsubc(l, s)),
    ROW("SUM", mioptnsum(l, s)),
    ROW("TAKE", mioptntake(l, s)),
    ROW("TAU", mioptntautim(l, s)),
    ROW("TRANSPOSE", mioptntransp(l, s)),
    ROW("TREND", mioptntrend(l, s)),
    ROW("TSMOOTH", mioptntsm(l, 0, s)),
    ROW("WRITE", mioptnwrite(l, s)),
    ROW("XSMOOTH", mioptnxsm(l, 0, s)),
    ROW("ZERO", mioptnzero(l, s)),
}};
// clang-format on

// True when the text of a row's call names a handler not built yet.
bool reaches_pending(std::string_view text) {
    std::size_t k = 0;
    while (k < text.size()) {
        auto word = [&](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        if (!word(text[k])) {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < text.size() && word(text[end])) ++end;
        const std::string_view name = text.substr(k, end - k);
        for (std::string_view pending : karven_pending_routines)
            if (!pending.empty() && name == pending) return true;
        k = end;
    }
    return false;
}

} // namespace

std::vector<std::string> karven_unbuilt_commands() {
    std::vector<std::string> names;
    for (const auto &r : rows) {
        if (!reaches_pending(r.text)) continue;
        names.emplace_back(r.name);
        if (!r.other.empty()) names.emplace_back(r.other);
    }
    return names;
}

int karven_dispatch_name_count() {
    int n = 0;
    for (const auto &r : rows) n += r.other.empty() ? 1 : 2;
    return n;
}

void karven_run(const std::string &line, std::string_view command, bool &error) {
    command = karven_trim(command);
    karven_defs.iopt = 0;
    karven_defs.narg = zib_narg(0);
    karven_status.stat = 0;
    karven_status.command = std::string(command);
    karven_status.not_built = false;
    for (const auto &r : rows) {
        if (command != r.name && (r.other.empty() || command != r.other)) continue;
        r.call(line, command, karven_status.stat, error);
        if (r.path == 'A' && karven_status.stat != 0) error = true;
        // A command that met a routine not built yet never succeeds, whatever its row.
        if (karven_status.not_built) error = true;
        if (command != "INITIALIZE") karven_history.historyinitialized = false;
        return;
    }
    mimessage3(karven_prompt_text() + "Command " + std::string(command) + " invalid in this context");
    error = true;
}
