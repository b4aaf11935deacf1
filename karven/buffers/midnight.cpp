// Midnight jumps of UT and LST series.
#include "karven/buffers/midnight.h"

#include <fstream>
#include <string>

#include "karven/analysis/automatic_pause.h"
#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/plots/plot_lines.h"
#include "plotting/kernel/interface.h"
#include "karven/core/privileged.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_verbose.h"
#include "system/format.h"

namespace {

// The input file's base name: its last path component, so that the times
// file always lands in the current directory.
std::string base_name() {
    std::string name(karven_trim(karven_defs.fnin.view()));
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    return name;
}

std::string list_directed(std::initializer_list<zfmt_item> items) { return zfmt_string("*", items); }

// The incoming times, once per call, before any of them changes.
struct times_file {
    bool written = false;
    void write(std::span<const double> t, int off, int n) {
        if (written) return;
        written = true;
        const std::string name = base_name() + ".tOrig";
        mimessage3("midnight2: Times to " + name);
        std::ofstream out(name, std::ios::trunc);
        for (int k = off + 2; k <= off + n; ++k)
            out << list_directed({k, t[static_cast<std::size_t>(k - 1)]}) << '\n';
    }
};

} // namespace

void mcmidnight2(std::span<double> t, int off, int n, double blankv, double blankt, bool lst, bool report,
                 bool &jump, int &status) {
    (void)blankv;
    (void)blankt;
    const std::string kind = lst ? "LST" : "UT";
    if (n < 1) {
        mimessage3("midnight2: ERROR ! Have no data");
        status = 1;
        return;
    }
    const auto at = [&](int j) -> double & { return t[static_cast<std::size_t>(j - 1)]; };
    if (n == 1 || at(off + n) > at(off + 1)) return;
    if (n == 2) {
        at(off + 2) += 86400.0;
        jump = true;
        return;
    }
    const bool privileged = karven_privileged_user(1);
    times_file file;
    const auto detail = [&](const char *head, int j) {
        return list_directed({std::string(head) + kind + " #" + std::to_string(j - 1), at(j - 1),
                              "#" + std::to_string(j), at(j)});
    };
    for (int j = off + 2; j <= off + n; ++j) {
        const double a = at(j - 1), b = at(j);
        if (a < 0.0 || b < 0.0) {
            mimessage3("midnight2: " + kind + " can't be negative !");
            mimessage3(zfmt_string("(2(A,F10.3))", {"           " + kind + " #" + std::to_string(j - 1), a,
                                                    "#" + std::to_string(j), b}));
            file.write(t, off, n);
            if (!privileged) {
                status = 2;
                return;
            }
        } else if (a > 86400.0 || b > 86400.0) {
            mimessage3("midnight2: " + kind + " can't be > 24 h !");
            mimessage3(detail("          ", j));
            file.write(t, off, n);
            if (!privileged) {
                status = 3;
                return;
            }
            if (a > 86400.0) at(j - 1) = a - 86400.0;
            if (b > 86400.0) at(j) = b - 86400.0;
        }
    }
    for (int j = off + 2; j <= off + n; ++j) {
        if (at(j - 1) > 86300.0 && at(j) < at(j - 1)) {
            file.write(t, off, n);
            for (int k = j; k <= off + n; ++k)
                at(k) += 86400.0;
            jump = true;
            if (report) mimessage3("midnight2: " + kind + " midnight jump corrected");
            if (karven_verbose.verboselevel == 4) {
                karven_grl("CLEAR DIR");
                karven_pending("miplhv5");
                karven_gr1("DRA TEX 0 -2 \"records\" 5 0.0 /CHAR 2");
                karven_gr1("DRA TEX -4.8 0 \"" + kind + " [sec]\" 5 90.0 /CHARACTER 4");
                karven_gr1("DRA TEX 0 0.2 " + base_name() + " 8 0.0 /BOX 8");
                mipautokurvo2("midnight2_4>");
            }
            break;
        }
    }
    for (int j = off + 2; j <= off + n; ++j) {
        if (at(j) < at(j - 1)) {
            mimessage3("midnight2: SERIOUS " + kind + " problem !");
            mimessage3(detail("          ", j));
            if (!privileged) {
                status = 4;
                return;
            }
        }
    }
}

void mcmidnight1(std::span<double> t, int off, int n, double blankv, double blankt, bool lst, bool jump,
                 int &status) {
    (void)blankv;
    (void)blankt;
    (void)lst;
    if (n < 1) {
        mimessage3("midnight1: ERROR ! Have no data !");
        status = 1;
        return;
    }
    if (!jump) return;
    for (int k = off + 1; k <= off + n; ++k)
        if (t[static_cast<std::size_t>(k - 1)] < 82800.0) t[static_cast<std::size_t>(k - 1)] += 86400.0;
}
