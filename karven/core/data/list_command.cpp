// LIST: the input observation list in four pages or thirteen special lists, and the output
// list of file names.
#include <algorithm>
#include <functional>
#include <string>

#include "interpreter/core/arguments.h"
#include "karven/calibration/sphere_offsets.h"
#include "karven/coordinates/epochs.h"
#include "karven/coordinates/position_messages.h"
#include "karven/coordinates/system_codes.h"
#include "karven/core/direction_matrices.h"
#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/core/rec_obslist.h"
#include "karven/core/utils.h"
#include "karven/core/vocabulary.h"
#include "karven/input/position_arguments.h"
#include "system/format.h"

namespace {

constexpr int opt_position = karven_opt("LIST", "POSITION");

enum class which { page, output, dumps, nrps, onrp, offsets, positions, projid, resolution, rms, rotation, subscans,
                   systems, weather, wobbler };

bool begins(std::string_view w, std::string_view h) { return w.substr(0, h.size()) == h; }

// text(w): the first w characters, or the whole text right-aligned in w columns.
std::string text(std::string_view s, std::size_t w) {
    if (s.size() >= w) return std::string(s.substr(0, w));
    return std::string(w - s.size(), ' ') + std::string(s);
}

std::string f(std::string_view format, zfmt_item v) { return zfmt_string(format, {v}); }
std::string i5(std::size_t i) { return f("(I5)", static_cast<int>(i + 1)); }

struct sexa {
    int units = 0, minutes = 0;
    double seconds = 0;
    explicit sexa(double v) { midecompangd(v, units, minutes, seconds); }
};

const karven_obslist_t &L() { return karven_obslist; }
std::string name(std::size_t j) { return std::string(L().olfnin[j].trimmed()); }
double mjd(std::size_t j) { return L().oljd[j] - 2400000.5; }
double lst_hours(std::size_t j) { return L().ollst[j] / 3600; }
bool is_skydip(std::size_t j) { return L().olobsproc[j].view().substr(0, 3) == "sky" && L().olsktauerr[j] > 0; }

std::string skydip_values(std::size_t j) {
    return f("(F6.3)", L().olsktau[j]) + " +/-" + f("(F6.3)", L().olsktauerr[j]) + " at" +
           f("(F6.3)", L().olskratio[j][0]);
}

// The skydip row of pages 1, 2 and 4.
std::string skydip_row(std::size_t j) {
    return i5(j) + " " + text(L().olsourname[j].view(), 11) + text(L().ollambdastr[j].view(), 6) + " " +
           text(L().oldatestr[j].view(), 8) + f("(F11.4)", mjd(j)) + f("(F8.4)", lst_hours(j)) + skydip_values(j);
}

std::string page_row(int page, std::size_t j) {
    const auto &l = L();
    const std::string src = text(l.olsourname[j].view(), 11);
    const std::string proc = " " + text(l.olobsproc[j].view(), 1) + " ";
    if (page == 3) {
        const std::string lead = i5(j) + " " + f("(I5)", l.olnrobj[j]) + " " + src + " " + text(l.oldatestr[j].view(), 8) +
                                 f("(F9.2)", mjd(j)) + f("(F8.4)", lst_hours(j));
        return is_skydip(j) ? lead + skydip_values(j) : lead + f("(F6.2)", l.olelev[j]) + proc + name(j);
    }
    if (is_skydip(j)) return skydip_row(j);
    const std::string lead = i5(j) + " " + src + text(l.ollambdastr[j].view(), 6);
    if (page == 1) {
        std::string n = name(j);
        if (begins(n, "okea40m-")) n = n.size() > 8 ? n.substr(8) : std::string(" ");
        return lead + " " + text(l.oldatestr[j].view(), 8) + f("(F11.4)", mjd(j)) + f("(F8.4)", lst_hours(j)) +
               f("(F6.2)", l.olelev[j]) + proc + n;
    }
    const sexa lat(l.olyposcd[j]);
    std::string pos;
    if (l.olisyst2[j] != 0) {
        const sexa lon(l.olxposcd[j] / 15);
        pos = f("(I3)", lon.units) + f("(I3)", lon.minutes) + f("(F8.4)", lon.seconds);
    } else {
        const sexa lon(l.olxposcd[j]);
        pos = f("(I5)", lon.units) + f("(I3)", lon.minutes) + f("(F7.3)", lon.seconds);
    }
    pos += f("(I4)", lat.units) + f("(I3)", lat.minutes) + f("(F7.3)", lat.seconds);
    return lead + pos + proc + name(j);
}

void print_page(int page) {
    const auto n = static_cast<std::size_t>(L().nobsin);
    mimessage3("prList: List of INPUT observations, page " + std::to_string(page));
    for (std::size_t j = 0; j < n; ++j) {
        if (page == 4 && !is_skydip(j)) continue;
        mimessage3(page_row(page, j));
    }
    switch (page) {
    case 1: mimessage3("  #  object     lambda   date      MJD       LST    elev obsp   file"); break;
    case 2: mimessage3(" #   object     lambda      centre position       obsp   file"); break;
    case 3: mimessage3(" #  # obs  object        date      MJD     LST    elev obsp     file"); break;
    default:
        mimessage3(" #  object    #   #    centre position         ofsets  cent. pos. from offs.");
        mimessage3("list        seq. exp." + std::string(24, ' ') + "(\")  (\")");
    }
}

std::string system_name(int s) {
    switch (s) {
    case 0: return "galactic  ";
    case 1: return "equatorial";
    case 2: return "old_gal.  ";
    case 6: return "horizontal";
    case 7: return "cartesian ";
    default: return s > 8 ? "unknown   " : " ?        ";
    }
}

std::string position_row(std::size_t j) {
    const auto &l = L();
    const sexa lat(l.olyposcd[j]);
    const std::string latitude = f("(I4)", lat.units) + f("(I3)", lat.minutes) + f("(F8.4)", lat.seconds);
    if (l.olisyst2[j] != 0) {
        const sexa lon(l.olxposcd[j] / 15);
        return i5(j) + " " + text(name(j), 44) + f("(I3)", lon.units) + f("(I3)", lon.minutes) + f("(F9.5)", lon.seconds) +
               latitude;
    }
    const sexa lon(l.olxposcd[j]);
    return i5(j) + " " + text(name(j), 43) + f("(I5)", lon.units) + f("(I3)", lon.minutes) + f("(F8.4)", lon.seconds) +
           latitude;
}

// One special list: title lines, a row per entry, footer lines.
void print_special(std::initializer_list<const char *> title, const std::function<std::string(std::size_t)> &row,
                   std::initializer_list<const char *> footer) {
    for (const char *t : title) mimessage3(t);
    for (std::size_t j = 0; j < static_cast<std::size_t>(L().nobsin); ++j) mimessage3(row(j));
    for (const char *t : footer) mimessage3(t);
}

// The "dumps" family: source, date, one integer, name.
std::function<std::string(std::size_t)> count_row(const std::vector<std::int32_t> karven_obslist_t::*field) {
    return [field](std::size_t j) {
        const auto &l = L();
        return i5(j) + " " + text(l.olsourname[j].view(), 11) + " " + text(l.oldatestr[j].view(), 8) +
               f("(I5)", (l.*field)[j]) + " " + text(name(j), 48);
    };
}

// The centre of the offsets list; false with status set on a refusal.
bool offsets_centre(const std::string &line, double &x, double &y, double &pa, int &status) {
    std::int32_t system = 1;
    const int n = zib_narg(opt_position);
    if (n == 0) {
        mimessage3("prList: Coordinates of centre POSITION absent !");
        status = 1;
        return false;
    }
    if (n == 5 || n >= 9) {
        mimessage3("prList: 5 or >8 arguments for /POSITION not possible");
        status = 1;
        return false;
    }
    int st = 0;
    if (n == 1) {
        std::string t;
        int length = 0;
        bool failed = false;
        zib_ch(line, opt_position, 1, t, 128, length, true, failed);
        if (failed) {
            status = 999;
            return false;
        }
        t.resize(static_cast<std::size_t>(std::max(length, 0)));
        miuptolow(t);
        mireaproj(t, x, y, pa, system, st);
    } else {
        mireaprojn(line, opt_position, n, 1, x, y, pa, system, st);
    }
    if (st != 0) {
        status = st;
        return false;
    }
    if (system != 1) {
        mimessage3("prList: Only EQUATORIAL system possible !");
        status = n == 1 ? 2 : 1;
        return false;
    }
    return true;
}

}  // namespace

