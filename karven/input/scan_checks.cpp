// Checks of a raw scan's samples: synchronisation with the traces, tracking
// errors, blanking of records and masked subscans, and the midnight check.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "karven/analysis/automatic_pause.h"
#include "karven/analysis/coordinate_error_files.h"
#include "karven/analysis/trace_errors.h"
#include "karven/buffers/midnight.h"
#include "karven/calibration/rec_febe.h"
#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/plots/plot_lines.h"
#include "plotting/kernel/interface.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_dmask.h"
#include "karven/core/rec_status.h"
#include "karven/core/rec_telescopes.h"
#include "karven/core/rec_verbose.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rawscan_reader.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/rec_trerrstat.h"
#include "karven/input/traces.h"
#include "karven/input/traces_support.h"
#include "system/lun.h"

namespace {

bool skydip_or_calibration() { return karven_tdhea.nrobstype == 1 || karven_tdhea.nrobstype == 6; }

// The largest sample count of the subscans; 0 when none has samples.
int longest_subscan() {
    const auto &s = karven_subspar;
    int m = 0;
    for (int i = 0; i < s.nosubscans; ++i)
        m = std::max(m, s.nofsig[static_cast<std::size_t>(i)]);
    return m;
}

bool blanked(double v) { return v >= karven_defs.bvmn && v <= karven_defs.bvmx; }

} // namespace

void michkdatsync(std::span<const double> times, std::span<double> x, std::span<double> y, std::span<double> az,
                  std::span<double> el, std::int32_t nd, std::int32_t ndrp, int &status) {
    const auto &o = karven_reaopt;
    if (!o.chksync || skydip_or_calibration()) return;
    if (nd < 1 || ndrp < 1) {
        mimessage3("chkDatSync: No data so far");
        return;
    }
    const auto &s = karven_subspar;
    const int longest = longest_subscan();
    if (s.nosubscans < 1 || longest < 1) {
        mimessage3("chkDatSync: Subscan structure unknown !");
        status = 1;
        return;
    }
    std::vector<double> wt, fit;
    if (!karven_alloc(wt, longest)) {
        mimessage3("chkDatSync: Can't allocate WT ->");
        mimessage3("            Can't check the LST");
        status = karven_alloc_failure;
        return;
    }
    if (!karven_alloc(fit, longest)) {
        mimessage3("chkDatSync: Can't allocate FIT buffer ->");
        mimessage3("            Can't check the coordinates");
        status = karven_alloc_failure;
        return;
    }
    karven_dmask.cooerrwten = false;
    karven_dmask.fninerrwten = false;
    const bool tel1 = karven_telescopes.nrtel == 1;
    const double lim_ae = tel1 ? 10.0 : 3.0, lim_xy = tel1 ? 10.0 : 1.5;
    const std::string_view type = karven_tdhea.obstype.trimmed();
    const bool pattern = type == "DIY" || type == "LISSAJOUS";
    std::size_t i0 = 0;
    for (int sub = 1; sub <= s.nosubscans; ++sub) {
        const auto j = static_cast<std::size_t>(sub - 1);
        const int ns = s.nofsig[j];
        if (ns < 1) {
            mimessage3("chkDatSync: No signals in subscan " + std::to_string(sub) +
                       (sub == s.nsubscans ? " (last)" : ""));
            continue;
        }
        if (karven_daps.nassu[j] < 1 || karven_daps.nafsu[j] < 1) {
            mimessage3("chkDatSync: No slow or fast traces in subscan " + std::to_string(sub));
            i0 += static_cast<std::size_t>(ns);
            continue;
        }
        if (!pattern) {
            const auto t = times.subspan(i0);
            bool page = o.plpaus;
            int st = 0;
            miazerr(t, az.subspan(i0), wt, fit, ns, lim_ae, 1, sub, page, o.plpaus, st);
            page = o.plpaus;
            st = 0;
            mielerr(t, el.subspan(i0), wt, fit, ns, lim_ae, 1, sub, page, o.plpaus, st);
            if (!karven_coord.addedtracking) {
                st = 0;
                mixoferr(t, x.subspan(i0), fit, wt, ns, lim_xy, 1, sub, o.plpaus, o.plpaus, st);
                st = 0;
                miyoferr(t, y.subspan(i0), fit, wt, ns, lim_xy, 1, sub, o.plpaus, o.plpaus, st);
            }
        }
        i0 += static_cast<std::size_t>(ns);
    }
}

