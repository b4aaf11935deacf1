#include "imageio/fits/to_fits.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>

#include "imageio/fits/fits_cards.h"
#include "imageio/fits/fits_data.h"
#include "imageio/fits/fits_hdu.h"
#include "imageio/fits/fits_records.h"
#include "imageio/fits/fitsdef.h"
#include "imageio/format/codes.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/image_ops.h"
#include "imageio/slots/qio_image.h"
#include "imageio/wcs/wcs_projection.h"
#include "system/compare.h"
#include "system/dates.h"
#include "system/keyword.h"
#include "system/lun.h"
#include "system/math/extrema.h"
#include "system/message.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double deg = 180.0 / pi;

std::string fixed(std::string_view text, std::size_t width)
{
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

std::string padded_card(std::string text)
{
    text.resize(qfits_card_size, ' ');
    return text;
}

// Field "KEY     = " (10 characters).
std::string key_field(std::string_view key)
{
    return fixed(key, 8) + "= ";
}

std::string trimmed(const std::string &s)
{
    const auto last = s.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

} // namespace

std::string fits_real_value(double value)
{
    std::string out(1, std::signbit(value) && value != 0.0 ? '-' : ' ');
    const double a = std::fabs(value);
    if (a == 0.0 || !std::isfinite(a))
        return out + "0.0000000000000E+00";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.12e", a); // d.dddddddddddde+XX
    const std::string s(buf);
    const auto e = s.find('e');
    const int exponent = std::atoi(s.c_str() + e + 1) + 1;
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    out += "0." + digits;
    const char sign = exponent < 0 ? '-' : '+';
    const int ae = std::abs(exponent);
    if (ae < 100)
        std::snprintf(buf, sizeof buf, "E%c%02d", sign, ae);
    else
        std::snprintf(buf, sizeof buf, "%c%03d", sign, ae);
    return out + buf;
}

double fits_real_card_value(double value)
{
    // The card writes the exponent without its E when it has three digits.
    std::string text = fits_real_value(value);
    const std::size_t e = text.find_first_of("E+-", 2);
    if (e != std::string::npos && text[e] != 'E')
        text.insert(e, 1, 'E');
    return std::strtod(text.c_str(), nullptr);
}

void fits_integer_scaling(std::int32_t nbit, float min, float max, double &bscal, double &bzero)
{
    // Codes lo..hi hold the data (min at lo); hi + 1 is the blank code.
    const double lo = nbit == 16 ? -32768.0 : -2147483648.0;
    const double hi = nbit == 16 ? 32766.0 : 2147483646.0;
    const double dmin = min, dmax = max;
    bscal = (dmax - dmin) / (hi - lo);
    if (bscal == 0.0 || !std::isfinite(bscal)) {
        bscal = 1.0;
        bzero = fits_real_card_value(dmin - lo);
        return;
    }
    // BSCALE and BZERO are used as the cards give them to a reader. The
    // rounding of BZERO to its digits may shift the codes: the scale then
    // widens so that min and max stay inside lo..hi.
    bzero = fits_real_card_value(dmin - lo * bscal);
    bscal = std::max({bscal, (dmax - bzero) / hi, (dmin - bzero) / lo});
    bscal = fits_real_card_value(bscal * (1.0 + 1e-12));
}

std::string fits_card_integer(std::string_view key, std::int64_t value, std::string_view comment)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%10lld", static_cast<long long>(value));
    return padded_card(key_field(key) + std::string(10, ' ') + buf + "         / " +
                       std::string(comment));
}

std::string fits_card_real(std::string_view key, double value, std::string_view comment)
{
    return padded_card(key_field(key) + fits_real_value(value) + "         / " +
                       std::string(comment));
}

