// UV tables written as UVFITS random groups, with the antenna table of the
// AIPS style.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "imageio/fits/fits_cards.h"
#include "imageio/fits/fits_data.h"
#include "imageio/fits/fits_hdu.h"
#include "imageio/fits/fits_records.h"
#include "imageio/fits/fitsdef.h"
#include "imageio/fits/to_fits.h"
#include "imageio/fits/uvfits.h"
#include "imageio/format/numfmt.h"
#include "imageio/format/qio_message.h"
#include "system/dates.h"
#include "system/format.h"
#include "system/math/sort.h"
#include "system/message.h"

namespace {

constexpr float big = 1e37f;
constexpr double pi = 3.14159265358979323846;

// Values in free format after a text.
std::string with_values(std::string_view text, std::initializer_list<zfmt_item> values)
{
    std::string out, why;
    zfmt_write_text("*", values, out, why);
    return std::string(text) + out;
}

// What the first pass over the visibilities collects.
struct uv_ranges {
    float ampmax = -big, wmax = -big;
    float umin = big, umax = -big, vmin = big, vmax = -big;
    float wwmin = big, wwmax = -big; // range of W
    float first_date = 100000.0f;
    std::int32_t nant = 2;
    float wscale = 1.0f;
};

void first_pass(float *data, std::int64_t dim1, std::int64_t nvisi, std::int32_t nchan,
                float blank, uv_ranges &r)
{
    for (std::int64_t i = 0; i < nvisi; ++i) {
        float *vis = data + i * dim1;
        swap_antenna(vis, nchan);
        r.umin = std::min(r.umin, vis[0]);
        r.umax = std::max(r.umax, vis[0]);
        r.vmin = std::min(r.vmin, vis[1]);
        r.vmax = std::max(r.vmax, vis[1]);
        r.wwmin = std::min(r.wwmin, vis[2]);
        r.wwmax = std::max(r.wwmax, vis[2]);
        r.first_date = std::min(r.first_date, vis[3]);
        const float *ch = vis + 7;
        for (std::int32_t k = 0; k < nchan; ++k, ch += 3) {
            const float re = ch[0] == blank ? 0.0f : ch[0];
            const float im = ch[1] == blank ? 0.0f : ch[1];
            const float amp = std::sqrt(re * re + im * im);
            if (amp > r.ampmax)
                r.ampmax = amp;
            if (ch[2] != blank && ch[2] > r.wmax)
                r.wmax = ch[2];
        }
        const auto jant = static_cast<std::int32_t>(vis[6]);
        r.nant = std::max(r.nant, jant);
    }
}

// A usable scale: a positive finite one, else 1 with a warning naming it.
float sound_scale(float scale, std::string_view what)
{
    if (std::isfinite(scale) && scale > 0.0f)
        return scale;
    qio_message(seve.w, "TO_UVFITS",
                "No valid range for " + std::string(what) + ", scale set to 1");
    return 1.0f;
}

void wr_fitshead(const vorlan_header &header, const uv_ranges &r, std::int32_t nchan,
                 std::string_view telescope, bool check, bool &error)
{
    auto &m = qio_fitsdef;
    const auto &v = header.vrl;
    if (v.column_pointer[8] != 0) {
        qio_message(seve.e, "TO_UVFITS",
                    "Table has Doppler tracking column, information lost in UVFITS");
        error = true;
        return;
    }
    const std::int32_t nbit = m.fd.nbit_out;
    double factor = 0.0;
    if (nbit == 16)
        factor = 1.01 / 65534.0;
    else if (nbit == 32)
        factor = 1.01 / 4294967294.0;
    else if (nbit != -32) {
        error = true;
        return;
    }
    const bool aips = m.a_style == 2;
    auto put = [&](const std::string &card) {
        if (!error)
            qfits_put(card, check, error);
        return !error;
    };
    auto fixed = [&](const char *text) { return put(text); };
    fixed("SIMPLE  =                    T         /");
    put(fits_card_integer("BITPIX", nbit));
    fixed(aips ? "NAXIS   =                    7         /" : "NAXIS   =                    6         /");
    fixed("NAXIS1  =                    0         /");
    fixed("NAXIS2  =                    3         /");
    fixed("NAXIS3  =                    1         /");
    put(fits_card_integer("NAXIS4", nchan));
    fixed("NAXIS5  =                    1         /");
    fixed("NAXIS6  =                    1         /");
    if (aips)
        fixed("NAXIS7  =                    1         /");
    std::string tel(telescope.substr(0, 8));
    tel.resize(8, ' ');
    put("TELESCOP= '" + fits_quoted(tel) + "'                   /");
    fixed("EXTEND  =                    T         /");
    if (nbit == -32) {
        m.cscal = 1.0f;
        m.czero = 0.0f;
    } else {
        m.cscal = sound_scale(static_cast<float>(factor * 2.0 * r.ampmax), "the data");
        m.czero = 0.0f;
        put(fits_card_integer("BLANK", nbit == 16 ? 32767 : 2147483647, "Blanking value"));
    }
    put(fits_card_real("BSCALE", m.cscal));
    put(fits_card_real("BZERO", m.czero));
    put(fits_card_real("DATAMIN", -r.ampmax));
    put(fits_card_real("DATAMAX", r.ampmax));
    fixed("BUNIT   = 'JY      '                   /");
    put(fits_card_real("EQUINOX", v.epoc, "Equinox of coordinates"));
    put(fits_card_real("OBSRA", v.ra * 180.0 / pi, "Pointing centre RA"));
    put(fits_card_real("OBSDEC", v.dec * 180.0 / pi, "Pointing centre DEC"));
    fixed("CTYPE2  = 'COMPLEX '                   /");
    fixed("CRVAL2  =      1.0000000000000         /");
    fixed("CDELT2  =      1.0000000000000         /");
    fixed("CRPIX2  =      1.0000000000000         /");
    fixed("CROTA2  =      0.0000000000000         /");
    fixed("CTYPE3  = 'STOKES  '                   /");
    fixed(aips ? "CRVAL3  =     -1.0000000000000         /" : "CRVAL3  =      1.0000000000000         /");
    fixed(aips ? "CDELT3  =     -1.0000000000000         /" : "CDELT3  =      1.0000000000000         /");
    fixed("CRPIX3  =      1.0000000000000         /");
    fixed("CROTA3  =      0.0000000000000         /");
    fixed("CTYPE4  = 'FREQ    '                   /");
    put(fits_card_real("CRVAL4", v.restfre * 1e6, "Frequency in Hz"));
    put(fits_card_real("CDELT4", static_cast<float>(v.freqres * 1e6), "Frequency Resolution in Hz"));
    put(fits_card_real("CRPIX4", v.ref(0), "Reference channel "));
    fixed("CROTA4  =      0.0000000000000         /");
    fixed("CTYPE5  = 'RA      '                   /");
    put(fits_card_real("CRVAL5", v.a0 * 180.0 / pi, "Right Ascension"));
    fixed("CDELT5  =      1.0000000000000         /");
    fixed("CRPIX5  =      1.0000000000000         /");
    fixed("CROTA5  =      0.0000000000000         /");
    fixed("CTYPE6  = 'DEC     '                   /");
    put(fits_card_real("CRVAL6", v.d0 * 180.0 / pi, "Declination"));
    fixed("CDELT6  =      1.0000000000000         /");
    fixed("CRPIX6  =      1.0000000000000         /");
    fixed("CROTA6  =      0.0000000000000         /");
    if (aips) {
        fixed("CTYPE7  = 'IF      '                   /");
        fixed("CRVAL7  =      1.0000000000000         /");
        fixed("CDELT7  =      1.0000000000000         /");
        fixed("CRPIX7  =      1.0000000000000         /");
        fixed("CROTA7  =      0.0000000000000         /");
    }
    put(fits_card_text("OBJECT", header.source));
    put(fits_card_text("LINE", header.line, "Line name"));
    put(fits_card_real("RESTFREQ", v.restfre * 1e6, "Rest frequency"));
    fixed("SPECSYS = 'SOURCE  '                   /");
    fixed("SSYSOBS = 'TOPOCENT'                   /");
    static constexpr std::array<const char *, 4> ssyssrc{
        "SSYSSRC = 'LSRK    '                   /", "SSYSSRC = 'BARYCENT'                   /",
        "SSYSSRC = 'TOPOCENT'                   /", "SSYSSRC = 'GEOCENT '                   /"};
    if (v.vtype >= 1 && v.vtype <= 4) {
        fixed(ssyssrc[static_cast<std::size_t>(v.vtype - 1)]);
        put(fits_card_real("ZSOURCE", static_cast<double>(v.veloff) * 1e3));
    }
    put(fits_card_real("VELOSYS", static_cast<double>(v.doppler) * uv_clight));
    std::string now;
    zib_isodate(now);
    put(fits_card_tabbed("DATE", now.substr(0, 23), "Date written"));
    fixed("TIMESYS = 'UTC             '           /");
    std::string observed;
    bool date_error = false;
    zun_mjd2isodate(static_cast<double>(r.first_date) + uv_mjd_day0, observed, date_error);
    put(fits_card_tabbed("DATE-OBS", observed.substr(0, 23), "Date observed"));
    fixed("ORIGIN  = 'VORLAN-ULMOR    '           /");
    fixed("GROUPS  =                    T         /");
    put(fits_card_integer("PCOUNT", 6));
    put(fits_card_integer("GCOUNT", v.dim[1]));
    if (nbit == -32) {
        m.uscal = m.vscal = m.wscal = m.tscal = 1.0f;
        m.uzero = m.vzero = m.wzero = m.tzero = 0.0f;
    } else {
        m.uscal = sound_scale(static_cast<float>(factor * (r.umax - r.umin)), "U");
        m.uzero = (r.umax + r.umin) / 2.0f;
        m.vscal = sound_scale(static_cast<float>(factor * (r.vmax - r.vmin)), "V");
        m.vzero = (r.vmax + r.vmin) / 2.0f;
        // W over its own range; a constant W (all 0 in tables without W)
        // keeps the range -1 to 1 about its value.
        m.wzero = r.wwmax > r.wwmin ? (r.wwmax + r.wwmin) / 2.0f
                                    : (r.wwmin <= r.wwmax ? r.wwmin : 0.0f);
        m.wscal = r.wwmax > r.wwmin ? sound_scale(static_cast<float>(factor * (r.wwmax - r.wwmin)), "W")
                                    : static_cast<float>(factor * 2.0);
        m.tscal = static_cast<float>(factor);
        m.tzero = 0.0f;
    }
    fixed("PTYPE1  = 'UU      '                   /");
    put(fits_card_real("PSCAL1", m.uscal / uv_clight));
    put(fits_card_real("PZERO1", m.uzero / uv_clight));
    fixed("PTYPE2  = 'VV      '                   /");
    put(fits_card_real("PSCAL2", m.vscal / uv_clight));
    put(fits_card_real("PZERO2", m.vzero / uv_clight));
    fixed("PTYPE3  = 'WW      '                   /");
    put(fits_card_real("PSCAL3", m.wscal / uv_clight));
    put(fits_card_real("PZERO3", m.wzero / uv_clight));
    fixed("PTYPE4  = 'BASELINE'                   /");
    put(fits_card_real("PSCAL4", 1.0));
    put(fits_card_real("PZERO4", 0.0));
    fixed("PTYPE5  = 'DATE    '                   /");
    put(fits_card_real("PSCAL5", 0.25));
    put(fits_card_real("PZERO5", static_cast<double>(r.first_date) + uv_jd_day0));
    fixed("PTYPE6  = 'DATE    '                   /");
    put(fits_card_real("PSCAL6", m.tscal));
    put(fits_card_real("PZERO6", m.tzero));
    put("HISTORY   WTSCAL   " + fits_real_value(1e6f / r.wscale) + "         / ");
    put("END");
    if (!error)
        qfits_flush_header(error);
}

void write_visi(const float *vis, std::int32_t nchan, float first_date, float wscale,
                bool &error)
{
    auto &m = qio_fitsdef;
    auto &fd = m.fd;
    const float base = 256.0f * vis[5] + vis[6];
    const float a = (vis[3] - first_date) + vis[4] / 86400.0f;
    const float date1 = std::trunc(4.0f * a) * 0.25f;
    const float date2 = a - date1;
    fitreal(fd, 1, &vis[0], m.uscal, m.uzero, error);
    if (!error)
        fitreal(fd, 1, &vis[1], m.vscal, m.vzero, error);
    if (!error)
        fitreal(fd, 1, &vis[2], m.wscal, m.wzero, error);
    if (!error)
        fitreal(fd, 1, &base, 1.0f, 0.0f, error);
    if (!error)
        fitreal(fd, 1, &date1, 0.25f, 0.0f, error);
    if (!error)
        fitreal(fd, 1, &date2, m.tscal, m.tzero, error);
    const float *ch = vis + 7;
    for (std::int32_t k = 0; k < nchan && !error; ++k, ch += 3) {
        fitreal(fd, 2, ch, m.cscal, m.czero, error);
        const float w = ch[2] * wscale;
        if (!error)
            fitreal(fd, 1, &w, m.cscal, m.czero, error);
    }
}

void put_be32(unsigned char *at, const void *value)
{
    unsigned char b[4];
    std::memcpy(b, value, 4);
    at[0] = b[3];
    at[1] = b[2];
    at[2] = b[1];
    at[3] = b[0];
}

} // namespace

