// EXCLUDE by the position of the sources (a box or the user polygon about the projection
// centre), by hour angle, and by the noise of the data read again from each entry's file.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "karven/analysis/histogram_rms.h"
#include "karven/calibration/rec_febe.h"
#include "karven/calibration/sphere_offsets.h"
#include "karven/coordinates/astrometry.h"
#include "karven/core/direction_matrices.h"
#include "karven/coordinates/epochs.h"
#include "karven/coordinates/system_codes.h"
#include "karven/core/data/exclude_criteria.h"
#include "karven/core/data_formats.h"
#include "karven/core/message.h"
#include "karven/core/numerics/means.h"
#include "karven/core/numerics/noise_rms.h"
#include "karven/core/numerics/polygon.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_lun.h"
#include "karven/core/rec_message.h"
#include "karven/core/rec_obslist.h"
#include "karven/core/rec_status.h"
#include "karven/core/subdialog.h"
#include "karven/core/utils.h"
#include "karven/input/files.h"
#include "karven/input/fitsunits.h"
#include "karven/input/read_data.h"
#include "karven/input/rec_reaopt.h"
#include "plotting/polygon.h"
#include "system/lun.h"

namespace {

// A line of free format built in mtext, handed over without its first, blank, character.
void free_line(std::initializer_list<zfmt_item> items) {
    karven_message.mtext = zfmt_list_text(items, 512);
    mimessage3(karven_message.mtext.view().substr(1));
}

// A routine of another area that is not built yet has reported itself: nothing it computed
// can be used.
bool neighbour_missing() { return karven_status.not_built; }

// The projection about the current centre; false with code set when it cannot be built.
struct projection {
    int system = 1;
    karven_mat3 matrix{};
};

// The centre of the projection must be a position; false with code 5 when it is not.
bool centre_defined(projection &p, int &code) {
    const auto &k = karven_coord;
    p.system = karven_defs.irdat < 1 || k.isyst2 == 6 ? 1 : k.isyst2;
    if (k.xprocd >= -360 && k.xprocd <= 360 && k.yprocd >= -90 && k.yprocd <= 90 && k.paprocd >= -360 &&
        k.paprocd <= 360)
        return true;
    mimessage3("exclInList: Centre POSITION not defined");
    code = 5;
    return false;
}

// The direction matrix of the centre; false (code 1) when it cannot be built.
bool make_matrix(projection &p, int &code) {
    const auto &k = karven_coord;
    double angle = k.paprocd;
    const int scode = minrsyst(p.system, angle);
    misetdirmatd(scode, p.matrix, k.xprocd, k.yprocd, k.paprocd);
    if (neighbour_missing()) {
        code = 1;
        return false;
    }
    return true;
}

// A corner value as whole units, minutes and seconds (2I4, F6.2).
std::string hms(double value) {
    int units = 0, minutes = 0;
    double seconds = 0;
    midecompangd(value, units, minutes, seconds);
    return zfmt_string("(2I4,F6.2)", {units, minutes, seconds});
}

bool polygon_criterion(projection &p, karven_excl_criterion &c, int &code) {
    if (kurvo_poly_isnull()) {
        mimessage3("exclInList: No polygon defined !");
        code = 1;
        return false;
    }
    if (!make_matrix(p, code)) return false;
    const karven_mat3 m = p.matrix;
    c.removes = [m](std::size_t j, int &status) {
        if (karven_excl_skydip(j)) return false;
        double x = 0, y = 0;
        miabstooffd(m, karven_obslist.olxposcd[j], karven_obslist.olyposcd[j], x, y);
        const bool inside = miinsidepol(x * 3600, y * 3600);
        if (neighbour_missing()) status = 1;
        return inside;
    };
    c.report = [](std::int32_t n, bool refused) {
        mimessage3(karven_excl_head(n, refused) + " OBJECTS with POSITIONS within the polygon excluded");
    };
    c.refusal_code = 7;
    return true;
}

}  // namespace

