// The subscans table OMBF-subscans: one row per subscan into the subscan
// table, the ignored subscans removed, dates, offset system, segment
// coordinates, the scanning rotation and velocities.
#include <algorithm>

#include "karven/calibration/rec_skydip.h"
#include "karven/core/message.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_verbose.h"
#include "karven/input/migetfitsf.h"
#include "karven/input/mireautcdate.h"
#include "karven/input/ombfits.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"

namespace {

constexpr double arcsec_per_radian = 206264.80624709636;

// The name of the table read last (20 characters).
karven_text<20> table_name;

// The 16 columns, in the order they are sought and read.
enum column : int {
    c_subscan,
    c_dateobs,
    c_dateend,
    c_substype,
    c_systemof,
    c_subsxoff,
    c_subsyoff,
    c_fotransl,
    c_fooffset,
    c_setime,
    c_sexsta,
    c_sexend,
    c_seysta,
    c_seyend,
    c_sespes,
    c_sespee,
    n_columns
};
constexpr const char *names[n_columns] = {
    "Subscan",  "DATE-OBS", "DATE-END", "SUBSTYPE", "SYSTEMOF", "SUBSXOFF", "SUBSYOFF", "FOTRANSL",
    "FOOFFSET", "SETIME01", "SEXSTA01", "SEXEND01", "SEYSTA01", "SEYEND01", "SESPES01", "SESPEE01"};

// Reads every column into its field; false after the report of a failed read.
bool read_columns(const int (&col)[n_columns], int n, int &status) {
    auto &s = karven_subspar;
    auto &sr = karven_sr;
    for (int k = 0; k < n_columns; ++k) {
        const int c = col[k];
        switch (k) {
        case c_subscan:
            ombf::read(c, 1, n, s.nrsubscn.data(), status);
            break;
        case c_dateobs:
            ombf::read(c, 1, n, s.sustadate.data(), status);
            break;
        case c_dateend:
            ombf::read(c, 1, n, s.suenddate.data(), status);
            break;
        case c_substype:
            ombf::read(c, 1, n, s.sutype.data(), status);
            break;
        case c_systemof:
            ombf::read(c, 1, n, s.susystemoff.data(), status);
            break;
        case c_subsxoff:
            ombf::read(c, 1, n, s.suxoffas.data(), status);
            break;
        case c_subsyoff:
            ombf::read(c, 1, n, s.suyoffas.data(), status);
            break;
        case c_fotransl:
            ombf::read(c, 1, n, sr.foctradir.data(), status);
            break;
        case c_fooffset:
            ombf::read(c, 1, n, sr.focoffmm.data(), status);
            break;
        case c_setime:
            ombf::read(c, 1, n, s.susegtimecs.data(), status);
            break;
        case c_sexsta:
            ombf::read(c, 1, n, s.cx1.data(), status);
            break;
        case c_sexend:
            ombf::read(c, 1, n, s.cx2.data(), status);
            break;
        case c_seysta:
            ombf::read(c, 1, n, s.cy1.data(), status);
            break;
        case c_seyend:
            ombf::read(c, 1, n, s.cy2.data(), status);
            break;
        case c_sespes:
            ombf::read(c, 1, n, s.vstaass.data(), status);
            break;
        case c_sespee:
            ombf::read(c, 1, n, s.vendass.data(), status);
            break;
        default:
            break;
        }
        if (status != 0) {
            miprtfitserr(status);
            mimessage_term(ombf::fmt(
                "(A,I3,A,I5)", {"reaOMBfitsSu: column", c, std::string(" (i.e. ") + names[k] + ") row", 1}));
            return false;
        }
    }
    return true;
}

// Moves the entries after position i (0-based) one place down in every field read.
template <class T, std::size_t N> void drop(std::array<T, N> &a, int i, int n) {
    std::move(a.begin() + i + 1, a.begin() + n, a.begin() + i);
}
template <class T> void drop(std::vector<T> &a, int i, int n) {
    std::move(a.begin() + i + 1, a.begin() + n, a.begin() + i);
}
void drop_subscan(int i, int n) {
    auto &s = karven_subspar;
    drop(s.nrsubscn, i, n);
    drop(s.sustadate, i, n);
    drop(s.suenddate, i, n);
    drop(s.sutype, i, n);
    drop(s.susystemoff, i, n);
    drop(s.suxoffas, i, n);
    drop(s.suyoffas, i, n);
    drop(karven_sr.foctradir, i, n);
    drop(karven_sr.focoffmm, i, n);
    drop(s.susegtimecs, i, n);
    drop(s.cx1, i, n);
    drop(s.cx2, i, n);
    drop(s.cy1, i, n);
    drop(s.cy2, i, n);
    drop(s.vstaass, i, n);
    drop(s.vendass, i, n);
}

} // namespace