void swap_antenna(float *vis, std::int32_t nchan)
{
    if (!(vis[6] < vis[5]))
        return;
    // The reversed baseline: u, v and w change sign.
    vis[0] = -vis[0];
    vis[1] = -vis[1];
    vis[2] = -vis[2];
    std::swap(vis[5], vis[6]);
    for (std::int32_t k = 0; k < nchan; ++k)
        vis[7 + 3 * k + 1] = -vis[7 + 3 * k + 1];
}

void write_antenna_extension(std::string_view telescope, float diameter, std::int32_t nant,
                             bool check, bool &error)
{
    auto put = [&](const std::string &card) {
        if (!error)
            qfits_put(card, check, error);
    };
    put("XTENSION= 'BINTABLE'                   / Extension type");
    put(fits_card_integer("BITPIX", 8, "Binary data"));
    put("NAXIS   =                    2         / Table is a matrix");
    put(fits_card_integer("NAXIS1", 74, "Width in bytes"));
    put(fits_card_integer("NAXIS2", nant, "Nr of entries in table"));
    put("PCOUNT  =                    0         / Random parameter group");
    put("GCOUNT  =                    1         / Group count");
    put("TFIELDS =                   13         / Number of fields");
    put("EXTNAME = 'AIPS AN '                   / AIPS table file");
    put("EXTVER  =                    2         / Version number of table");
    struct field {
        const char *form, *type, *unit;
    };
    static constexpr std::array<field, 13> fields{{{"8A", "ANNAME", ""},
                                                    {"3D", "STABXYZ", "METERS"},
                                                    {"0D", "ORBPARM", ""},
                                                    {"1J", "NOSTA", ""},
                                                    {"1J", "MNTSTA", ""},
                                                    {"1E", "STAXOF", "METERS"},
                                                    {"1A", "POLTYA", ""},
                                                    {"1E", "POLAA", "DEGREES"},
                                                    {"2E", "POLCALA", ""},
                                                    {"1A", "POLTYB", ""},
                                                    {"1E", "POLAB", "DEGREES"},
                                                    {"2E", "POLCALB", ""},
                                                    {"1E", "DIAMETER", "METERS"}}};
    auto pad = [](std::string s, std::size_t n) {
        s.resize(n, ' ');
        return s;
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        put(pad("TFORM" + n, 8) + "= '" + pad(fields[i].form, 8) +
            "'                   / FORTRAN format of field " + n);
        put(pad("TTYPE" + n, 8) + "= '" + pad(fields[i].type, 16) +
            "'           / Type (heading) of field " + n);
        put(pad("TUNIT" + n, 8) + "= '" + pad(fields[i].unit, 8) +
            "'                   / Physical units of field " + n);
    }
    put(fits_card_real("ARRAYX", 4524000.0));
    put(fits_card_real("ARRAYY", 468000.0));
    put(fits_card_real("ARRAYZ", 4460000.0));
    put(fits_card_real("GSTIA0", 0.0));
    put(fits_card_real("DEGPDY", 0.0));
    put(fits_card_real("FREQ", 0.0));
    put("RDATE   = '01/01/99'");
    put(fits_card_real("POLARX", 0.0));
    put(fits_card_real("POLARY", 0.0));
    put(fits_card_real("UT1UTC", 0.0));
    put(fits_card_real("DATUTC", 0.0));
    put("TIMSYS  = 'IAT     '");
    put("ARRNAM  = '" + pad(std::string(telescope.substr(0, 8)), 8) + "'");
    put(fits_card_integer("NUMORB", 0));
    put(fits_card_integer("NOPCAL", 2));
    put(fits_card_integer("FREQID", 1));
    put(fits_card_real("IATUTC", 0.0));
    put("POLTYPE = 'APPROX  '");
    put(fits_card_integer("P_REFANT", 15));
    put(fits_card_real("P_DIFF01", 0.0));
    put("END");
    if (error)
        return;
    qfits_flush_header(error);
    if (error)
        return;
    auto &fd = qio_fitsdef.fd;
    fd.nfill = 0;
    std::array<unsigned char, 74> row{};
    // Antenna numbers above 999 keep all their digits in the 8-character name.
    for (std::int32_t i = 1; i <= nant && !error; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "A%03d", i);
        std::string n = pad(name, 8).substr(0, 8);
        std::memcpy(row.data(), n.data(), 8);
        row[44] = 'X';
        row[57] = 'X';
        put_be32(row.data() + 32, &i);
        put_be32(row.data() + 70, &diameter);
        qfits_putbuf(row.data(), 74, error);
    }
    if (!error)
        qfits_flush_data(error);
    fd.nfill = 0;
}

