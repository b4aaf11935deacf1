// Retrievals of the water column and of the sky coupling: one damped
// Gauss-Newton iteration on a single factor (derivative step 0.02, damping
// 0.001 multiplied or divided by 10, at most 20 iterations).
#include <cmath>

#include "atmosphere/model/ATMSkyStatus.h"

namespace atm {

namespace {

constexpr double step = 0.02;
constexpr int max_iterations = 20;

struct FitStep {
    double beta = 0.0, alpha = 0.0, chi0 = 0.0;
    double s0 = 0.0; // the value compared with the new sigma
};

enum class FitEnd { converged, exhausted, no_slope };

// derivs(f) gives the step data at f; misfit(f') the new chi-square (and
// leaves the model's values at f' wherever the caller keeps them). The end
// is converged when |s0 - sqrt(chi1)| < tol.
template <class Derivs, class Misfit>
FitEnd damped_fit(double f, double tol, Derivs derivs, Misfit misfit, double &f_new, double &sigma) {
    double lambda = 0.001;
    f_new = f;
    sigma = 0.0;
    for (int iter = 1; iter <= max_iterations; ++iter) {
        const FitStep d = derivs(f);
        // A model that does not move with the factor gives no step.
        if (!(d.alpha != 0.0) || !std::isfinite(d.alpha)) return FitEnd::no_slope;
        double chi1 = 0.0;
        for (;;) {
            const double l = 1.0 / (1.0 + lambda);
            f_new = f + l * d.beta / d.alpha;
            if (f_new < 0.0) f_new = 0.9 * f;
            chi1 = misfit(f_new);
            if (std::fabs(d.chi0 - chi1) > 0.001 && d.chi0 < chi1 && lambda < 1e30) {
                lambda *= 10.0;
                continue;
            }
            break;
        }
        lambda /= 10.0;
        sigma = std::sqrt(chi1);
        if (std::fabs(d.s0 - sigma) < tol) return FitEnd::converged;
        if (iter == max_iterations) return FitEnd::exhausted;
        f = f_new;
    }
    return FitEnd::exhausted;
}

double reduced(double chi, std::size_t n) { return n >= 2 ? chi / static_cast<double>(n - 1) : chi; }

// The fits of a factor whose fit sigma should become zero: sigma_at(h) runs
// the inner retrievals at factor h and gives their sigma. Returns the last
// factor reached.
template <class Sigma> double zero_sigma_fit(double start, Sigma sigma_at) {
    auto derivs = [&](double h) {
        FitStep s;
        const double s0 = sigma_at(h);
        const double d = (sigma_at(h + step) - s0) / step;
        s.beta = -s0 * d;
        s.alpha = d * d;
        s.chi0 = s0 * s0;
        s.s0 = s0;
        return s;
    };
    auto misfit = [&](double h) {
        const double s = sigma_at(h);
        return s * s;
    };
    double h1 = start, sigma = 0.0;
    damped_fit(start, 0.01, derivs, misfit, h1, sigma);
    return h1;
}

} // namespace

// ---- model brightnesses -------------------------------------------------------------

double SkyStatus::channel_tebb(double f, unsigned int s, unsigned int i, double gain, double eta, double ts,
                               double m) {
    const double own = RT(f, eta, ts, m, s, i);
    if (gain >= 1.0) return own;
    const auto assoc = getAssocSpwId(s);
    // A double-sideband measurement whose window has no image window is
    // taken as single-sideband.
    if (assoc.empty()) return own;
    return gain * own + (1.0 - gain) * RT(f, eta, ts, m, assoc[0], i);
}

double SkyStatus::window_tebb(double f, unsigned int s, const std::vector<double> &w, double gain, double eta,
                              double ts, double m) {
    const unsigned int n = s < getNumSpectralWindow() ? numChan[s] : 0;
    double wsum = 0.0;
    for (unsigned int i = 0; i < n && i < w.size(); ++i)
        if (w[i] > 0.0) wsum += w[i];
    if (n == 0 || wsum == 0.0) return 0.0;
    double t = 0.0;
    for (unsigned int i = 0; i < n && i < w.size(); ++i)
        if (w[i] > 0.0) t += channel_tebb(f, s, i, gain, eta, ts, m) * w[i] / wsum;
    return t;
}

SkyStatus::Weights SkyStatus::unit_weights(const Windows &spw) {
    Weights w;
    for (unsigned int s : spw) w.emplace_back(getNumChan(s), 1.0);
    return w;
}

// ---- brightness retrievals, core forms ------------------------------------------------

Length SkyStatus::mkWaterVaporRetrieval_fromTEBB(const Windows &spw, const Gains &gain, const Temps &measured,
                                                 double m, const Weights &weights, const Reals &coupling,
                                                 const Temps &spill) {
    const std::size_t n = spw.size();
    // Every measurement needs its gain, brightness, weights, coupling and spillover.
    if (n == 0 || gain.size() < n || measured.size() < n || weights.size() < n || coupling.size() < n ||
        spill.size() < n)
        return Length(-999.0, "mm");
    const double ground = getGroundWH2O().get("mm");
    // A profile without water gives no factor to fit.
    if (!(ground > 0.0)) return Length(-999.0, "mm");
    std::vector<double> fitted(n, 0.0);
    auto model = [&](std::size_t j, double f) {
        return window_tebb(f, spw[j], weights[j], gain[j].get(), coupling[j], spill[j].get("K"), m);
    };
    auto misfit = [&](double f) {
        double chi = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            fitted[j] = model(j, f);
            const double d = measured[j].get("K") - fitted[j];
            chi += d * d;
        }
        return reduced(chi, n);
    };
    auto derivs = [&](double f) {
        FitStep s;
        for (std::size_t j = 0; j < n; ++j) {
            fitted[j] = model(j, f);
            const double dj = (model(j, f + step) - fitted[j]) / step;
            s.beta += (measured[j].get("K") - fitted[j]) * dj;
            s.alpha += dj * dj;
            const double r = measured[j].get("K") - fitted[j];
            s.chi0 += r * r;
        }
        s.chi0 = reduced(s.chi0, n);
        s.s0 = std::sqrt(s.chi0);
        return s;
    };
    double f1 = 0.0, sigma = 0.0;
    const FitEnd end = damped_fit(userWaterColumn.get("mm") / ground, 0.001, derivs, misfit, f1, sigma);
    double result = -888.0;
    if (end == FitEnd::converged) result = ground * f1;
    else sigma = -888.0;
    brightnessFitSigma = Temperature(sigma, "K");
    if (result > 0.0) userWaterColumn = Length(result, "mm");
    return Length(result, "mm");
}

