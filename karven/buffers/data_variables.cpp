#include "karven/buffers/data_variables.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/variables/delete.h"
#include "interpreter/variables/program_variables.h"
#include "karven/calibration/rec_febe.h"
#include "karven/core/message.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/rec_dasts.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_tdhea.h"

namespace {

using dims_t = std::array<std::int64_t, 7>;

std::int64_t count(const dims_t &d, int ndim) {
    std::int64_t n = 1;
    for (int i = 0; i < ndim; ++i) n *= d[static_cast<std::size_t>(i)];
    return n;
}

// A read-only (or writable) integer scalar mapped on the count.
bool scalar(std::string_view name, std::int32_t &value, bool readonly) {
    bool e = false;
    zib_def_inte_0d_1i4(name, value, 0, 1, readonly, e);
    return !e;
}

// A writable array of ndim extents over the values; refused when they hold fewer values than
// the shape states.
bool array(std::string_view name, std::span<double> values, int ndim, const dims_t &d) {
    const std::int64_t n = count(d, ndim);
    if (n < 1 || values.data() == nullptr || static_cast<std::int64_t>(values.size()) < n) return false;
    bool e = false;
    zib_def_dble_addr(name, values.data(), ndim, d.data(), false, e);
    return !e;
}
bool array(std::string_view name, std::span<std::int32_t> values, int ndim, const dims_t &d) {
    const std::int64_t n = count(d, ndim);
    if (n < 1 || values.data() == nullptr || static_cast<std::int64_t>(values.size()) < n) return false;
    bool e = false;
    zib_def_inte_addr(name, values.data(), ndim, d.data(), false, e);
    return !e;
}

void cannot(std::string_view prefix, std::string_view name) {
    mimessage3(std::string(prefix) + " Can't define the variable " + std::string(name));
}

// nR, nP, nY, nX: a failure of one of the first three is reported and the next tried; a
// failure of nX ends. False when any failed.
bool map_counts(std::string_view prefix, std::int32_t &nx, std::int32_t &ny, std::int32_t &nz, std::int32_t &nr) {
    bool ok = true;
    const struct {
        const char *name;
        std::int32_t &value;
    } counts[] = {{"nR", nr}, {"nP", nz}, {"nY", ny}, {"nX", nx}};
    for (const auto &c : counts) {
        if (scalar(c.name, c.value, true)) continue;
        cannot(prefix, c.name);
        ok = false;
    }
    return ok;
}

struct named_array {
    const char *name;
    std::span<double> values;
    int ndim;
};

// Defines the arrays in order and stops at the first failure (reported). False on a failure.
bool arrays(std::string_view prefix, std::initializer_list<named_array> list, const dims_t &d) {
    for (const auto &a : list) {
        if (array(a.name, a.values, a.ndim, d)) continue;
        cannot(prefix, a.name);
        return false;
    }
    return true;
}

// The trace sets after a time-domain layout.
void trace_sets(int &error) {
    auto &daps = karven_daps;
    if (!daps.asvardef && daps.nas > 0) {
        bool e = false;
        mideftdas(e);
        if (e)
            error = 1;
        else
            daps.asvardef = true;
    }
    if (!daps.afvardef && daps.naf > 0) {
        bool e = false;
        mideftdaf(e);
        if (e) {
            error = 1;
            return;
        }
        daps.afvardef = true;
    }
}

void delete_all(std::initializer_list<std::string_view> names) {
    for (const auto name : names) {
        bool e = false;
        zib_delvariable(name, false, e);
    }
}

template <class T> std::span<T> whole(std::vector<T> &v) { return std::span<T>(v); }

}  // namespace

void midefvardat(std::int32_t irg, int &error) {
    auto &rg = karven_dasrg;
    auto &ts = karven_dasts;
    auto &nurps = karven_febe.nurps;
    if (karven_tdhea.nrtdformat < 2) {
        midefvarrg(rg.rgs8, rg.nx, rg.ny, rg.nz, nurps, error);
    } else if (irg > 0) {
        midefvartdrg(rg.rgx8, rg.rgy8, rg.rgs8, rg.rgmjd8, rg.rgst8, rg.rgaz8, rg.rgel8, rg.nx, rg.ny, rg.nz, nurps,
                     error);
    } else {
        midefvartdxys(ts.tsx8, ts.tsy8, ts.tss8, ts.tsmjd8, ts.tsst8, ts.tsaz8, ts.tsel8, ts.nxy, rg.nz, nurps, error);
    }
}

