#include "imageio/fits/fits_to_image.h"
#include "imageio/fits/fits2qdf.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

#include "imageio/fits/fits2qdf.h"
#include "imageio/fits/fits_hdu.h"
#include "imageio/fits/fits_records.h"
#include "imageio/fits/fitsdef.h"
#include "imageio/format/codes.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/image_ops.h"
#include "imageio/slots/qio_image.h"
#include "system/keyword.h"
#include "system/lun.h"
#include "system/math/extrema.h"
#include "system/message.h"
#include "system/timer.h"

namespace {

constexpr float huge = 3.4028235e38f;

// Gives the header a new image slot and creates its file as 4-byte reals.
bool create_image(vorlan_header &h, bool &error)
{
    if (h.slot != 0) {
        bool e = false;
        qio_fris(h.slot, e);
        h.slot = 0;
    }
    auto &v = h.vrl;
    h.data_size = 1;
    for (auto &d : v.dim) {
        if (d <= 0)
            d = 1;
        h.data_size *= d;
    }
    int slot = 0;
    qio_geis(slot, error);
    if (error)
        return false;
    v.extr_words = 0;
    h.type = "VORLAN_IMAGE";
    v.form = fmt_r4;
    qio_write_header(h, slot, error);
    if (!error)
        qio_cris(slot, h.type, h.file, v.form, h.data_size, error);
    if (error) {
        bool e = false;
        qio_fris(slot, e);
        return false;
    }
    h.slot = slot;
    h.read_only = false;
    return true;
}

} // namespace

void fitscube2qdf_patch_bval(const qfits_desc &fd, const vorlan_header &header, float *values,
                             std::int64_t n, bool & /*error*/)
{
    const auto &v = header.vrl;
    if (v.blan_words == 0)
        return;
    if (std::isnan(fd.bval)) {
        std::int64_t replaced = 0;
        for (std::int64_t i = 0; i < n; ++i)
            if (std::isnan(values[i])) {
                values[i] = v.blank[0];
                ++replaced;
            }
        if (replaced > 0 && fd.nan_warning != 0) {
            char text[64];
            if (fd.nan_warning == 1)
                std::snprintf(text, sizeof text, "Removing NaN with blanking value %.1f", static_cast<double>(v.blank[0]));
            else
                std::snprintf(text, sizeof text, "Removing NaN with default blanking value -1000.0");
            qio_message(seve.w, "FITS", text);
            fd.nan_warning = 0;
        }
    } else if (fd.bval != v.blank[0]) {
        for (std::int64_t i = 0; i < n; ++i)
            if (values[i] == fd.bval)
                values[i] = v.blank[0];
    }
}

float fitscube2qdf_blank_below(float min)
{
    // -1000, or the next power of ten below the minimum; strictly below it.
    double q = -1000.0;
    if (min <= -1000.0f) {
        q = -std::pow(10.0, std::ceil(std::log10(-static_cast<double>(min))));
        if (static_cast<float>(q) >= min)
            q *= 10.0;
    }
    if (static_cast<float>(q) < min && std::isfinite(static_cast<float>(q)))
        return static_cast<float>(q);
    // Beyond the powers of ten of 4-byte reals: the next real below, when
    // there is a finite one.
    const float next = std::nextafter(min, -std::numeric_limits<float>::infinity());
    return std::isfinite(next) ? next : min;
}

void fitscube2qdf_watch_blank(const qfits_desc &fd, const vorlan_header &header,
                              const float *values, std::int64_t n, fits_blank_watch &watch)
{
    const auto &v = header.vrl;
    // Only when the pixels that carry bval change to the blanking value can
    // a valid pixel be mistaken for a blank one.
    const bool nan = std::isnan(fd.bval);
    if (v.blan_words == 0 || (!nan && fd.bval == v.blank[0]))
        return;
    const float q = v.blank[0];
    for (std::int64_t i = 0; i < n; ++i) {
        const float x = values[i];
        if (nan ? std::isnan(x) : x == fd.bval)
            continue;
        watch.taken = watch.taken || x == q;
        if (x < watch.min)
            watch.min = x;
    }
}

void fitscube2qdf_move_blank(const fits_blank_watch &watch, vorlan_header &header)
{
    auto &v = header.vrl;
    const float q = fitscube2qdf_blank_below(watch.min);
    char text[128];
    std::snprintf(text, sizeof text, "Blanking value %.1f is a data value, %.1f used instead",
                  static_cast<double>(v.blank[0]), static_cast<double>(q));
    qio_message(seve.w, "FITS", text);
    v.blank[0] = q;
}

