// The projection centre: the POSITION command and its worker.
#include "karven/core/projection_centre.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "interpreter/core/arguments.h"
#include "karven/analysis/projection_fits.h"
#include "karven/coordinates/astrometry.h"
#include "karven/coordinates/epochs.h"
#include "karven/coordinates/position_messages.h"
#include "karven/coordinates/projection_show.h"
#include "karven/core/direction_matrices.h"
#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/core/records.h"
#include "karven/core/report.h"
#include "karven/core/settings/set_workers.h"
#include "karven/core/system_matrices.h"
#include "karven/input/position_arguments.h"
#include "system/format.h"

namespace {
constexpr double degree = 0.017453292519943295;
constexpr std::string_view ten_blanks = "          ";
constexpr std::string_view nine_blanks = "         ";

bool undefined(double x, double y, double blankv) {
    return std::fabs(x - blankv) < 1e-9 && std::fabs(y - blankv) < 1e-9;
}

// The new centre from the arguments (explicit forms); error as the worker's.
void read_centre(const std::string &line, int offset, int n, double &x, double &y, double &pa, std::int32_t &system,
                 int &error) {
    const std::int32_t current = system;
    if (n == 1 || n == 2) {
        std::string text;
        int length = 0;
        bool bad = false;
        zib_ch(line, 0, offset + 1, text, 80, length, true, bad);
        if (bad) {
            error = 1;
            return;
        }
        text.resize(static_cast<std::size_t>(std::max(0, length)));
        if (n == 2) {
            std::string second;
            int l2 = 0;
            zib_ch(line, 0, offset + 2, second, l2, true, bad);
            if (bad || l2 > 9) {
                if (!bad) mimessage3("setProj1: The second argument has more than 9 characters");
                error = 1;
                return;
            }
            second.resize(static_cast<std::size_t>(std::max(0, l2)));
            for (char &ch : second)
                if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
            text += ' ' + second;
        }
        mireaproj(text, x, y, pa, system, error);
    } else if (n == 3 || n == 4 || n == 6 || n == 7 || n == 8) {
        mireaprojn(line, 0, zib_narg(0), offset + 1, x, y, pa, system, error);
    } else {
        mimessage3("setProj1: 5 or >8 arguments for POSITION not possible");
        error = 1;
        return;
    }
    if (error != 0) return;
    if (system != current) {
        mimessage3("setProj1: You can't change the coordinate system !");
        error = 6;
    }
    mimessage3("setProj1: Centre POSITION set to");
    micntrmesd(ten_blanks, 10, current, x, y, pa, 10);
}
} // namespace

void misetproj1(karven_mat3 &matrix, double &longitude, double &latitude, double &position_angle,
                std::int32_t &system, int kind, int nrobj, double blankv, const std::string &line, int offset,
                int &status) {
    const int n = zib_narg(0) - offset;
    if (n < 1) {
        mimessage3("setProj1: Missing CENTRE or KEYWORD");
        status = 1;
        return;
    }
    std::string first;
    int length = 0;
    bool bad = false;
    zib_ch(line, 0, offset + 1, first, 80, length, true, bad);
    if (bad) {
        status = 1;
        return;
    }
    first.resize(static_cast<std::size_t>(std::max(0, length)));
    const std::string head = first.substr(0, 2);
    double x = longitude, y = latitude, pa = position_angle;
    std::int32_t sys = system;
    int error = 0;
    if (head == "CO") {
        // The correction moves the centre and keeps its position angle; an
        // undefined centre (the blanking value) has nothing to correct.
        if (undefined(longitude, latitude, blankv)) {
            mimessage3("setProj1: Centre POSITION not defined, nothing to correct");
            status = 1;
            return;
        }
        double dx = 0.0, dy = 0.0;
        zib_r8(line, 0, offset + 2, dx, true, bad);
        if (!bad) zib_r8(line, 0, offset + 3, dy, true, bad);
        if (bad) {
            status = 1;
            return;
        }
        x = longitude + dx / 3600.0;
        y = latitude + dy / 3600.0;
    } else if (head == "GF") {
        micalcprojgf(matrix, x, y, pa, system, kind, line, error);
    } else if (head == "LF") {
        micalcprojlf(matrix, x, y, pa, system, kind, line, error);
    } else {
        pa = 0.0;
        read_centre(line, offset, n, x, y, pa, sys, error);
    }
    if (error != 0) {
        status = error;
        return;
    }
    int code = 0;
    migetnrsys(pa, system, kind, code);
    karven_mat3 work = matrix;
    int flag = 0;
    miseteqprodirmd(code, work, x, y, pa, flag);
    if (flag != 0) {
        status = flag;
        return;
    }
    if (!undefined(longitude, latitude, blankv) &&
        (std::fabs(x - longitude) > 1e-9 || std::fabs(y - latitude) > 1e-9)) {
        mimessage3("setProj1: Centre POSITION changed by");
        karven_free_message({"       ", (x - longitude) * 3600.0, (y - latitude) * 3600.0, "arcsec"});
    }
    position_angle = pa;
    longitude = x;
    latitude = y;
    matrix = work;
    auto &ol = karven_obslist;
    if (nrobj >= 1 && nrobj <= ol.nobsin && static_cast<std::size_t>(nrobj) <= ol.olxcposcd.size() &&
        static_cast<std::size_t>(nrobj) <= ol.olycposcd.size()) {
        ol.olxcposcd[static_cast<std::size_t>(nrobj - 1)] = x;
        ol.olycposcd[static_cast<std::size_t>(nrobj - 1)] = y;
    }
}

