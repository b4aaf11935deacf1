// SET keywords for the receiver-pixel table and the beam: nRPs, nUrps,
// FLAGS, FF BACK, MASK, HPBW / RESOLUTION / SEEING.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "interpreter/core/arguments.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/program_variables.h"
#include "karven/core/message.h"
#include "karven/core/records.h"
#include "karven/core/report.h"
#include "karven/core/settings/set_command.h"
#include "karven/core/settings/set_workers.h"
#include "karven/core/utils.h"
#include "system/format.h"

namespace {

bool define_numbers(std::string_view name, std::span<std::int32_t> values, std::int32_t count) {
    bool e = false;
    zib_delvariable(name, false, e);
    e = false;
    zib_def_inte(name, values, 1, static_cast<std::int64_t>(std::max(count, 0)), false, e);
    if (e) mimessage3("optnSet: Can't define the variable " + std::string(name));
    return !e;
}

std::size_t at(std::int32_t pixel) { return static_cast<std::size_t>(pixel - 1); }
bool valid_pixel(std::int32_t pixel) { return pixel >= 1 && pixel <= karven_max_rps; }

// A pixel count after the keyword: 1 to the table's capacity.
bool read_pixels(const std::string &line, std::string_view name, std::int32_t &n, int &status) {
    if (set_missing("optnSet: " + std::string(name) + " not defined", status)) return false;
    if (!set_read_int(line, 2, n, status)) return false;
    if (n < 1) {
        karven_free_message({"optnSet: " + std::string(name) + " =", n, " ?"});
        status = 999;
        return false;
    }
    if (n > karven_max_rps) {
        karven_free_message({"optnSet: " + std::string(name) + " =", n, " ? Maximum is", karven_max_rps});
        status = 999;
        return false;
    }
    return true;
}

} // namespace

void set_nrps(const std::string &line, bool used, int &status) {
    auto &f = karven_febe;
    std::int32_t n = 0;
    if (!read_pixels(line, used ? "nUrps" : "nRPs", n, status)) return;
    if (!used) {
        f.nrps = n;
        f.nurps = n;
        f.nasrps = n;
        f.nnasrps = 0;
        f.ndelrps = 0;
        for (std::int32_t i = 1; i <= n; ++i) f.nrrps[at(i)] = i;
        if (!define_numbers("nrRPs", f.nrrps, f.nurps)) {
            status = 999;
            return;
        }
        if (!define_numbers("nrDelRPs", f.nrdelrps, f.ndelrps)) status = 999;
        return;
    }
    f.nurps = n;
    if (n < f.nrps) {
        f.ndelrps = f.nrps - n;
        for (std::int32_t i = 1; i <= f.ndelrps; ++i) f.nrdelrps[at(i)] = n + i;
        if (!define_numbers("nrDelRPs", f.nrdelrps, f.ndelrps)) status = 999;
    }
}