bool karven_excl_box(const karven_excl_args &args, std::int32_t a, bool inside, karven_excl_criterion &c, int &code) {
    projection p;
    if (!centre_defined(p, code)) return false;
    const std::int32_t given = args.narg - a;
    if (given < 1) {
        if (inside) return polygon_criterion(p, c, code);
        mimessage3("exclInList: Box EXTENT not defined");
        code = 3;
        return false;
    }
    // Corners in arcseconds: BLC (larger x, smaller y), TRC (smaller x, larger y).
    double blcx = 0, blcy = 0, trcx = 0, trcy = 0;
    if (given == 1) {
        double e = 0;
        if (!args.real(a + 1, e, code)) return false;
        if (!(e > 1e-35)) {
            free_line({"exclInList: Box EXTENT =", e, " ?"});
            code = 4;
            return false;
        }
        blcx = e, blcy = -e, trcx = -e, trcy = e;
    } else if (given == 2) {
        double ex = 0, ey = 0;
        if (!args.real(a + 1, ex, code) || !args.real(a + 2, ey, code)) return false;
        if (ex < 0) {
            mimessage3("exclInList: RANGE in X < 0 ?!");
            code = 6;
            if (inside) return false;
        }
        if (ey < 0) {
            mimessage3("exclInList: RANGE in Y < 0 ?!");
            code = 7;
        }
        if (code != 0) return false;
        blcx = ex, blcy = -ey, trcx = -ex, trcy = ey;
    } else {
        if (!args.real(a + 1, blcx, code) || !args.real(a + 2, blcy, code) || !args.real(a + 3, trcx, code) ||
            !args.real(a + 4, trcy, code))
            return false;
    }
    if (!make_matrix(p, code)) return false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    miofftoabsd(p.matrix, blcx / 3600, blcy / 3600, x1, y1);
    miofftoabsd(p.matrix, trcx / 3600, trcy / 3600, x2, y2);
    const double hours = p.system == 1 ? 15 : 1;
    const std::array<std::string, 4> corner{hms(x1 / hours), hms(x2 / hours), hms(y1), hms(y2)};
    if (neighbour_missing()) {
        code = 1;
        return false;
    }
    if (inside) {
        c.removes = [=](std::size_t j, int &) {
            const double x = karven_obslist.olxposcd[j], y = karven_obslist.olyposcd[j];
            return !karven_excl_skydip(j) && !(x >= x1 || x <= x2 || y <= y1 || y >= y2);
        };
        c.report = [corner](std::int32_t n, bool refused) {
            const std::string xs = corner[0] + " to" + corner[1], ys = corner[2] + " to" + corner[3];
            if (refused) {
                mimessage3("exclInList: No OBJECTS with POSITIONS outside" + xs + " in X");
                mimessage3("            and" + ys + " in Y excluded");
            } else {
                mimessage3(karven_excl_head(n, false) + " OBJECTS with POSITIONS outside" + xs);
                mimessage3("            in X and" + ys + " in Y excluded");
            }
        };
    } else {
        c.removes = [=](std::size_t j, int &) {
            const double x = karven_obslist.olxposcd[j], y = karven_obslist.olyposcd[j];
            return !karven_excl_skydip(j) && !(x2 <= x && x <= x1 && y1 <= y && y <= y2);
        };
        c.report = [corner](std::int32_t n, bool refused) {
            const std::string xs = corner[0] + " to" + corner[1], ys = corner[2] + " to" + corner[3];
            mimessage3(karven_excl_head(n, refused) + " OBJECTS with POSITIONS outside" + xs);
            mimessage3((refused ? "            in X and" : "           in X and") + ys + " in Y excluded");
        };
    }
    c.refusal_code = 7;
    return true;
}

