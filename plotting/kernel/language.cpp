// Loading of the plotting library, its languages and their dispatch.
#include "plotting/kernel/language.h"

#include <array>
#include <utility>

#include "graphics/colours/colour.h"
#include "graphics/commands/orbul.h"
#include "graphics/message.h"
#include "graphics/tree/tree.h"
#include "interpreter/commands/vector_language.h"
#include "interpreter/core/history.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/main_loop.h"
#include "plotting/commands/commands.h"
#include "plotting/kernel/interface.h"
#include "plotting/kernel/pens.h"
#include "plotting/kernel/state.h"
#include "plotting/maps/maps.h"
#include "plotting/package.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"

namespace {
constexpr std::string_view version = "9.2-00  19-Jun-2012";

using handler = void (*)(const std::string &, bool &);
struct dispatch_entry {
    std::string_view command;
    handler run;
    bool segment;  // the handler draws into a segment named after the command
};

const std::array<dispatch_entry, 19> kurvo1_table = {{
    {"AXIS", kurvo_axis, true},         {"BOX", kurvo_box, false},       {"CONNECT", gconne, true},
    {"COLUMN", column, false},          {"CORNERS", kurvo_corners, false}, {"CURVE", curve, true},
    {"DRAW", curse, false},             {"ERRORBAR", bars, false},       {"HISTOGRAM", ghisto, false},
    {"LABEL", labels, true},            {"LIMITS", limits, false},       {"PENCIL", pencil, false},
    {"POINTS", kurvo_point, true},      {"SHOW", kurvo_show, false},     {"SET", setup, false},
    {"RULE", kurvo_rule, true},         {"TICKSPACE", kurvo_tickspace, false}, {"VALUES", gvaleur, true},
    {"LOOK", glook, false},
}};

const std::array<dispatch_entry, 19> kurvo2_table = {{
    {"ARROW", kurvo_arrow, false},   {"RGMAP", conmap, false},      {"LEVELS", level, false},
    {"EXTREMA", kurvo_extrema, false}, {"PLOT", kurvo_plot, false}, {"RGDATA", kurvo_rgdata, false},
    {"PERSPECTIVE", threed, false},  {"RANDOM_MAP", gridder, true}, {"WRITE", kurvo_write, false},
    {"ELLIPSE", ellipse, false},     {"MEAN", meanva, false},       {"MASK", maskon, false},
    {"POLYGON", setgon, false},      {"STRIP", rstrip, false},      {"CONVERT", kurvo_convert, false},
    {"PROJECTION", defpro, false},   {"GRID", kurvo_grid, false},   {"RESAMPLE", sampler, false},
    {"WEDGE", grwedge, false},
}};

template <std::size_t N>
void run_table(const std::array<dispatch_entry, N> &table, std::string_view routine, int &active,
               const std::string &line, std::string_view command, bool &error) {
    if (active > 0)
        kurvo_message(seve.d, routine, "Reentrant call to RUN_" + std::string(routine) + " " + std::string(command));
    ++active;
    kurvo_message(seve.c, routine, line);
    error = false;
    bool found = false;
    for (const auto &e : table) {
        if (e.command != command) continue;
        found = true;
        if (e.segment) {
            bool opened = false, ran = false, closed = false;
            gr_segm(command, opened);
            e.run(line, ran);
            gtsegm_close(closed);
            error = opened || ran || closed;
        } else {
            e.run(line, error);
        }
        break;
    }
    if (!found) {
        kurvo_message(seve.w, routine, "No code to execute for " + std::string(command));
        error = true;
    }
    --active;
}

int active_kurvo1 = 0, active_kurvo2 = 0;
} // namespace

