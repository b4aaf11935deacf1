// The store of the antenna traces and the readers of the OMBF-antenna-s and
// OMBF-antenna-f tables of a raw scan.
#include <cmath>
#include <new>
#include <vector>

#include "karven/core/data/ts_buffers.h"
#include "karven/core/message.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_telazellim.h"
#include "karven/core/rec_verbose.h"
#include "karven/input/migetfitsf.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_dapsnotset.h"
#include "karven/input/rec_integtim.h"
#include "karven/input/rec_ndisw.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/rec_tova.h"
#include "karven/input/traces.h"
#include "karven/input/traces_support.h"

namespace {

constexpr double rad2deg = 57.29577951308232;
constexpr double rad2as = 206264.80624709636;

using slow_field = std::vector<double> karven_daps_t::*;
constexpr slow_field slow_arrays[] = {&karven_daps_t::asmjd, &karven_daps_t::ast,     &karven_daps_t::aslst,
                                      &karven_daps_t::asx,   &karven_daps_t::asy,     &karven_daps_t::asaz,
                                      &karven_daps_t::asel,  &karven_daps_t::baslong, &karven_daps_t::baslat};
constexpr slow_field fast_reals[] = {&karven_daps_t::aft, &karven_daps_t::afaz, &karven_daps_t::afel,
                                     &karven_daps_t::aftraz, &karven_daps_t::aftrel};

void release_slow() {
    for (auto f : slow_arrays)
        karven_free(karven_daps.*f);
}
void release_fast() {
    auto &d = karven_daps;
    for (auto f : fast_reals)
        karven_free(d.*f);
    karven_free(d.aztrackflag);
    karven_free(d.eltrackflag);
}

} // namespace

void mcasalloc(int &status) {
    auto &d = karven_daps;
    d.cdaps = false;
    const std::int64_t n = std::max(0, d.nas);
    for (auto f : slow_arrays)
        if (!karven_alloc(d.*f, n)) {
            release_slow();
            d.nas = 0;
            status = karven_alloc_failure;
            return;
        }
    d.dimas = d.nas;
    d.cdaps = true;
    mimessage3("asAlloc: Allocated slow DAPs, dim. " + std::to_string(d.nas));
}

void mcafalloc(int &status) {
    auto &d = karven_daps;
    const std::int64_t n = std::max(0, d.naf);
    bool ok = true;
    for (auto f : fast_reals)
        ok = ok && karven_alloc(d.*f, n);
    ok = ok && karven_alloc(d.aztrackflag, n) && karven_alloc(d.eltrackflag, n);
    if (!ok) {
        // A scan whose fast traces cannot be held keeps no traces at all.
        release_fast();
        release_slow();
        d.dimas = d.dimaf = d.nas = d.naf = 0;
        d.cdaps = false;
        status = karven_alloc_failure;
        return;
    }
    d.dimaf = d.naf;
    mimessage3("afAlloc: Allocated fast DAPs, dim. " + std::to_string(d.naf));
}

void mcdapsdealloc() {
    auto &d = karven_daps;
    if (d.cdaps) {
        karven_free(d.asaz);
        karven_free(d.asel);
        karven_free(d.baslong);
        karven_free(d.baslat);
    }
    release_slow();
    release_fast();
    karven_free(d.aslsti);
    karven_free(d.asazi);
    karven_free(d.aseli);
    d.havedapsapp = false;
    d.interpolateddapsapp = false;
    d.cdaps = false;
    d.nas = d.naf = d.dimas = d.dimaf = 0;
}

void mcreaombfitsdealloc() {
    karven_dasts.nxy = 0;
    midealloctss8();
    midealloctsx8();
    midealloctsy8();
    midealloctsst8();
    midealloctsaz8();
    midealloctsel8();
    auto &it = karven_integtim;
    karven_free(it.integtims);
    it.dimit = 0;
    auto &sw = karven_ndisw;
    karven_free(sw.tndisw);
    karven_free(sw.notdata);
    karven_free(sw.iswitch);
    sw.dimndisw = 0;
    auto &d = karven_daps;
    release_slow();
    d.cdaps = false;
    for (auto f : fast_reals)
        karven_free(d.*f);
    if (d.havedapsapp) {
        d.havedapsapp = false;
        karven_free(d.aslsti);
        karven_free(d.asazi);
        karven_free(d.aseli);
    }
    karven_free(d.aztrackflag);
    karven_free(d.eltrackflag);
    d.dimas = d.dimaf = d.nas = d.naf = 0;
    karven_tova_release_tables();
}

