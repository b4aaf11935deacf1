// Translation of a FITS image header into the image header record.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "imageio/fits/fits_to_image.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/telescopes.h"
#include "imageio/wcs/wcs_coordinates.h"
#include "imageio/wcs/wcs_projection.h"
#include "system/message.h"

namespace {

constexpr double rad = 0.017453292519943295;
constexpr double clight = 299792.458;

std::string trimmed(std::string s)
{
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void warn(const std::string &text)
{
    qio_message(seve.w, "FITS", text);
}

// String keyword without quotes and trailing blanks, cut to width.
bool get_text(const qfits_hdict &dict, std::string_view key, std::string &value, bool &error,
              std::size_t width = 12)
{
    bool found = false;
    std::string v;
    qfits_get_char(dict, key, found, v, error);
    if (found)
        value = trimmed(v.substr(0, width));
    return found;
}

using axes7 = std::array<double, 7>;
using units7 = std::array<std::string, 7>;

void check_naxis(const qfits_hdict &dict, std::int32_t hdu, vorlan_vrl &v, bool &error)
{
    const std::string name = hdu == 1 ? "Primary HDU" : "HDU #" + std::to_string(hdu);
    qfits_check_naxis(dict.card[2], v.ndim, error);
    if (error)
        return;
    if (v.ndim <= 0) {
        qio_message(seve.e, "FITS", "No image in " + name);
        error = true;
        return;
    }
    qfits_check_naxisi(dict, v.dim.data(), 7, error);
    if (error)
        return;
    for (int i = 0; i < v.ndim && i < 7; ++i)
        if (v.dim[i] == 0) {
            qio_message(seve.e, "FITS", "One or more dimensions are zero-sized in " + name);
            error = true;
            return;
        }
}

void check_convert(const qfits_hdict &dict, vorlan_vrl &v, axes7 &rota, units7 &unit, bool &error)
{
    bool found = false;
    for (int i = 0; i < 7; ++i) {
        v.convert[i] = {0.0, 0.0, 1.0};
        rota[i] = 0.0;
        unit[i].clear();
        const std::string n = std::to_string(i + 1);
        qfits_get_dble(dict, "CRPIX" + n, found, v.convert[i][0], error);
        qfits_get_dble(dict, "CRVAL" + n, found, v.convert[i][1], error);
        qfits_get_dble(dict, "CDELT" + n, found, v.convert[i][2], error);
        qfits_get_dble(dict, "CROTA" + n, found, rota[i], error);
        get_text(dict, "CUNIT" + n, unit[i], error);
        if (error)
            return;
    }
}

// A CDi_j matrix as column scales and a rotation: CD = R(rota) x diag(c1, c2)
// with R the rotation of the CROTA2 convention, c1 negative for a flipped
// (left-handed) pair of axes. Matrices whose columns are not orthogonal or
// not in the ratio of their diagonal are refused as skewed.
void matrix_to_rotation(double cd11, double cd12, double cd21, double cd22, vorlan_vrl &v,
                        axes7 &rota, bool &error)
{
    const double c1 = std::sqrt(cd11 * cd11 + cd21 * cd21);
    const double c2 = std::sqrt(cd22 * cd22 + cd12 * cd12);
    const float r = static_cast<float>(cd11 / cd22);
    const float e = static_cast<float>(c1 / c2);
    const double dot = cd11 * cd12 + cd21 * cd22;
    if ((std::fabs(r) - e) / e > 0.0001f || std::fabs(dot) > 0.0001 * c1 * c2) {
        qio_message(seve.e, "FITS", "CDi_j matrix is skewed");
        error = true;
        return;
    }
    v.convert[0][2] = c1;
    v.convert[1][2] = c2;
    // The sign of the determinant tells the handedness, also for a
    // rotation by 90 degrees where the diagonal vanishes.
    if (cd11 * cd22 - cd12 * cd21 < 0.0) {
        v.convert[0][2] = -c1;
        cd11 = -cd11;
        cd21 = -cd21;
    }
    rota[0] = std::atan2(cd21, cd11) / rad;
    rota[1] = -std::atan2(cd12, cd22) / rad;
}

void check_cdmatrix(const qfits_hdict &dict, vorlan_vrl &v, axes7 &rota, bool &error)
{
    // CDi_j, else PCi_j with CDELTi (PCi_j missing: the unit matrix).
    double cd[2][2] = {{0, 0}, {0, 0}};
    double pc[2][2] = {{1, 0}, {0, 1}};
    int present = 0, pc_present = 0;
    bool found = false;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const std::string ij = std::to_string(i + 1) + "_" + std::to_string(j + 1);
            qfits_get_dble(dict, "CD" + ij, found, cd[i][j], error);
            present += found;
            qfits_get_dble(dict, "PC" + ij, found, pc[i][j], error);
            pc_present += found;
            if (error)
                return;
        }
    if (present > 0) {
        warn(present == 4 ? "Using CD Matrix" : "CD Matrix is incomplete");
        if (pc_present > 0)
            warn("PCi_j matrix ignored, CDi_j matrix used");
    } else if (pc_present > 0) {
        warn("Using PC Matrix");
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                cd[i][j] = v.convert[i][2] * pc[i][j];
    } else {
        return;
    }
    matrix_to_rotation(cd[0][0], cd[0][1], cd[1][0], cd[1][1], v, rota, error);
}

void check_array(const qfits_hdict &dict, qfits_desc &fd, vorlan_header &h, bool &error)
{
    auto &v = h.vrl;
    fd.nan_warning = 0;
    get_text(dict, "BUNIT", h.unit, error);
    std::string tempscal;
    if (get_text(dict, "TEMPSCAL", tempscal, error) && !tempscal.empty())
        h.unit = (trimmed(h.unit) + " (" + tempscal + ")").substr(0, 12);
    bool found = false;
    fd.bscal = 1.0;
    qfits_get_dble(dict, "BSCALE", found, fd.bscal, error);
    fd.bzero = 0.0;
    qfits_get_dble(dict, "BZERO", found, fd.bzero, error);
    if (error)
        return;
    std::int64_t k = 0;
    qfits_get_long(dict, "BLANK", found, k, error);
    if (error)
        return;
    fd.blank_coded = false;
    if (found) {
        if (fd.nbit < 0) {
            double b = 0;
            qfits_get_dble(dict, "BLANK", found, b, error);
            v.blank[0] = static_cast<float>(fd.bzero + fd.bscal * b);
            fd.bval = v.blank[0];
        } else {
            v.blank[0] = static_cast<float>(fd.bzero + fd.bscal * static_cast<double>(k));
            // The pixels that hold the code are known by the code itself, as
            // NaN: a valid pixel may scale to the same 4-byte real.
            fd.blank_coded = true;
            fd.blank_code = k;
            fd.bval = std::numeric_limits<float>::quiet_NaN();
        }
        v.blank[1] = 0.0f;
        v.blan_words = 2;
    } else {
        v.blan_words = 0;
        if (fd.nbit > 0) {
            fd.bval = 0.0f;
            return;
        }
        fd.bval = std::numeric_limits<float>::quiet_NaN();
    }
    // The blanking value of the image lies strictly below every valid pixel.
    // The warning is given when the data show NaNs (fitscube2qdf_patch_bval).
    double q = -1000.0;
    if (v.max > v.min) {
        q = fitscube2qdf_blank_below(v.min);
        fd.nan_warning = 1;
    } else {
        fd.nan_warning = 2;
    }
    v.blan_words = 2;
    v.blank[0] = static_cast<float>(q);
    v.blank[1] = 0.0f;
}

// Angle in degrees brought into (-180, 180].
double degrees_pm180(double x)
{
    x = std::remainder(x, 360.0);
    return x == -180.0 ? 180.0 : x;
}

// The keywords that would make the celestial projection differ from the
// library's reading: a LONPOLE or LATPOLE other than their defaults and the
// PVi_m parameters of the celestial axes. Each present one is named once in
// a warning. A SIN projection with the parameters (0, cot d0) is the NCP
// projection. Centres off the equator that the library cannot place as
// other readers do are reported too.
void check_projection_keywords(const qfits_hdict &dict, const std::string &projection,
                               vorlan_vrl &v)
{
    constexpr double tol = 1e-10;
    const double delta0 = v.d0 / rad; // degrees
    const bool zenithal = v.ptyp <= qwcs_proj_lambert || v.ptyp == qwcs_proj_ncp;
    const double theta0 = zenithal ? 90.0 : 0.0;
    const double lonpole = v.ptyp == qwcs_proj_radio || delta0 >= theta0 ? 0.0 : 180.0;
    // A keyword's value: false when absent; NaN when it is not a number.
    // Nothing here fails the conversion.
    auto value_of = [&](const std::string &key, double &value, std::string &text) {
        bool found = false, failed = false;
        std::string raw;
        qfits_find_value(dict, key, found, raw, failed);
        if (!found)
            return false;
        const auto start = raw.find_first_not_of(' ');
        text = start == std::string::npos ? std::string() : trimmed(raw.substr(start));
        char *end = nullptr;
        value = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || std::string_view(end).find_first_not_of(' ') !=
                                       std::string_view::npos)
            value = std::numeric_limits<double>::quiet_NaN();
        return true;
    };
    auto check = [&](const std::string &key, double expected, bool angle) {
        double value = 0.0;
        std::string text;
        if (!value_of(key, value, text))
            return;
        const double diff = angle ? degrees_pm180(value - expected) : value - expected;
        if (!(std::fabs(diff) <= tol))
            warn("Unsupported " + key + " = " + text +
                 " ignored: positions may differ from other FITS readers");
    };
    // SIN with xi = 0 and eta = cot d0 is the NCP projection exactly.
    const std::string lat = v.y_axis > 0 ? std::to_string(v.y_axis) : "";
    if (v.ptyp == qwcs_proj_orthographic && !lat.empty() && v.d0 > 0.0) {
        double xi = 0.0, eta = 0.0;
        std::string text;
        value_of("PV" + lat + "_1", xi, text);
        if (value_of("PV" + lat + "_2", eta, text) && std::fabs(xi) <= tol &&
            std::fabs(eta - std::cos(v.d0) / std::sin(v.d0)) <= tol * std::max(1.0, std::fabs(eta)))
            v.ptyp = qwcs_proj_ncp;
    }
    check("LONPOLE", lonpole, true);
    if (!zenithal)
        check("LATPOLE", 90.0, false);
    for (const int axis : {v.x_axis, v.y_axis}) {
        if (axis <= 0)
            continue;
        const std::string prefix = "PV" + std::to_string(axis) + "_";
        for (int m = 0; m < 100; ++m) {
            const std::string key = prefix + std::to_string(m);
            double expected = 0.0;
            bool angle = false;
            if (axis == v.x_axis) {
                if (m == 2)
                    expected = theta0;
                if (m == 3) {
                    expected = lonpole;
                    angle = true;
                }
                if (m == 4) {
                    if (zenithal)
                        continue;
                    expected = 90.0;
                }
            } else if (v.ptyp == qwcs_proj_ncp && projection == "SIN" && (m == 1 || m == 2)) {
                continue; // the parameters that make SIN the NCP projection
            }
            check(key, expected, angle);
        }
    }
    if (std::fabs(delta0) > tol) {
        if (projection == "AIT" || projection == "MOL")
            warn(projection + " projection centre moved to the equator: other FITS readers "
                              "place this map differently");
        else if (v.ptyp == qwcs_proj_cartesian)
            warn("CAR centre off the equator read as plain offsets: other FITS readers place "
                 "this map differently");
        else if (v.ptyp == qwcs_proj_sfl)
            warn("SFL centre off the equator read as the sinusoidal projection about its "
                 "parallel: other FITS readers place this map differently");
    }
}