void mcchktrermes(int kind) {
    const std::string tag = "chkTrEr" + std::to_string(kind) + ": ";
    const auto &t = karven_trerrstat;
    auto &m = karven_dmask;
    const auto &df = karven_defs;
    const auto report = [&](std::int32_t count, const std::string &limit, const char *axis) {
        std::string line;
        if (count < 1) {
            line = tag + "All not blanked coordinates have " + axis + " tracking error <" + limit + " arcsec";
            mimessage3(line);
            return;
        }
        line = tag + "Masked " + std::to_string(count) + " coordinates with " + axis + " tracking error >" +
               limit + " arcsec";
        mimessage3(line);
        if (m.wrcooerr) {
            int st = 0;
            miopcooerr(df.fnin.view(), df.lfnin, st);
            karven_status.stat = st;
            if (st == 0) zib_write_record(m.luncooerr, line);
            if (m.wrfninerr) {
                st = 0;
                miopfninerr(df.fnin.view(), df.lfnin, st);
            }
        }
    };
    const std::string az = ombf::fmt("(F10.3)", {t.limittrazerras});
    report(m.ndmtraz, az.substr(std::min(az.size(), az.find_first_not_of(' '))), "azim");
    report(m.ndmtrel, free_real7(static_cast<float>(t.limittrelerras)), "elev");
}

void michktrer2(std::span<const double> times, std::span<double> x, std::span<double> y, std::span<double> az,
                std::span<double> el, std::int32_t pixels, int &status) {
    (void)pixels;
    const auto &o = karven_reaopt;
    if (!o.chktrerr || skydip_or_calibration()) return;
    mitrerstat2(status);
    if (status != 0) return;
    const std::string tag = "chkTrEr2: ";
    if (!o.readsig) {
        mimessage3(tag + "Signals not read in => cannot check the tracking for backend signals");
        return;
    }
    if (karven_coord.addedtracking) {
        mimessage3(tag + "Tracking deviation applied => no check of tracking for backend signals");
        return;
    }
    const auto &d = karven_daps;
    double elmax = -1.0;
    for (int k = 0; k < d.naf; ++k) {
        const double v = d.afel[static_cast<std::size_t>(k)];
        if (!blanked(v)) elmax = std::max(elmax, v);
    }
    if (!(elmax > 1.0)) {
        mimessage3(tag + "Elevation < 1 deg -> wont check the tracking for backend signals");
        return;
    }
    const auto &s = karven_subspar;
    const int longest = longest_subscan();
    if (s.nosubscans < 1 || longest < 1) {
        mimessage3(tag + "SubScan structure of signals unknown !");
        status = 1;
        return;
    }
    std::vector<double> work;
    if (!karven_alloc(work, longest)) {
        mimessage3(tag + "Can't allocate WORK -> can't mask signals if tracking > limit !");
        status = karven_alloc_failure;
        return;
    }
    auto &t = karven_trerrstat;
    if (t.settrerras > 0.0) {
        t.limittrazerras = t.limittrelerras = t.settrerras;
    } else {
        t.mxtrerras = karven_telescopes.nrtel == 1 ? 10.0 : 3.0;
        t.limittrazerras = t.limittrelerras = t.mxtrerras;
    }
    auto &m = karven_dmask;
    const bool focus = karven_tdhea.nrobstype == 5;
    const double bv = karven_defs.blankv;
    std::int64_t total = 0, i0 = 0;
    for (int sub = 1; sub <= s.nosubscans; ++sub) {
        const auto j = static_cast<std::size_t>(sub - 1);
        const int ns = s.nofsig[j], nf = d.nafsu[j];
        total += std::max(0, ns);
        if (ns < 1 || nf < 1) {
            i0 += std::max(0, ns);
            continue;
        }
        const auto axis = [&](const std::vector<double> &err, int code, double limit, std::span<double> off,
                              std::span<double> ang, std::int32_t &count) {
            std::fill(work.begin(), work.begin() + ns, 0.0);
            int st = 0;
            miintr2daps(d.aft, err, times.subspan(static_cast<std::size_t>(i0)), work, d.lafheadsu[j], nf, 0, ns, code,
                        1.0, 0.0, limit, st);
            if (st != 0) {
                mimessage3(tag + "for nrDAP=" + std::to_string(code));
                status = st;
                return false;
            }
            for (int k = 0; k < ns; ++k) {
                if (work[static_cast<std::size_t>(k)] == 0.0) continue;
                ++count;
                const auto r = static_cast<std::size_t>(i0 + k);
                if (!focus) off[r] = bv;
                ang[r] = bv;
            }
            return true;
        };
        if (!axis(d.aftraz, 6, t.limittrazerras, x, az, m.ndmtraz)) return;
        if (!axis(d.aftrel, 7, t.limittrelerras, y, el, m.ndmtrel)) return;
        i0 += ns;
    }
    if (total > 0) {
        m.percdmtraz = 100.0f * static_cast<float>(m.ndmtraz) / static_cast<float>(total);
        m.percdmtrel = 100.0f * static_cast<float>(m.ndmtrel) / static_cast<float>(total);
    }
    mcchktrermes(2);
}