void set_flags(const std::string &line, int &status) {
    auto &d = karven_defs;
    auto &f = karven_febe;
    if (set_missing("optnSet: Value for FLAGS not defined", status)) return;
    int k = 2;
    std::string w;
    if (!set_read_key(line, k, w, status)) return;
    if (w == "TO") ++k;
    std::int32_t value = 0;
    if (!set_read_int(line, k, value, status)) return;
    if (k >= d.narg) {
        mimessage3("optnSet: Set FLAGS for which RPs ?");
        status = 999;
        return;
    }
    if (!set_read_key(line, ++k, w, status)) return;
    if (!w.starts_with("FOR")) {
        mimessage3("optnSet: Do not understand: set FLAGS # " + w);
        status = 1;
        return;
    }
    if (k >= d.narg) {
        mimessage3("optnSet: Set FLAGS for ?");
        status = 999;
        return;
    }
    if (!set_read_key(line, ++k, w, status)) return;
    if (w.starts_with("DEL")) {
        if (f.ndelrps < 1) {
            mimessage3("optnSet: No deleted RPs");
            return;
        }
        for (std::int32_t i = 1; i <= std::min(f.ndelrps, karven_max_rps); ++i) {
            const std::int32_t p = f.nrdelrps[at(i)];
            if (valid_pixel(p)) f.rpflags[at(p)] = value;
        }
        return;
    }
    if (!w.starts_with("SIM")) {
        mimessage3("optnSet: Cannot set FLAGS # for " + w);
        status = 1;
        return;
    }
    std::string pos;
    if (!set_read_key(line, ++k, pos, status)) return;
    if (!pos.starts_with("POS")) {
        mimessage3("optnSet: Cannot set FLAGS # for similar " + pos);
        status = 1;
        return;
    }
    double tolerance = 2.0;
    if (k < d.narg) {
        std::string tol;
        if (!set_read_key(line, ++k, tol, status)) return;
        if (!tol.starts_with("TOL")) {
            mimessage3("optnSet: Unknown keyword " + std::string(karven_trim(tol)) +
                       " for delete rps with similar position !");
            status = 1;
            return;
        }
        if (!set_read_real(line, ++k, tolerance, status)) return;
    }
    const std::int32_t n = std::min(f.nurps, karven_max_rps);
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::int32_t a = f.nrrps[at(i)];
        if (!valid_pixel(a)) continue;
        for (std::int32_t j = i + 1; j <= n; ++j) {
            const std::int32_t b = f.nrrps[at(j)];
            if (!valid_pixel(b)) continue;
            if (std::fabs(f.rpoazas[at(a)] - f.rpoazas[at(b)]) < tolerance &&
                std::fabs(f.rpoelas[at(a)] - f.rpoelas[at(b)]) < tolerance) {
                karven_report_line("(2(A,I5),A,4F9.3)", {"optnSet: RP", a, " &", b, " have ~position:",
                                                         f.rpoazas[at(a)], f.rpoelas[at(a)], f.rpoazas[at(b)],
                                                         f.rpoelas[at(b)]});
                f.rpflags[at(a)] = value;
                f.rpflags[at(b)] = value;
            }
        }
    }
}

void misetffbck() {
    auto &f = karven_febe;
    const auto &t = karven_tova;
    auto &p = karven_dpointers;
    const auto &d = karven_defs;
    const std::int32_t n = std::min(f.nurps, karven_max_rps);
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::int32_t a = f.nrrps[at(i)];
        if (!valid_pixel(a)) continue;
        const double ff = f.rpff[at(a)];
        const double ffd = f.rpffd[at(a)];
        const std::int32_t numdet = at(a) < t.tvqnumdet.size() ? t.tvqnumdet[at(a)] : 0;
        const std::string name = at(a) < t.rpnames.size() ? std::string(t.rpnames[at(a)].view()) : "     ";
        if (ff == 0.0) {
            // No factor from a zero flat field: the pixel's data stay as they are.
            mimessage3("setFFbck: FF of RP " + std::to_string(a) + " is 0, its data are not rescaled");
            f.rpff[at(a)] = ffd;
            continue;
        }
        const double factor = ffd / ff;
        mimessage_mes(zfmt_string("(A,I4,A,I5,2F9.3,3(A,F17.14),A)",
                                  {"setffbck: rp", a, " numDet", numdet, f.rpoazas[at(a)], f.rpoelas[at(a)],
                                   " rpFFd", ffd, " rpFF", ff, " ffcI", factor, " rpName " + name}));
        f.rpff[at(a)] = ffd;
        if (std::fabs(factor - 1.0) <= 1e-9) continue;
        const std::int64_t first = static_cast<std::int64_t>(i - 1) * p.ndrp + d.lhead;
        const std::int64_t last = std::min<std::int64_t>(first + p.nd, static_cast<std::int64_t>(p.ds8.size()));
        for (std::int64_t k = std::max<std::int64_t>(first, 0); k < last; ++k) {
            double &v = p.ds8[static_cast<std::size_t>(k)];
            if (v < d.bvmn || v > d.bvmx) v *= factor;
        }
    }
    mimessage3("setFFbck: FF set back");
}

void set_ff(const std::string &line, int &status) {
    if (set_missing("optnSet: First argument of SET FF missing", status)) return;
    std::string w;
    if (!set_read_key(line, 2, w, status)) return;
    if (!w.starts_with("BAC")) {
        mimessage3("optnSet: Cannot SET FF " + w);
        status = 999;
        return;
    }
    misetffbck();
}