bool karven_excl_ha(const karven_excl_args &args, std::int32_t a, karven_excl_criterion &c, int &code) {
    const std::int32_t given = args.narg - a;
    if (given < 1) {
        mimessage3("exclInList: HA RANGE not defined");
        code = 3;
        return false;
    }
    double h = 0, t = 0;
    if (!args.real(a + 1, h, code)) return false;
    if (given < 2) {
        mimessage3("exclInList: LST not defined");
        code = 3;
        return false;
    }
    std::string word;
    if (!args.keyword(a + 2, word, code)) return false;
    if (word.substr(0, 2) != "ST" && word.substr(0, 2) != "LS") {
        mimessage3("exclInList: Don't understand: " + word);
        code = 4;
        return false;
    }
    if (!args.real(a + 3, t, code)) return false;
    const double hd = h * 15, td = t * 15;
    // The entries within the hour angle of the sidereal time go (those SELECT HA keeps).
    c.removes = [hd, td](std::size_t j, int &) {
        return !karven_excl_skydip(j) && std::abs(karven_obslist.olxposcd[j] - td) <= hd;
    };
    c.report = [h, t](std::int32_t n, bool refused) {
        mimessage3(karven_excl_head(n, refused) + " OBJECTS within HA " + zfmt_string("(F6.3)", {h}) + " outside LST" +
                   zfmt_string("(F6.3)", {t}) + " excluded");
    };
    c.refusal_code = 7;
    return true;
}

namespace {

enum class rms_method { mean, list, median, ps };

// Reads the file of entry j into the data buffers; status non-zero on failure (reported).
void read_entry(std::size_t j, int &status) {
    auto &d = karven_defs;
    const std::string_view text = karven_obslist.olfnin[j].view();
    int first = 0, last = 0, st = 0;
    migetword(text, first, last, st);
    if (st != 0) {
        mimessage3("exclInList: ERROR in input name #" + zfmt_string("(I5)", {static_cast<int>(j + 1)}));
        status = st;
        return;
    }
    const std::string_view name = text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
    d.fnin = name;
    d.lfnin = static_cast<std::int32_t>(name.size());
    mimessage3("exclInList: Reading " + std::string(name));
    int ff = first, fl = last, format = -1;
    std::array<char, 6> format_text{};
    std::int32_t fst = 0;
    migetdff2(text, ff, fl, format, format_text, fst);
    if (fst != 0) {
        status = fst;
        return;
    }
    karven_reaopt.nrfin = format;
    std::string path;
    int path_length = 0, pst = 0;
    miaddirn(d.dnin.view(), d.ldnin, text, first, last, path, path_length, pst);
    if (pst != 0) {
        status = pst;
        return;
    }
    d.fnop = path;
    d.lfnop = path_length;
    const int unit = karven_lun.lunin;
    if (format != 16) {
        int ost = 0;
        miopfile(unit, format, 1, path, 1, path_length, ost);
        if (ost != 0) {
            status = ost;
            return;
        }
    }
    auto &r = karven_reaopt;
    r.nriz1 = r.nriz2 = 0;
    karven_febe.lfnrpp = 0;
    r.corrproj = 0;
    r.corrjd = r.corrhpbw = r.corrrms = r.corrwob = false;
    r.nrphase = r.nrdcphase = r.nsubscansdef = 0;
    r.appffjd = false;
    r.chkeltr = false;
    r.nrsort = 0;
    r.ignorelster = false;
    r.timefmt = 0;
    r.plot = r.plpaus = false;
    r.correl = 0;
    r.apprpp = r.chkdaps = r.chksync = r.chkexpi = r.prmes = r.doplace = r.dozig = true;
    r.eleoffd = 0;
    int rst = 0;
    mireadat(rst);
    int cst = 0;
    if (format == 16)
        mifitsclose(unit, cst);
    else
        cst = zib_close_one(unit);
    if (rst != 0 || cst != 0) {
        status = rst != 0 ? rst : cst;
        return;
    }
    d.irdat = 1;
}

// The rms of the data just read.
void data_rms(rms_method method, double bins, std::size_t j, double &rms, int &status) {
    const auto &rg = karven_dasrg;
    const auto &d = karven_defs;
    const std::span<const double> data(rg.rgs8.data(), std::min<std::size_t>(rg.rgs8.size(), static_cast<std::size_t>(std::max(rg.dimrg, 0))));
    double level = 0;
    switch (method) {
    case rms_method::list: rms = karven_obslist.olrms[j]; return;
    case rms_method::median:
        mirmsnmerg(data, d.lhead, rg.nx, rg.ny, rg.nprp, d.bvmn, d.bvmx, 1, 1, false, 0, 0, 0, rms, level, status);
        return;
    case rms_method::ps:
        mirmsnpsrg(data, d.lhead, rg.nx, rg.ny, rg.nprp, d.bvmn, d.bvmx, 1, 1, bins, false, 0, 0, 0, rms, level, status);
        return;
    case rms_method::mean: break;
    }
    // The mean of the pixels' rms values, each pixel's block read only where the data hold it.
    double sum = 0, last = 0;
    int used = 0;
    const std::int64_t block = rg.nprp;
    for (std::int32_t k = 1; k <= karven_febe.nasrps; ++k) {
        const std::int64_t offset = d.lhead + (k - 1) * block;
        if (block < 1 || offset < 0 || offset + block > static_cast<std::int64_t>(data.size())) break;
        double mean = 0, r = 0;
        int flag = 0;
        mimeanrms3(data, offset, block, d.bvmn, d.bvmx, mean, r, flag);
        if (flag != 0) {
            status = flag;
            return;
        }
        last = r;
        if (!std::isnan(r) && r >= 1e-35) {
            sum += r;
            ++used;
        }
    }
    rms = used > 0 ? sum / used : last;
}

}  // namespace