void mcreaombfitssu(int, double, std::int32_t, int ext, int &status) {
    auto &s = karven_subspar;
    auto &sr = karven_sr;
    const std::string tag = "reaOMBfitsSu: ";
    ombf::move(ext, status);
    if (status != 0) {
        miprtfitserr(status);
        mimessage3(ombf::fmt("(A,I4)", {tag + "FATAL for table", ext}));
        status = 1;
        return;
    }
    ombf::key("EXTNAME", table_name, status);
    if (status != 0) {
        miprtfitserr(status);
        mimessage3(ombf::fmt("(A,I4,A)", {tag + "FATAL ! Keyword EXTNAME in table", ext, " not found !"}));
        return;
    }
    if (table_name != std::string_view("OMBF-subscans")) {
        mimessage3(
            ombf::fmt("(A,I4,A,A)", {tag + "FATAL ! EXTNAME of table", ext, " is ", table_name.view()}));
        mimessage3("                  Expected OMBF-subscans !");
        status = 999;
        return;
    }
    std::int32_t rows = 0;
    ombf::key("NAXIS2", rows, status);
    if (status != 0) {
        miprtfitserr(status);
        mimessage3(tag + "Keyword NAXIS2 of " + std::string(table_name.trimmed()) + "not found !");
        return;
    }
    if (rows != s.nsubscans) {
        mimessage3(tag + "OMBFITS ERROR ! N_OBS in OMBF-scan " + std::to_string(s.nsubscans) +
                   " NAXIS2 in OMBF-subscans " + std::to_string(rows));
        status = 1;
        return;
    }
    // The subscan table holds 600 subscans: a longer table is refused before any row is read.
    if (s.nsubscans > karven_max_subscans) {
        mimessage3(tag + "FATAL ! " + std::to_string(s.nsubscans) + " subscans, the program holds " +
                   std::to_string(karven_max_subscans));
        status = 1;
        return;
    }
    int col[n_columns] = {};
    bool missing = false;
    for (int k = 0; k < n_columns; ++k) {
        int st = 0;
        col[k] = ombf::column(names[k], st);
        if (st != 0) {
            mimessage3(tag + "Cannot find the column " + names[k]);
            missing = true;
        }
    }
    if (missing) {
        status = 1;
        return;
    }
    // The focus arrays hold the subscans N_OBSP announced: they grow to the table.
    const auto n = static_cast<std::size_t>(s.nsubscans);
    if (sr.foctradir.size() < n) sr.foctradir.resize(n);
    if (sr.focoffmm.size() < n) sr.focoffmm.resize(n);
    if (!read_columns(col, s.nsubscans, status)) return;
    s.nosubscans = s.nsubscans;

    const auto &o = karven_reaopt;
    const auto verbose = karven_verbose.verboselevel;
    if (o.ignoresubscans) {
        if (verbose >= 10)
            mimessage3("reaombfitssu: ignoreSubScName " + std::string(o.ignoresubscname.trimmed()));
        const std::size_t a = o.ignoresubscname.length();
        const std::size_t b = karven_tdhea.obstype.length();
        int i = 0;
        while (i < s.nosubscans) {
            const auto &type = s.sutype[static_cast<std::size_t>(i)];
            const std::size_t m = std::min({a, b, type.length()});
            if (type.view().substr(0, m) == o.ignoresubscname.view().substr(0, m)) {
                if (verbose >= 4)
                    mimessage3(tag + "Ignore subscan #" + std::to_string(i + 1) + " " +
                               std::string(type.trimmed()));
                ++s.nignosubscans;
                drop_subscan(i, s.nosubscans);
                --s.nosubscans;
            } else {
                ++i;
            }
        }
        if (verbose >= 4) mimessage3(tag + "Ignored " + std::to_string(s.nignosubscans) + " subscans");
    }

    for (int i = 1; i <= s.nosubscans; ++i) {
        s.subscan = i;
        const auto k = static_cast<std::size_t>(i - 1);
        midateobstomjd(s.sustadate[k].view(), s.sustamjd[k], status);
        if (status != 0) return;
        midateobstomjd(s.suenddate[k].view(), s.suendmjd[k], status);
        if (status != 0) return;
        mcreaombfitssys(i, karven_coord.isyst2, s.susystemoff[k].view(), status);
        if (status != 0) {
            status = 1;
            return;
        }
        s.ct1[k] = s.sustamjd[k];
        s.ct2[k] = s.suendmjd[k];
        s.cx1[k] *= arcsec_per_radian;
        s.cx2[k] *= arcsec_per_radian;
        s.cy1[k] *= arcsec_per_radian;
        s.cy2[k] *= arcsec_per_radian;
        if (s.sutype[k].view() == "slewElev") karven_skydip.slewskydip = true;
    }
    s.subscan = s.nosubscans + 1;

    mccalcrotcoor();
    mccalcvels(arcsec_per_radian, status);
    for (std::size_t k = 0; k < static_cast<std::size_t>(s.nosubscans); ++k) {
        s.cx1[k] += s.suxoffas[k];
        s.cx2[k] += s.suxoffas[k];
        s.cy1[k] += s.suyoffas[k];
        s.cy2[k] += s.suyoffas[k];
    }
}

void mcreaombfitssys(int subscan, std::int32_t &system, std::string_view text, int &status) {
    const std::string_view t = text.substr(0, std::min<std::size_t>(10, text.size()));
    const std::string trimmed(karven_trim(text));
    const bool blank = text.empty() || text[0] == ' ';
    if (subscan == 1) {
        if (t == "horizontal")
            system = 6;
        else if (t == "projection" || blank)
            system = 1;
        else {
            mimessage3("reaOMBfitsSys: Do not know the system: " + trimmed);
            status = 1;
        }
        return;
    }
    if (t == "horizontal") {
        if (system != 6) {
            mimessage3("reaOMBfitsSys: System defined in first subScan was not horizontal, now " + trimmed);
            status = 1;
        }
    } else if (t == "projection") {
        if (system != 1) {
            mimessage3("reaOMBfitsSys: System defined in first subScan was not projection, now " + trimmed);
            status = 1;
        }
    } else if (!blank) {
        mimessage3("reaOMBfitsSys: Unknown system: " + trimmed);
        status = 1;
    }
}