void mcreaombfitsa(double tdapcorrday, double t2ont1shiftday, int first_element, double real_null,
                   std::int32_t integer_null, int &hdu, int &status) {
    auto &d = karven_daps;
    const auto &o = karven_reaopt;
    mcdapsdealloc();
    mcreaombfitsas(tdapcorrday, first_element, real_null, hdu, status);
    if (status != 0) return;
    if (o.chkt) {
        mcreaombfitsascht(hdu, status);
        if (status != 0) return;
    }
    std::vector<double> dw;
    std::vector<std::int32_t> jw;
    const std::int64_t rate = std::max(0, d.aftracerate);
    if (!karven_alloc(dw, rate)) {
        mimessage3("reaOMBfitsA: Can't allocate dWtrace !");
        status = karven_alloc_failure;
        return;
    }
    if (!karven_alloc(jw, rate)) {
        mimessage3("reaOMBfitsA: Can't allocate jWtrace !");
        status = karven_alloc_failure;
        return;
    }
    mcreaombfitsaf(dw, jw, tdapcorrday, t2ont1shiftday, first_element, real_null, integer_null, hdu, status);
    if (status != 0) return;
    if (o.chkt) {
        mcreaombfitsafcht(hdu, status);
        if (status != 0) return;
    }
    karven_subspar.subscan = 1;
    mcreaombfitsasrmes(d.ast, 0, d.nas, 1, "reaOMBfitsAS: ", status);
    mcreaombfitsasrmes(d.aft, 0, d.naf, 2, "reaOMBfitsAF: ", status);
    if (karven_verbose.verboselevel >= 10) {
        mimessage3(ombf::fmt("(A,L2,A,L2,A,I3)", {"reaombfitsa: chkDAPs", static_cast<bool>(o.chkdaps),
                                                   " chkT", static_cast<bool>(o.chkt), " nrObsType",
                                                   karven_tdhea.nrobstype}));
        mimessage3(ombf::fmt("(A,I8,A,I9)", {"reaombfitsa: nAS", d.nas, " nAF", d.naf}));
    }
}

namespace {

// EXTNAME of the table at hdu against the expected name; false after its report.
bool check_extname(int hdu, const char *expected, const std::string &tag, int &status) {
    karven_text<20> name;
    ombf::key("EXTNAME", name, status);
    if (status != 0) {
        mimessage3(tag + "FATAL ! Keyword EXTNAME in " + std::string(name.trimmed()) + " not found");
        return false;
    }
    if (name.trimmed() != expected) {
        mimessage3(ombf::fmt("(A,I3,A,A)", {tag + "FATAL ! EXTNAME of table", hdu, " is ", name.trimmed()}));
        mimessage3(std::string("              Expected ") + expected + " !");
        status = 1;
        return false;
    }
    return true;
}

// The report of a cell that cannot be read.
void cell_failed(const char *routine, int hdu, int col, const char *label, long row, int status) {
    miprtfitserr(status);
    mimessage_term(ombf::fmt("(A,I3,A,I3,A,A,I8)", {std::string(routine) + ": table", hdu, " column", col, " ",
                                                     label, row}));
}

void add_correction(double &t, double correction) {
    if (std::fabs(correction) >= 1.0e-35) t += correction;
}

} // namespace