void midefvarrg(std::span<double> signals, std::int32_t &nx, std::int32_t &ny, std::int32_t &nz, std::int32_t &nr,
                int &error) {
    if (!map_counts("defVarRG:", nx, ny, nz, nr)) {
        error = 1;
        return;
    }
    const dims_t d{nx, ny, nz, nr, 0, 0, 0};
    if (!arrays("defVarRG:", {{"rgData", signals, 4}}, d)) error = 1;
}

void midefvartdrg(std::span<double> x, std::span<double> y, std::span<double> signals, std::span<double> mjd,
                  std::span<double> st, std::span<double> az, std::span<double> el, std::int32_t &nx,
                  std::int32_t &ny, std::int32_t &nz, std::int32_t &nr, int &error) {
    constexpr std::string_view prefix = "defVarTDrg:";
    if (!map_counts(prefix, nx, ny, nz, nr)) {
        error = 1;
        return;
    }
    const dims_t d{nx, ny, nz, nr, 0, 0, 0};
    if (!arrays(prefix,
                {{"rgData", signals, 4}, {"yData", y, 4}, {"xData", x, 4}, {"azData", az, 3}, {"elData", el, 3},
                 {"mjdData", mjd, 3}, {"stData", st, 3}},
                d)) {
        error = 1;
        return;
    }
    trace_sets(error);
}

void midefvartdxys(std::span<double> x, std::span<double> y, std::span<double> signals, std::span<double> mjd,
                   std::span<double> st, std::span<double> az, std::span<double> el, std::int32_t &samples,
                   std::int32_t &planes, std::int32_t &nr, int &error) {
    constexpr std::string_view prefix = "defVarTDxys:";
    bool ok = true;
    if (!scalar("nR", nr, true)) {
        cannot(prefix, "nR");
        ok = false;
    }
    if (!scalar("nP", planes, true)) {
        cannot(prefix, "nP");
        ok = false;
    }
    if (!scalar("nDts", samples, true)) {
        cannot(prefix, "nDts");
        error = 1;
        return;
    }
    if (!ok) {
        error = 1;
        return;
    }
    const dims_t d{samples, planes, nr, 0, 0, 0, 0};
    if (!arrays(prefix,
                {{"tsData", signals, 3}, {"yData", y, 3}, {"xData", x, 3}, {"elData", el, 2}, {"azData", az, 2},
                 {"mjdData", mjd, 2}, {"stData", st, 2}},
                d)) {
        error = 1;
        return;
    }
    trace_sets(error);
}

void midefvarts(std::span<double> signals, std::int32_t &samples, std::int32_t &planes, std::int32_t &nr, int &error) {
    const struct {
        const char *name;
        std::int32_t &value;
    } counts[] = {{"nR", nr}, {"nP", planes}, {"nDts", samples}};
    for (const auto &c : counts) {
        if (scalar(c.name, c.value, true)) continue;
        mimessage_term(std::string("defVarTS: Can't define the variable ") + c.name);
        error = 1;
        return;
    }
    const dims_t d{samples, planes, nr, 0, 0, 0, 0};
    if (!arrays("defVarTS:", {{"tsData", signals, 3}}, d)) error = 1;
}

void mideftdas(bool &error) {
    auto &a = karven_daps;
    if (!scalar("nAS", a.nas, false)) {
        cannot("defTDas:", "nAS");
        error = true;
        return;
    }
    const dims_t d{a.nas, 0, 0, 0, 0, 0, 0};
    const struct {
        const char *name;
        const char *reported;
        std::vector<double> &values;
    } list[] = {{"ASt", "ASts", a.ast},        {"ASlst", "ASlst", a.aslst},       {"ASel", "ASel", a.asel},
                {"ASaz", "ASaz", a.asaz},      {"ASy", "ASy", a.asy},             {"ASx", "ASx", a.asx},
                {"basLong", "basLong", a.baslong}, {"basLat", "basLat", a.baslat}};
    for (const auto &v : list) {
        if (array(v.name, whole(v.values), 1, d)) continue;
        cannot("defTDas:", v.reported);
        error = true;
        return;
    }
}