std::string fits_quoted(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

std::string fits_card_text(std::string_view key, std::string_view text, std::string_view comment)
{
    std::string c = key_field(key) + "'" + fits_quoted(fixed(text, 12)) + "'               /";
    if (!comment.empty())
        c += " " + std::string(comment);
    return padded_card(c);
}

std::string fits_card_tabbed(std::string_view key, std::string_view text, std::string_view comment)
{
    std::string c = key_field(key) + "'" + fits_quoted(text) + "'";
    if (c.size() < 39)
        c.resize(39, ' ');
    return padded_card(c + "/ " + std::string(comment));
}

fits_projection fits_projection_of(const vorlan_vrl &v)
{
    fits_projection p;
    const std::int32_t t = v.ptyp;
    if (t < 1 || t >= qwcs_projection_count)
        return p;
    // Axis-type suffixes: the standard projection equal to each of the
    // library's (LAMBERT is ZEA, AITOFF AIT, MOLLWEIDE MOL, CARTESIAN CAR
    // once its centre is moved to the equator); SFL keeps its own name.
    static constexpr std::array<const char *, qwcs_projection_count> suffix{
        "   ", "TAN", "SIN", "ARC", "STG", "ZEA", "AIT", "GLS", "SFL", "MOL", "NCP", "CAR"};
    p.suffix = suffix[static_cast<std::size_t>(t)];
    p.a0 = v.a0;
    p.d0 = v.d0;
    p.angle = v.angle;
    // What the library's projection does with the centre and the angle.
    const bool turns = t != qwcs_proj_aitoff && t != qwcs_proj_radio && t != qwcs_proj_sfl &&
                       t != qwcs_proj_mollweide;
    if (!turns && p.angle != 0.0) {
        p.angle = 0.0;
        p.angle_dropped = true;
    }
    if (t == qwcs_proj_cartesian && std::abs(p.angle) <= 1e-10)
        p.angle = 0.0; // the plain offsets turn only beyond this
    if ((t == qwcs_proj_aitoff || t == qwcs_proj_mollweide) && p.d0 != 0.0) {
        p.d0 = 0.0;
        p.centre_moved = true;
    }
    if (t == qwcs_proj_ncp && p.d0 <= 0.0) {
        p.d0 = pi / 2;
        p.centre_moved = true;
    }
    if (t == qwcs_proj_cartesian && p.d0 != 0.0) {
        // d = d0 + y is CAR about the equator with the reference pixel moved
        // by d0 along the turned y axis.
        p.shift_x = p.d0 * std::sin(p.angle);
        p.shift_y = p.d0 * std::cos(p.angle);
        p.d0 = 0.0;
    }
    p.sfl_off_equator = t == qwcs_proj_sfl && p.d0 != 0.0;
    return p;
}

void write_axis(vorlan_header &header, int axis, bool check, bool &error)
{
    auto &v = header.vrl;
    const int k = axis - 1;
    std::string code = trimmed(header.code[k]);
    if (code == "L" || code == "LII")
        code = "GLON";
    else if (code == "B" || code == "BII")
        code = "GLAT";
    double crval = v.val(k), cdelt = v.inc(k), crpix = v.ref(k), crota = 0.0;
    const bool projected = v.ptyp != 0 && (axis == v.x_axis || axis == v.y_axis);
    if (projected) {
        const fits_projection p = fits_projection_of(v);
        if (code.size() < 8)
            code.resize(8, '-');
        code.replace(5, 3, p.suffix);
        const bool x = axis == v.x_axis;
        const double inc = v.inc(k);
        crpix = inc != 0.0 ? v.ref(k) - (v.val(k) + (x ? p.shift_x : p.shift_y)) / inc : v.ref(k);
        crval = (x ? p.a0 : p.d0) * deg;
        cdelt = inc * deg;
        crota = p.angle * 57.29577951308232;
    } else if (code == "RA" || code == "DEC" || code == "GLAT" || code == "GLON" ||
               code == "LAT" || code == "LON") {
        crval *= deg;
        cdelt *= deg;
    } else if (code == "FREQUENCY") {
        crval *= 1e6;
        cdelt *= 1e6;
    } else if (code == "VELOCITY") {
        code = "VRAD";
        crval *= 1000.0;
        cdelt *= 1000.0;
    }
    if (cdelt == 0.0)
        cdelt = 1.0;
    const std::string n = std::to_string(axis);
    qfits_put(fits_card_text("CTYPE" + n, code), check, error);
    if (error)
        return;
    const std::array<std::pair<const char *, double>, 4> values{
        {{"CRVAL", crval}, {"CDELT", cdelt}, {"CRPIX", crpix}, {"CROTA", crota}}};
    for (const auto &[key, value] : values) {
        qfits_put(fits_card_real(key + n, value), check, error);
        if (error)
            return;
    }
}

void to_imfits(vorlan_header &header, bool check, bool &error)
{
    auto &fd = qio_fitsdef.fd;
    auto &v = header.vrl;
    fd.nfill = 0;
    qfits_put(padded_card("SIMPLE  =                    T         /"), check, error);
    if (error)
        return;
    auto put = [&](const std::string &card) {
        qfits_put(card, check, error);
        return !error;
    };
    if (!put(fits_card_integer("BITPIX", fd.nbit_out)) || !put(fits_card_integer("NAXIS", v.ndim)))
        return;
    for (int n = 1; n <= v.ndim; ++n)
        if (!put(fits_card_integer("NAXIS" + std::to_string(n), v.dim[n - 1])))
            return;

    const auto *data = static_cast<const float *>(header.data_address);
    // The extrema come from the data being written: those of the header
    // may be stale (data changed since), and the integer scaling must hold
    // every value. Without blanking no value is blank.
    if (v.blan_words == 0)
        v.blank[1] = -1.0f;
    {
        // An all-blank image leaves 0 for both.
        float amin = 0.0f, amax = 0.0f;
        std::int64_t imin = 0, imax = 0;
        gr4_extrema(header.data_size, data, v.blank[0], v.blank[1], amin, amax, imin, imax);
        v.min = amin;
        v.max = amax;
    }
    if (fd.nbit_out == 16 || fd.nbit_out == 32) {
        fits_integer_scaling(fd.nbit_out, v.min, v.max, fd.bscal, fd.bzero);
        if (!put(fits_card_real("BSCALE", fd.bscal)) || !put(fits_card_real("BZERO", fd.bzero)) ||
            !put(fits_card_integer("BLANK", fd.nbit_out == 16 ? 32767 : 2147483647,
                                   "Blanking value")))
            return;
    }
    if (!put(fits_card_real("DATAMIN", v.min)) || !put(fits_card_real("DATAMAX", v.max)))
        return;
    if (!put(fits_card_text("BUNIT", trimmed(header.unit).empty() ? "UNKNOWN" : header.unit)))
        return;
    if (v.desc_words == 0) {
        header.unit = "UNKNOWN";
        for (auto &c : header.code)
            c = "UNKNOWN";
        header.system = "UNKNOWN";
    }
    if (v.ptyp != 0 && (v.x_axis > 0 || v.y_axis > 0)) {
        // The header says what the data mean to the library's projection.
        const fits_projection p = fits_projection_of(v);
        const std::string name = p.angle_dropped || p.centre_moved ? trimmed(projnam(v.ptyp)) : "";
        if (p.angle_dropped)
            qio_message(seve.w, "TO_IMFITS",
                        name + " does not support a projection angle: written without it");
        if (p.centre_moved)
            qio_message(seve.w, "TO_IMFITS",
                        name + (v.ptyp == qwcs_proj_ncp ? " projection centre moved to the pole"
                                                         : " projection centre moved to the equator"));
        if (p.sfl_off_equator)
            qio_message(seve.w, "TO_IMFITS",
                        "SFL centre off the equator: other FITS readers take it for another "
                        "projection");
    }
    for (int n = 1; n <= v.ndim; ++n) {
        write_axis(header, n, check, error);
        if (error)
            return;
    }
    if (!put(fits_card_text("OBJECT", header.source)))
        return;
    const std::string system = trimmed(header.system);
    if (system == "GALACTIC") {
        if (!put(fits_card_real("GLAT", v.bii * deg, "Galactic latitude")) ||
            !put(fits_card_real("GLON", v.lii * deg, "Galactic longitude")) ||
            !put(fits_card_real("EQUINOX", v.epoc)))
            return;
    } else if (system == "EQUATORIAL" || system == "ICRS") {
        if (system == "ICRS" || nearly_equal_r4_0d(v.epoc, 2000.0f, 1e-6f))
            if (!put(fits_card_tabbed("RADESYS", system == "ICRS" ? "ICRS" : "FK5",
                                      "Coordinate system")))
                return;
        if (!put(fits_card_real("RA", v.ra * deg, "Right Ascension")) ||
            !put(fits_card_real("DEC", v.dec * deg, "Declination")))
            return;
        if (system == "EQUATORIAL" && !put(fits_card_real("EQUINOX", v.epoc)))
            return;
    } else if (v.ptyp != 0) {
        if (!put(padded_card("COMMENT Unknown coordinate system")))
            return;
    }
    if (v.spec_words != 0) {
        // A failure here is noticed at the next card that is tested.
        bool e = false;
        qfits_put(fits_card_text("LINE", header.line), check, e);
        if (v.f_axis == 0) {
            qio_message(seve.w, "TO_IMFITS", "No frequency axis");
        } else {
            const int f = v.f_axis - 1;
            qfits_put(fits_card_real("ALTRPIX", v.ref(f)), check, e);
            const double altrval = trimmed(header.code[f]) == "FREQUENCY"
                                       ? v.veloff * 1000.0
                                       : (v.restfre - v.val(f) * v.restfre / 299792.458) * 1e6;
            qfits_put(fits_card_real("ALTRVAL", altrval), check, e);
            qfits_put(fits_card_real("RESTFREQ", v.restfre * 1e6), check, e);
            if (v.imagfre > 0)
                qfits_put(fits_card_real("IMAGFREQ", v.imagfre * 1e6), check, e);
            static constexpr std::array<const char *, 4> velo{"VELOCITY", "VELO-LSR", "VELO-HEL",
                                                              "VELO-OBS"};
            static constexpr std::array<const char *, 4> specsys{"", "LSRK", "BARYCENT",
                                                                 "TOPOCENT"};
            const std::size_t t = v.vtype >= 1 && v.vtype <= 3 ? static_cast<std::size_t>(v.vtype)
                                                                : 0;
            qfits_put(fits_card_real(velo[t], v.veloff * 1000.0), check, e);
            qfits_put(fits_card_integer("VELREF", t == 0 ? 0 : 256 + static_cast<int>(t)), check,
                      e);
            qfits_put(fits_card_text("SPECSYS", specsys[t]), check, e);
        }
    }
    if (v.reso_words != 0) {
        if (!put(fits_card_real("BMAJ", v.major * deg)) ||
            !put(fits_card_real("BMIN", v.minor * deg)) || !put(fits_card_real("BPA", v.pa * deg)))
            return;
    }
    if (!put(padded_card("ORIGIN  = 'VORLAN Consortium  '        /")))
        return;
    std::string date;
    zib_isodate(date);
    if (!put(fits_card_tabbed("DATE", date, "Date written")) || !put(padded_card("END")))
        return;
    qfits_flush_header(error);
    if (error)
        return;
    // Whole records first; the values of the last, partial record are
    // converted alone so that its fill stays zero, as FITS requires.
    const int size = fd.nbit_out == 16 ? 2 : 4;
    const std::int64_t per_record = qfits_record_size / size;
    const std::int64_t whole = header.data_size / per_record * per_record;
    std::int64_t ipos = 0;
    if (whole > 0) {
        write_all(fd, data, whole, ipos, v.blank[0], v.blank[1], error);
        if (error)
            return;
    }
    const std::int64_t rest = header.data_size - whole;
    if (rest > 0) {
        std::array<unsigned char, qfits_record_size> bytes{};
        ipos = whole;
        if (fd.nbit_out == 16)
            real_to_int2(bytes.data(), rest, data, header.data_size, ipos, fd.bscal, fd.bzero,
                         v.blank[0], v.blank[1]);
        else if (fd.nbit_out == 32)
            real_to_int4(bytes.data(), rest, data, header.data_size, ipos, fd.bscal, fd.bzero,
                         v.blank[0], v.blank[1]);
        else
            real_to_real4(bytes.data(), rest, data, header.data_size, ipos, v.blank[0],
                          v.blank[1]);
        qfits_putbuf(bytes.data(), static_cast<std::int32_t>(rest * size), error);
        if (error)
            return;
    }
    qfits_flush_data(error);
}

void tofits(vorlan_header &header, bool check, bool &error)
{
    const std::int32_t nbit = qio_fitsdef.fd.nbit_out;
    if (nbit != 16 && nbit != 32 && nbit != -32 && nbit != -64) {
        qio_message(seve.e, "UVFITS", "Unsupported number of bits");
        error = true;
        return;
    }
    vorlan_null(header);
    std::string name = qio_fitsdef.qdfname;
    zib_parsef(name, header.file, "", ".qdf");
    int slot = 0;
    qio_geis(slot, error);
    if (error)
        return;
    int form = 0;
    qio_reis(slot, header.type, header.file, form, header.data_size, error);
    if (error) {
        bool e = false;
        qio_fris(slot, e);
        return;
    }
    auto map_all = [&]() {
        int ms = 0;
        void *address = nullptr;
        qio_gems(ms, slot, header.blc, header.trc, address, header.vrl.form, error);
        header.data_address = address;
        header.memory_slot = ms;
    };
    auto wrong_axes = [&]() {
        std::string codes;
        for (const auto &c : header.code)
            codes += fixed(c, 12);
        qio_message(seve.e, "UVFITS", "Wrong axis type or order" + codes);
        error = true;
    };
    const bool uv = header.type.compare(0, 9, "VORLAN_UV") == 0;
    if (qio_fitsdef.a_style == 1 || qio_fitsdef.a_style == 2) {
        if (!uv) {
            qio_message(seve.e, "UVFITS", "Vorlan file is not a raw UV data set");
            error = true;
        } else {
            qio_read_header(header, slot, error);
            if (!error) {
                if (header.code[0].compare(0, 2, "UV") == 0 && trimmed(header.code[1]) == "RANDOM") {
                    map_all();
                    if (!error)
                        to_uvfits(header, check, error);
                } else {
                    wrong_axes();
                }
            }
        }
    } else if (uv) {
        qio_message(seve.i, "UVFITS", "Vorlan file is a UV data set");
        qio_read_header(header, slot, error);
        if (!error) {
            if (header.vrl.type_qdf == qdf_kind_uvt) {
                map_all();
                if (!error)
                    to_uvfits(header, check, error);
            } else {
                wrong_axes();
            }
        }
    } else if (trimmed(header.type) != "VORLAN_IMAGE") {
        qio_message(seve.e, "IMFITS", "Vorlan file is not an image");
        error = true;
    } else {
        qio_read_header(header, slot, error);
        if (!error && header.vrl.form != fmt_r4) {
            // The writer reads the data as 4-byte reals.
            qio_message(seve.e, "IMFITS", "Only REAL*4 images can be written to FITS");
            error = true;
        }
        if (!error) {
            map_all();
            if (!error)
                to_imfits(header, check, error);
        }
    }
    bool e = false;
    qio_fris(slot, e);
    header.data_address = nullptr;
}

void vorlan_fits_sub(std::string_view qdf_name, std::string_view fits_name, std::string_view style,
                     std::int32_t nbits, bool &error, bool overwrite)
{
    qio_fitsdef.fd.nbit_out = nbits;
    if (nbits != 16 && nbits != 32 && nbits != -32) {
        qio_message(seve.e, "VORLAN_FITS", "Invalid number of bits");
        error = true;
        return;
    }
    const std::string fits_file(fits_name.substr(0, 512));
    qio_fitsdef.qdfname = std::string(qdf_name.substr(0, 256));
    std::string s(style.substr(0, 20));
    if (trimmed(s).empty()) {
        qio_fitsdef.a_style = 0;
    } else {
        for (char &c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        static constexpr std::array<std::string_view, 5> styles{
            "STANDARD", "UVFITS", "AIPSFITS", "SORTED_AIPSFITS", "CASA_UVFITS"};
        std::string full;
        int index = 0;
        bool failed = false;
        zib_ambigs("STYLE", trimmed(s), full, index, styles, failed);
        if (failed) {
            qio_fitsdef.a_style = 0;
        } else {
            static constexpr std::array<int, 5> a_style{0, 1, 2, 2, 2};
            static constexpr std::array<int, 5> sort{0, 0, 0, -1, 0};
            qio_fitsdef.a_style = a_style[static_cast<std::size_t>(index - 1)];
            qio_fitsdef.sort = sort[static_cast<std::size_t>(index - 1)];
        }
    }
    qio_fitsdef.question = false;
    // The file appears under its name only once it is complete; a failure
    // leaves no file behind and an old one as it was.
    bool failed = false;
    qfits_open_temporary(fits_file, overwrite, failed);
    if (!failed) {
        tofits(fits, false, failed);
        qfits_close_commit(failed);
    }
    if (failed)
        error = true;
}
