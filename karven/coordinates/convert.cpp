// CONVERT: positions converted in place, horizontal maps regridded into an
// equatorial map (hoToEq), other maps regridded by COMBINE.
#include "karven/coordinates/convert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "interpreter/core/arguments.h"
#include "interpreter/core/setup.h"
#include "karven/buffers/data_variables.h"
#include "karven/combine/combine.h"
#include "karven/coordinates/conversions.h"
#include "karven/coordinates/epochs.h"
#include "karven/coordinates/hotoeq.h"
#include "karven/coordinates/position_messages.h"
#include "karven/coordinates/system_codes.h"
#include "karven/core/direction_matrices.h"
#include "karven/core/handlers.h"
#include "karven/core/map_axes.h"
#include "karven/core/message.h"
#include "karven/core/records.h"
#include "karven/core/system_matrices.h"
#include "karven/core/utils.h"
#include "karven/input/position_arguments.h"
#include "karven/input/subscan_lists.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double degree = pi / 180.0;
constexpr double radian = 180.0 / pi;
constexpr std::string_view eight_blanks = "        ";

std::string argument_text(const std::string &line, int n, int width, int &status) {
    std::string text;
    int length = 0;
    bool error = false;
    zib_ch(line, 0, n, text, width, length, true, error);
    if (error) status = 999;
    return text.substr(0, static_cast<std::size_t>(std::max(length, 0)));
}

// The centre after PO... or PR... (argument iarg): one word, two words
// joined, or the parser of the argument list for the rest of the line.
bool read_centre(const std::string &line, int narg, int &iarg, double &x, double &y, double &pa, int &status) {
    std::int32_t system = 1;
    const int remaining = narg - iarg;
    if (remaining == 1) {
        const std::string text = argument_text(line, ++iarg, 2048, status);
        if (status != 0) return false;
        mireaproj(text, x, y, pa, system, status);
    } else if (remaining == 2) {
        std::string text = argument_text(line, ++iarg, 2048, status);
        if (status != 0) return false;
        std::string second = argument_text(line, ++iarg, 9, status);
        if (status != 0) return false;
        miuptolow(second);
        text += ' ';
        text += second;
        mireaproj(text, x, y, pa, system, status);
    } else {
        mireaprojn(line, 0, narg, iarg + 1, x, y, pa, system, status);
        iarg = narg;
    }
    if (status != 0) return false;
    if (system != 1) {
        mimessage3("convXY: Only EQUATORIAL system possible");
        status = 1;
        return false;
    }
    return true;
}

// The interpreter's prompt back to the program's own.
void restore_prompt() {
    const auto &f = karven_fnlm;
    const int n = std::max(0, f.lblank - 2);
    const auto lf = static_cast<std::size_t>(std::clamp(f.lfnam, 0, static_cast<int>(f.fnlog.size())));
    zib_opt(f.prompt.view().substr(0, std::min<std::size_t>(static_cast<std::size_t>(n), f.prompt.size())),
            f.fnlog.view().substr(0, lf), true);
}

void set_prompt(std::string_view word) {
    const auto &f = karven_fnlm;
    const auto lf = static_cast<std::size_t>(std::clamp(f.lfnam, 0, static_cast<int>(f.fnlog.size())));
    zib_opt(word, f.fnlog.view().substr(0, lf), true);
}

bool system_name(int &status) {
    std::int32_t error = 0;
    migetsystnam(karven_coord.isyst2, std::span<char>(karven_coord.system.data(), karven_coord.system.size()), error);
    if (error != 0) {
        status = error;
        return false;
    }
    return true;
}

void before_subdialog() {
    midelvardat();
    midelvarrp();
    mcsubspardealloc();
}

// The regridded map of a sub-dialog as the current gridded data.
void define_grid_variables(int &status) {
    auto &g = karven_dasrg;
    midefvarrg(g.rgs8, g.nx, g.ny, g.nz, karven_febe.nurps, status);
}

