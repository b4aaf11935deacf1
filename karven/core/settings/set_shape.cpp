// SET keywords for the coordinate system, angle unit, increments, map
// limits and the shape of the data in memory.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "interpreter/core/arguments.h"
#include "karven/core/map_axes.h"
#include "karven/core/message.h"
#include "karven/core/records.h"
#include "karven/core/report.h"
#include "karven/core/settings/set_command.h"
#include "karven/core/settings/set_workers.h"
#include "karven/core/subdialog.h"
#include "karven/core/utils.h"
#include "system/format.h"

namespace {
constexpr double tiny = 1e-35;

struct system_entry {
    std::string_view prefix;  // lower case
    int system_class;
    int code;
    std::string_view name;
    std::string_view label;
};

constexpr system_entry systems[] = {
    {"ga", 0, 0, "GALACTIC  ", "GALACTIC"},     {"eq", 1, 1, "EQUATORIAL", "EQUATORIAL"},
    {"ol", 0, 2, "OLD_GAL.  ", "OLD GALACTIC"}, {"ho", 2, 6, "HORIZONTAL", "HORIZONTAL"},
    {"ca", 2, 7, "CARTESIAN ", "CARTESIAN"},    {"de", 2, 8, "DESCRIPTIV", "DESCRIPTIVE"},
    {"na", 2, 9, "NASMYTH   ", "NASMYTH"},      {"un", 2, 10, "UNKNOWN   ", "UNKNOWN"},
};

std::string_view current_label(int code) {
    switch (code) {
    case 0: return "GALACTIC";
    case 1: case 3: case 4: case 5: return "EQUATORIAL";
    case 2: return "OLD GALACTIC";
    case 6: return "HORIZONTAL";
    case 7: return "CARTESIAN";
    case 8: return "DESCRIPTIVE";
    case 9: return "NASMYTH";
    default: return "UNKNOWN";
    }
}

void derive_counts() {
    auto &g = karven_dasrg;
    auto &d = karven_defs;
    const std::int32_t nurps = karven_febe.nurps;
    d.nyrp = g.ny * g.nz;
    g.np = g.nx * g.ny;
    g.nprp = g.np * g.nz;
    d.nyt = d.nyrp * nurps;
    g.npt = g.nprp * nurps;
}

// A count after the keyword; below `minimum` is refused by `refuse`.
bool read_count(const std::string &line, std::string_view missing, int minimum, std::int32_t &n, int &status) {
    if (set_missing(missing, status)) return false;
    return set_read_int(line, 2, n, status) && n >= minimum;
}
} // namespace

// ---------------------------------------------------------------------------
// SYSTEM, ANGLE, increments.

void misetsyst(std::int32_t &system_class, std::int32_t &system, karven_text<10> &name, std::string_view text,
               int first, int last, int &status) {
    karven_free_message({"setsyst: iSyst2", system});
    int st = 0;
    migetword(text, first, last, st);
    if (st > 0 || first < 1 || last < first) {
        if (system >= 0) mimessage3("setSyst: Current system is " + std::string(current_label(system)));
        return;
    }
    const std::string_view word = text.substr(static_cast<std::size_t>(first - 1),
                                              static_cast<std::size_t>(last - first + 1));
    const std::string_view two = word.substr(0, 2);
    auto upper = [](std::string_view t) {
        std::string u(t);
        for (char &ch : u) ch = static_cast<char>(ch - 'a' + 'A');
        return u;
    };
    for (const auto &e : systems) {
        if (two == e.prefix || two == upper(e.prefix)) {
            system_class = e.system_class;
            system = e.code;
            name = e.name;
            mimessage3("setSyst: System set to " + std::string(e.label));
            return;
        }
    }
    mimessage3("setSyst: Unknown system " + std::string(word));
    status = 1;
}

void set_system(const std::string &line, int &status) {
    if (set_missing("optnSet: SYSTEM name missing", status)) return;
    std::string word;
    int length = 0;
    if (!set_read_text(line, 2, word, length, status)) return;
    miuptolow(word);
    auto &c = karven_coord;
    misetsyst(c.isyst1, c.isyst2, c.system, word, 0, 0, status);
    if (status != 0) return;
    const auto &m = karven_mnmx;
    misetsizpar1(c.isyst1, m.xmn, m.xmx, c.xinc, m.ymn, m.ymx, c.yinc, c.xleft, c.xright, c.xincsy, c.ybottom,
                 c.ytop, c.yincsy, c.xref, c.xval, c.yref, c.yval);
}

