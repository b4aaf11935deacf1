// The synthetic telescope: timeline of the subscans, pointing, sample times
// and the sky signal of every receiver pixel.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <star/pal.h>

#include "rawscan.h"

namespace rawscan {

namespace {
constexpr double pi = 3.14159265358979323846;
constexpr double as2rad = pi / (180.0 * 3600.0);

std::uint64_t splitmix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

double seg_length(const Subscan &u) {
    return std::hypot(u.x1_as - u.x0_as, u.y1_as - u.y0_as);
}
bool lissajous(const Subscan &u) {
    return u.lis_ax_as != 0.0 || u.lis_ay_as != 0.0;
}
} // namespace

double gaussian(std::uint64_t seed, std::uint64_t stream, std::uint64_t index) {
    const std::uint64_t a = splitmix(seed ^ splitmix(stream * 0x100000001B3ULL ^ splitmix(index)));
    const std::uint64_t b = splitmix(a);
    const double u1 = (static_cast<double>(a >> 11) + 0.5) / 9007199254740992.0;
    const double u2 = static_cast<double>(b >> 11) / 9007199254740992.0;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * pi * u2);
}

double iso_to_mjd(const std::string &iso) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double sec = 0.0;
    const int n = std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &sec);
    if (n < 3) return 0.0;
    double djm = 0.0;
    int j = 0;
    palCldj(y, mo, d, &djm, &j);
    return djm + (h + mi / 60.0 + sec / 3600.0) / 24.0;
}

std::string mjd_to_iso(double mjd) {
    // Rounded to the millisecond first, so that 59.9996 s does not print as 60.000.
    const double ms_total = std::round(mjd * 86400000.0);
    const double day = std::floor(ms_total / 86400000.0);
    long ms = static_cast<long>(ms_total - day * 86400000.0);
    int y = 0, mo = 0, d = 0, j = 0;
    double fd = 0.0;
    palDjcl(day, &y, &mo, &d, &fd, &j);
    const int h = static_cast<int>(ms / 3600000);
    ms -= h * 3600000L;
    const int mi = static_cast<int>(ms / 60000);
    ms -= mi * 60000L;
    char b[40];
    std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d.%03ld", y, mo, d, h, mi,
                  static_cast<int>(ms / 1000), ms % 1000);
    return b;
}

Simulation::Simulation(const Scenario &s) : s_(s) {
    mjd0_ = iso_to_mjd(s.date_obs);
    eqeqx_ = palEqeqx(mjd0_ + palDtt(mjd0_) / 86400.0);
    double cursor = mjd0_ + s.lead_s / 86400.0;
    for (const auto &u : s.subscans) {
        cursor += u.gap_s / 86400.0;
        double dur = u.duration_s;
        if (dur <= 0.0) {
            const double v = u.speed_as_s > 0.0 ? u.speed_as_s : 0.0;
            dur = v > 0.0 ? seg_length(u) / v : 1.0;
        }
        if (dur <= 0.0) dur = 1.0;
        starts_.push_back(cursor);
        cursor += dur / 86400.0;
        ends_.push_back(cursor);
    }
    const double covered = (cursor - mjd0_) * 86400.0 + s.tail_s;
    nsamples_ = std::max(1L, static_cast<long>(std::floor(covered * s.sample_rate_hz)));
    sky_.assign(static_cast<std::size_t>(nsamples_), 0.0);
    if (s.noise_sky_hz != 0.0) {
        // Random walk: the correlated part, common to every pixel.
        const double step = s.noise_sky_hz * std::sqrt(1.0 / s.sample_rate_hz);
        double v = 0.0;
        for (long k = 0; k < nsamples_; ++k) {
            v += step * gaussian(s.seed, 0, static_cast<std::uint64_t>(k));
            sky_[static_cast<std::size_t>(k)] = v;
        }
    }
}

double Simulation::phase_time() const {
    return s_.phasetim_s > 0.0 ? s_.phasetim_s : 1.0 / s_.sample_rate_hz;
}

double Simulation::sample_mjd(long k) const {
    return mjd0_ + (static_cast<double>(k) + 0.5) / s_.sample_rate_hz / 86400.0;
}

double Simulation::sample_stamp(long k) const {
    const double ts = s_.tstamped_true >= 0.0 ? s_.tstamped_true : s_.tstamped;
    double t = (sample_mjd(k) - std::floor(mjd0_)) * 86400.0 - (0.5 - ts) * (1.0 / s_.sample_rate_hz);
    t = std::fmod(t, 86400.0);
    if (t < 0.0) t += 86400.0;
    return t;
}

int Simulation::daq_sign() const {
    const int daq = s_.version >= 10.77 ? s_.daqve : 1;
    return daq == 2 ? 1 : -1;
}