void read_all(vorlan_header &header, bool &error)
{
    error = false;
    auto &fd = qio_fitsdef.fd;
    auto &v = header.vrl;
    if (!create_image(header, error)) {
        qio_message(seve.e, "FITS_VORLAN", "Image " + header.file + " not created");
        error = true;
        return;
    }
    qfits_flush_data(error);
    if (error)
        return;
    std::int64_t data_record = 0;
    qfits_getrecnum(data_record);
    const std::int64_t size = header.data_size;
    const std::int64_t L = std::max(v.dim[0], size / v.dim[0]);
    const std::int64_t rows = size / L;
    const std::int64_t C = std::max<std::int64_t>(65536 / L, 1);
    const auto ndim = v.ndim;
    const auto dims = v.dim;
    v.ndim = 2;
    v.dim = {L, rows, 1, 1, 1, 1, 1};
    header.blc = {1, 0, 0, 0, 0, 0, 0};
    header.trc = {L, 0, 0, 0, 0, 0, 0};
    std::vector<float> buffer;
    try {
        buffer.resize(static_cast<std::size_t>(L * C));
    } catch (const std::bad_alloc &) {
        qio_message(seve.e, "FITS_VORLAN", "Memory allocation failure");
        error = true;
    }
    qsys_progress_timer timer;
    bool terror = false;
    gtime_init8(timer, (rows + C - 1) / C, terror);
    float amin = huge, amax = -huge;
    std::int64_t locmin = 0, locmax = 0;
    // A blanking value that a valid pixel holds: the copy is made once more
    // with a blanking value below every pixel.
    fits_blank_watch watch;
    for (std::int64_t g = 1; g <= rows && !error; g += C) {
        gtime_current(timer);
        header.blc[1] = g;
        header.trc[1] = std::min(g + C - 1, rows);
        const std::int64_t n = L * (header.trc[1] - g + 1);
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        qfits_getreal(fd, n, buffer.data(), fd.bscal, fd.bzero, error);
        if (error)
            break;
        if (!watch.moved)
            fitscube2qdf_watch_blank(fd, header, buffer.data(), n, watch);
        if (watch.taken && !watch.moved) {
            // The rest of the data tells the smallest valid pixel.
            for (std::int64_t h = g + C; h <= rows && !error; h += C) {
                const std::int64_t m = L * (std::min(h + C - 1, rows) - h + 1);
                qfits_getreal(fd, m, buffer.data(), fd.bscal, fd.bzero, error);
                if (!error)
                    fitscube2qdf_watch_blank(fd, header, buffer.data(), m, watch);
            }
            if (error)
                break;
            fitscube2qdf_move_blank(watch, header);
            watch.moved = true;
            qfits_setrecnum(data_record);
            qfits_setrecoffset(qfits_record_size);
            amin = huge;
            amax = -huge;
            locmin = locmax = 0;
            g = 1 - C; // from the first row again
            continue;
        }
        fitscube2qdf_patch_bval(fd, header, buffer.data(), n, error);
        float bmin = 0.0f, bmax = 0.0f;
        std::int64_t imin = 0, imax = 0;
        gr4_extrema(n, buffer.data(), v.blank[0], v.blan_words == 0 ? -1.0f : v.blank[1], bmin,
                    bmax, imin, imax);
        if (imin > 0 && bmin < amin) {
            amin = bmin;
            locmin = imin + L * (g - 1);
        }
        if (imax > 0 && bmax > amax) {
            amax = bmax;
            locmax = imax + L * (g - 1);
        }
        qdf_write_data(header, buffer.data(), error);
    }
    v.ndim = ndim;
    v.dim = dims;
    header.blc = {};
    header.trc = {};
    if (error)
        return;
    if (locmin > 0 && locmax > 0) {
        v.min = amin;
        v.max = amax;
        qdf_index_to_where(locmin, v.ndim, v.dim.data(), v.minloc.data());
        qdf_index_to_where(locmax, v.ndim, v.dim.data(), v.maxloc.data());
        v.extr_words = 6;
    } else {
        // No valid pixel: the image has no extrema.
        v.extr_words = 0;
    }
    qdf_update_header(header, error);
    bool e = false;
    qdf_close_image(header, e);
    if (e)
        error = true;
}