void mideftdaf(bool &error) {
    auto &a = karven_daps;
    if (!scalar("nAF", a.naf, false)) {
        cannot("defTDaf:", "nAF");
        error = true;
        return;
    }
    const dims_t d{a.naf, 0, 0, 0, 0, 0, 0};
    if (!array("AFt", whole(a.aft), 1, d)) {
        cannot("defTDaf:", "AFt");
        error = true;
        return;
    }
    const struct {
        const char *name;
        std::vector<double> &values;
    } reals[] = {{"AFel", a.afel}, {"AFaz", a.afaz}, {"AFtrEl", a.aftrel}, {"AFtrAz", a.aftraz}};
    for (const auto &v : reals) {
        if (v.values.empty() || array(v.name, whole(v.values), 1, d)) continue;
        cannot("defTDaf:", v.name);
        error = true;
        return;
    }
    const struct {
        const char *name;
        std::vector<std::int32_t> &values;
    } flags[] = {{"azTrackFlag", a.aztrackflag}, {"elTrackFlag", a.eltrackflag}};
    for (const auto &v : flags) {
        if (v.values.empty() || array(v.name, whole(v.values), 1, d)) continue;
        cannot("defTDaf:", v.name);
        error = true;
        return;
    }
}

void midelvardat() {
    delete_all({"tsData", "rgData", "xData", "yData", "mjdData", "stData", "azData", "elData", "dataW", "nDts", "nX",
                "nY", "nP", "nR"});
    auto &a = karven_daps;
    if (a.asvardef) {
        delete_all({"nAS", "ASt", "ASlst", "ASaz", "ASel", "ASx", "ASy", "basLong", "basLat"});
        a.asvardef = false;
    }
    if (a.afvardef) {
        delete_all({"nAF", "AFt", "AFaz", "AFel", "AFtrAz", "AFtrEl", "azTrackFlag", "elTrackFlag"});
        a.afvardef = false;
    }
    delete_all({"nSR", "SRmjd", "SRt", "focusXmm", "focusYmm", "focusZmm", "phiXas", "phiYas", "phiZas", "feedAngD"});
}

void midelvarrp() {
    delete_all({"rpNames",      "nrRPs",        "tvqNumDet",    "rpFlags",      "rpFlagsD",      "rpFlagsS",
                "tvqAcqBox",    "tvqType",      "tvqVoie",      "tvqFrequency", "tvqLevel",      "tvqWidth",
                "tvqFlag",      "tvqTuneAngle", "nrDelRPs",     "rpW",          "rpMean",        "rpRMS",
                "rpOx",         "rpOy",         "rpFF",         "rpFFd",        "rpFFs",         "rpFFfb",
                "rpTVQfTone",   "rpTVQang",     "rpTVQangRMS",  "rpBhor",       "rpHhor",        "rpX0horAS",
                "rpY0horAS",    "rpFWHMxHorAS", "rpFWHMyHorAS", "rpPAhorD",     "rpElHorD",      "rpMJDhorD",
                "rpBhorD",      "rpHhorD",      "rpX0horDas",   "rpY0horDas",   "rpFWHMxHorDas", "rpFWHMyHorDas",
                "rpPAhorDd",    "rpElHorDd",    "rpBhorS",      "rpHhorS",      "rpX0horSas",    "rpY0horSas",
                "rpFWHMxHorSas", "rpFWHMyHorSas", "rpPAhorSd",  "rpElHorSd",    "rpBeq",         "rpHeq",
                "rpX0eqAS",     "rpY0eqAS",     "rpFWHMxEqAS",  "rpFWHMyEqAS",  "rpPAeqD",       "rpElEqD",
                "rpLSTeqS",     "tvqKflagMn",   "tvqNamesDark", "tvqNumDetDark", "skydipCal",    "skydipPaddle",
                "skydipJD",     "skydipST",     "skydipErr",    "skydipRatio",  "skydipTau"});
}