Length SkyStatus::mkWaterVaporRetrieval_fromTEBB(const Windows &spw, const Gains &gain, const PerChannel &measured,
                                                 double m, const Weights &weights, const Reals &coupling,
                                                 const Temps &spill) {
    const std::size_t n = spw.size();
    if (n == 0 || gain.size() < n || measured.size() < n || weights.size() < n || coupling.size() < n ||
        spill.size() < n)
        return Length(-999.0, "mm");
    const double ground = getGroundWH2O().get("mm");
    // A profile without water gives no factor to fit.
    if (!(ground > 0.0)) return Length(-999.0, "mm");
    // Per window: the channels with a positive weight and their scale N/W.
    std::vector<double> scale(n, 0.0);
    std::vector<std::vector<double>> fitted(n);
    for (std::size_t j = 0; j < n; ++j) {
        const unsigned int nch = spw[j] < getNumSpectralWindow() ? numChan[spw[j]] : 0;
        double N = 0.0, W = 0.0;
        for (unsigned int i = 0; i < nch && i < weights[j].size(); ++i)
            if (weights[j][i] > 0.0) {
                N += 1.0;
                W += weights[j][i];
            }
        scale[j] = W > 0.0 ? N / W : 0.0;
        fitted[j].assign(std::min<std::size_t>(nch, measured[j].size()), -999.0);
    }
    auto usable = [&](std::size_t j, std::size_t i) { return i < weights[j].size() && weights[j][i] > 0.0; };
    auto tebb = [&](std::size_t j, std::size_t i, double f) {
        return channel_tebb(f, spw[j], static_cast<unsigned int>(i), gain[j].get(), coupling[j], spill[j].get("K"), m);
    };
    auto misfit = [&](double f) {
        double chi = 0.0;
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t i = 0; i < fitted[j].size(); ++i) {
                if (!usable(j, i)) continue;
                fitted[j][i] = tebb(j, i, f);
                const double d = (measured[j][i].get("K") - fitted[j][i]) * weights[j][i] * scale[j];
                chi += d * d;
            }
        return reduced(chi, n);
    };
    auto derivs = [&](double f) {
        FitStep s;
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t i = 0; i < fitted[j].size(); ++i) {
                if (!usable(j, i)) continue;
                const double ws = weights[j][i] * scale[j];
                fitted[j][i] = tebb(j, i, f);
                const double mji = fitted[j][i] * ws;
                const double dji = (tebb(j, i, f + step) * ws - mji) / step;
                const double b = measured[j][i].get("K");
                s.beta += (b - mji) * dji;
                s.alpha += dji * dji;
                const double d = (b - fitted[j][i]) * ws;
                s.chi0 += d * d;
            }
        s.chi0 = reduced(s.chi0, n);
        s.s0 = std::sqrt(s.chi0);
        return s;
    };
    double f1 = 0.0, sigma = 0.0;
    const FitEnd end = damped_fit(userWaterColumn.get("mm") / ground, 0.01, derivs, misfit, f1, sigma);
    double result = -888.0;
    if (end == FitEnd::converged) result = ground * f1;
    else sigma = -888.0;
    brightnessFitSigma = Temperature(sigma, "K");
    if (result > 0.0) userWaterColumn = Length(result, "mm");
    return Length(result, "mm");
}

