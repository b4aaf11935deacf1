#include "imageio/header/spectral.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "imageio/format/qio_message.h"
#include "imageio/header/vorlan_header.h"
#include "system/message.h"

int code_version_uvt_current = code_version_uvt_syst;

namespace {
constexpr double c_kms = qdf_clight_kms;

std::string trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

std::string version_text(int code) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", code / 10.0);
    return buf;
}
} // namespace

void qdf_set_uvt_version(std::string_view name) {
    std::string up = trimmed(name.substr(0, std::min<std::size_t>(name.size(), 16)));
    for (auto &ch : up) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    while (!up.empty() && up.front() == ' ') up.erase(up.begin());
    if (!up.empty()) {
        if (up == "2.0" || up == "FREQUENCY")
            code_version_uvt_current = code_version_uvt_freq;
        else if (up == "2.1" || up == "DOPPLER")
            code_version_uvt_current = code_version_uvt_dopp;
        else if (up == "2.2" || up == "*" || up == "SYSTEM")
            code_version_uvt_current = code_version_uvt_syst;
        else
            qio_message(seve.w, "QDF", "Unsupported UVT version " + trimmed(name));
    }
    const int v = code_version_uvt_current;
    std::string text;
    if (v == 20) text = "UV version Frequency V2.0";
    else if (v == 21) text = "UV version Doppler V2.1";
    else if (v == 22) text = "UV version System V2.2";
    else text = "UV version V" + version_text(v) + " (yet undocumented)";
    qio_message(seve.i, "QDF", text);
}

void qdf_get_uvt_version(int &version) { version = code_version_uvt_current; }

void modify_frame_velocity(float velocity, double &refchan, double restfre, double &freqres,
                           float &veloff, float &velres, bool & /*error*/) {
    if (velocity == veloff) return;
    const double v0 = veloff, f0 = freqres;
    veloff = velocity;
    freqres = f0 * (1.0 - v0 / c_kms) / (1.0 - velocity / c_kms);
    refchan = refchan + (restfre / f0) * (1.0 - v0 / c_kms) * (v0 - velocity) / c_kms;
    velres = static_cast<float>(-freqres * c_kms / restfre);
}

void modify_rest_frequency(double frequency, double &refchan, double &restfre, double &imagfre,
                           double freqres, float &velres, bool & /*error*/) {
    if (frequency == restfre) return;
    const double d = frequency - restfre;
    refchan = refchan + d / freqres;
    velres = static_cast<float>(-freqres * c_kms / frequency);
    if (imagfre != 0.0) imagfre = imagfre - d;
    restfre = frequency;
}

void qdf_modify_resolution(double old_frequency, double new_frequency, float &major, float &minor,
                           bool & /*error*/) {
    if (old_frequency == new_frequency) return;
    major = static_cast<float>(major * (old_frequency / new_frequency));
    minor = static_cast<float>(minor * (old_frequency / new_frequency));
}