double Simulation::speed_start(std::size_t k) const {
    const Subscan &u = s_.subscans[k];
    if (u.speed_as_s > 0.0) return u.speed_as_s;
    const double d = duration(k);
    return d > 0.0 ? seg_length(u) / d : 0.0;
}

double Simulation::speed_end(std::size_t k) const {
    const Subscan &u = s_.subscans[k];
    return u.speed_end_as_s >= 0.0 ? u.speed_end_as_s : speed_start(k);
}

void Simulation::offset(double mjd, double &x, double &y, int &subscan) const {
    subscan = -1;
    const std::size_t n = starts_.size();
    if (n == 0) {
        x = y = 0.0;
        return;
    }
    auto at = [&](std::size_t k, double f, double &px, double &py) {
        const Subscan &u = s_.subscans[k];
        if (lissajous(u)) {
            const double tau = f * duration(k);
            px = u.xoff_as + u.lis_ax_as * std::sin(2.0 * pi * tau / u.lis_px_s);
            py = u.yoff_as + u.lis_ay_as * std::sin(2.0 * pi * tau / u.lis_py_s);
        } else {
            px = u.xoff_as + u.x0_as + f * (u.x1_as - u.x0_as);
            py = u.yoff_as + u.y0_as + f * (u.y1_as - u.y0_as);
        }
    };
    // The subscan holding the date, or the gap before it.
    const auto it = std::upper_bound(ends_.begin(), ends_.end(), mjd);
    if (it == ends_.end()) {
        at(n - 1, 1.0, x, y);
        return;
    }
    const std::size_t k = static_cast<std::size_t>(it - ends_.begin());
    if (mjd >= starts_[k]) {
        subscan = static_cast<int>(k);
        at(k, (mjd - starts_[k]) / (ends_[k] - starts_[k]), x, y);
        return;
    }
    double x1 = 0.0, y1 = 0.0;
    at(k, 0.0, x1, y1);
    if (k == 0) {
        x = x1;
        y = y1;
        return;
    }
    double x0 = 0.0, y0 = 0.0;
    at(k - 1, 1.0, x0, y0);
    const double f = (mjd - ends_[k - 1]) / (starts_[k] - ends_[k - 1]);
    x = x0 + f * (x1 - x0);
    y = y0 + f * (y1 - y0);
}

double Simulation::signal_at(std::size_t p, long k, double t, double x, double y) const {
    const Pixel &px = s_.pixels[p];
    x += px.x_as;
    y += px.y_as;
    double sum = 0.0;
    for (const auto &src : s_.sources) {
        const double dx = x - src.x_as, dy = y - src.y_as;
        sum += src.amplitude_hz *
               std::exp(-4.0 * std::log(2.0) * (dx * dx + dy * dy) / (src.fwhm_as * src.fwhm_as));
    }
    double v = px.gain * sum + sky_[static_cast<std::size_t>(k)] + px.drift_hz_s * (t - mjd0_) * 86400.0;
    if (s_.noise_white_hz != 0.0)
        v += s_.noise_white_hz * gaussian(s_.seed, p + 1, static_cast<std::uint64_t>(k));
    return v;
}

double Simulation::signal(std::size_t p, long k) const {
    const double t = sample_mjd(k);
    double x = 0.0, y = 0.0;
    int sub = -1;
    offset(t, x, y, sub);
    return signal_at(p, k, t, x, y);
}

void Simulation::signals(long k, double *out) const {
    const double t = sample_mjd(k);
    double x = 0.0, y = 0.0;
    int sub = -1;
    offset(t, x, y, sub);
    for (std::size_t p = 0; p < s_.pixels.size(); ++p)
        out[p] = signal_at(p, k, t, x, y);
}

double Simulation::lst(double mjd) const {
    // The equation of the equinoxes changes by milliseconds in a day: the
    // value at the scan's start serves the whole scan.
    const double ut1 = mjd + s_.ut1utc_s / 86400.0;
    double l = palGmst(ut1) + eqeqx_ + s_.site_lon_deg * pi / 180.0;
    l = std::fmod(l, 2.0 * pi);
    if (l < 0.0) l += 2.0 * pi;
    return l;
}

void Simulation::horizontal(double mjd, double x_as, double y_as, const std::string &system, double &az,
                            double &el) const {
    const double ra0 = s_.ra_deg * pi / 180.0, dec0 = s_.dec_deg * pi / 180.0;
    const double phi = s_.site_lat_deg * pi / 180.0;
    const double l = lst(mjd);
    if (system == "horizontal") {
        palDe2h(l - ra0, dec0, phi, &az, &el);
        el += y_as * as2rad;
        az += x_as * as2rad / std::max(1e-6, std::cos(el));
        return;
    }
    double ra = 0.0, dec = 0.0;
    palDtp2s(x_as * as2rad, y_as * as2rad, ra0, dec0, &ra, &dec);
    palDe2h(l - ra, dec, phi, &az, &el);
}

} // namespace rawscan