Length SkyStatus::mkWaterVaporRetrieval_fromTEBB(unsigned int spw, Percent gain, const Temps &measured, double m,
                                                 const Reals &weights, double coupling, Temperature spill) {
    return mkWaterVaporRetrieval_fromTEBB(Windows{spw}, Gains{gain}, PerChannel{measured}, m, Weights{weights},
                                          Reals{coupling}, Temps{spill});
}

// ---- brightness retrievals, entry points ------------------------------------------------

namespace {
const Length bad_lists(-999.0, "mm");
template <class V> bool same_size(const V &v, std::size_t n) { return v.size() == n; }
} // namespace

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, const Gains &g, const Temps &b, const Weights &w,
                                               const Reals &c, const Temps &t) {
    return mkWaterVaporRetrieval_fromTEBB(s, g, b, airmass, w, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, const Gains &g, const Temps &b, const Weights &w,
                                               double m, const Reals &c, const Temps &t) {
    const std::size_t n = s.size();
    if (!same_size(g, n) || !same_size(b, n) || !same_size(w, n) || !same_size(c, n) || !same_size(t, n))
        return bad_lists;
    return mkWaterVaporRetrieval_fromTEBB(s, g, b, m, w, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, Percent g, const Temps &b, const Weights &w,
                                               double m, double c, Temperature t) {
    return WaterVaporRetrieval_fromTEBB(s, Gains(s.size(), g), b, w, m, Reals(s.size(), c), Temps(s.size(), t));
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, const Temps &b, const Weights &w, double m,
                                               const Reals &c, const Temps &t) {
    return mkWaterVaporRetrieval_fromTEBB(s, Gains(s.size(), Percent(100.0, "%")), b, m, w, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, const Temps &b, const Weights &w, const Reals &c,
                                               const Temps &t) {
    return mkWaterVaporRetrieval_fromTEBB(s, Gains(s.size(), Percent(100.0, "%")), b, airmass, w, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, Percent g, const Temps &b, double m, double c,
                                               Temperature t) {
    return WaterVaporRetrieval_fromTEBB(s, g, b, unit_weights(s), m, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, const Temps &b, double m, const Reals &c,
                                               const Temps &t) {
    return WaterVaporRetrieval_fromTEBB(s, b, unit_weights(s), m, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, const Gains &g, const Temps &b, const Reals &c,
                                               const Temps &t) {
    return WaterVaporRetrieval_fromTEBB(s, g, b, unit_weights(s), c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, const Gains &g, const Temps &b, double m,
                                               const Reals &c, const Temps &t) {
    return WaterVaporRetrieval_fromTEBB(s, g, b, unit_weights(s), m, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, const PerChannel &b, const Weights &w,
                                               const Reals &c, const Temps &t) {
    return mkWaterVaporRetrieval_fromTEBB(s, Gains(s.size(), Percent(100.0, "%")), b, airmass, w, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, const Gains &g, const PerChannel &b,
                                               const Weights &w, const Reals &c, const Temps &t) {
    return mkWaterVaporRetrieval_fromTEBB(s, g, b, airmass, w, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, const PerChannel &b, const Weights &w, double m,
                                               const Reals &c, const Temps &t) {
    if (b.size() != s.size()) return bad_lists;
    for (std::size_t j = 0; j < s.size(); ++j)
        if (b[j].size() != getNumChan(s[j])) return bad_lists;
    return mkWaterVaporRetrieval_fromTEBB(s, Gains(s.size(), Percent(100.0, "%")), b, m, w, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, const Gains &g, const PerChannel &b,
                                               const Weights &w, double m, const Reals &c, const Temps &t) {
    const std::size_t n = s.size();
    if (!same_size(g, n) || !same_size(b, n) || !same_size(w, n) || !same_size(c, n) || !same_size(t, n))
        return bad_lists;
    for (std::size_t j = 0; j < n; ++j)
        if (b[j].size() != getNumChan(s[j])) return bad_lists;
    return mkWaterVaporRetrieval_fromTEBB(s, g, b, m, w, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, const Gains &g, const PerChannel &b, double m,
                                               const Reals &c, const Temps &t) {
    return WaterVaporRetrieval_fromTEBB(s, g, b, unit_weights(s), m, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, const PerChannel &b, double m, const Reals &c,
                                               const Temps &t) {
    return WaterVaporRetrieval_fromTEBB(s, b, unit_weights(s), m, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(const Windows &s, const Gains &g, const PerChannel &b,
                                               const Reals &c, const Temps &t) {
    return WaterVaporRetrieval_fromTEBB(s, g, b, unit_weights(s), c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(unsigned int s, const Temps &b, const Reals &w, double c,
                                               Temperature t) {
    if (b.size() != getNumChan(s)) return bad_lists;
    return mkWaterVaporRetrieval_fromTEBB(s, Percent(100.0, "%"), b, airmass, w, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(unsigned int s, Percent g, const Temps &b, const Reals &w, double c,
                                               Temperature t) {
    if (b.size() != getNumChan(s)) return bad_lists;
    return mkWaterVaporRetrieval_fromTEBB(s, g, b, airmass, w, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(unsigned int s, Percent g, const Temps &b, double c, Temperature t) {
    return WaterVaporRetrieval_fromTEBB(s, g, b, Reals(getNumChan(s), 1.0), c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(unsigned int s, const Temps &b, const Reals &w, double m, double c,
                                               Temperature t) {
    if (b.size() != getNumChan(s)) return bad_lists;
    return mkWaterVaporRetrieval_fromTEBB(s, Percent(100.0, "%"), b, m, w, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(unsigned int s, const Temps &b, double m, double c, Temperature t) {
    return WaterVaporRetrieval_fromTEBB(s, b, Reals(getNumChan(s), 1.0), m, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(unsigned int s, Percent g, const Temps &b, const Reals &w, double m,
                                               double c, Temperature t) {
    if (b.size() != getNumChan(s)) return bad_lists;
    return mkWaterVaporRetrieval_fromTEBB(s, g, b, m, w, c, t);
}

Length SkyStatus::WaterVaporRetrieval_fromTEBB(unsigned int s, Percent g, const Temps &b, double m, double c,
                                               Temperature t) {
    return WaterVaporRetrieval_fromTEBB(s, g, b, Reals(getNumChan(s), 1.0), m, c, t);
}

// ---- transmission spectrum -----------------------------------------------------------------

Length SkyStatus::mkWaterVaporRetrieval_fromFTS(unsigned int spwid, const Reals &measured, double m, Frequency low,
                                                Frequency high) {
    const std::vector<double> freqs = getSpectralWindow(spwid);
    std::vector<unsigned int> used;
    const double lo = low.get("GHz"), hi = high.get("GHz");
    for (unsigned int i = 0; i < freqs.size() && i < measured.size(); ++i) {
        const double nu = freqs[i] * 1e-9;
        if (lo < 0.0 || (lo <= nu && nu <= hi)) used.push_back(i);
    }
    if (used.empty()) return Length(-999.0, "mm");
    std::vector<double> dry(used.size()), wet(used.size());
    for (std::size_t u = 0; u < used.size(); ++u) {
        const unsigned int i = used[u];
        dry[u] = getDryOpacity(spwid, i).get();
        wet[u] = -999.0;
        if (spwidAndIndexAreValid(spwid, i)) {
            const unsigned int k = firstChan[spwid] + i;
            wet[u] = (getH2OContOpacity(k) + getH2OLinesOpacity(k)).get();
        }
    }
    const std::size_t N = used.size();
    auto model = [&](std::size_t u, double f) { return std::exp(-(f * wet[u] + dry[u]) * m); };
    auto misfit = [&](double f) {
        double chi = 0.0;
        for (std::size_t u = 0; u < N; ++u) {
            const double d = measured[used[u]] - model(u, f);
            chi += d * d;
        }
        return reduced(chi, N);
    };
    auto derivs = [&](double f) {
        FitStep s;
        for (std::size_t u = 0; u < N; ++u) {
            const double t = model(u, f);
            const double du = (model(u, f + step) - t) / step;
            const double r = measured[used[u]] - t;
            s.beta += r * du;
            s.alpha += du * du;
            s.chi0 += r * r;
        }
        s.chi0 = reduced(s.chi0, N);
        s.s0 = std::sqrt(s.chi0);
        return s;
    };
    double f1 = 0.0, sigma = 0.0;
    const FitEnd end = damped_fit(1.0, 0.01, derivs, misfit, f1, sigma);
    double result = -888.0;
    if (end == FitEnd::converged) result = userWaterColumn.get("mm") * f1;
    else sigma = -888.0;
    transmissionFitSigma = sigma;
    if (result > 0.0) userWaterColumn = Length(result, "mm");
    return Length(result, "mm");
}

Length SkyStatus::WaterVaporRetrieval_fromFTS(unsigned int spwid, const Reals &measured, Frequency low,
                                              Frequency high) {
    if (low > high || measured.size() != getSpectralWindow(spwid).size()) return bad_lists;
    return mkWaterVaporRetrieval_fromFTS(spwid, measured, airmass, low, high);
}

// ---- radiometer ------------------------------------------------------------------------------

WVRMeasurement SkyStatus::mkWaterVaporRetrieval_fromWVR(const Temps &measured, const Windows &spw,
                                                        const Reals &coupling, const Gains &gain, Temperature spill,
                                                        Angle elevation) {
    const double m = 1.0 / std::sin(elevation.get("deg") * 3.1415926 / 180.0);
    const std::size_t n = spw.size();
    Temps fitted(n, Temperature(-999.0, "K"));
    if (n == 0 || measured.size() < n || coupling.size() < n || gain.size() < n)
        return WVRMeasurement(elevation, measured, fitted, Length(-999.0, "mm"), Temperature(-999.0, "K"));
    const double ground = getGroundWH2O().get("mm");
    if (!(ground > 0.0))
        return WVRMeasurement(elevation, measured, fitted, Length(-999.0, "mm"), Temperature(-999.0, "K"));
    const double ts = spill.get("K");
    std::vector<double> model_at(n, 0.0);
    const Weights weights = unit_weights(spw);
    auto model = [&](std::size_t j, double f) {
        return window_tebb(f, spw[j], weights[j], gain[j].get(), coupling[j], ts, m);
    };
    auto misfit = [&](double f) {
        double chi = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            model_at[j] = model(j, f);
            const double d = measured[j].get("K") - model_at[j];
            chi += d * d;
        }
        return reduced(chi, n);
    };
    auto derivs = [&](double f) {
        FitStep s;
        for (std::size_t j = 0; j < n; ++j) {
            model_at[j] = model(j, f);
            const double dj = (model(j, f + step) - model_at[j]) / step;
            const double r = measured[j].get("K") - model_at[j];
            s.beta += r * dj;
            s.alpha += dj * dj;
            s.chi0 += r * r;
        }
        s.chi0 = reduced(s.chi0, n);
        s.s0 = std::sqrt(s.chi0);
        return s;
    };
    double f1 = 0.0, sigma = 0.0;
    const FitEnd end = damped_fit(userWaterColumn.get("mm") / ground, 0.01, derivs, misfit, f1, sigma);
    double result = -888.0;
    if (end == FitEnd::converged) result = ground * f1;
    if (end == FitEnd::no_slope) sigma = -888.0;
    for (std::size_t j = 0; j < n; ++j) fitted[j] = Temperature(model_at[j], "K");
    if (result > 0.0) userWaterColumn = Length(result, "mm");
    return WVRMeasurement(elevation, measured, fitted, Length(result, "mm"), Temperature(sigma, "K"));
}

void SkyStatus::WaterVaporRetrieval_fromWVR(WVRMeasurement &meas) {
    const WVRMeasurement r =
        mkWaterVaporRetrieval_fromWVR(meas.measuredSkyBrightness, radiometer.idChannels, radiometer.skyCoupling,
                                      radiometer.signalGain, radiometer.spilloverTemperature, meas.elevation);
    meas.retrievedWaterVaporColumn = r.retrievedWaterVaporColumn;
    meas.fittedSkyBrightness = r.fittedSkyBrightness;
    meas.sigmaFittedSkyBrightness = r.sigmaFittedSkyBrightness;
}

void SkyStatus::WaterVaporRetrieval_fromWVR(std::vector<WVRMeasurement> &list, unsigned int first, unsigned int end) {
    for (unsigned int i = first; i < end && i < list.size(); ++i) WaterVaporRetrieval_fromWVR(list[i]);
}

Temperature SkyStatus::getWVRAverageSigmaTskyFit(std::vector<WVRMeasurement> list, unsigned int first,
                                                 unsigned int end) {
    const Temperature bad(-999.0, "K");
    if (end < first || end > list.size() || (end == first && end >= list.size())) return bad;
    if (end == first) return list[end].sigmaFittedSkyBrightness;
    double s = 0.0;
    for (unsigned int i = first; i < end; ++i) {
        const double sigma = list[i].sigmaFittedSkyBrightness.get("K");
        if (sigma < 0.0) return bad;
        s += sigma * sigma;
    }
    return Temperature(std::sqrt(s / (end - first)), "K");
}

double SkyStatus::sigmaSkyCouplingRetrieval_fromWVR(double factor, WaterVaporRadiometer r,
                                                    std::vector<WVRMeasurement> &list, unsigned int first,
                                                    unsigned int end) {
    r.multiplySkyCoupling(factor);
    for (unsigned int i = first; i < end && i < list.size(); ++i) {
        const WVRMeasurement res = mkWaterVaporRetrieval_fromWVR(list[i].measuredSkyBrightness, r.idChannels,
                                                                 r.skyCoupling, r.signalGain,
                                                                 r.spilloverTemperature, list[i].elevation);
        list[i].retrievedWaterVaporColumn = res.retrievedWaterVaporColumn;
        list[i].fittedSkyBrightness = res.fittedSkyBrightness;
        list[i].sigmaFittedSkyBrightness = res.sigmaFittedSkyBrightness;
    }
    return getWVRAverageSigmaTskyFit(list, first, end).get("K");
}

void SkyStatus::updateSkyCoupling_fromWVR(std::vector<WVRMeasurement> &list, unsigned int first, unsigned int end) {
    const double h1 = zero_sigma_fit(
        0.5, [&](double h) { return sigmaSkyCouplingRetrieval_fromWVR(h, radiometer, list, first, end); });
    radiometer.multiplySkyCoupling(h1);
}

// ---- sky coupling from brightnesses -----------------------------------------------------------

double SkyStatus::mkSkyCouplingRetrieval_fromTEBB(unsigned int spwid, Percent gain, const Temps &measured,
                                                  double m, const Reals &weights, double eta0, Temperature spill) {
    const double c1 = zero_sigma_fit(1.0, [&](double c) {
        mkWaterVaporRetrieval_fromTEBB(spwid, gain, measured, m, weights, c * eta0, spill);
        return brightnessFitSigma.get("K");
    });
    return c1 * eta0;
}

double SkyStatus::SkyCouplingRetrieval_fromTEBB(unsigned int s, const Temps &b, const Reals &w, double c,
                                                Temperature t) {
    if (b.size() != getSpectralWindow(s).size()) return -999.0;
    return mkSkyCouplingRetrieval_fromTEBB(s, Percent(100.0, "%"), b, airmass, w, c, t);
}

double SkyStatus::SkyCouplingRetrieval_fromTEBB(unsigned int s, const Temps &b, double c, Temperature t) {
    if (b.size() != getSpectralWindow(s).size()) return -999.0;
    return mkSkyCouplingRetrieval_fromTEBB(s, Percent(100.0, "%"), b, airmass, Reals(getNumChan(s), 1.0), c, t);
}

double SkyStatus::SkyCouplingRetrieval_fromTEBB(unsigned int s, const Temps &b, const Reals &w, double m, double c,
                                                Temperature t) {
    if (b.size() != getSpectralWindow(s).size()) return -999.0;
    return mkSkyCouplingRetrieval_fromTEBB(s, Percent(100.0, "%"), b, m, w, c, t);
}

double SkyStatus::SkyCouplingRetrieval_fromTEBB(unsigned int s, const Temps &b, double m, double c, Temperature t) {
    if (b.size() != getSpectralWindow(s).size()) return -999.0;
    return mkSkyCouplingRetrieval_fromTEBB(s, Percent(100.0, "%"), b, m, Reals(getNumChan(s), 1.0), c, t);
}

} // namespace atm