void close_qdf(qfits_desc &fd, vorlan_header &header, float *data, bool &error)
{
    fits_blank_watch watch;
    fitscube2qdf_watch_blank(fd, header, data, header.data_size, watch);
    if (watch.taken)
        fitscube2qdf_move_blank(watch, header);
    fitscube2qdf_patch_bval(fd, header, data, header.data_size, error);
    if (!error && header.vrl.extr_words == 0) {
        qio_message(seve.i, "FITS", "Computing extrema...");
        qdf_get_extrema(header, error);
        if (!error)
            qdf_update_header(header, error);
    }
    bool e = false;
    qdf_close_image(header, e);
    if (e)
        error = true;
}

void read_sub(vorlan_header &header, bool &error, fits_corner blc, fits_corner trc)
{
    auto &v = header.vrl;
    char text[96];
    for (int i = 0; i < 7; ++i) {
        const int n = i + 1;
        const std::int64_t dim = std::max<std::int64_t>(v.dim[i], 1);
        if (blc[i] < 0) {
            std::snprintf(text, sizeof text, "BLC(%1d) is negative, 1 used instead", n);
            qio_message(seve.w, "READ", text);
            blc[i] = 1;
        } else if (blc[i] == 0) {
            blc[i] = 1;
        }
        if (blc[i] > dim) {
            std::snprintf(text, sizeof text, "BLC(%1d) is greater than image dimension %6lld truncated",
                          n, static_cast<long long>(dim));
            qio_message(seve.w, "READ", text);
            blc[i] = dim;
        }
        if (trc[i] != 0 && trc[i] < blc[i]) {
            std::snprintf(text, sizeof text, "TRC(%1d) is smaller than BLC(%1d)", n, n);
            qio_message(seve.e, "READ", text);
            error = true;
            return;
        }
        if (trc[i] > dim) {
            std::snprintf(text, sizeof text, "TRC(%1d) is greater than image dimension %6lld truncated",
                          n, static_cast<long long>(dim));
            qio_message(seve.w, "READ", text);
            trc[i] = dim;
        } else if (trc[i] == 0) {
            trc[i] = dim;
        }
    }
    std::int64_t full[7];
    for (int i = 0; i < 7; ++i) {
        full[i] = std::max<std::int64_t>(v.dim[i], 1);
        v.convert[i][0] -= static_cast<double>(blc[i] - 1);
        v.dim[i] = trc[i] - blc[i] + 1;
    }
    if (!create_image(header, error)) {
        qio_message(seve.e, "READ", "Image not created");
        error = true;
        return;
    }
    int ms = 0;
    void *address = nullptr;
    const qio_dims7 zero{};
    qio_gems(ms, header.slot, zero, zero, address, fmt_r4, error);
    if (error)
        return;
    header.memory_slot = ms;
    header.data_address = address;
    qfits_flush_data(error);
    auto *data = static_cast<float *>(address);
    if (!error)
        read_subset(qio_fitsdef.fd, data, header.data_size, full, blc.data(), trc.data(), error);
    if (!error)
        close_qdf(qio_fitsdef.fd, header, data, error);
    header.data_address = nullptr;
}

void fits2qdf_guess_style(std::int32_t &style, bool &error)
{
    qfits_hdict dict;
    qfits_load_header(dict, false, qfits_getnosymbol, error);
    bool groups = false, found = false;
    if (!error)
        qfits_get_logi(dict, "GROUPS", found, groups, error);
    if (!error) {
        if (groups) {
            qio_message(seve.i, "FITS", "FITS file may be UVFITS, trying...");
            style = 1;
        } else {
            qio_message(seve.i, "FITS", "FITS file may be IMAGE, trying...");
            style = 0;
        }
    }
    qfits_rewind_hdu();
    qfits_free_header(dict);
}

