// UVFITS random groups read into a new UV table: the header (touvt) and the
// visibilities (read_uvfits).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "imageio/data/sizes.h"
#include "imageio/fits/fits_cards.h"
#include "imageio/fits/fits_data.h"
#include "imageio/fits/fits_records.h"
#include "imageio/fits/fits_to_image.h"
#include "imageio/fits/fitsdef.h"
#include "imageio/fits/uvfits.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/conversion.h"
#include "imageio/header/image_ops.h"
#include "imageio/header/print.h"
#include "imageio/header/telescopes.h"
#include "imageio/slots/qio_image.h"
#include "system/format.h"
#include "system/lun.h"
#include "system/message.h"

namespace {

constexpr double pi = 3.14159265358979323846;

std::string rtrim(std::string_view s)
{
    const auto last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string pad(std::string_view s, std::size_t n)
{
    std::string out(s.substr(0, n));
    out.resize(n, ' ');
    return out;
}

std::string free_values(std::string_view text, std::initializer_list<zfmt_item> values)
{
    std::string out, why;
    zfmt_write_text("*", values, out, why);
    return std::string(text) + out;
}

std::string g12(double v)
{
    return zfmt_string("(1PG12.5)", {v});
}

// A number of a value field (FITS also writes D exponents).
bool read_number(std::string_view value, double &out)
{
    std::string s = rtrim(value);
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    s.erase(0, first);
    for (char &c : s)
        if (c == 'D' || c == 'd')
            c = 'E';
    char *end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == '\0';
}

// The characters between the first quote and the next one.
std::string quoted(std::string_view value)
{
    const auto q = value.find('\'');
    if (q == std::string_view::npos)
        return {};
    const auto e = value.find('\'', q + 1);
    return std::string(value.substr(q + 1, e == std::string_view::npos ? e : e - q - 1));
}

// The index of an indexed keyword ("PTYPE12" with prefix length 5), 0 when
// the rest is not a number.
int keyword_index(std::string_view key, std::size_t prefix)
{
    const std::string rest = rtrim(key.substr(prefix));
    if (rest.empty() || rest.size() > 3 ||
        !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::atoi(rest.c_str());
}

// Per-conversion state of the header reader.
struct uv_header_state {
    std::vector<std::int64_t> naxis;
    bool pointing = false, position = false, velocity_given = false, velref_given = false,
         altrval_given = false, resolution_given = false, casa = false, vtype_set = false;
    int observer_frame = 0;
    double rest = 0.0, velocity = 0.0, velref = 0.0, altrval = 0.0;
    int ifs = 1;
    bool freq_axis = false;
    double fref = 0.0, fval = 0.0, finc = 0.0;
};

void grow_params(std::size_t n)
{
    auto &m = qio_fitsdef;
    if (m.ptype.size() < n + 1) {
        m.ptype.resize(n + 1, std::string(8, ' '));
        m.pscal.resize(n + 1, 1.0f);
        m.pzero.resize(n + 1, 0.0f);
    }
}

} // namespace

std::int32_t stokes_from_fits(float value)
{
    const long r = std::lround(value);
    return r >= -8 && r <= 4 ? static_cast<std::int32_t>(r) : 0;
}

std::int32_t fits_from_stokes(std::int32_t code)
{
    return code >= -8 && code <= 4 ? code : 0;
}

void key_order(std::int32_t npar, std::string_view system)
{
    auto &m = qio_fitsdef;
    grow_params(static_cast<std::size_t>(std::max(npar, 0)));
    m.luu = m.lvv = m.lww = m.lbase = m.ldate = m.ltime = m.lsour = m.linte = m.lfreq = 0;
    const float c = static_cast<float>(uv_clight);
    for (std::int32_t n = 1; n <= npar; ++n) {
        const std::string name = pad(m.ptype[static_cast<std::size_t>(n)], 8);
        const std::string t = rtrim(name);
        auto &scal = m.pscal[static_cast<std::size_t>(n)];
        auto &zero = m.pzero[static_cast<std::size_t>(n)];
        const std::string two = name.substr(0, 2);
        if (two == "UU" || two == "VV" || two == "WW") {
            (two == "UU" ? m.luu : two == "VV" ? m.lvv : m.lww) = n;
            scal *= c;
            zero *= c;
        } else if (t == "DATE") {
            (m.ldate == 0 ? m.ldate : m.ltime) = n;
        } else if (t == "TIME") {
            m.ltime = n;
        } else if (name.substr(0, 4) == "BASE") {
            m.lbase = n;
        } else if (t == "SOURCE") {
            qio_message(seve.w, "UVFITS", "Possible Multi source data: support is limited");
            if (!rtrim(system).empty()) {
                qio_message(seve.w, "UVFITS", "Pointing Center already set from OBSRA & OBSDEC");
            } else {
                qio_message(seve.w, "UVFITS", "Multi source data: RA and DEC may not be initialized");
                m.lsour = n;
            }
        } else if (t == "INTTIM") {
            m.linte = n;
        } else if (t == "FREQSEL") {
            m.lfreq = n;
        } else {
            qio_message(seve.w, "UVFITS",
                        "Unknown PTYPE " + name + " for column " + std::to_string(n));
        }
    }
    if (m.ldate != 0)
        m.pzero[static_cast<std::size_t>(m.ldate)] -= static_cast<float>(uv_jd_day0);
}

void touvt(vorlan_header &header, std::int32_t /*style*/, bool & /*question*/, bool check,
           bool &error, std::int32_t &npar, qfits_translate translate)
{
    auto &m = qio_fitsdef;
    auto &v = header.vrl;
    error = false;
    m.wps = 1.0f;
    m.ptype.clear();
    m.pscal.clear();
    m.pzero.clear();
    m.ctype.fill(std::string(8, ' '));
    m.crval.fill(0.0);
    m.crpix.fill(0.0);
    m.cdelt.fill(0.0);
    vorlan_null(header, "UVT");
    std::string name = m.qdfname;
    zib_parsef(name, header.file, "", ".uvt");
    v.version_uv = 21;
    v.veloff = 0.0f;
    v.doppler = 0.0f;
    m.fd.bscal = 1.0f;
    m.fd.bzero = 0.0f;
    qfits_flush_data(error);
    if (error)
        return;

    uv_header_state st;
    std::string key, value;
    // The mandatory cards; a failed one ends the reading.
    auto refuse = [&](int kind, const char *routine, const std::string &text) {
        qio_message(kind, routine, text);
        qio_message(seve.e, "FITS", "Command was: " + pad(key, 8) + " " + pad(value, 70));
        error = true;
    };
    qfits_get(key, value, check, error);
    if (error)
        return;
    if (rtrim(key) != "SIMPLE")
        return refuse(seve.e, "FITS", "Not a FITS file at all");
    if (rtrim(value).find_first_not_of(' ') == std::string::npos ||
        rtrim(value).substr(rtrim(value).find_first_not_of(' ')) != "T")
        return refuse(seve.w, "FITS", "Not a SIMPLE FITS file");
    qfits_get(key, value, check, error);
    if (error)
        return;
    if (rtrim(key) != "BITPIX")
        return refuse(seve.e, "FITS", "Not a standard FITS file, no BITPIX");
    double x = 0.0;
    if (!read_number(value, x))
        x = 0.0;
    m.fd.nbit = static_cast<std::int32_t>(std::lround(x));
    if (m.fd.nbit != 16 && m.fd.nbit != 32 && m.fd.nbit != -32) {
        char text[40];
        std::snprintf(text, sizeof text, " Cannot handle %6d bits", m.fd.nbit);
        return refuse(seve.e, "UVFITS", text);
    }
    qfits_get(key, value, check, error);
    if (error)
        return;
    if (!read_number(value, x))
        x = 0.0;
    const int naxis = static_cast<int>(x);
    if (naxis != 6 && naxis != 7)
        return refuse(seve.e, "UVFITS", "No UV data in file");
    st.naxis.assign(static_cast<std::size_t>(naxis + 1), 1);
    for (int j = 1; j <= naxis; ++j) {
        qfits_get(key, value, check, error);
        if (error)
            return;
        if (!read_number(value, x)) {
            qio_message(seve.e, "UVFITS", "Error reading " + pad(key, 8) + pad(value, 70));
            x = 0.0;
        }
        st.naxis[static_cast<std::size_t>(j)] = std::llround(x);
        if (j == 1 && st.naxis[1] != 0)
            return refuse(seve.e, "UVFITS", "Not a standard UVFITS file");
    }

    v.ptyp = 3;
    npar = 0;
    for (;;) {
        qfits_get(key, value, check, error);
        if (error)
            return;
        std::string replacement;
        bool failed = false;
        translate(rtrim(key), replacement, failed);
        if (!failed)
            key = pad(replacement, 8);
        const std::string k = rtrim(key);
        if (k == "END")
            break;
        bool unreadable = false;
        auto number = [&](double &out) {
            if (!read_number(value, out))
                unreadable = true;
            return !unreadable;
        };
        auto text12 = [&](std::string &out) {
            const auto first = value.find_first_not_of(' ');
            if (first != std::string::npos && value[first] == '\'')
                out = rtrim(quoted(value).substr(0, 12));
            else
                unreadable = true;
        };
        double d = 0.0;
        if (k == "BSCALE") {
            if (number(d))
                m.cscal = static_cast<float>(d);
        } else if (k == "BZERO") {
            if (number(d))
                m.czero = static_cast<float>(d);
        } else if (k == "DATAMIN" || k == "DATAMAX" || k == "ALTRPIX") {
            number(d);
            if (k == "ALTRPIX")
                v.spec_words = 12;
        } else if (k == "BUNIT") {
            text12(header.unit);
        } else if (k == "GROUP") {
        } else if (k == "PCOUNT") {
            if (number(d))
                npar = static_cast<std::int32_t>(std::lround(d));
        } else if (k == "GCOUNT") {
            if (number(d))
                v.nvisi = std::llround(d);
        } else if (k == "EPOCH") {
            if (number(d)) {
                v.epoc = static_cast<float>(d);
                st.position = true;
            }
        } else if (k == "EQUINOX") {
            if (number(d))
                v.epoc = static_cast<float>(d);
        } else if (k == "OBSRA" || k == "OBSDEC") {
            if (number(d)) {
                (k == "OBSRA" ? v.ra : v.dec) = d * pi / 180.0;
                header.system = "EQUATORIAL";
                st.pointing = true;
            }
        } else if (k == "OBJECT") {
            text12(header.source);
        } else if (k == "LINE") {
            text12(header.line);
        } else if (k == "RESTFREQ") {
            if (number(d)) {
                st.rest = d;
                v.spec_words = 12;
            }
        } else if (k == "SPECSYS" || k == "SSYSSRC") {
            const std::string t = rtrim(quoted(value));
            const int vt = t == "LSRK" ? 1 : t == "HEL" ? 2 : t == "TOPOCENT" ? 3 : 0;
            if (vt != 0) {
                v.vtype = vt;
                st.vtype_set = true;
            }
        } else if (k == "ZSOURCE") {
            if (number(d)) {
                v.veloff = static_cast<float>(d / 1000.0);
                v.spec_words = 12;
            }
        } else if (k == "VELOSYS") {
            if (number(d)) {
                v.doppler = static_cast<float>(d / uv_clight);
                v.spec_words = 12;
            }
        } else if (k == "SSYSOBS") {
            const std::string t = rtrim(quoted(value));
            const int f = t == "LSRK" ? 1 : t == "BARYCENT" ? 2 : t == "TOPOCENT" ? 3
                                                      : t == "GEOCENT"  ? 4 : 0;
            if (f != 0)
                st.observer_frame = f;
        } else if (k == "VELO-LSR" || k == "VLSR") {
            if (number(d)) {
                st.velocity = d;
                st.velocity_given = true;
                v.spec_words = 12;
            }
        } else if (k == "VELREF") {
            if (number(d)) {
                st.velref = d;
                st.velref_given = true;
                v.spec_words = 12;
            }
        } else if (k == "ALTRVAL") {
            if (number(d)) {
                st.altrval = d;
                st.altrval_given = true;
                v.spec_words = 12;
            }
        } else if (k == "DELTAV") {
            if (number(d)) {
                v.velres = static_cast<float>(d * 0.001);
                st.resolution_given = true;
            }
        } else if (k == "IMAGFREQ") {
            if (number(d))
                v.imagfre = d * 1e-6;
        } else if (k == "DATE-OBS") {
            // The date of the observation is not used.
        } else if (k == "HISTORY") {
            const auto w = value.find("WTSCAL");
            if (w != std::string::npos && w + 9 < value.size()) {
                double f = 0.0;
                if (read_number(std::string_view(value).substr(w + 9), f))
                    m.wps = static_cast<float>(f);
            }
        } else if (k == "ORIGIN") {
            qio_message(seve.i, "FITS", "Origin is [" + rtrim(value) + "]");
            if (rtrim(value) == "'casacore '")
                st.casa = true;
        } else if (k == "TELESCOP") {
            bool e = false;
            qdf_addteles(header, "TELE", rtrim(quoted(value)), nullptr, e);
        } else if (k.size() > 5 && (k.compare(0, 5, "CTYPE") == 0 || k.compare(0, 5, "CRVAL") == 0 ||
                                    k.compare(0, 5, "CRPIX") == 0 || k.compare(0, 5, "CDELT") == 0)) {
            const int n = keyword_index(k, 5);
            if (n >= 1 && n <= 9) {
                const auto i = static_cast<std::size_t>(n);
                const std::string kind = k.substr(0, 5);
                if (kind == "CTYPE")
                    m.ctype[i] = pad(quoted(value), 8);
                else if (number(d))
                    (kind == "CRVAL" ? m.crval : kind == "CRPIX" ? m.crpix : m.cdelt)[i] = d;
            }
        } else if (k.size() > 5 && (k.compare(0, 5, "PTYPE") == 0 || k.compare(0, 5, "PSCAL") == 0 ||
                                    k.compare(0, 5, "PZERO") == 0)) {
            // Parameters are addressed by their whole index: the tables grow
            // with the file instead of folding PTYPE10 onto PTYPE1.
            const int n = keyword_index(k, 5);
            if (n >= 1) {
                grow_params(static_cast<std::size_t>(n));
                const auto i = static_cast<std::size_t>(n);
                if (k[1] == 'T')
                    m.ptype[i] = pad(quoted(value), 8);
                else if (number(d))
                    (k[1] == 'S' ? m.pscal : m.pzero)[i] = static_cast<float>(d);
            }
        }
        if (unreadable)
            qio_message(seve.e, "UVFITS", "Error reading " + pad(key, 8) + pad(value, 70));
    }

    // Doppler factor against the frames.
    if (st.observer_frame != v.vtype && v.doppler == 0.0f) {
        qio_message(seve.w, "UVFITS", "Warning, no Doppler factor found, spatial resolution inaccurate");
    } else if (st.observer_frame == v.vtype && v.doppler != 0.0f) {
        qio_message(seve.w, "UVFITS", "SPECSYS = SSYSOBS,  Doppler reset to zero");
        v.doppler = 0.0f;
    }
    v.restfre = st.rest * 1e-6;
    if (st.altrval_given) {
        st.velocity = st.altrval;
        st.velocity_given = true;
    }
    if (st.velocity_given) {
        v.veloff = static_cast<float>(st.velocity * 0.001);
        if (st.velref_given) {
            if (st.vtype_set) {
                qio_message(seve.w, "UVFITS",
                            "Velocity type already set by SPECSYS -- VELREF keyword ignored");
            } else {
                const double r = st.velref;
                int vr = static_cast<int>(r);
                if (r == vr && vr > 256)
                    vr -= 256;
                if (r == std::trunc(r) && vr >= 1 && vr <= 3) {
                    v.vtype = vr;
                } else {
                    qio_message(seve.w, "UVFITS", "Invalid VELREF, Referential set to Unknown");
                    v.vtype = 0;
                }
            }
        }
    } else if (st.velref_given) {
        qio_message(seve.w, "UVFITS", "Obsolete use of VELREF as Velocity value (cm/s)");
        v.veloff = static_cast<float>(st.velref * 1e-5);
    }

    v.nchan = 1;
    v.nstokes = 1;
    v.ndim = 2;
    v.order = 0;
    int complex_length = 0;
    for (int j = 2; j <= naxis; ++j) {
        const auto ju = static_cast<std::size_t>(j);
        const std::int64_t nj = st.naxis[ju];
        const std::string t = rtrim(m.ctype[ju]);
        if (t == "FREQ") {
            st.freq_axis = true;
            st.fval = m.crval[ju] * 1e-6;
            if (v.restfre == 0.0)
                v.restfre = st.fval;
            st.finc = m.cdelt[ju] * 1e-6;
            st.fref = m.crpix[ju];
            v.nchan = static_cast<std::int32_t>(v.nchan * nj);
            if (v.order == 0)
                v.order = -100;
        } else if (t == "STOKES") {
            qio_message(seve.i, "UVFITS", free_values("Found ", {static_cast<int>(nj)}) + " STOKES");
            v.nstokes = static_cast<std::int32_t>(v.nstokes * nj);
            if (v.order == 0)
                v.order = 100;
            v.stokes.assign(static_cast<std::size_t>(v.nstokes), 0);
            for (std::int64_t s = 1; s <= nj && s <= v.nstokes; ++s)
                v.stokes[static_cast<std::size_t>(s - 1)] = stokes_from_fits(static_cast<float>(
                    m.cdelt[ju] * (static_cast<double>(s) - m.crpix[ju]) + m.crval[ju]));
            if (v.nstokes == 1)
                v.order = 0;
        } else if (t == "IF") {
            if (nj != 1)
                qio_message(seve.i, "UVFITS", free_values("Found ", {static_cast<int>(nj)}) + " IFs");
            st.ifs = static_cast<int>(st.ifs * nj);
        } else if (t == "RA") {
            v.a0 = m.crval[ju] * pi / 180.0;
            st.position = true;
        } else if (t == "DEC") {
            v.d0 = m.crval[ju] * pi / 180.0;
            st.position = true;
        } else if (t == "COMPLEX") {
            complex_length = static_cast<int>(nj);
        } else {
            qio_message(seve.w, "UVFITS",
                        "Unrecognized CTYPE " + pad(m.ctype[ju], 8) + free_values("", {j}));
        }
    }
    // Every group is read as triplets (real, imaginary, weight), with
    // frequencies taken from a FREQ axis: files outside that are refused.
    if (complex_length != 3) {
        qio_message(seve.e, "UVFITS",
                    complex_length == 0
                        ? std::string("No COMPLEX axis in file")
                        : "COMPLEX axis of length " + std::to_string(complex_length) +
                              ", 3 expected");
        error = true;
        return;
    }
    if (!st.freq_axis) {
        qio_message(seve.e, "UVFITS", "No FREQ axis in file");
        error = true;
        return;
    }
    if (v.nstokes == 1 && (v.order == 100 || v.order == -100))
        v.order = 0;
    if (st.ifs > 1) {
        qio_message(seve.w, "UVFITS", "More than 1 IF value, ignored...");
        v.nchan *= st.ifs;
    }
    v.dim[0] = 3LL * v.nchan * v.nstokes + 7;

    key_order(npar, header.system);
    std::string absent;
    if (m.luu == 0)
        absent += " UU";
    if (m.lvv == 0)
        absent += " VV";
    if (m.lbase == 0)
        absent += " BASELINE";
    if (m.ldate == 0)
        absent += " DATE";
    if (!absent.empty()) {
        qio_message(seve.e, "UVFITS", "Random parameters missing:" + absent);
        error = true;
        return;
    }
    if (m.lsour != 0) {
        v.ntrail += 2;
        v.dim[0] += v.ntrail;
        v.column_pointer[27] = static_cast<std::int32_t>(v.dim[0] - 1);
        v.column_size[27] = 1;
        v.column_pointer[10] = static_cast<std::int32_t>(v.dim[0]);
        v.column_size[10] = 1;
        header.system = "EQUATORIAL";
    } else if (st.position) {
        header.system = "EQUATORIAL";
        if (!st.pointing) {
            v.ra = v.a0;
            v.dec = v.d0;
        }
    }

    v.dim[1] = v.nvisi;
    v.f_axis = 1;
    v.convert[0] = {st.fref, st.fval, st.finc};
    v.freqres = st.finc;
    const double c_kms = 299792.458;
    const double g = v.restfre != 0.0 ? -(st.fval - v.restfre) * c_kms / v.restfre : 0.0;
    const double vres = v.restfre != 0.0 ? -(v.freqres * c_kms / v.restfre) : 0.0;
    if (v.veloff != 0.0f) {
        if (static_cast<float>(g) != v.veloff) {
            qio_message(seve.w, "FITS",
                        "Inconsistent velocity offset " + g12(v.veloff) +
                            " from ZSOURCE, VELO-LSR or VLSR keywords ");
            qio_message(seve.w, "FITS", "   and " + g12(g) + " from Frequency axis");
        }
        if (st.resolution_given) {
            if (std::abs(v.velres - vres) > 0.001 * std::abs(vres))
                qio_message(seve.w, "FITS", "Velocity resolution appears inconsistent");
        } else {
            v.velres = static_cast<float>(vres);
        }
    } else {
        v.veloff = static_cast<float>(g);
        char rest[32];
        std::snprintf(rest, sizeof rest, "%15.6f", v.restfre);
        qio_message(seve.w, "FITS",
                    "Offset velocity set to " + g12(g) + " and Rest Frequency to " + rest);
        v.velres = static_cast<float>(vres);
        v.val(0) = v.restfre;
        if (g != 0.0)
            qio_message(seve.w, "FITS", "Frequency axis reset to Source frame");
    }
    if (rtrim(header.unit) == "UNCALIB")
        header.unit = "Jy";
    if (st.casa && m.wps == 1.0f)
        m.wps = static_cast<float>(v.nchan);
    std::string replacement;
    bool failed = false;
    translate("WTSCAL", replacement, failed);
    if (!failed) {
        if (st.casa)
            qio_message(seve.w, "FITS", "CASA weight overridden by user");
        double w = 0.0;
        if (read_number(replacement, w))
            m.wps = static_cast<float>(w);
        qio_message(seve.i, "UVFITS", free_values("Found user specified WPS ", {m.wps}));
    }
    qio_setuv(v, error);
}

void uvfits_stokes_select(const float *group, std::int32_t /*ncomplex*/, float *out,
                          std::int32_t nchan, std::int32_t /*nstokes*/,
                          const std::int32_t * /*stokes_in*/, std::int32_t /*target*/,
                          std::int32_t order)
{
    // Two values of one channel are adjacent (order 100) or nchan triplets
    // apart (order -100).
    const std::int64_t apart = order == -100 ? 3LL * nchan : 3;
    const std::int64_t step = order == -100 ? 3 : 6;
    for (std::int32_t c = 0; c < nchan; ++c) {
        const float *t1 = group + c * step;
        const float *t2 = t1 + apart;
        const float a = t1[2] > 0.0f ? t1[2] : 0.0f;
        const float b = t2[2] > 0.0f ? t2[2] : 0.0f;
        const float w = a + b;
        float *o = out + 3 * c;
        if (w != 0.0f) {
            o[0] = (a * t1[0] + b * t2[0]) / w;
            o[1] = (a * t1[1] + b * t2[1]) / w;
        } else {
            o[0] = t1[0] + t2[0];
            o[1] = t1[1] + t2[1];
        }
        o[2] = w;
    }
}

namespace {

// Per-conversion values of the group reader.
struct visi_state {
    float source = 0.0f;
    float inttime = 0.0f;
};

// One group: the 7 leading values into daps, the triplets into group.
// params holds room for npar values.
void read_visi(float *daps, float *group, std::int64_t ncomplex, float wfactor, bool &error,
               std::int32_t npar, visi_state &vs, bool &good, bool keep,
               std::vector<float> &params)
{
    auto &m = qio_fitsdef;
    auto &fd = m.fd;
    const std::int64_t nvalues = npar + 3 * ncomplex;
    if (static_cast<std::int64_t>(params.size()) < nvalues)
        params.resize(static_cast<std::size_t>(nvalues));
    bool e = false;
    qfits_getreal(fd, nvalues, params.data(), 1.0f, 0.0f, e);
    if (e) {
        qio_message(seve.e, "UVFITS", "Error in READ_VISI");
        error = true;
        good = false;
        return;
    }
    auto par = [&](std::int32_t k) {
        const auto i = static_cast<std::size_t>(k);
        return m.pzero[i] + m.pscal[i] * params[i - 1];
    };
    daps[0] = par(m.luu);
    daps[1] = par(m.lvv);
    daps[2] = m.lww != 0 ? par(m.lww) : 0.0f;
    const float d = par(m.ldate);
    const float date = std::trunc(d);
    daps[3] = date;
    daps[4] = m.ltime != 0 ? (d - date + par(m.ltime)) * 86400.0f : (d - date) * 86400.0f;
    const float b = par(m.lbase);
    // A baseline code beyond the integers (a damaged table) names antenna 0.
    const float bt = std::trunc(b);
    const auto iant = std::fabs(bt) < 2147483648.0f ? static_cast<std::int32_t>(bt) / 256 : 0;
    daps[5] = static_cast<float>(iant);
    daps[6] = std::round(b - 256.0f * static_cast<float>(iant));
    const float *data = params.data() + npar;
    const float cs = m.cscal, cz = m.czero;
    for (std::int64_t i = 0; i < 3 * ncomplex; ++i)
        group[i] = cz + cs * data[i];
    if (keep) {
        for (std::int64_t i = 2; i < 3 * ncomplex; i += 3)
            group[i] *= wfactor;
        good = true;
    } else {
        good = false;
        for (std::int64_t i = 0; i < 3 * ncomplex; i += 3) {
            if (group[i + 2] > 0.0f) {
                group[i + 2] *= wfactor;
                good = true;
            } else {
                group[i] = 0.0f;
                group[i + 1] = 0.0f;
            }
        }
    }
    if (m.lsour != 0)
        vs.source = par(m.lsour);
    if (m.linte != 0) {
        const float t = par(m.linte);
        if (vs.inttime == 0.0f) {
            vs.inttime = t;
            qio_message(seve.i, "UVFITS", free_values("Integration time is ", {t}));
        } else if (vs.inttime != t) {
            vs.inttime = t;
            qio_message(seve.w, "UVFITS", free_values("Integration time changed to ", {t}));
        }
    }
    if (m.lfreq != 0 && par(m.lfreq) != 1.0f)
        qio_message(seve.e, "UVFITS", "More than 1 Frequency setup - unsupported");
}

} // namespace

void read_uvfits(vorlan_header &header, bool reduce, bool &error, std::int32_t npar)
{
    auto &m = qio_fitsdef;
    auto &v = header.vrl;
    error = false;
    qfits_flush_data(error);
    if (error)
        return;
    qdf_print_header(header);
    const std::int32_t nchan = v.nchan;
    const std::int32_t n = v.nstokes;
    const std::vector<std::int32_t> stokes_in = v.stokes;
    const std::int32_t previous_order = v.order;
    if (n == 4) {
        if (reduce)
            qio_message(seve.w, "FITS", "Keeping all 4 stokes parameters");
    } else if (reduce && (n == 2 || n == 1)) {
        if (n > 1)
            qio_message(seve.i, "FITS", "Treating signal as unpolarized");
        v.nstokes = 1;
        v.order = 0;
        v.stokes.assign(1, 0);
    } else if (n > 1) {
        // Only pairs of Stokes values combine into one: other counts stay.
        qio_message(seve.w, "FITS", "Keeping all " + std::to_string(n) + " stokes parameters");
    }
    const bool keep = v.nstokes == n;
    std::vector<float> block, group, params;
    std::int32_t bsize = 0;
    try {
        if (!keep) {
            v.dim[0] = 3LL * nchan + v.nlead + v.ntrail;
            if (v.ntrail != 0)
                for (auto &p : v.column_pointer)
                    if (p > v.nlead)
                        p += 3 * (nchan - nchan * n);
        }
        qdf_nitems_8("SPACE_VORLAN", bsize, v.dim[0]);
        bsize = static_cast<std::int32_t>(std::clamp<std::int64_t>(bsize, 1, std::max<std::int64_t>(v.nvisi, 1)));
        block.resize(static_cast<std::size_t>(v.dim[0] * bsize));
        group.resize(static_cast<std::size_t>(3LL * nchan * n));
        params.resize(static_cast<std::size_t>(npar + 3LL * nchan * n));
    } catch (const std::bad_alloc &) {
        qio_message(seve.e, "TOUVT", "Memory allocation error");
        error = true;
        return;
    }
    if (!keep)
        qio_setuv(v, error);
    const int saved_stbl = qdf_stbl_get();
    const bool change_stbl = v.nstokes > 1 && saved_stbl != 2;
    bool e = false;
    if (change_stbl)
        qdf_stbl(2, e);
    auto restore = [&] {
        if (change_stbl) {
            bool e2 = false;
            qdf_stbl(saved_stbl, e2);
        }
    };
    qdf_create_image(header, error);
    if (error) {
        qio_message(seve.e, "TOUVT", "Image not created");
        restore();
        return;
    }
    const float wfactor = m.wps * 1e-6f;
    if (keep) {
        if (n > 1)
            qio_message(seve.w, "TOUVT", "Keeping all Stokes parameters");
    } else {
        qio_message(seve.w, "TOUVT", "Extracting unpolarized signal");
    }
    const std::int64_t dim1 = v.dim[0];
    const std::int64_t source_word = 3LL * nchan * v.nstokes + 8;
    const std::int64_t ncomplex = static_cast<std::int64_t>(nchan) * n;
    header.blc = {1, 0, 0, 0, 0, 0, 0};
    header.trc = {dim1, 0, 0, 0, 0, 0, 0};
    visi_state vs;
    float max_source = 0.0f;
    std::int64_t written = 0, ignored = 0;
    const std::int64_t nvisi = v.nvisi;
    bool failed = false;
    for (std::int64_t first = 1; first <= nvisi && !failed; first += bsize) {
        const std::int64_t last = std::min<std::int64_t>(first + bsize - 1, nvisi);
        char text[96];
        std::snprintf(text, sizeof text, "Reading %9lld to %9lld / %9lld (%lld%%)",
                      static_cast<long long>(first), static_cast<long long>(last),
                      static_cast<long long>(nvisi),
                      static_cast<long long>(std::llround(static_cast<double>(last) * 100.0 /
                                                          static_cast<double>(nvisi))));
        qio_message(seve.i, "TOUVT", text);
        std::int64_t i = 0;
        for (std::int64_t k = first; k <= last; ++k) {
            float *col = block.data() + i * dim1;
            bool good = false;
            float *target = keep ? col + 7 : group.data();
            read_visi(col, target, ncomplex, wfactor, failed, npar, vs, good, keep, params);
            if (failed)
                break;
            if (!good) {
                ++ignored;
                continue;
            }
            if (!keep)
                uvfits_stokes_select(group.data(), static_cast<std::int32_t>(ncomplex), col + 7,
                                     nchan, n, stokes_in.data(), 0, previous_order);
            if (m.lsour != 0) {
                col[source_word - 1] = vs.source;
                col[source_word] = 0.0f;
                max_source = std::max(max_source, vs.source);
            }
            ++i;
        }
        if (failed)
            break;
        if (i > 0) {
            header.blc[1] = header.trc[1] + 1;
            header.trc[1] += i;
            qdf_write_data(header, block.data(), failed);
            written += i;
        }
    }
    if (!failed) {
        char text[64];
        std::snprintf(text, sizeof text, "Wrote   %9lld visibilities", static_cast<long long>(written));
        qio_message(seve.i, "TOUVT", text);
        if (ignored > 0) {
            qio_message(seve.w, "TOUVT",
                        "Ignored " + std::to_string(ignored) + " flagged visibilities");
            v.nvisi = written;
            v.dim[1] = written;
            header.blc = {};
            header.trc = {};
            qdf_update_header(header, failed);
        }
        if (v.nstokes > 1)
            qio_message(seve.w, "TOUVT", "More than 1 Stokes parameter, use STOKES command after");
    }
    restore();
    if (m.lsour != 0 && max_source <= 1.0f)
        qio_message(seve.w, "TOUVT", "Only one source found in MultiSource UVFITS file");
    header.blc = {};
    header.trc = {};
    bool close_error = false;
    qdf_close_image(header, close_error);
    if (failed || close_error)
        error = true;
}