void check_system(const qfits_hdict &dict, const axes7 &rota, vorlan_header &h, bool &error)
{
    auto &v = h.vrl;
    h.system.clear();
    v.epoc = -1000.0f;
    std::string value;
    if (get_text(dict, "RADESYS", value, error, 80) ||
        get_text(dict, "RADECSYS", value, error, 80)) {
        if (value.compare(0, 3, "FK4") == 0) {
            v.epoc = 1950.0f;
            h.system = "EQUATORIAL";
        } else if (value.compare(0, 3, "FK5") == 0) {
            v.epoc = 2000.0f;
            h.system = "EQUATORIAL";
        } else if (value.compare(0, 4, "ICRS") == 0) {
            h.system = "ICRS";
            v.epoc = -1000.0f;
        }
    }
    bool found = false;
    std::string raw;
    qfits_find_value(dict, "EQUINOX", found, raw, error);
    if (!found)
        qfits_find_value(dict, "EPOCH", found, raw, error);
    if (found) {
        std::string text;
        qfits_unquote(text, raw);
        text = trimmed(text);
        const auto start = text.find_first_not_of(' ');
        text = start == std::string::npos ? std::string() : text.substr(start);
        auto parse = [](const std::string &s, float &out) {
            char *end = nullptr;
            const float x = std::strtof(s.c_str(), &end);
            if (s.empty() || end == s.c_str() || std::string_view(end).find_first_not_of(' ') !=
                                                     std::string_view::npos)
                return false;
            out = x;
            return true;
        };
        float e = 0;
        if (parse(text, e) ||
            (!text.empty() && (text[0] == 'J' || text[0] == 'B') && parse(text.substr(1), e))) {
            v.epoc = e;
        } else {
            qio_message(seve.e, "FITS", "Undecipherable Equinox " + text);
            v.epoc = -1000.0f;
        }
    }
    if (error)
        return;
    v.x_axis = 0;
    v.y_axis = 0;
    std::string projection, suffix;
    for (int i = 1; i <= v.ndim && i <= 7; ++i) {
        const std::string key = "CTYPE" + std::to_string(i);
        std::string ctype;
        if (!get_text(dict, key, ctype, error)) {
            warn("File has " + std::to_string(v.ndim) + " dimensions but " + key +
                 " is not defined");
            continue;
        }
        // The suffix of an earlier axis stays in force for a type without one.
        const auto dash = ctype.find('-');
        if (dash != std::string::npos) {
            suffix = ctype.substr(ctype.rfind('-') + 1);
            ctype.erase(dash);
        }
        auto &c = v.convert[i - 1];
        bool sky = true;
        auto equatorial = [&] {
            if (h.system.empty()) {
                warn("Coordinate system assumed EQUATORIAL");
                h.system = "EQUATORIAL";
            }
        };
        if (ctype == "RA") {
            equatorial();
            v.x_axis = i;
            h.code[i - 1] = "RA";
            v.ra = c[1] * rad;
            v.a0 = v.ra;
        } else if (ctype == "DEC") {
            equatorial();
            v.y_axis = i;
            h.code[i - 1] = "DEC";
            v.dec = c[1] * rad;
            v.d0 = v.dec;
        } else if (ctype == "LON" || ctype == "GLON") {
            h.system = "GALACTIC";
            v.x_axis = i;
            h.code[i - 1] = "LII";
            v.lii = c[1] * rad;
            v.a0 = v.lii;
        } else if (ctype == "LAT" || ctype == "GLAT") {
            h.system = "GALACTIC";
            v.y_axis = i;
            h.code[i - 1] = "BII";
            v.bii = c[1] * rad;
            v.d0 = v.bii;
        } else {
            sky = false;
        }
        if (sky) {
            projection = suffix;
            c[1] = 0.0;
            c[2] *= rad;
            v.desc_words = 1;
        }
    }
    // The library's names, and the standard projections equal to its own
    // (ZEA is LAMBERT, AIT AITOFF, MOL MOLLWEIDE).
    static const std::array<std::pair<const char *, int>, 12> codes{
        {{"TAN", 1}, {"SIN", 2}, {"ARC", 3}, {"STG", 4}, {"ZEA", 5}, {"ATF", 6}, {"AIT", 6},
         {"GLS", 7}, {"SFL", 8}, {"MOL", 9}, {"NCP", 10}, {"CAR", 11}}};
    v.ptyp = 0;
    if (!projection.empty()) {
        bool known = false;
        for (const auto &[name, code] : codes)
            if (projection == name) {
                v.ptyp = code;
                known = true;
            }
        if (!known)
            warn("Unrecognized projection " + projection);
    }
    if (v.ptyp != 0)
        check_projection_keywords(dict, projection, v);
    if (v.x_axis > 0 && rota[v.x_axis - 1] != 0.0)
        v.angle = rota[v.x_axis - 1] * rad;
    else if (v.y_axis > 0 && rota[v.y_axis - 1] != 0.0)
        v.angle = rota[v.y_axis - 1] * rad;
    else
        v.angle = 0.0;
    float o1 = 0, o2 = 0;
    if (h.system == "EQUATORIAL") {
        if (v.epoc != -1000.0f)
            equ_to_gal(v.ra, v.dec, 0.0f, 0.0f, v.epoc, v.lii, v.bii, o1, o2, error);
    } else if (h.system == "GALACTIC") {
        if (v.epoc == -1000.0f)
            v.epoc = 2000.0f;
        gal_to_equ(v.lii, v.bii, 0.0f, 0.0f, v.ra, v.dec, o1, o2, v.epoc, error);
    } else if (h.system == "ICRS") {
        v.lii = 0.0;
        v.bii = 0.0;
    }
}