void mcreaombfitsas(double tdapcorrday, int, double, int hdu, int &status) {
    auto &d = karven_daps;
    const int verbose = karven_verbose.verboselevel;
    ombf::move(hdu, status);
    if (status != 0) {
        miprtfitserr(status);
        return;
    }
    if (!check_extname(hdu, "OMBF-antenna-s", "reaOMBfitsAS: ", status)) return;
    ombf::key("NAXIS2", d.nas, status);
    if (status != 0) {
        miprtfitserr(status);
        return;
    }
    if (verbose >= 10)
        mimessage3(
            ombf::fmt("(A,I3,A,I8)", {"reaombfitsas: table", hdu, " is OMBF-antenna-s,  NAXIS2", d.nas}));
    if (d.nas < 1) {
        mimessage3(ombf::fmt("(A,I3)", {"reaOMBfitsAS: FATAL ! NAXIS2 of OMBF-antenna-s <1 in table", hdu}));
        status = 1;
        return;
    }
    int own = 0;
    ombf::key("SLOWRATE", d.astracerate, own);
    if (own != 0) {
        miprtfitserr(own);
        mimessage3("reaOMBfitsND: FATAL - Keyword SLOWRATE not found !");
        own = 1;
    }
    if (d.astracerate < 1) {
        mimessage3(ombf::fmt("(A,I6,A)", {"reaOMBfitsND: FATAL - Don't accept SLOWRATE =", d.astracerate, " !"}));
        own = 2;
    }
    ombf::key("TRACERAT", d.aftracerate, status);
    if (status != 0) {
        miprtfitserr(status);
        mimessage3("reaOMBfitsND: FATAL - Keyword TRACERAT not found !");
        return;
    }
    if (d.aftracerate < 1) {
        mimessage3(ombf::fmt("(A,I6,A)", {"reaOMBfitsND: FATAL - Don't accept TRACERAT =", d.aftracerate, " !"}));
        status = 3;
    }
    if (own != 0) status = own;
    if (status != 0) return;
    d.astincday = 1.0 / (86400.0 * d.astracerate);
    d.astincsec = 1.0 / d.astracerate;
    mcasalloc(status);
    if (status != 0) return;
    if (verbose >= 10) {
        mimessage3(ombf::fmt("(A,I8)", {"reaombfitsas: nAS", d.nas}));
        mimessage3(ombf::fmt("(A,1PE14.6,A,I3)",
                             {"reaombfitsas: tDAPcorrDay", tdapcorrday, " nrObsType", karven_tdhea.nrobstype}));
    }
    struct column {
        int number;
        const char *label;
    };
    static constexpr column cols[] = {{2, "(i.e. MJD)"},      {3, "(i.e. LST)"},       {4, "(i.e. LONGOFF)"},
                                      {5, "(i.e. LATOFF)"},   {6, "(i.e. CAZIMUTH)"},  {7, "(i.e. CELEVATIO)"},
                                      {8, "(i.e. BASLONG)"},  {9, "(i.e. BASLAT)"}};
    double v[10] = {};
    for (long r = 1; r <= d.nas; ++r) {
        for (const auto &c : cols) {
            ombf::read(c.number, r, 1, &v[c.number], status);
            if (status != 0) {
                cell_failed("reaombfitsas", hdu, c.number, c.label, r, status);
                return;
            }
        }
        const auto i = static_cast<std::size_t>(r - 1);
        add_correction(v[2], tdapcorrday);
        d.asmjd[i] = d.ast[i] = v[2];
        d.aslst[i] = v[3];
        d.asx[i] = v[4] * rad2as;
        d.asy[i] = v[5] * rad2as;
        d.asaz[i] = v[6] * rad2deg;
        d.asel[i] = v[7] * rad2deg;
        d.baslong[i] = v[8] * rad2deg;
        d.baslat[i] = v[9] * rad2deg;
    }
    const double azmn = karven_telazellim.telazmn;
    for (std::int32_t i = 0; i < d.nas; ++i)
        if (d.asaz[static_cast<std::size_t>(i)] < azmn) d.asaz[static_cast<std::size_t>(i)] += 360.0;
    if (verbose >= 10) mimessage3(ombf::fmt("(A,I6)", {"reaombfitsas: slowTraceRate", d.astracerate}));
}