bool karven_excl_rms(const karven_excl_args &args, std::int32_t a, karven_excl_criterion &c, int &code) {
    if (args.narg - a < 1) {
        mimessage3("exclInList: Exclude RMS < or > ?");
        code = 1;
        return false;
    }
    std::string sign;
    if (!args.keyword(a + 1, sign, code)) return false;
    if (sign != "<" && sign != ">") {
        mimessage3("exclInList: Don't understand: " + sign);
        code = 1;
        return false;
    }
    double threshold = 0, bins = 0;
    if (!args.real(a + 2, threshold, code)) return false;
    bool list = false, median = false, ps = false;
    for (std::int32_t k = a + 3; k <= args.narg; ++k) {
        std::string word;
        if (!args.keyword(k, word, code)) return false;
        const char first = word.empty() ? ' ' : word[0];
        if (first == 'L') {
            list = true;
        } else if (first == 'M') {
            median = true;
        } else if (first == 'P') {
            ps = true;
        } else if (first == 'B' || first == 'W') {
            if (!args.real(++k, bins, code)) return false;
        } else {
            mimessage3("exclInList: Don't understand: " + word);
            code = 1;
            return false;
        }
    }
    const rms_method method = list     ? rms_method::list
                              : median ? rms_method::median
                              : ps     ? rms_method::ps
                                       : rms_method::mean;
    const bool below = sign == "<";
    c.start = [sign, threshold, bins] {
        mimessage3("exclInList: Excluding data with rms " + sign + zfmt_string("(1PE15.7)", {threshold}) +
                   " using PS method with bins" + zfmt_string("(1PE15.7)", {bins}));
    };
    c.removes = [method, bins, below, threshold](std::size_t j, int &status) {
        read_entry(j, status);
        if (status != 0) return false;
        double rms = 0;
        data_rms(method, bins, j, rms, status);
        if (status != 0) return false;
        free_line({"exclInList: <rms>", rms});
        if (std::isnan(rms)) return true;
        return below ? rms <= threshold : rms >= threshold;
    };
    c.report = [sign, threshold](std::int32_t n, bool refused) {
        mimessage3(karven_excl_head(n, refused) + " OBJECTS with RMS " + sign + " " +
                   zfmt_string("(1PE15.7)", {threshold}) + " excluded");
    };
    c.refusal_code = 7;
    return true;
}