void set_angle(const std::string &line, int &status) {
    if (set_missing("optnSet: ANGLE name not given", status)) return;
    std::string u;
    if (!set_read_key(line, 2, u, status)) return;
    auto &c = karven_coord;
    const auto &d = karven_defs;
    auto take = [&](double factor, std::string_view name) {
        c.unitfact = factor;
        c.units = name;
    };
    if (u.starts_with("R")) take(d.factorr, " radians");
    else if (u.starts_with("D")) take(d.factord, " degrees");
    else if (u.starts_with("MI") || u.starts_with("AM")) take(d.factoram, " arc min");
    else if (u.starts_with("S") || u.starts_with("AS")) take(d.factoras, " arc sec");
    else if (u.starts_with("MA")) take(d.factormas, " mas    ");
    else {
        mimessage3("optnSet: Don't know the angle " + u);
        mimessage3("         Known angles are: radian, deg, amin, asec, mas");
        status = 1;
    }
}

void set_increment(const std::string &line, char axis, int &status) {
    const std::string name = axis == 'X' ? "xInc" : (axis == 'Y' ? "yInc" : "vInc");
    if (set_missing("optnSet: " + name + " not defined", status)) return;
    double v = 0.0;
    if (!set_read_real(line, 2, v, status)) return;
    if (std::fabs(v) < tiny) {
        mimessage3("optnSet: Only values /= 0 !");
        status = axis == 'X' ? 1 : 999;
        return;
    }
    auto &c = karven_coord;
    if (axis == 'V') {
        c.zinc = v;
    } else if (axis == 'Y') {
        c.yinc = v;
        c.yincsy = v;
        karven_tdhea.yincas = v;
    } else {
        const bool right = c.isyst1 == 2;
        if (right != (v > 0.0)) {
            mimessage3(std::string("optnSet: Required PIXEL size in X ") + (v > 0.0 ? "> 0" : "< 0") +
                       " but system is " + std::string(c.system.view()));
            status = 1;
            return;
        }
        c.xinc = std::fabs(v);
        c.xincsy = right ? c.xinc : -c.xinc;
        karven_tdhea.xincas = c.xincsy;
    }
}

// ---------------------------------------------------------------------------
// LIMITS.

void mioptnlim(const std::string &line, int &status) {
    auto &d = karven_defs;
    auto &c = karven_coord;
    auto &g = karven_griding;
    d.iopt = 0;
    d.narg = zib_narg(0);
    if (d.narg == 1) {
        karven_free_message({"optnLim: Limits are: left", c.xleft, " right", c.xright});
        karven_free_message({"                     bottom", c.ybottom, " top", c.ytop});
        karven_free_message({"                     front", g.zfrgr, " back", g.zbagr});
        return;
    }
    if (d.narg != 5 && d.narg != 7) {
        mimessage3("optnLim: Either 4 or 6 arguments");
        status = 1;
        return;
    }
    double *targets[] = {&c.xleft, &c.xright, &c.ybottom, &c.ytop, &g.zfrgr, &g.zbagr};
    for (int i = 0; i < d.narg - 1; ++i)
        if (!set_read_real(line, i + 2, *targets[i], status)) return;
    if (d.narg == 7) {
        g.zregr = 1.0;
        g.zvagr = g.zfrgr;
    }
    auto &m = karven_mnmx;
    if (!(c.xleft > c.xright)) {
        m.xmn = c.xleft;
        m.xmx = c.xright;
        c.xincsy = c.xinc;
        if (c.isyst2 < 3) c.isyst2 = 7;
        if (c.isyst1 <= 2) c.isyst1 = 2;
    } else {
        m.xmn = c.xright;
        m.xmx = c.xleft;
        c.xincsy = -c.xinc;
        if (c.isyst2 > 2) c.isyst2 = 1;
        if (c.isyst1 == 2) c.isyst1 = c.isyst2;
    }
    if (!(c.ybottom > c.ytop)) {
        m.ymn = c.ybottom;
        m.ymx = c.ytop;
        c.yincsy = c.yinc;
    } else {
        m.ymn = c.ytop;
        m.ymx = c.ybottom;
        c.yincsy = -c.yinc;
    }
    c.xval = c.xleft;
    c.yval = c.ybottom;
    c.xref = 1.0;
    c.yref = 1.0;
}

// ---------------------------------------------------------------------------
// Shape of the data.

