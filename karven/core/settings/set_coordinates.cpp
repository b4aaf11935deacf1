// SET COORDINATES: the reference description of the map axes, and the
// sub-field reader.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/core/arguments.h"
#include "karven/core/map_axes.h"
#include "karven/core/message.h"
#include "karven/core/records.h"
#include "karven/core/settings/set_command.h"
#include "karven/core/settings/set_workers.h"
#include "karven/core/utils.h"
#include "karven/mapping/subfield.h"
#include "system/format.h"

namespace {

struct working {
    double xref, yref, zref, xval{}, yval{}, zval{}, xinc, yinc, zinc;
};

bool read_word(const std::string &line, int n, std::string &w, int &error) {
    bool e = false;
    int l = 0;
    zib_ke(line, 0, n, w, l, true, e);
    if (e) {
        error = 1;
        return false;
    }
    w.resize(static_cast<std::size_t>(std::max(0, l)));
    return true;
}

bool read_value(const std::string &line, int n, double &v, int &error) {
    bool e = false;
    zib_r8(line, 0, n, v, true, e);
    if (e) error = 1;
    return !e;
}

// The fit of the kind named ("GF" or "LF") after the word at index k; the
// index advances over a fit number or a word that follows. codes: none,
// several, no such fit.
bool fit_number(const std::string &line, bool gauss, int &k, int narg, const int (&codes)[3], std::int32_t &fit,
                int &error) {
    const auto &g = karven_glfits;
    const std::int32_t count = gauss ? g.nngfits : g.nnlfits;
    const std::int32_t latest = gauss ? g.ngfits : g.nlfits;
    auto latest_only = [&] {
        if (count < 1) {
            mimessage3(gauss ? "setCoor: No GAUSS FITS available" : "setCoor: No LORENTZ FITS available");
            error = codes[0];
            return false;
        }
        if (count > 1) {
            mimessage3(zfmt_string("(A,I5,A)", {"setCoor: Have", count,
                                                gauss ? " GFITS in total. You have to specify which one to use"
                                                      : " LFITS in total. You have to specify which one to use"}));
            error = codes[1];
            return false;
        }
        fit = latest;
        return true;
    };
    if (k >= narg) return latest_only();
    std::string next;
    if (!read_word(line, k + 1, next, error)) return false;
    ++k;
    if (!minumber(next)) return latest_only();
    std::int32_t n = 0;
    bool e = false;
    zib_i4(line, 0, k, n, true, e);
    if (e) {
        error = 1;
        return false;
    }
    if (n < 1 || n > latest || n > karven_max_fits) {
        mimessage3(zfmt_string("(A,I5,A)", {gauss ? "setCoor: GFIT #" : "setCoor: LFIT #", n, "does not exist !"}));
        error = codes[2];
        return false;
    }
    fit = n;
    return true;
}

} // namespace

