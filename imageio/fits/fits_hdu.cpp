#include "imageio/fits/fits_hdu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "imageio/fits/fits_cards.h"
#include "imageio/fits/fits_records.h"
#include "imageio/fits/qfits_message.h"
#include "system/message.h"

namespace {

constexpr std::int64_t record = qfits_record_size;

// Reads record irec into buf; the end of the file is an error here, since
// the stream routines would otherwise deliver stale bytes.
bool read_stream_record(unsigned char *buf, bool &error)
{
    bool failed = false, eof = false;
    fgetrec_sub(buf, failed, eof, false);
    if (failed) {
        error = true;
        return false;
    }
    if (eof) {
        qfits_message(seve.e, "FITS", "Unexpected end of FITS file");
        error = true;
        return false;
    }
    return true;
}

std::string unquoted(const std::string &value)
{
    std::string out;
    qfits_unquote(out, value);
    out.erase(out.find_last_not_of(' ') + 1);
    const std::size_t start = out.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : out.substr(start);
}

std::string padded(std::string text, std::size_t length)
{
    text.resize(length, ' ');
    return text;
}

// The listing line of one HDU.
std::string listing(const qfits_hdict &dict, std::int32_t number, std::int32_t naxis,
                    const std::int64_t *dims, bool groups, std::int32_t pcount,
                    std::int32_t gcount)
{
    bool found = false, error = false;
    std::string kind, name;
    std::int32_t tfields = 0;
    bool has_tfields = false;
    qfits_get_inte(dict, "TFIELDS", has_tfields, tfields, error);
    if (number == 1) {
        kind = groups ? "RANDOM GROUPS" : (has_tfields ? "BINTABLE" : "IMAGE");
        name = "Primary";
    } else {
        std::string value;
        qfits_find_value(dict, "XTENSION", found, value, error);
        kind = found ? unquoted(value) : "(UNKNOWN)";
        qfits_find_value(dict, "EXTNAME", found, value, error);
        name = found ? unquoted(value) : "(UNNAMED)";
    }
    std::string size;
    if (naxis == 0) {
        size = "0";
    } else if (kind == "BINTABLE") {
        size = std::to_string(tfields) + " cols";
        if (naxis > 1)
            size += " x " + std::to_string(dims[1]) + " rows";
        for (int i = 2; i < naxis; ++i)
            size += " x " + std::to_string(dims[i]);
    } else if (kind == "RANDOM GROUPS") {
        size = "(" + std::to_string(pcount) + " + " + (naxis > 1 ? std::to_string(dims[1]) : "");
        for (int i = 2; i < naxis; ++i)
            size += "x" + std::to_string(dims[i]);
        size += ") x " + std::to_string(gcount) + " visibilities";
    } else {
        size = std::to_string(dims[0]);
        for (int i = 1; i < naxis; ++i)
            size += " x " + std::to_string(dims[i]);
    }
    return padded("HDU #" + std::to_string(number), 8) + padded(kind, 16) + padded(name, 20) +
           size.substr(0, 64);
}

} // namespace

int qfits_element_size(std::int32_t nbit)
{
    switch (nbit) {
    case 8: return 1;
    case 16: return 2;
    case 32:
    case -32: return 4;
    case -64: return 8;
    default: return 0;
    }
}

void qfits_goto_hdu(qfits_desc &fd, std::int32_t n, bool &error)
{
    if (n < 1) {
        qfits_message(seve.e, "FITS", "Invalid HDU number " + std::to_string(n));
        error = true;
        return;
    }
    qfits_rewind_file();
    for (std::int32_t i = 1; i < n; ++i) {
        qfits_skip_hdu(fd, i, false, error);
        if (error)
            return;
        if (qfits_iseof()) {
            qfits_message(seve.e, "FITS", "FITS file has only " + std::to_string(i) + " HDUs");
            error = true;
            return;
        }
    }
    qfits_buf.hdurec = qfits_buf.irec;
}