void set_columns(const std::string &line, int &status) {
    std::int32_t n = 0;
    if (!read_count(line, "optnSet: Number of COLUMNS not defined", 1, n, status)) {
        if (status == 0) {
            mimessage3("optnSet: Only values > 0 for COLUMNS !");
            status = 999;
        }
        return;
    }
    karven_dasrg.nx = n;
    derive_counts();
}

void set_rows(const std::string &line, int &status) {
    std::int32_t n = 0;
    if (set_missing("optnSet: Number of ROWS not defined", status)) return;
    if (!set_read_int(line, 2, n, status)) return;
    karven_dasrg.ny = n;
    derive_counts();
}

void set_planes(const std::string &line, int &status) {
    std::int32_t n = 0;
    if (!read_count(line, "optnSet: PLANES not defined", 1, n, status)) {
        if (status == 0) {
            karven_free_message({"optnSet: PLANES =", n, " ?"});
            status = 999;
        }
        return;
    }
    karven_dasrg.nz = n;
    derive_counts();
}

void set_ndata(const std::string &line, int &status) {
    std::int32_t n = 0;
    if (!read_count(line, "optnSet: nData not defined", 1, n, status)) {
        if (status == 0) {
            karven_free_message({"optnSet: nData =", n, " ?"});
            status = 999;
        }
        return;
    }
    auto &t = karven_dasts;
    t.nxy = n;
    t.nxyrp = n * karven_dasrg.nz;
    t.nxyt = t.nxyrp * karven_febe.nurps;
}

void set_header(const std::string &line, int &status) {
    std::int32_t n = 0;
    if (!read_count(line, "optnSet: Length of HEADER not defined", 0, n, status)) {
        if (status == 0) {
            mimessage3("optnSet: Only values >= 0 !");
            status = 999;
        }
        return;
    }
    karven_defs.lhead = n;
}

void set_grided(int &status) {
    auto &d = karven_defs;
    if (d.narg >= 2) {
        mimessage3("optnSet: No arguments for SET GRIDED");
        status = 1;
    }
    if (d.irg < 1) {
        mimessage3("optnSet: The data are not as RG");
        status = 1;
    }
    if (status != 0) return;
    auto &g = karven_griding;
    const auto &r = karven_dasrg;
    const auto &c = karven_coord;
    g.nxgr = r.nx;
    g.nygr = r.ny;
    g.nzgr = r.nz;
    g.nrpgr = karven_febe.nrps;
    g.npgr = r.np;
    g.nprpgr = r.nprp;
    g.nptgr = r.npt;
    g.xincgr = c.xincsy;
    g.yincgr = c.yincsy;
    g.xlegr = c.xleft;
    g.xrigr = c.xright;
    g.ybogr = c.ybottom;
    g.ytogr = c.ytop;
    g.xregr = c.xref;
    g.xvagr = c.xval;
    g.yregr = c.yref;
    g.yvagr = c.yval;
    karven_tdhea.gridedtd = true;
}

void set_as(const std::string &line, int &status) {
    if (set_missing("optnSet: SET to what ?", status)) return;
    std::string w;
    if (!set_read_key(line, 2, w, status)) return;
    if (w.starts_with("RG")) {
        karven_defs.irg = 1;
        karven_reaopt.nrfin = 4;
    } else {
        mimessage3("optnSet: Can't SET AS " + w);
        status = 1;
    }
}

void set_type(const std::string &line, int &status) {
    if (set_missing("optnSet: TYPE missing", status)) return;
    std::string w;
    if (!set_read_key(line, 2, w, status)) return;
    if (w.starts_with("XYS")) {
        karven_reaopt.nrfin = 1;
        karven_defs.irg = 0;
    } else {
        mimessage3("optnSet: Can't set TYPE " + w);
        status = 1;
    }
}

void set_rgvalue(const std::string &line, int &status) {
    std::int32_t col = 0, row = 0;
    if (!set_read_int(line, 2, col, status) || !set_read_int(line, 3, row, status)) return;
    const auto &r = karven_dasrg;
    const auto &d = karven_defs;
    if (col < 1 || row < 1) {
        mimessage3("optnSet: Only POSITIVE numbers !");
        status = 1;
    }
    if (col > r.nx) {
        karven_report_line("(A,I5,A)", {"optnSet: Only ", r.nx, " columns possible"});
        status = 1;
    }
    if (row > r.ny) {
        karven_report_line("(A,I5,A)", {"optnSet: Only ", r.ny, " rows possible"});
        status = 1;
    }
    if (status != 0) return;
    // The element must lie in the gridded signals as they are held.
    const std::int64_t index = static_cast<std::int64_t>(d.lhead) + col + static_cast<std::int64_t>(row - 1) * r.nx;
    if (d.irg < 1 || index > std::min<std::int64_t>(r.dimrg, static_cast<std::int64_t>(r.rgs8.size()))) {
        mimessage3("optnSet: No gridded data for this element");
        status = 1;
        return;
    }
    double v = 0.0;
    if (!set_read_real(line, 4, v, status)) return;
    karven_dasrg.rgs8[static_cast<std::size_t>(index - 1)] = v;
    karven_free_message({"optnSet: RG(", col, ",", row, ") set to", v});
}