void misetcoor(const std::string &line, int &error) {
    auto &d = karven_defs;
    auto &c = karven_coord;
    if (d.narg < 1) {
        mimessage3("setCoor: COORDINATES or KEYWORDS absent");
        error = 1;
        return;
    }
    working w{c.xref, c.yref, c.zref, 0.0, 0.0, 0.0, c.xincsy, c.yincsy, c.zinc};
    const int narg = d.narg;
    std::string word;
    if (narg < 2 || !read_word(line, 2, word, error)) {
        if (narg < 2) {
            mimessage3("setCoor: COORDINATES or KEYWORDS absent");
            error = 1;
        }
        return;
    }
    bool with_z = false;
    if (minumber(word)) {
        double *x[] = {&w.xref, &w.xval, &w.xinc, &w.yref, &w.yval, &w.yinc, &w.zref, &w.zval, &w.zinc};
        for (int i = 0; i < 6; ++i)
            if (!read_value(line, i + 2, *x[i], error)) return;
        if (narg > 7) {
            for (int i = 6; i < 9; ++i)
                if (!read_value(line, i + 2, *x[i], error)) return;
            with_z = true;
        }
    } else {
        with_z = true;
        const auto &g = karven_glfits;
        int k = 2;
        for (;;) {
            const std::string two = word.substr(0, 2);
            if (two == "AB") {
                c.kor = 1;
            } else if (two == "OF") {
                c.kor = 3;
            } else if (two == "RE" || two == "VA") {
                const bool ref = two == "RE";
                if (k >= narg) {
                    mimessage3(ref ? "setCoor: REFERENCE VALUE or KEYWORD absent"
                                   : "setCoor: OFFSET VALUE of KEYWORD absent");
                    error = 1;
                    return;
                }
                std::string what;
                if (!read_word(line, k + 1, what, error)) return;
                ++k;
                double &x = ref ? w.xref : w.xval;
                double &y = ref ? w.yref : w.yval;
                if (minumber(what)) {
                    if (!read_value(line, k, x, error) || !read_value(line, k + 1, y, error)) return;
                    ++k;
                } else if (what.starts_with("GF") || what.starts_with("LF")) {
                    const bool gauss = what.starts_with("GF");
                    const bool more = k < narg;
                    const int re_codes[3] = {11, 12, 13};
                    const int va_codes[3] = {14, 15, 16};
                    const int va_more[3] = {11, 12, 16};
                    std::int32_t fit = 0;
                    if (!fit_number(line, gauss, k, narg, ref ? re_codes : (more ? va_more : va_codes), fit, error))
                        return;
                    const auto i = static_cast<std::size_t>(fit - 1);
                    x = ref ? g.gfx0pix[i] : g.gfx0as[i];
                    y = ref ? g.gfy0pix[i] : g.gfy0as[i];
                } else {
                    mimessage3(std::string(ref ? "setCoor: Can't set COORDINATE REFERENCE using"
                                               : "setCoor: Can't set COORDINATE VALUE using") +
                               what);
                    error = 11;
                    return;
                }
            } else if (two == "PI") {
                if (!read_value(line, k + 1, w.xinc, error) || !read_value(line, k + 2, w.yinc, error)) return;
                k += 2;
                if (karven_dasrg.nz > 1) {
                    if (!read_value(line, k + 1, w.zinc, error)) return;
                    ++k;
                }
            } else if (two == "PR") {
                w.xval = c.xpro;
                w.yval = c.ypro;
                w.xref = c.xref;
                w.yref = c.yref;
                w.xinc = c.xincsy;
                w.yinc = c.yincsy;
            } else {
                mimessage3("setCoor: Unknown KEYWORD: " + word);
                error = 17;
                return;
            }
            if (k >= narg) break;
            if (!read_word(line, ++k, word, error)) return;
        }
    }
    c.xref = w.xref;
    c.xval = w.xval;
    c.xincsy = w.xinc;
    c.yref = w.yref;
    c.yval = w.yval;
    c.yincsy = w.yinc;
    if (with_z) {
        c.zref = w.zref;
        c.zval = w.zval;
        c.zinc = w.zinc;
    }
    if (c.isyst1 < 0 && c.isyst2 < 0) {
        if (c.xincsy < 0.0) {
            c.isyst1 = 1;
        } else if (c.xincsy > 0.0) {
            c.isyst1 = 2;
            c.isyst2 = 9;
        }
    }
    auto &m = karven_mnmx;
    const auto &r = karven_dasrg;
    misetsizpar3(c.isyst1, r.nx, r.ny, m.xmn, m.xmx, c.xinc, m.ymn, m.ymx, c.yinc, c.xleft, c.xright, c.xincsy,
                 c.ybottom, c.ytop, c.yincsy, c.xref, c.xval, c.yref, c.yval);
}

void misetsubfdim(int nx, int ny, std::int32_t &left, std::int32_t &bottom, std::int32_t &right, std::int32_t &top,
                  int option, int &index, const std::string &line, std::string_view text, int &error) {
    std::int32_t *v[] = {&left, &bottom, &right, &top};
    for (auto *p : v) {
        ++index;
        bool e = false;
        zib_i4(line, option, index, *p, true, e);
        if (e) {
            error = 999;
            return;
        }
    }
    michksubfdim(nx, ny, left, bottom, right, top, text, error);
}
