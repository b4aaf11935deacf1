#include "atmosphere/model/ATMSpectralGrid.h"

#include <cmath>
#include <iostream>

namespace atm {

namespace {
constexpr double wrong_value = 32767.0;

double unit_factor(std::string_view units) {
    if (units == "GHz") return 1e9;
    if (units == "MHz") return 1e6;
    if (units == "kHz") return 1000.0;
    return 1.0;
}
} // namespace

SpectralGrid::SpectralGrid(Frequency f) { add_regular(1, 0, f.get(), 0.0); }

SpectralGrid::SpectralGrid(unsigned int n, unsigned int rc, Frequency rf, Frequency cs) { add(n, rc, rf, cs); }

SpectralGrid::SpectralGrid(unsigned int n, unsigned int rc, Frequency rf, Frequency cs, Frequency fif,
                           SidebandSide side, SidebandType type) {
    add(n, rc, rf, cs, fif, side, type);
}

SpectralGrid::SpectralGrid(unsigned int n, unsigned int rc, const double *cf, std::string_view units) {
    add(n, rc, cf, units);
}

SpectralGrid::SpectralGrid(unsigned int n, double rf, const double *cf, std::string_view units) {
    add(n, rf, cf, units);
}

SpectralGrid::SpectralGrid(double rf, const std::vector<double> &cf, std::string_view units) {
    add(static_cast<unsigned int>(cf.size()), rf, cf, units);
}

SpectralGrid::SpectralGrid(const std::vector<double> &cf, std::string_view units) {
    add(static_cast<unsigned int>(cf.size()), cf.empty() ? 0.0 : cf[0], cf, units);
}

SpectralGrid::SpectralGrid(const std::vector<Frequency> &cf) {
    std::vector<double> hz;
    hz.reserve(cf.size());
    for (const auto &f : cf) hz.push_back(f.get());
    add(static_cast<unsigned int>(hz.size()), hz.empty() ? 0.0 : hz[0], hz, "Hz");
}

void SpectralGrid::appendChanFreq(unsigned int n, const double *values) {
    chanFreq.insert(chanFreq.end(), values, values + n);
}

void SpectralGrid::appendChanFreq(unsigned int n, const std::vector<double> &values) {
    appendChanFreq(n, values.data());
}

void SpectralGrid::close_window() {
    sidebandSide.push_back(NOSB);
    sidebandType.push_back(NOTYPE);
    assocSpwId.emplace_back();
    assocNature.emplace_back();
}

unsigned int SpectralGrid::add_regular(unsigned int n, int rc, double rf, double cs) {
    freqUnits = "Hz";
    const auto k = getNumSpectralWindow();
    firstChan.push_back(k == 0 ? 0 : firstChan[k - 1] + numChan[k - 1]);
    numChan.push_back(n);
    refChan.push_back(rc);
    refFreq.push_back(rf);
    chanSep.push_back(cs);
    loFreq.push_back(rf);
    const double start = rf - (rc - 1) * cs;
    std::vector<double> f(n);
    for (unsigned int i = 0; i < n; ++i) f[i] = start + i * cs;
    if (n > 1 && f[0] > f[1]) {
        minFreq.push_back(f[n - 1]);
        maxFreq.push_back(f[0]);
    } else {
        minFreq.push_back(n ? f[0] : start);
        maxFreq.push_back(n ? f[n - 1] : start);
    }
    appendChanFreq(n, f);
    close_window();
    return k;
}

unsigned int SpectralGrid::add(unsigned int n, unsigned int rc, Frequency rf, Frequency cs) {
    return add_regular(n, static_cast<int>(rc), rf.get(), cs.get());
}

unsigned int SpectralGrid::add_list(unsigned int n, double rf, const double *cf, std::string_view units,
                                    const int *rc_given) {
    freqUnits = "Hz";
    const double factor = unit_factor(units);
    const auto k = getNumSpectralWindow();
    std::vector<double> f(cf, cf + n);
    for (auto &x : f) x *= factor;
    firstChan.push_back(k == 0 ? 0 : firstChan[k - 1] + numChan[k - 1]);
    numChan.push_back(n);
    const double ref = rc_given ? (n ? f[static_cast<std::size_t>(*rc_given - 1)] : 0.0) : rf * factor;
    refFreq.push_back(ref);
    loFreq.push_back(ref);
    bool regular = false;
    double g = 0.0;
    if (n >= 2) {
        g = f[1] - f[0];
        regular = g != 0.0;
        for (unsigned int i = 1; i < n && regular; ++i)
            if (std::fabs((f[i] - f[i - 1]) - g) > 1e-12) regular = false;
    }
    double lo = n ? f[0] : 0.0, hi = lo;
    for (double x : f) {
        if (x < lo) lo = x;
        if (x > hi) hi = x;
    }
    minFreq.push_back(lo);
    maxFreq.push_back(hi);
    if (rc_given) {
        refChan.push_back(*rc_given);
        chanSep.push_back(regular ? g : 0.0);
    } else if (regular) {
        chanSep.push_back(g);
        refChan.push_back(static_cast<int>((ref - f[0] + 1e-12) / g + 1.0));
    } else {
        chanSep.push_back(0.0);
        refChan.push_back(0);
    }
    appendChanFreq(n, f);
    close_window();
    return k;
}

unsigned int SpectralGrid::add(unsigned int n, double rf, const std::vector<double> &cf, std::string_view units) {
    return add_list(n, rf, cf.data(), units, nullptr);
}

unsigned int SpectralGrid::add(unsigned int n, double rf, const double *cf, std::string_view units) {
    return add_list(n, rf, cf, units, nullptr);
}

unsigned int SpectralGrid::add(unsigned int n, unsigned int rc, const double *cf, std::string_view units) {
    const int r = static_cast<int>(rc);
    return add_list(n, 0.0, cf, units, &r);
}

void SpectralGrid::add(unsigned int n, unsigned int rc, Frequency rf, Frequency cs, Frequency fif,
                       SidebandSide side, SidebandType type) {
    const double sep = std::fabs(cs.get());
    const double shift = 2.0 * fif.get() / sep;
    unsigned int k;
    double lo;
    int image_ref;
    if (side == LSB) {
        k = add_regular(n, static_cast<int>(rc), rf.get(), cs.get());
        lo = rf.get() + fif.get();
        image_ref = static_cast<int>(rc) + static_cast<int>(shift);
    } else {
        k = add_regular(n, static_cast<int>(rc), rf.get(), sep);
        lo = rf.get() - fif.get();
        image_ref = static_cast<int>(rc) - static_cast<int>(shift);
    }
    add_regular(n, image_ref, rf.get(), -sep);
    for (unsigned int w : {k, k + 1}) {
        loFreq[w] = lo;
        sidebandType[w] = type;
    }
    const bool lsb = side == LSB;
    sidebandSide[k] = lsb ? LSB : USB;
    sidebandSide[k + 1] = lsb ? USB : LSB;
    assocSpwId[k] = {k + 1};
    assocNature[k] = {lsb ? "USB" : "LSB"};
    assocSpwId[k + 1] = {k};
    assocNature[k + 1] = {lsb ? "LSB" : "USB"};
}

bool SpectralGrid::wrongSpwId(unsigned int spwid) const {
    if (spwid < getNumSpectralWindow()) return false;
    std::cout << " SpectralGrid: ERROR: " << spwid << " is a wrong spectral window identifier" << std::endl;
    return true;
}

unsigned int SpectralGrid::getNumChan() const { return numChan[0]; }
unsigned int SpectralGrid::getNumChan(unsigned int s) const { return wrongSpwId(s) ? 0 : numChan[s]; }
int SpectralGrid::getRefChan() const { return refChan[0]; }
int SpectralGrid::getRefChan(unsigned int s) const {
    return wrongSpwId(s) ? static_cast<int>(wrong_value) : refChan[s];
}
Frequency SpectralGrid::getRefFreq() const { return Frequency(refFreq[0]); }
Frequency SpectralGrid::getRefFreq(unsigned int s) const {
    return Frequency(wrongSpwId(s) ? wrong_value : refFreq[s]);
}
Frequency SpectralGrid::getChanSep() const { return Frequency(chanSep[0]); }
Frequency SpectralGrid::getChanSep(unsigned int s) const {
    return Frequency(wrongSpwId(s) ? wrong_value : chanSep[s]);
}
Frequency SpectralGrid::getChanFreq(unsigned int s, unsigned int nc) const {
    return Frequency(wrongSpwId(s) ? wrong_value : chanFreq[firstChan[s] + nc]);
}
Frequency SpectralGrid::getMinFreq() const { return Frequency(minFreq[0]); }
Frequency SpectralGrid::getMinFreq(unsigned int s) const {
    return Frequency(wrongSpwId(s) ? wrong_value : minFreq[s]);
}
Frequency SpectralGrid::getMaxFreq() const { return Frequency(maxFreq[0]); }
Frequency SpectralGrid::getMaxFreq(unsigned int s) const {
    return Frequency(wrongSpwId(s) ? wrong_value : maxFreq[s]);
}
Frequency SpectralGrid::getBandwidth() const { return Frequency(maxFreq[0] - minFreq[0]); }
Frequency SpectralGrid::getBandwidth(unsigned int s) const {
    return Frequency(wrongSpwId(s) ? wrong_value : maxFreq[s] - minFreq[s]);
}
bool SpectralGrid::isRegular() const { return chanSep[0] != 0.0; }
bool SpectralGrid::isRegular(unsigned int s) const { return wrongSpwId(s) ? true : chanSep[s] != 0.0; }
double SpectralGrid::getLoFrequency() const { return loFreq[0]; }
double SpectralGrid::getLoFrequency(unsigned int s) const { return wrongSpwId(s) ? wrong_value : loFreq[s]; }

double SpectralGrid::getChanNum(double f) const { return getChanNum(0, f); }

double SpectralGrid::getChanNum(unsigned int s, double f) const {
    if (wrongSpwId(s)) return wrong_value;
    if (numChan[s] == 1) return 1.0;
    if (chanSep[s] != 0.0) return (f - refFreq[s]) / chanSep[s];
    double best = 1e30;
    int b = -1;
    for (unsigned int i = 0; i < numChan[s]; ++i) {
        const double d = std::fabs(chanFreq[firstChan[s] + i] - f);
        if (d < best) {
            best = d;
            b = static_cast<int>(i);
        }
    }
    return b + 1 - refChan[s];
}

std::string SpectralGrid::getSidebandSide(unsigned int s) const {
    wrongSpwId(s);
    return {};
}
std::string SpectralGrid::getSidebandType(unsigned int s) const {
    wrongSpwId(s);
    return {};
}
std::string SpectralGrid::getSideband(unsigned int s) const {
    wrongSpwId(s);
    return {};
}

std::vector<unsigned int> SpectralGrid::getAssocSpwId(unsigned int s) const {
    return wrongSpwId(s) ? std::vector<unsigned int>{} : assocSpwId[s];
}
std::vector<std::string> SpectralGrid::getAssocNature(unsigned int s) const {
    return wrongSpwId(s) ? std::vector<std::string>{} : assocNature[s];
}

std::vector<double> SpectralGrid::getSpectralWindow(unsigned int s) const {
    if (wrongSpwId(s)) return {};
    const auto first = chanFreq.begin() + firstChan[s];
    return std::vector<double>(first, first + numChan[s]);
}

std::vector<double> SpectralGrid::getSbChanFreq(unsigned int s, unsigned int nc, std::string_view units) const {
    if (wrongSpwId(s)) return {};
    std::vector<double> out{Frequency(chanFreq[firstChan[s] + nc]).get(units)};
    for (std::size_t i = 0; i < assocSpwId[s].size(); ++i) {
        if (assocNature[s][i] != "USB" && assocNature[s][i] != "LSB") continue;
        const unsigned int a = assocSpwId[s][i];
        out.push_back(Frequency(chanFreq[firstChan[a] + nc]).get(units));
    }
    return out;
}

std::vector<unsigned int> SpectralGrid::getAssocSpwIds(const std::vector<unsigned int> &ids) const {
    std::vector<unsigned int> out;
    for (unsigned int s : ids) {
        if (wrongSpwId(s) || assocSpwId[s].empty()) out.push_back(s);
        else out.push_back(assocSpwId[s][0]);
    }
    return out;
}

} // namespace atm