void misetproj_args(const std::string &line, int offset, int &status) {
    auto &c = karven_coord;
    auto &d = karven_defs;
    if (zib_narg(0) - offset < 1) {
        mishowproj(c.isyst2, c.xprocd, c.yprocd, c.paprocd, c.epochc, c.xprood, c.yprood, c.paprood, c.epocho,
                   d.blankv, d.blankt);
        return;
    }
    misetproj1(c.eqdirmat, c.xprocd, c.yprocd, c.paprocd, c.isyst2, c.kor, karven_reaopt.nrobj, d.blankv, line,
               offset, status);
    if (status != 0) return;
    const bool equatorial = c.isyst2 == 1 || (c.isyst2 >= 3 && c.isyst2 <= 5);
    if (equatorial) {
        karven_report_line("(A,F6.1)", {"setProj: Centre POSITION (2000.0) set to:", c.epochc});
        d.statgw = 0;
    } else {
        mimessage3("setProj: Centre POSITION set to:");
    }
    micntrmesd(nine_blanks, 9, c.isyst2, c.xprocd, c.yprocd, c.paprocd, 9);
    std::int32_t error = 0;
    migetdirmats(c.isyst2, c.eqdirmat, c.galiidirmat, c.galidirmat, c.curdirmat, error);
    if (error != 0) {
        status = error;
        return;
    }
    migetsyst1(c.isyst1, c.isyst2);
    c.xpro = c.xprocd * 3600.0 / c.unitfact;
    c.ypro = c.yprocd * 3600.0 / c.unitfact;
    if (std::fabs(c.epocho - c.epochc) < 0.001) {
        c.xprood = c.xprocd;
        c.yprood = c.yprocd;
        c.paprood = c.paprocd;
        return;
    }
    if (c.epocho <= 0.0) return;
    karven_precession.dtor = degree;
    misetupprec();
    miepochtojd(c.epochc, c.jdc);
    miepochtojd(c.epocho, c.jdobs);
    miprecnew(c.jdc, c.jdobs, c.pnbj, c.pnjb);
    double xo = 0.0, yo = 0.0;
    mitrc(c.pnbj, c.xprocd * degree, c.yprocd * degree, xo, yo);
    c.xprood = xo / degree;
    c.yprood = yo / degree;
    c.paprood = c.paprocd;
    if (c.isyst2 >= 1 && c.isyst2 <= 5) {
        karven_report_line("(A,F9.4)", {"         Precessed to          :", c.epocho});
        micntrmesd(nine_blanks, 9, c.isyst2, c.xprood, c.yprood, c.paprood, 9);
    }
}

void misetproj(const std::string &line, int &status) { misetproj_args(line, 0, status); }