void check_spec(const qfits_hdict &dict, const units7 &unit, vorlan_header &h, bool &error)
{
    auto &v = h.vrl;
    bool found = false;
    std::string specsys;
    if (!get_text(dict, "SPECSYS", specsys, error)) {
        std::int32_t velref = 0;
        qfits_get_inte(dict, "VELREF", found, velref, error);
        if (found) {
            if (velref > 256)
                velref -= 256;
            if (velref >= 1 && velref <= 3)
                v.vtype = velref;
            else
                warn("Invalid VELREF, velocity type set to default");
        }
    } else if (specsys == "LSRK") {
        v.vtype = 1;
    } else if (specsys == "HEL") {
        v.vtype = 2;
    } else if (specsys == "TOPOCENT") {
        v.vtype = 3;
    } else {
        warn("SPECSYS " + specsys + " not understood");
    }
    if (error)
        return;
    v.spec_words = 0;
    v.f_axis = 0;
    for (int i = 1; i <= v.ndim && i <= 7; ++i) {
        std::string ctype;
        if (!get_text(dict, "CTYPE" + std::to_string(i), ctype, error))
            continue;
        ctype = ctype.substr(0, ctype.find('-'));
        auto &c = v.convert[i - 1];
        double factor = 1.0;
        if (ctype == "VELOCITY" || ctype == "VELO" || ctype == "VRAD") {
            v.f_axis = i;
            h.code[i - 1] = "VELOCITY";
            unit_prefix_scale(unit[i - 1], "m/s", factor, error);
            c[1] *= factor * 0.001;
            c[2] *= factor * 0.001;
            v.velres = static_cast<float>(c[2]);
            v.spec_words = 12;
        } else if (ctype == "FREQUENCY" || ctype == "FREQ") {
            v.f_axis = i;
            h.code[i - 1] = "FREQUENCY";
            unit_prefix_scale(unit[i - 1], "Hz", factor, error);
            c[1] *= factor * 1e-6;
            c[2] *= factor * 1e-6;
            v.freqres = c[2];
            v.spec_words = 12;
        } else if (ctype == "LAMBDA") {
            v.f_axis = i;
            h.code[i - 1] = "LAMBDA";
            v.spec_words = 12;
        } else if (ctype == "STOKES") {
            h.code[i - 1] = "STOKES";
        }
    }
    if (v.spec_words == 0 || error)
        return;
    const int f = v.f_axis - 1;
    float velo = 0;
    qfits_get_real(dict, "VELO-LSR", found, velo, error);
    if (found)
        v.veloff = velo * 0.001f;
    else if (h.code[f] == "VELOCITY")
        v.veloff = static_cast<float>(v.convert[f][1]);
    else
        warn("Missing velocity description");
    qfits_get_dble(dict, "RESTFREQ", found, v.restfre, error);
    if (!found)
        qfits_get_dble(dict, "RESTFRQ", found, v.restfre, error);
    if (!found && h.code[f] == "VELOCITY") {
        warn("Deriving rest frequency from ALTRVAL/ALTRPIX");
        qfits_get_dble(dict, "ALTRVAL", found, v.restfre, error);
        double p = 0;
        qfits_get_dble(dict, "ALTRPIX", found, p, error);
        if (found) {
            const auto &c = v.convert[f];
            v.restfre -= v.restfre * (p - c[0]) * c[2] / clight;
            v.restfre -= c[2] * c[1] * v.restfre / clight;
        }
    }
    v.restfre *= 1e-6;
    qfits_get_dble(dict, "IMAGFREQ", found, v.imagfre, error);
    v.imagfre *= 1e-6;
    if (v.restfre == 0.0) {
        // Nothing to derive the resolutions from.
        warn("Rest frequency is zero, spectral resolutions not derived");
        return;
    }
    if (v.velres == 0.0f)
        v.velres = static_cast<float>(-(v.freqres * clight / v.restfre));
    if (v.freqres == 0.0)
        v.freqres = -(v.restfre * v.velres / clight);
}