void miintredg(std::span<double> data, int lhead, int nx, int rows, double bvmn, double bvmx, int edge, int range,
               bool left) {
    for (int row = 0; row < rows; ++row) {
        double *p = data.data() + lhead + static_cast<std::ptrdiff_t>(row) * nx;
        double sum = 0.0;
        int n = 0;
        for (int k = edge; k < edge + range; ++k) {
            const double v = left ? p[k] : p[nx - 1 - k];
            if (v >= bvmn && v <= bvmx) continue;
            sum += v;
            ++n;
        }
        if (n == 0) continue;
        const double mean = sum / n;
        for (int k = 0; k < edge; ++k) (left ? p[k] : p[nx - 1 - k]) = mean;
    }
}

void set_edge(const std::string &line, bool left, int &status) {
    std::int32_t edge = 0, range = 0;
    if (!set_read_int(line, 2, edge, status) || !set_read_int(line, 3, range, status)) return;
    const auto &r = karven_dasrg;
    const auto &d = karven_defs;
    const std::int64_t need = static_cast<std::int64_t>(d.lhead) + static_cast<std::int64_t>(r.nx) * d.nyt;
    if (d.irg < 1 || r.nx < 1 || d.nyt < 1 || d.lhead < 0 ||
        need > std::min<std::int64_t>(r.dimrg, static_cast<std::int64_t>(r.rgs8.size()))) {
        mimessage3("optnSet: No gridded data for the edges");
        status = 1;
        return;
    }
    if (edge < 0 || range < 1 || static_cast<std::int64_t>(edge) + range > r.nx) {
        mimessage3("optnSet: Edge and range must be >= 0, >= 1 and together <= " + std::to_string(r.nx));
        status = 1;
        return;
    }
    miintredg(r.rgs8, d.lhead, r.nx, d.nyt, d.bvmn, d.bvmx, edge, range, left);
}

void misetbuf(std::span<double> lst, int length, int irg, int lhead, int nxyrp, int nprp, double start, double end,
              int &status) {
    if (length < 1) {
        mimessage_term("setBuf: LST not defined !");
        status = 1;
        return;
    }
    const bool grid = irg >= 1;
    const int n = grid ? nprp : nxyrp;
    if (n < 1) {
        mimessage_term("setBuf: Don't have any LST !");
        status = grid ? 4 : 2;
        return;
    }
    if (static_cast<std::int64_t>(std::min<std::size_t>(static_cast<std::size_t>(length), lst.size())) <
        static_cast<std::int64_t>(lhead) + n) {
        mimessage_term("setBuf: LST is too small !");
        status = grid ? 5 : 3;
        return;
    }
    // One datum takes the start.
    const double step = n > 1 ? (end - start) / (n - 1) : 0.0;
    for (int k = 0; k < n; ++k) lst[static_cast<std::size_t>(lhead + k)] = start + step * k;
}

void set_lst(const std::string &line, int &status) {
    auto &d = karven_defs;
    if (set_missing("optnSet: LST value missing", status)) return;
    double start = 0.0;
    if (!set_read_real(line, 2, start, status)) return;
    auto inside = [](double v) { return v >= 0.0 && v <= 86400.0; };
    if (!inside(start)) {
        mimessage3("optnSet: Only values 0 < LST < 24*3600 !");
        status = 999;
        return;
    }
    double end = start;
    if (d.narg >= 3) {
        if (!set_read_real(line, 3, end, status)) return;
        if (!inside(end)) {
            mimessage3("optnSet: Only values 0 < LST < 24*3600 !");
            status = 999;
            return;
        }
    }
    auto &r = karven_dasrg;
    misetbuf(r.rgst8, static_cast<int>(r.rgst8.size()), d.irg, d.lhead, karven_dasts.nxyrp, r.nprp, start, end,
             status);
}