void fits_vorlan_sub(std::string_view fitsname, std::string_view qdfname, std::string_view style,
                     fits_corner blc, fits_corner trc, std::int32_t hdu, bool check, bool &error,
                     qfits_translate translate)
{
    auto &fd = qio_fitsdef.fd;
    fd.bval = std::numeric_limits<float>::quiet_NaN();
    fd.blank_coded = false;
    qio_fitsdef.question = false;
    qio_fitsdef.qdfname = std::string(qdfname.substr(0, 256));
    qfits_open(fitsname, "IN", error);
    if (error)
        return;
    auto close = [&] {
        bool e = false;
        qfits_close(e);
    };
    qfits_goto_hdu(fd, hdu, error);
    if (error)
        return close();
    std::string s(style);
    s.erase(s.find_last_not_of(' ') + 1);
    if (s.empty()) {
        fits2qdf_guess_style(qio_fitsdef.a_style, error);
    } else {
        for (char &c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        static constexpr std::array<std::string_view, 5> styles{
            "STANDARD", "UVFITS", "AIPSFITS", "SORTED_AIPSFITS", "CASA_UVFITS"};
        std::string full;
        int index = 0;
        zib_ambigs("STYLE", s, full, index, styles, error);
        if (!error)
            qio_fitsdef.a_style = index - 1;
    }
    if (error)
        return close();
    if (qio_fitsdef.a_style == 0) {
        vorlan_null(fits);
        fitscube2qdf_header(fitsname, hdu, fd, fits, translate, error);
        if (error) {
            qio_message(seve.e, "FITS", "Error reading header in file " + std::string(fitsname));
            return close();
        }
        zib_parse_file(qio_fitsdef.qdfname, "", ".qdf", fits.file);
        const bool sub = std::any_of(blc.begin(), blc.end(), [](auto x) { return x != 0; }) ||
                         std::any_of(trc.begin(), trc.end(), [](auto x) { return x != 0; });
        if (sub)
            read_sub(fits, error, blc, trc);
        else
            read_all(fits, error);
        if (error && fits.slot != 0) {
            // An incomplete image is neither left bound nor left on disk as
            // if it were whole.
            bool e = false;
            qio_fris(fits.slot, e);
            fits.slot = 0;
            std::error_code ec;
            std::filesystem::remove(fits.file, ec);
        }
    } else {
        std::int32_t npar = 0;
        touvt(fits, qio_fitsdef.a_style, qio_fitsdef.question, check, error, npar, translate);
        if (error) {
            qio_message(seve.e, "FITS", "Error reading UVFITS header");
        } else {
            read_uvfits(fits, qio_fitsdef.a_style != 4, error, npar);
            if (error)
                qio_message(seve.e, "FITS", "Error reading UVFITS data");
        }
    }
    close();
}

namespace {

// Creates a file of the given name that did not exist: true when done.
bool create_exclusive(const std::string &name)
{
    const int fdsc = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fdsc < 0)
        return false;
    ::close(fdsc);
    return true;
}

// A new empty file in the scratch directory whose name ends with ".qdf".
bool create_scratch(const std::string &base, std::string &name)
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec)
        dir = "/tmp";
    std::string pattern =
        (dir / (std::filesystem::path(base).filename().string() + ".XXXXXX.qdf")).string();
    std::vector<char> text(pattern.begin(), pattern.end());
    text.push_back('\0');
    const int fdsc = ::mkstemps(text.data(), 4);
    if (fdsc < 0)
        return false;
    ::close(fdsc);
    name = text.data();
    return true;
}

} // namespace

void fits2qdf_into(std::string_view fitsname, const std::string &output, bool &error)
{
    fits_vorlan_sub("!" + std::string(fitsname), output, "", {}, {}, 1, false, error, qfits_getnosymbol);
    if (error)
        std::remove(output.c_str());
}

void fits2qdf(std::string &name, bool &error)
{
    qio_message(seve.i, "FITS2QDF", "FITS-to-QDF automatic conversion, Version 1.1");
    error = false;
    std::string fitsname = name;
    fitsname.erase(fitsname.find_last_not_of(' ') + 1);
    // A file already present under the converted name is never replaced:
    // the conversion then goes to a new file in the scratch directory.
    std::string output = fitsname + ".qdf";
    if (!create_exclusive(output) && !create_scratch(fitsname, output)) {
        qio_message(seve.e, "FITS2QDF", "Cannot create a file for the converted image");
        qio_message(seve.e, "FITS2QDF", "Conversion failed");
        error = true;
        return;
    }
    fits2qdf_into(fitsname, output, error);
    if (error) {
        qio_message(seve.e, "FITS2QDF", "Conversion failed");
        return;
    }
    qio_message(seve.i, "FITS2QDF", "Successful completion");
    name = output;
}