void misetmaskr(std::span<const double> signals, int length, int lhead, int count, double bvmn, double bvmx) {
    auto &m = karven_mbuf.mbuf;
    const auto n = std::min<std::int64_t>({count, static_cast<std::int64_t>(m.size()),
                                           std::min<std::int64_t>(length, static_cast<std::int64_t>(signals.size())) - lhead});
    for (std::int64_t k = 0; k < n; ++k) {
        const double v = signals[static_cast<std::size_t>(lhead + k)];
        m[static_cast<std::size_t>(k)] = v >= bvmn && v <= bvmx ? 1 : 0;
    }
}

void misetmask(int lhead, int nurps, double bvmn, double bvmx, int &status) {
    const auto &p = karven_dpointers;
    if (p.dimds8 < 1) {
        mimessage3("setMask: Data not defined");
        status = 1;
    }
    if (p.ndt < 1) {
        mimessage3("setMask: NO data");
        status = 2;
        return;
    }
    if (status != 0) return;
    auto &m = karven_mbuf;
    try {
        m.mbuf.assign(static_cast<std::size_t>(p.ndt), 0);
    } catch (const std::bad_alloc &) {
        mimessage3("setMask: Can't allocate the mask");
        status = 3;
        return;
    }
    m.dimm = p.ndt;
    m.ndtm = p.ndt;
    const auto &r = karven_dasrg;
    m.nxm = r.nx;
    m.nym = r.ny;
    m.nzm = r.nz;
    m.nrpsm = nurps;
    misetmaskr(p.ds8, p.dimds8, lhead, p.ndt, bvmn, bvmx);
}

void set_mask(const std::string &, int &status) {
    const auto &d = karven_defs;
    misetmask(d.lhead, karven_febe.nurps, d.bvmn, d.bvmx, status);
}

// ---------------------------------------------------------------------------
// HPBW, RESOLUTION, SEEING.

void misetres(const std::string &line, int &status) {
    auto &t = karven_tdhea;
    const auto &c = karven_coord;
    const int narg = zib_narg(0);
    if (narg < 2) {
        karven_free_message({"setRes: RESOLUTION:", t.hpbwx, " x", t.hpbwy, std::string(c.units.view())});
        return;
    }
    if (narg >= 4) {
        mimessage3("setRes: Max two arguments allowed");
        status = 1;
        return;
    }
    std::string w;
    int length = 0;
    if (!set_read_text(line, 2, w, length, status)) return;
    double x = 0.0, y = 0.0, pa = 90.0;
    if (minumber(w)) {
        if (!set_read_real(line, 2, x, status)) return;
        y = x;
        if (narg == 3 && !set_read_real(line, 3, y, status)) return;
    } else if (w.starts_with("GF") || w.starts_with("LF")) {
        const auto &g = karven_glfits;
        const bool gauss = w.starts_with("GF");
        const std::int32_t n = gauss ? g.nngfits : g.nnlfits;
        const std::int32_t total = gauss ? g.ngfits : g.nlfits;
        if (n < 1) {
            mimessage3(gauss ? "setRes: No NEW GFITS available !" : "setRes: No NEW LFITS available !");
            status = gauss ? 1 : 2;
            return;
        }
        if (total < n || total > karven_max_fits) {
            mimessage3("setRes: The fit list holds only " + std::to_string(total) + " fits");
            status = gauss ? 1 : 2;
            return;
        }
        double major = 0.0, minor = 0.0, angle = 0.0;
        for (std::int32_t i = total - n + 1; i <= total; ++i) {
            major += g.gffwhmmajas[static_cast<std::size_t>(i - 1)];
            minor += g.gffwhmminas[static_cast<std::size_t>(i - 1)];
            angle += g.gfpad[static_cast<std::size_t>(i - 1)];
        }
        major /= n;
        minor /= n;
        angle /= n;
        if (!gauss) {
            major *= 2.0;
            minor *= 2.0;
        }
        if (angle >= 45.0) {
            x = major;
            y = minor;
        } else {
            x = minor;
            y = major;
        }
        pa = angle;
    } else {
        mimessage3("setRes: Unknown argument " + w + " for HPBW, RESOLUTION or SEEING");
        status = 3;
        return;
    }
    t.hpbwx = x;
    t.hpbwy = y;
    t.pabeamorigd = pa;
    t.hpbwmajorigas = c.unitfact * std::max(x, y);
    t.hpbwminorigas = c.unitfact * std::min(x, y);
}