void mimasksig(std::span<const double> x, std::span<const double> y, std::span<const double> az,
               std::span<const double> el, std::span<double> signals, std::int32_t nz, std::int32_t nurps,
               std::int32_t nd, double blankv, double bvmn, double bvmx, bool contdata) {
    auto &m = karven_dmask;
    m.percdm = 0.0f;
    m.ndm = 0;
    const auto in = [&](double v) { return v >= bvmn && v <= bvmx; };
    const auto flagged = [&](std::int64_t pos) {
        const auto p = static_cast<std::size_t>(pos);
        return in(x[p]) || in(y[p]) || in(az[p]) || in(el[p]);
    };
    const std::int64_t ndrp = static_cast<std::int64_t>(std::max(1, nz)) * nd;
    if (contdata) {
        if (nz > 2 || nd < 1) return;
        if (nz <= 1) {
            for (std::int64_t r = 0; r < nd; ++r) {
                if (!flagged(r)) continue;
                for (int p = 0; p < nurps; ++p)
                    signals[static_cast<std::size_t>(p * ndrp + r)] = blankv;
                ++m.ndm;
            }
        } else {
            for (int ph = 0; ph < 2; ++ph) {
                for (std::int64_t r = 0; r < nd; ++r) {
                    if (!flagged(ph * nd + r)) continue;
                    m.ndm += flagged((1 - ph) * nd + r) ? 1 : 2;
                    for (int p = 0; p < nurps; ++p) {
                        signals[static_cast<std::size_t>(p * ndrp + r)] = blankv;
                        signals[static_cast<std::size_t>(p * ndrp + nd + r)] = blankv;
                    }
                }
            }
        }
    } else {
        if (nurps > 1) {
            mimessage3("maskSig: Can't prozess >1 receivers for spectr. data");
            return;
        }
        const std::int64_t nc = std::max(1, nz);
        for (std::int64_t r = 0; r < nd; ++r) {
            if (!flagged(r)) continue;
            for (std::int64_t c = 0; c < nc; ++c)
                signals[static_cast<std::size_t>(r * nc + c)] = blankv;
            ++m.ndm;
        }
    }
    if (m.ndm > 0) {
        mimessage3("maskSig: " + std::to_string(m.ndm) + " records blanked (from in total " + std::to_string(nd) +
                   ")");
        m.percdm = 100.0f * static_cast<float>(m.ndm) / (static_cast<float>(std::max(1, nz)) * static_cast<float>(nd));
    }
}