void to_uvfits(vorlan_header &header, bool check, bool &error)
{
    error = false;
    auto &m = qio_fitsdef;
    auto &v = header.vrl;
    const std::int64_t dim1 = v.dim[0], nvisi = v.dim[1];
    const auto nchan = static_cast<std::int32_t>((dim1 - 7) / 3);
    auto *data = static_cast<float *>(header.data_address);
    uv_ranges r;
    first_pass(data, dim1, nvisi, nchan, v.blank[0], r);
    const char *fac = "TO_UVFITS";
    qio_message(seve.i, fac, with_values("Extremum : ", {r.ampmax}));
    qio_message(seve.i, fac, with_values("Maximum weight : ", {r.wmax}));
    qio_message(seve.i, fac, with_values("Extrema : ", {r.umin, r.umax, r.vmin, r.vmax}));
    r.wscale = r.ampmax / r.wmax;
    qio_message(seve.i, fac, with_values("Weight Scale ", {r.wscale}));
    if (!(std::isfinite(r.wscale) && r.wscale > 0.0f)) {
        // Empty, all-blank or all-zero tables: no ratio to scale the weights by.
        qio_message(seve.w, fac, "No valid amplitude or weight, weight scale set to 1");
        r.wscale = 1.0f;
    }
    std::string telescope;
    float diameter = 15.0f;
    if (v.nteles > 0 && !v.teles.empty()) {
        telescope = v.teles[0].name.substr(0, 8);
        diameter = v.teles[0].diam;
    } else {
        telescope = v.version_uv < 22 ? "OKEA SVK" : "ULMOR   ";
    }
    telescope.resize(8, ' ');
    wr_fitshead(header, r, nchan, telescope, check, error);
    if (error)
        return;
    const float key_factor = 257.0f * static_cast<float>(r.nant);
    std::vector<float> sorted;
    const float *source = data;
    if (m.a_style == 2 && m.sort != 0) {
        std::vector<double> keys;
        std::vector<std::int32_t> perm;
        try {
            keys.resize(static_cast<std::size_t>(nvisi));
            perm.resize(static_cast<std::size_t>(nvisi));
            sorted.resize(static_cast<std::size_t>(dim1 * nvisi));
        } catch (const std::bad_alloc &) {
            qio_message(seve.e, fac, "Memory allocation failure");
            error = true;
            return;
        }
        for (std::int64_t i = 0; i < nvisi; ++i) {
            const float *vis = data + i * dim1;
            const long double base = 256.0L * vis[5] + vis[6];
            keys[static_cast<std::size_t>(i)] = static_cast<double>(
                (static_cast<long double>(vis[3]) - r.first_date) + vis[4] / 86400.0L +
                base / 86400.0L / key_factor);
        }
        bool sort_error = false;
        gr8_trie(keys.data(), perm.data(), static_cast<std::int32_t>(nvisi), sort_error);
        if (sort_error) {
            // Keys that are not numbers cannot be ordered: nothing is written.
            qio_message(seve.e, fac, "Visibilities cannot be sorted");
            error = true;
            return;
        }
        for (std::int64_t i = 0; i < nvisi; ++i)
            std::copy_n(data + (perm[static_cast<std::size_t>(i)] - 1) * dim1, dim1,
                        sorted.data() + i * dim1);
        source = sorted.data();
    }
    m.fd.nfill = 0;
    for (std::int64_t i = 0; i < nvisi && !error; ++i)
        write_visi(source + i * dim1, nchan, r.first_date, r.wscale, error);
    if (error)
        return;
    fitreal_end(m.fd, error);
    if (error)
        return;
    if (m.a_style == 2) {
        qio_message(seve.i, fac, with_values("Number of antennas : ", {r.nant}));
        qio_message(seve.i, fac, "AIPS style");
        write_antenna_extension(telescope, diameter, r.nant, check, error);
    }
}