void miprlist(const std::string &line, int &status) {
    const int narg = zib_narg(0);
    int page = 1;
    which list = which::page;
    for (int a = 1; a <= narg; ++a) {
        std::string w;
        int length = 0;
        bool failed = false;
        zib_ke(line, 0, a, w, 80, length, true, failed);
        if (failed) {
            status = 999;
            return;
        }
        w.resize(static_cast<std::size_t>(std::max(length, 0)));
        if (begins(w, "OU")) {
            if (narg > 1) {
                mimessage3("prList: No arguments allowed for OUTPUT LIST");
                status = 999;
                return;
            }
            list = which::output;
        } else if (begins(w, "IN")) {
            continue;
        } else if (begins(w, "DU") || begins(w, "REC")) {
            list = which::dumps;
        } else if (begins(w, "NR")) {
            list = which::nrps;
        } else if (begins(w, "ON")) {
            list = which::onrp;
        } else if (begins(w, "OF")) {
            list = which::offsets;
        } else if (begins(w, "POS")) {
            list = which::positions;
        } else if (begins(w, "PRO") || begins(w, "PID")) {
            list = which::projid;
        } else if (begins(w, "RES") || begins(w, "HP") || begins(w, "SE")) {
            list = which::resolution;
        } else if (begins(w, "RM")) {
            list = which::rms;
        } else if (begins(w, "RO")) {
            list = which::rotation;
        } else if (begins(w, "SU")) {
            list = which::subscans;
        } else if (begins(w, "SY")) {
            list = which::systems;
        } else if (begins(w, "WE")) {
            list = which::weather;
        } else if (begins(w, "WO")) {
            list = which::wobbler;
        } else if (minumber(w)) {
            std::int32_t p = 0;
            zib_i4(line, 0, a, p, true, failed);
            if (failed) {
                status = 999;
                return;
            }
            if (p < 1 || p > 4) {
                mimessage3("prList: Only pages 1 to 4 possible");
                status = 2;
                return;
            }
            page = p;
        } else {
            mimessage3("prList: Can't list " + w);
            status = 1;
            return;
        }
        break;
    }
    const auto &l = karven_obslist;
    double cx = 0, cy = 0, cpa = 0;
    if (list == which::offsets) {
        if (zib_present(opt_position, 0)) {
            if (!offsets_centre(line, cx, cy, cpa, status)) return;
        } else if (l.nobsin >= 1) {
            cx = l.olxposcd[0], cy = l.olyposcd[0];
        }
    }
    if (list == which::output) {
        if (l.nobsou < 1) {
            mimessage3("prList: Output LIST is empty");
            return;
        }
        mimessage3("prList: List of OUTPUT observations:");
        for (std::size_t j = 0; j < static_cast<std::size_t>(l.nobsou); ++j)
            mimessage3(i5(j) + " " + text(l.olfnou[j].view(), 74));
        mimessage3(" #  file");
        return;
    }
    if (l.nobsin < 1) {
        mimessage3("prList: Input LIST is empty");
        return;
    }
    using O = karven_obslist_t;
    switch (list) {
    case which::page: print_page(page); break;
    case which::dumps: print_special({"prList: List of dumpsPerSubscan:"}, count_row(&O::olnx), {}); break;
    case which::nrps: print_special({"prList: List of RECEIVER CHANNELS:"}, count_row(&O::olnrps), {}); break;
    case which::onrp: print_special({"prList: List of ON RECEIVER CHANNELS:"}, count_row(&O::olnronrp), {}); break;
    case which::subscans: print_special({"prList: List of SUBSCANS:"}, count_row(&O::olny), {}); break;
    case which::offsets: {
        karven_mat3 m{};
        double angle = cpa;
        const int code = minrsyst(1, angle);
        misetdirmatd(code, m, cx, cy, angle);
        mimessage3("prList: List of INPUT OFFSETS to:");
        micntrmesd("       ", 7, 1, cx, cy, angle, 7);
        print_special(
            {},
            [&m](std::size_t j) {
                double x = 0, y = 0;
                miabstooffd(m, L().olxposcd[j], L().olyposcd[j], x, y);
                return i5(j) + " " + text(name(j), 46) + f("(F14.4)", x * 3600) + f("(F14.4)", y * 3600);
            },
            {"  #         file                                           offsets [arc sec]"});
        break;
    }
    case which::positions:
        print_special({"prList: List of INPUT centre POSITIONS:"}, position_row,
                      {"  #     file                                              centre position"});
        break;
    case which::projid:
        print_special({"prList: List of PROJECT IDs:"}, [](std::size_t j) {
            return i5(j) + " " + text(L().olsourname[j].view(), 11) + " " + text(L().olprojid[j].view(), 6) + " " +
                   text(name(j), 55);
        }, {});
        break;
    case which::resolution:
        print_special({"prList: List of RESOLUTIONS:"}, [](std::size_t j) {
            return i5(j) + " " + text(name(j), 58) + f("(F8.3)", L().olhpbwx[j]) + f("(F8.3)", L().olhpbwy[j]);
        }, {});
        break;
    case which::rms:
        print_special({"prList: List of RMS:"}, [](std::size_t j) {
            return i5(j) + " " + text(name(j), 59) + f("(1PE15.8)", L().olrms[j]);
        }, {});
        break;
    case which::rotation:
        print_special({"prList: List of ROTATIONS                                         COORDS CHOPPER"},
                      [](std::size_t j) {
                          return i5(j) + " " + text(L().olsourname[j].view(), 11) + text(name(j), 47) +
                                 f("(F8.2)", L().olrotcoord[j]) + f("(F8.2)", L().olrotchopd[j]);
                      },
                      {});
        break;
    case which::systems:
        print_special({}, [](std::size_t j) {
            return i5(j) + " " + std::string(L().olsourname[j].view()) + " " + std::string(L().oldatestr[j].view()) +
                   " " + system_name(L().olisyst2[j]) + " " + name(j);
        }, {});
        break;
    case which::weather:
        print_special({"prList:                                                 pressure  temp  humidity",
                       "                                                          [hPa]    [K]     [%]"},
                      [](std::size_t j) {
                          return i5(j) + " " + text(name(j), 50) + f("(F8.3)", L().olpressurehpa[j]) +
                                 f("(F8.3)", L().oltambientk[j]) + f("(F8.3)", L().olhumidity[j]);
                      },
                      {});
        break;
    case which::wobbler:
        print_special({"prList: List of INPUT WOBBLER PARAMETERS:"}, [](std::size_t j) {
            return i5(j) + " " + text(name(j), 49) + f("(F9.3)", L().olbeamsep[j]) + f("(F9.3)", L().olwobbper[j]);
        }, {});
        break;
    case which::output: break;
    }
}
