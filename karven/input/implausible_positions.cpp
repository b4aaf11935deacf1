// Azimuths and elevations that the telescope cannot have reached: reported,
// plotted, optionally replaced by the blanking value.
#include <cmath>
#include <string>

#include "karven/core/message.h"
#include "karven/plots/plot_lines.h"
#include "plotting/kernel/interface.h"
#include "karven/core/rec_dev.h"
#include "karven/core/rec_telazellim.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/traces.h"
#include "karven/input/traces_support.h"
#include "karven/plots/data_plots.h"

namespace {

struct axis {
    const char *prefix;  // "azCr: "
    const char *word;    // AZIMUTH
    double low, high;
    bool mask_low_equal; // masking also replaces a value equal to the lower limit
    const char *pen;
    const char *label;
    const char *banner_row; // "DRA TEXT 0 5 "
};

void check(const axis &a, std::span<const double> t, std::span<double> v, int lhead, int n, int kind,
           double factor, int subscan, double blankv, double blankt, int mask, bool &clear_plot, int &status) {
    const std::string p = a.prefix, w = a.word;
    if (n < 2) {
        mimessage3(p + "Only " + free_format({n}) + " " + w + " values");
        status = 1;
        return;
    }
    const char *qual = kind == 1 ? "commanded " : kind == 2 ? "actual " : "";
    const int width = kind == 1 ? 6 : 8;
    const std::string iform = "(A,I" + std::to_string(width) + ")";
    std::int64_t count = 0;
    bool crazy = false;
    if (kind >= 1 && kind <= 3) {
        for (int i = lhead + 1; i <= lhead + n; ++i) {
            const double x = v[static_cast<std::size_t>(i - 1)];
            std::string line;
            if (std::fabs(x - blankv) < blankt) {
                line = ombf::fmt(iform, {p + "Masked " + qual + w + " of dump #", i});
            } else if (x < a.low || x > a.high) {
                crazy = true;
                line = ombf::fmt(iform, {p + "Crazy " + qual + w + " (" + free_format({x * factor}) + " deg), dump #",
                                         i});
            } else {
                continue;
            }
            ++count;
            if (subscan > 0) line += ombf::fmt("(A,I4)", {" in subScan", subscan});
            line += " !";
            mimessage_term(line);
            mimessage_mes(line);
        }
    }
    if (crazy && karven_dev.idev > 0) {
        if (clear_plot) {
            karven_grl("CLEAR DIR");
            clear_plot = false;
        }
        karven_gr1("PEN /DEFAULT");
        karven_gr1(a.pen);
        karven_gr1("SET CHARA 0.6");
        miplcov6(t, v, lhead, n, blankv, blankt);
        karven_gr1(a.label);
        karven_gr1("DRAW TEXT 0 -1.5 \"LST [sec]\" 5 0.0 /BOX 2");
        karven_gr1("DRAW TEXT 0 .2 \"" + karven_plot_text(karven_tdhea.title.view()) + "\" 8 0. /BOX 8");
        gr_error();
        karven_gr1("PEN /WEIGHT 5");
        karven_gr1("SET CHARA 2.0");
        if (subscan <= 0)
            karven_gr1(std::string(a.banner_row) + "\"Crazy " + w + " !\" 5 0. /BOX 5");
        else
            karven_gr1(ombf::fmt("(A,I3,A)",
                               {std::string(a.banner_row) + "\"Crazy " + w + " in subScan", subscan, "!\" 5 0. /BOX 5"}));
        karven_gr1("PEN /DEFAULT");
        karven_gr1("SET CHARA 0.6");
        if (subscan > 0 && subscan <= karven_max_subscans) {
            const auto k = static_cast<std::size_t>(subscan - 1);
            const double marks[2] = {karven_subspar.t1[k], karven_subspar.t2[k]};
            for (int m = 0; m < 2; ++m) {
                karven_gr1(m == 0 ? "PEN 1" : "PEN 2");
                karven_gr1(ombf::fmt("(A,E25.18,A)", {"DRA REL ", marks[m], " USER_YMIN /USER"}));
                gr_error();
                karven_gr1(ombf::fmt("(A,E25.18,A)", {"DRA LIN ", marks[m], " USER_YMAX /USER"}));
                gr_error();
            }
            karven_gr1("PEN /DEFAULT");
        }
    }
    if (count > 0) {
        const float percent = static_cast<float>(count) * 100.0f / static_cast<float>(n);
        mimessage3(p + free_format({percent}) + "% records with crazy " + qual + w);
    }
    if (crazy && mask == 1)
        for (int i = lhead + 1; i <= lhead + n; ++i) {
            double &x = v[static_cast<std::size_t>(i - 1)];
            if (x < a.low || (a.mask_low_equal && x == a.low) || x > a.high) x = blankv;
        }
    // At least one reported sample is needed to fail, also for a few samples.
    const auto limit = std::max<std::int64_t>(1, std::lround(static_cast<float>(n) * 0.1f));
    if (count >= limit) status = 1;
}

} // namespace

void miazcr(std::span<const double> t, std::span<double> v, int lhead, int n, int kind, double factor,
            int subscan, double blankv, double blankt, int mask, bool &clear_plot, bool, int &status) {
    const auto &l = karven_telazellim;
    check({"azCr: ", "AZIMUTH", l.telazmn, l.telazmx, false, "PEN /COL 1",
           "DRAW TEXT -2.5 0 \"azim [deg]\" 5 90.0 /BOX 4", "DRA TEXT 0 5 "},
          t, v, lhead, n, kind, factor, subscan, blankv, blankt, mask, clear_plot, status);
}

void mielcr(std::span<const double> t, std::span<double> v, int lhead, int n, int kind, double factor,
            int subscan, double blankv, double blankt, int mask, bool &clear_plot, bool, int &status) {
    const auto &l = karven_telazellim;
    check({"elCr: ", "ELEVATION", l.telelmn, l.telelmx, true, "PEN /COL 2",
           "DRAW TEXT -2.5 0 \"elev [deg]\" 5 90.0 /BOX 4", "DRA TEXT 0 4 "},
          t, v, lhead, n, kind, factor, subscan, blankv, blankt, mask, clear_plot, status);
}

std::string karven_plot_text(std::string_view text) {
    std::string s(text);
    for (char &c : s) {
        if (c == '"') c = '\'';
        else if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    }
    return s;
}