void mimasksubsc(std::span<double> x, std::span<double> y, std::span<double> signals, std::span<double> st,
                 std::span<double> az, std::span<double> el, std::int32_t nz, std::int32_t nd, std::int32_t ndrp,
                 std::int32_t nzm1, double blankv) {
    (void)nzm1;
    auto &s = karven_subspar;
    const auto &h = karven_tdhea;
    const bool map = h.nrobstype == 4 || h.nrobstype == 9;
    const int nos = s.nosubscans;
    const auto masks = [&](int n) {
        int c = 0;
        for (int k = 0; k < s.nmasksubscans; ++k)
            if (s.imasksubscans[static_cast<std::size_t>(k)] == n) ++c;
        return c;
    };
    const auto blank = [&](std::span<double> v, std::int64_t from, std::int64_t count) {
        for (std::int64_t k = 0; k < count; ++k)
            if (static_cast<std::size_t>(from + k) < v.size()) v[static_cast<std::size_t>(from + k)] = blankv;
    };
    std::vector<std::int64_t> offset(static_cast<std::size_t>(std::max(0, nos)));
    std::int64_t o = 0;
    for (int j = 0; j < nos; ++j) {
        offset[static_cast<std::size_t>(j)] = o;
        o += s.nofsig[static_cast<std::size_t>(j)];
    }
    for (int j = 1; j <= nos; ++j) {
        const auto i = static_cast<std::size_t>(j - 1);
        s.subscan = j;
        const int n = s.nrsubscn[i];
        const std::int64_t c = s.nofsig[i], off = offset[i];
        for (int rep = masks(n); rep > 0; --rep) {
            if (map) {
                const double sign = (n - 1) % 2 == 0 ? 1.0 : -1.0;
                s.x1[i] = h.oazas * sign;
                s.x2[i] = s.x1[i] + karven_sr.wobbpers * h.vazass * static_cast<double>(c) * sign;
                s.y1[i] = s.y2[i] = h.oelas + h.yincas * (n - 1);
            }
            for (auto v : {x, y, signals, st, az, el})
                blank(v, off, c);
        }
    }
    if (nz > 1) {
        if (map)
            for (int ph = 1; ph < nz; ++ph)
                for (int j = 0; j < nos; ++j) {
                    const auto a = static_cast<std::size_t>(j), b = static_cast<std::size_t>(j + ph * nos);
                    if (b >= s.x1.size()) break;
                    s.x1[b] = s.x1[a];
                    s.x2[b] = s.x2[a];
                    s.y1[b] = s.y1[a];
                    s.y2[b] = s.y2[a];
                }
        for (int ph = 1; ph < nz; ++ph)
            for (int j = 0; j < nos; ++j)
                if (masks(s.nrsubscn[static_cast<std::size_t>(j)]) > 0)
                    for (auto v : {x, y, signals, st, az, el})
                        blank(v, static_cast<std::int64_t>(ph) * nd + offset[static_cast<std::size_t>(j)],
                              s.nofsig[static_cast<std::size_t>(j)]);
    }
    const int nurps = karven_febe.nurps;
    for (int p = 2; p <= nurps; ++p)
        for (int ph = 0; ph < std::max(1, nz); ++ph)
            for (int j = 0; j < nos; ++j)
                if (masks(s.nrsubscn[static_cast<std::size_t>(j)]) > 0)
                    for (auto v : {x, y, signals})
                        blank(v,
                              static_cast<std::int64_t>(p - 1) * ndrp + static_cast<std::int64_t>(ph) * nd +
                                  offset[static_cast<std::size_t>(j)],
                              s.nofsig[static_cast<std::size_t>(j)]);
}

void mcmidnightchk(std::int32_t nd, double blankv, double blankt, bool slow, bool fast, int &status) {
    const int incoming = status;
    if (!karven_reaopt.readsig) return;
    auto &ts = karven_dasts;
    if (karven_verbose.verboselevel == 4) {
        karven_grl("CLEAR DIR");
        karven_pending("miplhv5");
        karven_gr1("DRA TEX 0 -2 \"records\" 5 0.0 /CHAR 2");
        karven_gr1("DRA TEX -4 0 \"tsST8\" 5 90.0 /CHAR 4");
        mipautokurvo2("midnightchk>");
    }
    bool jump = false;
    int st = 0;
    mcmidnight2(ts.tsst8, 0, nd, blankv, blankt, true, true, jump, st);
    if (st != 0) {
        mimessage3("midnightChk: ERROR ! LST check for data failed");
        status = st;
        return;
    }
    if (!jump) return;
    int last = 0;
    auto &s = karven_subspar;
    bool failed = false;
    for (auto *v : {&s.ct2, &s.ct1, &s.t2, &s.t1}) {
        st = 0;
        mcmidnight1(*v, 0, s.nosubscans, blankv, blankt, true, jump, st);
        if (st != 0) {
            failed = true;
            last = st;
        }
    }
    if (failed) mimessage3("midnightChk: ERROR ! LST check for subscans failed");
    auto &d = karven_daps;
    const auto one = [&](std::vector<double> &v, int n, const char *what) {
        st = 0;
        mcmidnight1(v, 0, n, blankv, blankt, true, jump, st);
        if (st != 0) {
            mimessage3(std::string("midnightChk: ERROR ! LST check for ") + what + " failed");
            last = st;
        }
    };
    if (slow) one(d.ast, d.nas, "DAPs 1");
    if (!d.aslst.empty()) one(d.aslst, d.nas, "AsLST");
    if (fast) one(d.aft, d.naf, "DAPs 2");
    status = last != 0 ? last : incoming;
}
