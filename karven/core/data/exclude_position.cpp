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
#include "karven/core/data/list_criteria.h"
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

using namespace karven_crit;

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
    const std::array<std::string, 4> corner{sexagesimal(x1 / hours), sexagesimal(x2 / hours), sexagesimal(y1), sexagesimal(y2)};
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


bool karven_excl_rms(const karven_excl_args &args, std::int32_t a, karven_excl_criterion &c, int &code) {
    rms_request q;
    if (!read_rms(args, a, "exclInList:", "Exclude RMS < or > ?", q, code)) return false;
    const std::string sign = q.sign;
    const double threshold = q.value, bins = q.bins;
    const rms_method method = q.method;
    const bool below = sign == "<";
    c.start = [sign, threshold, bins] {
        mimessage3("exclInList: Excluding data with rms " + sign + zfmt_string("(1PE15.7)", {threshold}) +
                   " using PS method with bins" + zfmt_string("(1PE15.7)", {bins}));
    };
    c.removes = [method, bins, below, threshold](std::size_t j, int &status) {
        read_entry(j, "exclInList:", status);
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