void qfits_skip_hdu(qfits_desc &fd, std::int32_t number, bool list, bool &error)
{
    qfits_hdict dict;
    // The dictionary is released on every way out.
    struct release {
        qfits_hdict &d;
        ~release() { qfits_free_header(d); }
    } guard{dict};

    qfits_load_header(dict, false, qfits_getnosymbol, error);
    if (error)
        return;
    qfits_flush_header(error);
    if (error)
        return;
    if (dict.ncard < 3) {
        // The mandatory cards are missing: the checks report the blank ones.
        dict.card.resize(std::max<std::size_t>(dict.card.size(), 3));
    }
    if (number == 1)
        qfits_check_simple(dict.card[0], error);
    else
        qfits_check_xtension(dict.card[0], error);
    if (error)
        return;
    std::int32_t format = 0, naxis = 0;
    qfits_check_format(dict.card[1], fd.nbit, format, error);
    if (error)
        return;
    qfits_check_naxis(dict.card[2], naxis, error);
    if (error)
        return;
    std::int64_t dims[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    qfits_check_naxisi(dict, dims, naxis, error);
    if (error)
        return;

    bool groups = false, found = false;
    qfits_get_logi(dict, "GROUPS", found, groups, error);
    std::int32_t pcount = 0, gcount = 1;
    if (groups) {
        qfits_get_inte(dict, "GCOUNT", found, gcount, error);
        if (!error && !found) {
            qfits_message(seve.e, "FITS", "Missing keyword GCOUNT for Random Groups");
            error = true;
        }
        if (error)
            return;
        qfits_get_inte(dict, "PCOUNT", found, pcount, error);
        if (!error && !found) {
            qfits_message(seve.e, "FITS", "Missing keyword PCOUNT for Random Groups");
            error = true;
        }
    } else if (number != 1) {
        qfits_get_inte(dict, "PCOUNT", found, pcount, error);
        qfits_get_inte(dict, "GCOUNT", found, gcount, error);
    }
    if (error)
        return;

    // The lengths' product is bounded by the NAXISn check; the group count
    // and parameter count are checked here.
    std::int64_t count = 0;
    bool sized = true;
    if (groups || naxis > 0) {
        std::int64_t product = 1;
        for (int i = groups ? 1 : 0; i < naxis; ++i)
            product *= dims[i];
        count = product;
        if (groups || number != 1)
            sized = !__builtin_add_overflow(std::int64_t{pcount}, product, &count) &&
                    !__builtin_mul_overflow(std::int64_t{gcount}, count, &count) && count >= 0;
    }
    if (!sized) {
        qfits_message(seve.e, "FITS", "Unexpected GCOUNT value");
        error = true;
        return;
    }
    qfits_skidat(fd, count, error);
    if (error)
        return;
    qfits_flush_data(error);
    if (error)
        return;
    if (list)
        qfits_message(seve.r, "FITS", listing(dict, number, naxis, dims, groups, pcount, gcount));
    else
        qfits_message(seve.d, "FITS",
                      "Skipped HDU of size " + std::to_string(count) + " elements");
}

void qfits_list_hdus(std::string_view name, bool &error)
{
    qfits_open(name, "IN", error);
    if (error)
        return;
    qfits_desc fd;
    for (std::int32_t i = 1;; ++i) {
        qfits_skip_hdu(fd, i, true, error);
        if (error || qfits_iseof())
            break;
    }
    bool failed = false;
    qfits_close(failed);
}

void qfits_skidat(const qfits_desc &fd, std::int64_t n, bool &error)
{
    const int size = qfits_element_size(fd.nbit);
    if (size == 0) {
        qfits_message(seve.e, "FSKIDAT",
                      "BITPIX = " + std::to_string(fd.nbit) + " not yet supported");
        error = true;
        return;
    }
    qfits_skibuf(n * size, error);
}

void qfits_skibuf(std::int64_t n, bool &error)
{
    const std::int64_t t = qfits_buf.ib + n;
    if (t <= record) {
        qfits_buf.ib = static_cast<std::int32_t>(t);
        return;
    }
    // Bytes beyond the current record; the records wholly inside are passed
    // over by number, the one holding the last skipped byte is read.
    const std::int64_t beyond = t - record;
    const std::int64_t whole = (beyond - 1) / record;
    qfits_skirec(whole, error);
    if (error)
        return;
    if (!read_stream_record(qfits_buf.buffer.data(), error))
        return;
    qfits_buf.ib = static_cast<std::int32_t>(beyond - whole * record);
}

void qfits_getbuf(void *data, std::int64_t n, bool &error)
{
    auto *out = static_cast<unsigned char *>(data);
    if (n <= 0)
        return;
    if (qfits_buf.ib + n <= record) {
        std::memcpy(out, qfits_buf.buffer.data() + qfits_buf.ib, static_cast<std::size_t>(n));
        qfits_buf.ib += static_cast<std::int32_t>(n);
        return;
    }
    const std::int64_t rest = record - qfits_buf.ib;
    if (rest > 0)
        std::memcpy(out, qfits_buf.buffer.data() + qfits_buf.ib, static_cast<std::size_t>(rest));
    out += rest;
    std::int64_t left = n - rest;
    // Whole records straight into the caller's memory.
    while (left > record) {
        if (!read_stream_record(out, error))
            return;
        out += record;
        left -= record;
    }
    if (!read_stream_record(qfits_buf.buffer.data(), error))
        return;
    std::memcpy(out, qfits_buf.buffer.data(), static_cast<std::size_t>(left));
    qfits_buf.ib = static_cast<std::int32_t>(left);
}

void qfits_putbuf(const void *data, std::int32_t n, bool &error)
{
    const auto *in = static_cast<const unsigned char *>(data);
    if (n <= 0)
        return;
    if (qfits_buf.ib + n < record) {
        std::memcpy(qfits_buf.buffer.data() + qfits_buf.ib, in, static_cast<std::size_t>(n));
        qfits_buf.ib += n;
        return;
    }
    std::int64_t left = n;
    if (qfits_buf.ib > 0) {
        const std::int64_t top = record - qfits_buf.ib;
        std::memcpy(qfits_buf.buffer.data() + qfits_buf.ib, in, static_cast<std::size_t>(top));
        qfits_putrec(qfits_buf.buffer.data(), error);
        if (error)
            return;
        qfits_buf.ib = 0;
        in += top;
        left -= top;
    }
    while (left >= record) {
        qfits_putrec(in, error);
        if (error)
            return;
        in += record;
        left -= record;
    }
    std::memcpy(qfits_buf.buffer.data(), in, static_cast<std::size_t>(left));
    qfits_buf.ib = static_cast<std::int32_t>(left);
}