const std::vector<std::string> &kurvo1_vocabulary() {
    static const std::vector<std::string> v = {
        " AXIS",      "/TICK",     "/LABEL",    "/LOCATION",  "/LOG",      "/NOLOG",    "/ABSOLUTE", "/UNIT",
        "/BRIEF",     "/NOBRIEF",  " BOX",      "/ABSOLUTE",  "/UNIT",     "/LABEL",    "/FILL",     "/BRIEF",
        "/NOBRIEF",   " COLUMN",   "/FILE",     "/LINES",     "/TABLE",    "/COMMENT",  "/CLOSE",    " CONNECT",
        "/BLANKING",  "/FILL",     " CORNERS",  " CURVE",     "/ACCURACY", "/VARIABLE", "/PERIODIC", "/BLANKING",
        "*DRAW",      "/USER",     "/BOX",      "/CHARACTER", "/CLIP",     " ERRORBAR", " HISTOGRAM", "/BLANKING",
        "/FILL",      "/BASE",     "/HATCH",    " LABEL",     "/X",        "/Y",        "/CENTERING", "/APPEND",
        " LIMITS",    "/XLOG",     "/YLOG",     "/RGDATA",    "/BLANKING", "/REVERSE",  "/VARIABLES", "/MARGIN",
        "*LOOK",      " PENCIL",   "/COLOUR",   "/DASHED",    "/WEIGHT",   "/DEFAULT",  " POINTS",   "/BLANKING",
        "/SIZE",      "/MARKER",   " RULE",     "/MAJOR",     "/MINOR",    " SET",      "/DEFAULT",  " SHOW",
        " TICKSPACE", " VALUES",   "/BLANKING"};
    return v;
}

const std::vector<std::string> &kurvo2_vocabulary() {
    static const std::vector<std::string> v = {
        " ARROW",     " CONVERT",   "/TYPE",      "/UNIT",      "/SYSTEM",   "/VARIABLE", " ELLIPSE",
        "/BOX",       "/USER",      "/ARC",       "/FILL",      "/HATCH",    "/SAVE",     "$EXTREMA",
        "/BLANKING",  "/PLOT",      "/COMPUTE",   "/LOCAL",     " GRID",     "/ALTERNATE", "/LABEL",
        " LEVELS",    " MASK",      "/BLANKING",  " MEAN",      "/CLIP",     " PLOT",     "/BLANKING",
        "/SCALING",   "/POSITION",  "/BOUNDARIES", "/VISIBLE",  " PROJECTION", "/TYPE",   " PERSPECTIVE",
        "/FACTOR",    "/LOWER",     "/LINES",     "/STEP",      "/AXES",     "/CENTER",   "/VERTICAL",
        " POLYGON",   "/PLOT",      "/VARIABLE",  "/FILL",      "/RESET",    "/HATCH",    " RANDOM_MAP",
        "/BLANKING",  "/NEIGHBOURS", "/TRIANGLES", "/EXTRAPOLATE", "/VARIABLE", "/SKIP",  " RESAMPLE",
        "/X",         "/Y",         "/BLANKING",  " RGDATA",    "/SUBSET",   "/VARIABLE", "/FORMAT",
        "/INCREMENT", "/BLANKING",  " RGMAP",     "/ABSOLUTE",  "/PERCENT",  "/KEEP",     "/BLANKING",
        "/GREY",      "/PENS",      "/ONLY",      " STRIP",     " WRITE",    "/TABLE",    " WEDGE",
        "/SCALING",   "/LEVELS"};
    return v;
}

const std::vector<std::string> &kurvo3_vocabulary() {
    static const std::vector<std::string> v = {" IMAGE", "/PLANE", "/SUBSET", "/WRITE",   "/CLOSE",  " KILL",
                                               " SPECTRUM", "/CORNER", "/MEAN",  "/PLANES", "/SUM"};
    return v;
}