void to_equatorial_map(const std::string &line, int &status) {
    auto &c = karven_coord;
    auto &d = karven_defs;
    if (karven_telescopes.nrtel < 1 || karven_telescopes.nrtel > 11) {
        mimessage3("optnCNV: SET the TELESCOPE first");
        status = 2;
        return;
    }
    set_prompt("TOEQ");
    before_subdialog();
    mihotoeq(line, status);
    restore_prompt();
    if (status > 0) return;
    status = 0;
    if (c.isyst2 != 1) {
        mimessage3("optnCNV: ERROR! Not EQUATORIAL system after HoToEq");
        status = 1;
        return;
    }
    auto &h = karven_tdhea;
    h.telrawdata = false;
    h.telreddata = false;
    h.reddata = true;
    c.system = "EQUATORIAL";
    c.xpro = c.xprocd * 3600.0 / c.unitfact;
    c.ypro = c.yprocd * 3600.0 / c.unitfact;
    karven_febe.nrchan = 1;
    c.kor = 3;
    d.nrf = 2;
    karven_grsw.haveweights = true;
    d.bvmn = d.blankv - d.blankt;
    d.bvmx = d.blankv + d.blankt;
    migetsyst1(c.isyst1, c.isyst2);
    auto &m = karven_mnmx;
    misetsizpar1(c.isyst1, m.xmn, m.xmx, c.xinc, m.ymn, m.ymx, c.yinc, c.xleft, c.xright, c.xincsy, c.ybottom,
                 c.ytop, c.yincsy, c.xref, c.xval, c.yref, c.yval);
    define_grid_variables(status);
}

void by_combine(const std::string &line, int &status) {
    auto &c = karven_coord;
    auto &d = karven_defs;
    d.promptcom = c.isyst2 == 0 ? "LBRD: " : "RDLB: ";
    d.lpromptcom = 6;
    set_prompt(d.promptcom.view().substr(0, 4));
    before_subdialog();
    if (c.kor == 1) {
        c.nrsyst = c.isyst2;
    } else {
        double pa = c.paprocd;
        c.nrsyst = minrsyst(c.isyst2, pa);
        c.paprocd = pa;
    }
    auto text = [](const auto &field, int length) {
        return field.view().substr(0, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(field.size()))));
    };
    micombine(d.promptcom.view(), d.lpromptcom, text(d.dnin, d.ldnin), d.ldnin, text(d.dnou, d.ldnou), d.ldnou,
              text(d.fnin, d.lfnin), d.lfnin, d.lhead, karven_febe.nurps, d.blankv, d.blankt, d.bvmn, d.bvmx,
              karven_reaopt.nrobj, line, status);
    restore_prompt();
    if (status > 0) return;
    status = 0;
    auto &g = karven_dasrg;
    const int nurps = karven_febe.nurps;
    g.nprp = g.nz * g.np;
    d.nyrp = g.nz * g.ny;
    d.nyt = d.nyrp * nurps;
    g.npt = g.nprp * nurps;
    karven_tdhea.lheadorig = d.lhead;
    if (!system_name(status)) return;
    define_grid_variables(status);
}

} // namespace

