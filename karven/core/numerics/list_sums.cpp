#include "karven/core/numerics/list_sums.h"

#include <algorithm>

#include "karven/buffers/normalisation4.h"
#include "karven/core/message.h"
#include "karven/core/numerics/report.h"
#include "karven/core/rec_obslist.h"
#include "karven/core/subdialog.h"
#include "karven/core/utils.h"
#include "karven/formats/map_read.h"
#include "karven/input/input_file.h"
#include "system/lun.h"

namespace {

constexpr int fits_format = 16;

void close_unless_fits(int unit, int format) {
    if (format != fits_format) zib_close_one(unit);
}

} // namespace

void miadwtrg4(std::span<const double> data, std::span<float> sums, std::span<float> weights, int &start, int offset,
               int n, double lower, double upper) {
    // Never beyond the arrays, whatever a later map's header claims.
    const long count = std::min<long>({n, static_cast<long>(data.size()) - start, static_cast<long>(sums.size()) - offset,
                                       static_cast<long>(weights.size()) - offset});
    for (long i = 0; i < count; ++i) {
        const double v = data[static_cast<std::size_t>(start + i)];
        if (!(v < lower || v > upper)) continue;
        weights[static_cast<std::size_t>(offset + i)] += 1.0f;
        sums[static_cast<std::size_t>(offset + i)] += static_cast<float>(v);
    }
    start += n;
}

void miadwtrg4ol(int lunin, int lunou, std::span<double> data, std::span<float> sums, std::span<float> weights,
                 std::string_view directory, int ldirectory, std::string &fnin, int &lfnin, std::string &fnou,
                 int &lfnou, int &nrfin, std::string &fkin, int &irdat, int &lhead, int &nx, int &ny, int &nz,
                 int &nrps, int &np, int &npt, double &blankv, double &blankt, double &bvmn, double &bvmx,
                 bool average, int &error) {
    const auto &list = karven_obslist;
    if (list.nobsin < 1) {
        mimessage3("adWtRG4ol: Input LIST is empty");
        error = 1;
        return;
    }
    mimessage3(average ? "adWtRG4ol: Calculating the AVERAGE of data in the INPUT LIST"
                       : "adWtRG4ol: Calculating the SUM of data in the INPUT LIST");
    const auto room = [&](std::span<float> v) { return static_cast<long>(v.size()) >= static_cast<long>(lhead) + npt; };
    int first_entry = 1;
    if (irdat >= 0) {
        if (!room(sums)) {
            mimessage3("adWtRG4ol: SIGNALS buffer too small");
            error = 2;
        }
        if (!room(weights)) {
            mimessage3("adWtRG4ol: WEIGHTS buffer too small");
            error = 3;
            return;
        }
        if (error != 0) return;
        for (int i = lhead; i < lhead + npt; ++i) {
            const double v = data[static_cast<std::size_t>(i)];
            const bool blanked = bvmn <= v && v <= bvmx;
            sums[static_cast<std::size_t>(i)] = blanked ? 0.0f : static_cast<float>(v);
            weights[static_cast<std::size_t>(i)] = blanked ? 0.0f : 1.0f;
        }
        first_entry = 2;
    }
    for (int h = first_entry; h <= list.nobsin; ++h) {
        const std::string entry(list.olfnin[static_cast<std::size_t>(h - 1)].view());
        int first = 0, last = 0, status = 0;
        migetword(entry, first, last, status);
        if (status != 0) {
            numerics_both("(A,I5)", {"adWtRG4ol: ERROR in input fName #", h});
            error = 4;
            return;
        }
        miaddirn(directory, ldirectory, entry, first, last, fnin, lfnin, error);
        if (error != 0) return;
        int format = 0, cfirst = 1, clast = lfnin;
        std::string kind;
        int &code = h == 1 ? nrfin : format;
        std::string &keyword = h == 1 ? fkin : kind;
        mifilin(lunin, lunou, fnin, lfnin, fnou, lfnou, code, keyword, true, false, fnin, cfirst, clast, error);
        if (error != 0) {
            close_unless_fits(lunin, code);
            return;
        }
        if (code < 2) {
            mimessage3("adWtRG4ol: Only miac, mibc and fits files are supported now");
            close_unless_fits(lunin, code);
            error = h == 1 ? 5 : 6;
            return;
        }
        int mhead = 0, mnx = 0, mny = 0, mnz = 0, mnrps = 0, mnp = 0;
        double mblankv = 0, mblankt = 0;
        if (h == 1) {
            mirearg18(data, lunin, code, lhead, nx, ny, nz, nrps, np, blankv, blankt, fnin, lfnin, error);
        } else {
            mirearg18(data, lunin, code, mhead, mnx, mny, mnz, mnrps, mnp, mblankv, mblankt, fnin, lfnin, error);
            if (error == 0 && (mnx != nx || mny != ny || mnz != nz || mnrps != nrps)) {
                mimessage3("adWtRG4ol: Data have different grid dimension !");
                close_unless_fits(lunin, code);
                error = 7;
                return;
            }
        }
        close_unless_fits(lunin, code);
        if (error != 0) return;
        irdat = 1;
        if (h == 1) {
            npt = nz * nrps * np;
            if (!room(sums)) {
                mimessage3("adWtRG4ol: SIGNALS buffer too small");
                error = 8;
            }
            if (!room(weights)) {
                mimessage3("adWtRG4ol: WEIGHTS buffer too small");
                error = 9;
            }
            if (error != 0) return;
            std::fill(sums.begin() + lhead, sums.begin() + lhead + npt, 0.0f);
            std::fill(weights.begin() + lhead, weights.begin() + lhead + npt, 0.0f);
            bvmn = blankv - blankt;
            bvmx = blankv + blankt;
            int start = lhead;
            miadwtrg4(data, sums, weights, start, lhead, npt, bvmn, bvmx);
        } else {
            int start = mhead;
            miadwtrg4(data, sums, weights, start, lhead, npt, mblankv - mblankt, mblankv + mblankt);
        }
    }
    if (average) {
        misnorm44(sums, weights, lhead, npt, static_cast<float>(blankv), 0.1f, true);
    } else {
        for (int i = lhead; i < lhead + npt; ++i)
            data[static_cast<std::size_t>(i)] = static_cast<double>(sums[static_cast<std::size_t>(i)]);
    }
}