void load_kurvo(std::string_view mode) {
    auto &k = kurvo_kernel;
    kurvo_mod_init();
    const std::size_t blank = mode.find(' ');
    const std::string_view kind = mode.substr(0, blank);
    const std::string_view language = blank == std::string_view::npos ? std::string_view() : mode.substr(blank + 1);
    const bool library = kind == "LIBRARY";
    if (library) {
        if (k.jund == 0) k.library = true;
    } else {
        k.library = false;
    }
    auto help = [&](std::string_view name) { return library ? std::string() : "ZUN_HELP_" + std::string(name); };
    auto reg = [&](std::string_view name, const std::vector<std::string> &words, zib_run_routine run) {
        zib_begin(name, help(name), static_cast<int>(words.size()), words, version, run, gterrtst);
    };
    if (language.empty() || language == "KURVO1") reg("KURVO1", kurvo1_vocabulary(), run_kurvo1);
    if (language.empty() || language == "KURVO2") reg("KURVO2", kurvo2_vocabulary(), run_kurvo2);
    else if (language == "KURVO3") reg("KURVO3", kurvo3_vocabulary(), run_kurvo3);
    if (k.jund != 0) return;

    kurvo_xyz.maxxy = kurvo_xyz.nxy = 0;
    for (int *unit : {&k.jund, &k.jtmp}) {
        const int status = zib_getlun(*unit);
        if (status != 1) sysexi(status);
    }
    if (k.lung == 0) zib_getlun(k.lung);
    if (k.lunh == 0) zib_getlun(k.lunh);

    bool error = false;
    gtinit(30.0f, 21.0f, k.lung, k.lunh, "<KURVO", kurvo_user, error);
    if (error) return;
    gterflag(true);

    auto &P = kurvo_pen;
    for (std::size_t i = 0; i < std::size_t(kurvo_pen_count); ++i) {
        orbu_pencol_name2id("KURVO", P.defcolname[i], P.defcolid[i], error);
        if (!error) orbu_penwei_num2val("KURVO", P.defweinum[i], P.defweival[i], error);
        if (error) return;
    }
    kurvo_variables();
    for (std::string_view line : {"SET /DEFAULT", "PENCIL /DEFAULT", "TICKSPACE 0 0 0 0"}) {
        gr_exec1(line);
        gr_error();
        zib_insert("KURVO1\\" + std::string(line));
    }
}

void exit_kurvo() {
    auto &k = kurvo_kernel;
    column_close(false);
    for (int *unit : {&k.jund, &k.jtmp, &k.lung, &k.lunh}) {
        if (*unit != 0) zib_frelun(*unit);
        *unit = 0;
    }
    kurvo3_close();
}

void run_kurvo1(const std::string &line, std::string_view command, bool &error) {
    run_table(kurvo1_table, "KURVO1", active_kurvo1, line, command, error);
}

void run_kurvo2(const std::string &line, std::string_view command, bool &error) {
    run_table(kurvo2_table, "KURVO2", active_kurvo2, line, command, error);
}

void exec_kurvo(std::string_view text) {
    if (kurvo_kernel.library) {
        kurvo_message(seve.f, "KURVO", "Call to *_KURVO with Kurvo loaded in Library Mode");
        sysexi(44);
        return;
    }
    std::string line(text.substr(0, 2048));
    std::string language, command;
    bool error = false;
    int mode = -1, status = 0;
    for (;;) {
        zib_run(line, language, command, error, mode, status);
        if (status == -1 || status == 1) return;
        error = false;
        if (language == "KURVO1") {
            run_kurvo1(line, command, error);
        } else if (language == "KURVO2") {
            run_kurvo2(line, command, error);
        } else if (language == "KURVO3") {
            run_kurvo3(line, command, error);
        } else if (language == "ORBUL") {
            run_orbul(line, command, error);
            if (command == "CLEAR") greset();
        } else if (language == "VECTOR") {
            run_vector(line, command, error);
        } else {
            kurvo_message(seve.e, "KURVO", "Unknown Language " + language);
            error = true;
        }
        if (gterrtst()) error = true;
        mode = 0;
    }
}

void kurvo_reset_for_tests() {
    exit_kurvo();
    active_kurvo1 = active_kurvo2 = 0;
    kurvo_state_reset_for_tests();
    kurvo_interface_reset_for_tests();
    kurvo_maps_reset_for_tests();
    kurvo_axes = kurvo_axes_t{};
    kurvo_variables_reset_for_tests();
}