void miconvxy(std::span<const double> lst, std::span<double> x, std::span<double> y, int lhead, int ndrp, int ndt,
              double bvmn, double bvmx, karven_mat3 &eqdirmatnew, karven_mat3 &curdirmat, zib_logical &converted,
              const std::string &line, int narg, int &iarg, int &status) {
    auto &c = karven_coord;
    auto &d = karven_defs;
    double e = c.epochc, j = c.jdc;
    double xc = c.xprocd * degree, yc = c.yprocd * degree;
    if (iarg >= narg) {
        if (e <= 0.0) miepochtojd(e, j);
    } else {
        while (iarg < narg) {
            ++iarg;
            if (!karven_read_word(line, iarg, status)) return;
            const std::string_view key = d.word.view().substr(0, 2);
            if (key == "PO" || key == "PR") {
                if (iarg >= narg) {
                    mimessage3("convXY: Coordinates of CENTRE POSITION absent !");
                    status = 11;
                    return;
                }
                double xd = 0.0, yd = 0.0, pa = 0.0;
                if (!read_centre(line, narg, iarg, xd, yd, pa, status)) return;
                xc = xd * degree;
                yc = yd * degree;
            } else if (key == "EP") {
                double value = 0.0;
                bool error = false;
                zib_r8(line, 0, ++iarg, value, true, error);
                if (error) {
                    status = 999;
                    return;
                }
                if (value < 0.0) {
                    mimessage3("convXY: EPOCH < 0 ?");
                    status = 1;
                    return;
                }
                e = value;
                miepochtojd(e, j);
            } else {
                mimessage3("convXY: Unknown argument " +
                           std::string(d.word.view().substr(0, static_cast<std::size_t>(std::clamp(d.lw, 0, 128)))));
                status = 1;
                return;
            }
        }
    }
    const double u = c.unitfact * pi / 648000.0;
    const double r = 648000.0 / (c.unitfact * pi);
    misetdirmatr(11, curdirmat, xc, yc, 0.0);

    if (c.isyst2 == 6) {
        double ra_in = c.xprocd * degree, dec_in = c.yprocd * degree;
        miaerd(lst, x, y, lhead, 1, karven_febe.nurps, ndrp, bvmn, bvmx, eqdirmatnew, curdirmat, j, e, xc, yc, ra_in,
               dec_in);
        c.isyst2 = 1;
        karven_tdhea.nrtdformat = karven_daps.havedapsapp ? 6 : 3;
        c.xpro = xc * r;
        c.ypro = yc * r;
        c.xprocd = xc * radian;
        c.yprocd = yc * radian;
        c.jdc = j;
        c.epochc = e;
        converted = true;
        return;
    }

    if (c.kor < 1 || c.kor > 3) {
        mimessage3("convXY: Only absolute or offset coordinates can be transformed");
        status = 2;
        return;
    }
    const bool galactic = c.isyst2 == 0;
    if (c.kor == 1) {
        mimessage3(galactic ? "convXY: Converting (lII,bII) coordinates to (R.A.,Dec.)"
                            : "convXY: Converting (R.A.,Dec.) coordinates to (lII,bII)");
    } else {
        mimessage3(galactic ? "convXY: Converting (lII,bII) offsets to (R.A.,DEC.)"
                            : "convXY: Converting (R.A.,Dec.) offsets to (lII,bII)");
        mimessage3("convXY: Centre POSITION:");
        micntrmesd(eight_blanks, 8, c.isyst2, c.xprocd, c.yprocd, c.paprocd, 8);
    }
    const double sp = std::sin(27.4 * degree), cp = std::cos(27.4 * degree);
    if (galactic) {
        milb2rd(x, y, lhead, ndt, c.kor, u, r, c.xpro, c.ypro, sp, cp, bvmn, bvmx);
        c.isyst2 = 1;
    } else {
        mird2lb(x, y, lhead, ndt, c.kor, u, r, c.xpro, c.ypro, sp, cp, bvmn, bvmx, status);
        if (status != 0) return;
        c.isyst2 = 0;
    }
    c.xprocd = c.xpro * c.unitfact / 3600.0;
    c.yprocd = c.ypro * c.unitfact / 3600.0;
    c.jdc = j;
    c.epochc = e;
    if (c.kor >= 2) {
        mimessage3("        corresponds to :");
        micntrmesd(eight_blanks, 8, c.isyst2, c.xprocd, c.yprocd, c.paprocd, 8);
    }
    converted = true;
}

void mioptncnv(const std::string &line, int &status) {
    auto &c = karven_coord;
    auto &d = karven_defs;
    if (d.irdat < 0) {
        mimessage3("optnCNV: Read or create the data first");
        status = 1;
        return;
    }
    bool xy = false;
    d.iarg = 0;
    if (d.narg >= 1) {
        d.iarg = 1;
        if (!karven_read_word(line, 1, status)) return;
        xy = d.word.view().substr(0, 2) == "XY";
    }
    if (d.nrf == 1 || d.nrf == 17 || d.converted || xy) {
        midelvardat();
        auto &p = karven_dpointers;
        miconvxy(p.dst8, p.dsyxoff8, p.dsyyoff8, d.lhead, p.ndrp, p.ndt, d.bvmn, d.bvmx, c.eqdirmatnew, c.curdirmat,
                 d.converted, line, d.narg, d.iarg, status);
        if (status != 0) return;
        karven_febe.nrchan = 1;
        c.isyst1 = c.isyst2;
        if (!system_name(status)) return;
        c.xprocd = c.xpro * c.unitfact / 3600.0;
        c.yprocd = c.ypro * c.unitfact / 3600.0;
        return;
    }
    if (c.isyst2 == 6) to_equatorial_map(line, status);
    else by_combine(line, status);
}