void check_resolution(const qfits_hdict &dict, vorlan_vrl &v, bool &error)
{
    v.major = v.minor = v.pa = 0.0f;
    bool found = false;
    for (auto [key, value] : {std::pair<const char *, float *>{"BMAJ", &v.major},
                              {"BMIN", &v.minor}, {"BPA", &v.pa}}) {
        qfits_get_real(dict, key, found, *value, error);
        if (found) {
            *value = static_cast<float>(*value * rad);
            v.reso_words = 3;
        }
    }
}

} // namespace

void unit_prefix_scale(std::string_view unit, std::string_view base, double &factor,
                       bool & /*error*/)
{
    factor = 1.0;
    const std::string u = trimmed(std::string(unit));
    if (u.find_first_not_of(' ') == std::string::npos)
        return;
    const std::string U = upper(u), B = upper(std::string(base));
    if (U.size() < B.size() || U.compare(U.size() - B.size(), B.size(), B) != 0) {
        warn("Non-supported unit " + u);
        return;
    }
    const std::string prefix = u.substr(0, u.size() - B.size());
    if (prefix.empty())
        return;
    static const std::array<std::pair<char, double>, 19> table{
        {{'d', 0.1},   {'c', 0.01},  {'m', 1e-3},  {'u', 1e-6},  {'n', 1e-9},
         {'p', 1e-12}, {'f', 1e-15}, {'a', 1e-18}, {'z', 1e-21}, {'y', 1e-24},
         {'h', 100},   {'k', 1e3},   {'M', 1e6},   {'G', 1e9},   {'T', 1e12},
         {'P', 1e15},  {'E', 1e18},  {'Z', 1e21},  {'Y', 1e24}}};
    if (prefix.size() == 1)
        for (const auto &[p, f] : table)
            if (prefix[0] == p) {
                factor = f;
                return;
            }
    if (prefix == "da") {
        factor = 10.0;
        return;
    }
    warn("Non-supported prefix in unit " + u);
}

