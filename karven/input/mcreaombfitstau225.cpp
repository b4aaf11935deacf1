// The 225 GHz opacities of a raw scan (OMBF-tau-225G), published as the
// interpreter variables tau225mjd, tau225, tau225sigma and tau225fit.
#include <cmath>
#include <new>

#include "interpreter/variables/delete.h"
#include "interpreter/variables/program_variables.h"
#include "karven/core/message.h"
#include "karven/core/rec_weatherpar.h"
#include "karven/input/migetfitsf.h"
#include "karven/input/ombfits.h"
#include "karven/input/ombfits_io.h"

namespace {

// The name of the table read last (20 characters).
karven_text<20> table_name;

constexpr const char *variables[] = {"tau225mjd", "tau225", "tau225sigma", "tau225fit"};

// The variables go before the memory they map.
void delete_variables() {
    for (const char *name : variables) {
        bool error = false;
        zib_delvariable(name, false, error);
    }
}

void release() {
    auto &w = karven_weatherpar;
    delete_variables();
    std::vector<double>().swap(w.tau225mjd);
    std::vector<float>().swap(w.tau225);
    std::vector<float>().swap(w.tau225sigma);
    std::vector<float>().swap(w.tau225fit);
}

} // namespace

void mctau225alloc(int &status) {
    auto &w = karven_weatherpar;
    release();
    const auto n = static_cast<std::size_t>(std::max(0, w.dimtau225));
    int step = 0;
    try {
        w.tau225mjd.resize(n);
        ++step;
        w.tau225.resize(n);
        ++step;
        w.tau225sigma.resize(n);
        ++step;
        w.tau225fit.resize(n);
    } catch (const std::bad_alloc &) {
        mimessage3(std::string("tau225alloc: Can't allocate ") + variables[step] + " !");
        release();
        status = 1;
        return;
    }
    mimessage3("tau225alloc: Allocated tau225 DAPs, dim. " + std::to_string(w.dimtau225));
}

void mcreaombfitstau225(int, double, std::int32_t, int ext, double time_correction, int &status) {
    auto &w = karven_weatherpar;
    const std::string tag = "reaOMBfitsTau225: ";
    ombf::move(ext, status);
    if (status != 0) {
        miprtfitserr(status);
        status = 1;
        return;
    }
    ombf::key("EXTNAME", table_name, status);
    if (status != 0) {
        mimessage3(ombf::fmt("(A,I3,A)", {tag + "FATAL ! Keyword EXTNAME of table #", ext, " not found !"}));
        return;
    }
    // All 20 characters: a name that goes on after OMBF-tau-225G is another table.
    if (table_name.view() != karven_text<20>("OMBF-tau-225G").view()) {
        mimessage3(
            ombf::fmt("(A,I3,A,A)", {tag + "FATAL ! EXTNAME of table", ext, " is ", table_name.trimmed()}));
        mimessage3("                          Expected OMBF-tau-225G !");
        status = 1;
        return;
    }
    ombf::key("NAXIS2", w.dimtau225, status);
    if (status != 0) {
        miprtfitserr(status);
        status = 1;
        return;
    }
    if (w.dimtau225 <= 0) {
        mimessage3(ombf::fmt("(A,I3,A,I3)",
                             {tag + "FATAL ! NAXIS2 of OMBF-tau-225G =", w.dimtau225, " table", ext}));
        return;
    }
    mctau225alloc(status);
    if (status != 0) return;
    const long n = w.dimtau225;
    struct column {
        int number;
        const char *label;
    };
    const column cols[] = {
        {2, " (i.e. MJD)"}, {3, " (i.e. Tau225)"}, {4, " (i.e. Sigma)"}, {5, " (i.e. Fit)"}};
    for (const auto &c : cols) {
        switch (c.number) {
        case 2:
            ombf::read(2, 1, n, w.tau225mjd.data(), status);
            break;
        case 3:
            ombf::read(3, 1, n, w.tau225.data(), status);
            break;
        case 4:
            ombf::read(4, 1, n, w.tau225sigma.data(), status);
            break;
        default:
            ombf::read(5, 1, n, w.tau225fit.data(), status);
            break;
        }
        if (status != 0) {
            miprtfitserr(status);
            mimessage_term(
                ombf::fmt("(A,I3,A,I3,A)", {"reaombfitstau225: table", ext, " column", c.number, c.label}));
            release();
            status = 999;
            return;
        }
    }
    w.ntau225 = w.dimtau225;
    if (std::fabs(time_correction) > 1e-35)
        for (double &t : w.tau225mjd)
            t += time_correction;
    const std::array<std::int64_t, 1> dims{w.ntau225};
    bool failed = false;
    for (const char *name : variables) {
        bool error = false;
        const std::string_view v = name;
        if (v == "tau225mjd")
            zib_def_dble(name, w.tau225mjd, 1, dims, false, error);
        else if (v == "tau225")
            zib_def_real(name, w.tau225, 1, dims, false, error);
        else if (v == "tau225sigma")
            zib_def_real(name, w.tau225sigma, 1, dims, false, error);
        else
            zib_def_real(name, w.tau225fit, 1, dims, false, error);
        if (error) {
            mimessage3(tag + "Can't define the variable " + name);
            failed = true;
        }
    }
    if (failed) status = 1;
}