void mcreaombfitsaf(std::span<double> dw, std::span<std::int32_t> jw, double tdapcorrday, double t2ont1shiftday,
                    int, double, std::int32_t, int &hdu, int &status) {
    auto &d = karven_daps;
    auto &ns = karven_dapsnotset;
    const int verbose = karven_verbose.verboselevel;
    ++hdu;
    ombf::move(hdu, status);
    if (status != 0) {
        miprtfitserr(status);
        return;
    }
    if (!check_extname(hdu, "OMBF-antenna-f", "reaOMBfitsAF: ", status)) return;
    std::int32_t rows = 0;
    ombf::key("NAXIS2", rows, status);
    if (status != 0) {
        miprtfitserr(status);
        return;
    }
    if (verbose >= 10)
        mimessage3(ombf::fmt("(A,I3,A,I8)", {"reaombfitsaf: table", hdu, " is OMBF-antenna-f,  NAXIS2", rows}));
    if (rows < 1) {
        mimessage3(ombf::fmt("(A,I3)", {"reaOMBfitsAF: FATAL ! NAXIS2 of OMBF-antenna-f <1 in table", hdu}));
        status = 1;
    }
    if (rows != d.nas)
        mimessage3(ombf::fmt("(A,I3,A,I8,A,I8)", {"reaOMBfitsAF: WARNING ! NAXIS2 in antenna-s & f differ table",
                                                   hdu, " s:", d.nas, " f:", rows}));
    if (status != 0) return;
    const int rate = d.aftracerate;
    d.aftincday = 1.0 / (86400.0 * d.astracerate * rate);
    d.aftincsec = 1.0 / (static_cast<double>(d.astracerate) * rate);
    const std::int64_t total = static_cast<std::int64_t>(rate) * rows;
    if (total > INT32_MAX) {
        mimessage3("reaOMBfitsAF: FATAL ! Too many fast traces");
        status = karven_alloc_failure;
        return;
    }
    d.naf = static_cast<std::int32_t>(total);
    mcafalloc(status);
    if (status != 0) return;
    if (verbose >= 10) {
        mimessage3(ombf::fmt("(A,I9,A,I8,A,I3)",
                             {"reaombfitsaf: nAF", d.naf, " nAStabIf", rows, " nrObsType", karven_tdhea.nrobstype}));
        mimessage3(ombf::fmt("(A,1PE14.6,A,1PE14.6)",
                             {"reaombfitsaf: tDAPcorrDay", tdapcorrday, " t2onT1shiftDay", t2ont1shiftday}));
    }
    struct column {
        int number;
        const char *label;
    };
    static constexpr column cols[] = {{2, "(i.e. MJDFAST)"},     {3, "(i.e. AZIMUTH)"},
                                      {5, "(i.e. ELEVATION)"},   {4, "(i.e. TRACKING_AZ)"},
                                      {6, "(i.e. TRACKING_EL)"}, {7, "(i.e. AZTRACKFLAG)"},
                                      {8, "(i.e. ELTRACKFLAG)"}};
    d.nafo = d.naf;
    d.naf = 0;
    for (long r = 1; r <= rows; ++r) {
        const auto base = static_cast<std::size_t>(d.naf);
        for (const auto &c : cols) {
            if (c.number >= 7)
                ombf::read(c.number, r, rate, jw.data(), status);
            else
                ombf::read(c.number, r, rate, dw.data(), status);
            if (status != 0) {
                cell_failed("reaombfitsaf", hdu, c.number, c.label, r, status);
                return;
            }
            for (int k = 0; k < rate; ++k) {
                const auto i = base + static_cast<std::size_t>(k);
                const double v = dw[static_cast<std::size_t>(k)];
                switch (c.number) {
                case 2: {
                    double t = v;
                    add_correction(t, tdapcorrday);
                    add_correction(t, t2ont1shiftday);
                    d.aft[i] = t;
                    break;
                }
                case 3:
                    d.afaz[i] = v * rad2deg;
                    break;
                case 5:
                    d.afel[i] = v;
                    break;
                case 4:
                    d.aftraz[i] = v * std::cos(d.afel[i]) * rad2as;
                    d.afel[i] *= rad2deg;
                    break;
                case 6:
                    d.aftrel[i] = v * rad2as;
                    break;
                default: {
                    const std::int32_t flag = jw[static_cast<std::size_t>(k)];
                    const bool az = c.number == 7;
                    (az ? d.aztrackflag : d.eltrackflag)[i] = flag;
                    if (flag == -1) {
                        mimessage3(ombf::fmt("(A,I9,F9.3,A,I8,A,I3)",
                                             {az ? "reaOMBfitsAF: Not set Az #" : "reaOMBfitsAF: Not set El #",
                                              static_cast<int>(i + 1), d.afel[i], " row", static_cast<int>(r),
                                              " table", hdu}));
                        ++(az ? ns.nnotsetaz : ns.nnotsetel);
                    }
                }
                }
            }
        }
        d.naf += rate;
    }
    d.nafo = 0;
}