void fitscube2qdf_header(std::string_view /*name*/, std::int32_t hdu, qfits_desc &fd,
                         vorlan_header &header, qfits_translate translate, bool &error)
{
    qfits_hdict dict;
    qfits_load_header(dict, false, translate, error);
    auto finish = [&] { qfits_free_header(dict); };
    if (error)
        return finish();
    if (hdu < 1) {
        qio_message(seve.e, "FITS", "Invalid HDU number");
        error = true;
        return finish();
    }
    if (dict.ncard < 3) {
        qio_message(seve.e, "FITS", "Error reading FITS file");
        error = true;
        return finish();
    }
    if (hdu == 1)
        qfits_check_simple(dict.card[0], error);
    else
        qfits_check_xtension(dict.card[0], error, "IMAGE");
    if (error)
        return finish();
    std::int32_t format = 0;
    qfits_check_format(dict.card[1], fd.nbit, format, error);
    if (error)
        return finish();
    auto &v = header.vrl;
    axes7 rota{};
    units7 unit;
    check_naxis(dict, hdu, v, error);
    if (!error)
        check_convert(dict, v, rota, unit, error);
    if (!error)
        check_cdmatrix(dict, v, rota, error);
    if (!error) {
        bool found_min = false, found_max = false;
        qfits_get_real(dict, "DATAMIN", found_min, v.min, error);
        qfits_get_real(dict, "DATAMAX", found_max, v.max, error);
        v.extr_words = static_cast<std::int32_t>(found_min) + static_cast<std::int32_t>(found_max);
    }
    if (!error)
        check_array(dict, fd, header, error);
    if (!error)
        check_system(dict, rota, header, error);
    if (!error)
        check_spec(dict, unit, header, error);
    if (!error)
        check_resolution(dict, v, error);
    if (!error) {
        std::string telescope;
        bool e = false;
        if (get_text(dict, "TELESCOP", telescope, e))
            qdf_addteles(header, "TELE", telescope, nullptr, e);
    }
    if (!error) {
        get_text(dict, "OBJECT", header.source, error);
        if (!get_text(dict, "LINE", header.line, error))
            get_text(dict, "LINENAME", header.line, error);
    }
    finish();
}