void qdf_modify(vorlan_header &h, float velocity, double frequency, std::string_view unit_in,
                bool &error) {
    const char *fac = "QIO_FRAME";
    auto &v = h.vrl;
    if (v.spec_words <= 0) {
        qio_message(seve.e, fac, "Vorlan Header has no spectroscopic section");
        error = true;
        return;
    }
    if (v.f_axis == 0) {
        qio_message(seve.e, fac, "Vorlan Header has no Frequency/Velocity axis");
        error = true;
        return;
    }
    if (v.f_axis < 1 || v.f_axis > 7) {
        qio_message(seve.e, fac, "Vorlan Header has no Frequency/Velocity axis");
        error = true;
        return;
    }
    const int k = v.f_axis - 1;
    const std::string a = trimmed(h.code[k]);
    std::string newcode = a;
    if (!unit_in.empty()) {
        const std::string unit = trimmed(unit_in);
        if (a != "FREQUENCY" && a != "VELOCITY") {
            qio_message(seve.e, fac, "Can not change " + a + " spectroscopic axis to " + unit);
            error = true;
            return;
        }
        if (unit != "FREQUENCY" && unit != "VELOCITY") {
            qio_message(seve.e, fac,
                        "Spectroscopic axis unit can only be changed to FREQUENCY or VELOCITY");
            error = true;
            return;
        }
        newcode = unit;
    }
    double r = 0.0, q = 1.0;
    const bool uv = a == "UV-DATA" || a == "UV-RAW";
    if (a == "VELOCITY") {
        r = (v.veloff - v.val(k)) / v.velres + v.ref(k);
    } else if (a == "FREQUENCY") {
        r = (v.restfre - v.val(k)) / v.freqres + v.ref(k);
    } else if (uv) {
        r = v.ref(k);
        if (v.version_uv == code_version_uvt_freq) {
            q = v.val(k) / v.restfre;
        } else if (v.val(k) != v.restfre) {
            qio_message(seve.e, fac, "Rest frequency is not matching Frequency at reference channel");
            if (std::abs(v.restfre * (1.0 - v.veloff / c_kms) - v.val(k)) < 0.001) {
                qio_message(seve.i, fac, " probably due to confusion between LSRK and Source frame");
                qio_message(seve.i, fac,
                            " Set (headername)%convert[2,1] = (header)%RESTFRE to correct the problem");
            }
            error = true;
            return;
        }
    } else {
        qio_message(seve.e, fac, "Frequency/Velocity axis is neither FREQUENCY nor VELOCITY but " + a);
        error = true;
        return;
    }
    const double old_restfre = v.restfre;
    modify_frame_velocity(velocity, r, v.restfre, v.freqres, v.veloff, v.velres, error);
    modify_rest_frequency(frequency, r, v.restfre, v.imagfre, v.freqres, v.velres, error);
    qdf_modify_resolution(old_restfre, v.restfre, v.major, v.minor, error);
    h.code[k] = newcode;
    v.ref(k) = r;
    if (newcode == "VELOCITY") {
        v.val(k) = v.veloff;
        v.inc(k) = v.velres;
    } else if (newcode == "FREQUENCY") {
        v.val(k) = v.restfre;
        v.inc(k) = v.freqres;
    } else {
        v.val(k) = v.version_uv == code_version_uvt_freq ? q * v.restfre : v.restfre;
        v.inc(k) = v.freqres;
    }
}

double qdf_uv_frequency(const vorlan_header &h, std::optional<double> channel) {
    const auto &v = h.vrl;
    const double ch = channel ? *channel : (v.nchan + 1) / 2.0;
    double f;
    if (v.nfreq != 0) {
        const long i = std::lround(ch);
        if (i >= 1 && i <= static_cast<long>(v.freqs.size()))
            f = v.freqs[static_cast<std::size_t>(i - 1)];
        else
            f = 0.0; // outside the channel list
    } else {
        const int a = v.type_qdf == 10 ? 0 : 1;
        f = v.restfre + v.freqres * (ch - v.ref(a));
    }
    return f * (1.0 + v.doppler - v.veloff / c_kms);
}

void qdf_uv_doppler(vorlan_header &h, int version) {
    auto &v = h.vrl;
    if (version == v.version_uv) return;
    qio_message(seve.d, "QDF_UV_DOPPLER",
                "Header version: Image V" + version_text(v.version_uv) + " System V2.2 Current V" +
                    version_text(code_version_uvt_current) + " Goal V" + version_text(version));
    const int a = v.type_qdf == -10 ? 1 : 0;
    auto to_frequency = [&] {
        v.ref(a) = v.ref(a) + (v.restfre - v.val(a)) / v.freqres;
        v.val(a) = v.restfre * (1.0 + v.doppler - v.veloff / c_kms);
    };
    if (v.version_uv == code_version_uvt_freq) {
        v.doppler = static_cast<float>(v.val(a) / v.restfre - 1.0 + v.veloff / c_kms);
        v.velres = static_cast<float>(-(v.freqres / v.restfre) * c_kms);
        v.val(a) = v.restfre;
    } else if (v.version_uv == code_version_uvt_dopp) {
        if (version == code_version_uvt_freq) to_frequency();
    } else if (v.version_uv == code_version_uvt_syst) {
        if (v.column_pointer[8] != 0) {
            qio_message(seve.e, "QDF_UV_DOPPLER",
                        "Table has Doppler tracking column, no change of UV version");
            return;
        }
        if (version == code_version_uvt_freq) to_frequency();
    }
    v.version_uv = version;
}
