#include "imageio/fits/fits_cards.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "imageio/fits/fits_records.h"
#include "imageio/fits/qfits_message.h"
#include "system/compare.h"
#include "system/format.h"
#include "system/math/extrema.h"
#include "system/math/sort.h"
#include "system/message.h"
#include "system/sysio.h"
#include "system/text.h"

namespace {

constexpr std::size_t value_length = 80;
constexpr std::size_t key_length = 15;
constexpr std::size_t comment_length = 72;

std::string padded(std::string_view text, std::size_t length)
{
    std::string s(text.substr(0, length));
    s.resize(length, ' ');
    return s;
}

std::string_view rtrim(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view ltrim(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

// Byte comparison with the shorter operand padded with blanks.
int compare_padded(std::string_view a, std::string_view b)
{
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
        const unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

// Makes sure a card is in the buffer: reads a record when the current one is
// used up. False when none could be read (eof tells the end of the file).
bool card_ready(bool quiet, bool &error, bool &eof)
{
    eof = false;
    if (qfits_buf.ib < qfits_record_size)
        return true;
    bool failed = false;
    fgetrec_sub(qfits_buf.buffer.data(), failed, eof, quiet);
    if (failed) {
        error = true;
        return false;
    }
    if (eof)
        return false;
    qfits_buf.ib = 0;
    return true;
}

std::string_view current_card()
{
    return std::string_view(reinterpret_cast<const char *>(qfits_buf.buffer.data()) + qfits_buf.ib,
                            qfits_card_size);
}

void echo(std::string_view card)
{
    zunout(card.substr(0, 76));
}

// The first "/" outside quoted strings ends the value: the comment gets the
// rest of value, and value is blanked from the slash on.
void split_comment(std::string &value, std::string *comment)
{
    bool quoted = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\'') {
            quoted = !quoted;
        } else if (value[i] == '/' && !quoted) {
            if (comment)
                *comment = padded(std::string_view(value).substr(i + 1), comment_length);
            std::fill(value.begin() + static_cast<std::ptrdiff_t>(i), value.end(), ' ');
            return;
        }
    }
}

std::string upper_key(std::string_view card)
{
    std::string key(card.substr(0, 8));
    zib_upper(key);
    return key;
}

bool read_integer(std::string_view text, std::int64_t &value)
{
    std::string why;
    std::int64_t v = 0;
    if (zfmt_read_text("*", text, {&v}, why) != 0)
        return false;
    value = v;
    return true;
}

bool read_double(std::string_view text, double &value)
{
    std::string why;
    double v = 0.0;
    if (zfmt_read_text("*", text, {&v}, why) != 0)
        return false;
    value = v;
    return true;
}

void decoding_error(std::string_view key, std::string_view value, std::string_view type,
                    bool &error)
{
    qfits_message(seve.e, "FITS",
                  "Error decoding " + std::string(rtrim(key)) + " = " +
                      std::string(rtrim(value)) + " to " + std::string(type));
    error = true;
}

// An integer of the value: read as an integer from its first 20
// characters, else as a real that lies within 1e-6 of an integer.
bool decode_integer(std::string_view value, std::int64_t &result)
{
    if (read_integer(value.substr(0, 20), result))
        return true;
    double real;
    if (!read_double(value, real) || !(std::abs(real) < 2147483647.5))
        return false;
    const auto nearest = static_cast<std::int32_t>(std::lround(real));
    if (!nearly_equal_r8_0d(static_cast<double>(nearest), real, 1e-6))
        return false;
    result = nearest;
    return true;
}

} // namespace

void qfits_getnosymbol(std::string_view, std::string &, bool &failed)
{
    failed = true;
}

void qfits_get(std::string &key, std::string &value, bool check, bool &error, bool quiet,
               bool cont, std::string *comment, bool *eof)
{
    bool at_end = false;
    if (!card_ready(quiet, error, at_end)) {
        if (eof)
            *eof = at_end;
        else if (at_end) {
            // Nothing would tell the caller otherwise: a header cut short.
            qfits_message(seve.e, "FITS", "Unexpected end of file in FITS header");
            error = true;
        }
        return;
    }
    if (eof)
        *eof = false;
    std::string_view card = current_card();
    if (check)
        echo(card);
    key = upper_key(card);
    const std::string_view k = rtrim(key);
    std::size_t start = 10, length = 70;
    if (k == "COMMENT" || k == "HISTORY" || k.empty()) {
        start = 8;
        length = 72;
    } else if (k == "HIERARCH") {
        start = 9;
        length = 71;
    }
    value = padded(card.substr(start, length), value_length);
    if (comment)
        *comment = std::string(comment_length, ' ');
    split_comment(value, comment);
    qfits_buf.ib += qfits_card_size;

    if (!cont || k == "END")
        return;
    // Long strings: "'text&'" followed by CONTINUE cards.
    for (;;) {
        bool failed = false, end = false;
        if (!card_ready(quiet, failed, end))
            return;
        card = current_card();
        if (check)
            echo(card);
        if (rtrim(upper_key(card)) != "CONTINUE")
            return;
        const std::size_t amp = value.rfind('&');
        if (amp == std::string::npos)
            return;
        std::string more(card.substr(10, 70));
        split_comment(more, comment);
        value = padded(value.substr(0, amp) + more.substr(1), value_length);
        qfits_buf.ib += qfits_card_size;
    }
}

void qfits_put(std::string_view card, bool check, bool &error)
{
    if (check)
        zunout(rtrim(card));
    if (qfits_buf.ib >= qfits_record_size)
        qfits_buf.ib = 0;
    const std::string text = padded(card, qfits_card_size);
    std::memcpy(qfits_buf.buffer.data() + qfits_buf.ib, text.data(), qfits_card_size);
    qfits_buf.ib += qfits_card_size;
    if (qfits_buf.ib == qfits_record_size) {
        qfits_putrec(qfits_buf.buffer.data(), error);
        qfits_buf.ib = 0;
    }
}

void qfits_hierarch(std::string &key, std::string &value, bool &error)
{
    const std::size_t equal = value.find('=');
    if (equal == std::string::npos) {
        qfits_message(seve.e, "FITS", "Not a valid HIERARCH keyword: " + std::string(rtrim(value)));
        error = true;
        return;
    }
    const std::string name(ltrim(std::string_view(value).substr(0, equal)));
    const std::string rest(ltrim(std::string_view(value).substr(equal + 1)));
    key = padded(name, key_length);
    value = padded(rest, value_length);
}

void qfits_unquote(std::string &out, std::string_view in)
{
    // A string: from its opening quote (blanks may come before it) to the
    // single quote that closes it; a doubled quote inside stands for one.
    const std::string_view lead = ltrim(in);
    if (!lead.empty() && lead.front() == '\'') {
        std::string text;
        for (std::size_t i = 1; i < lead.size(); ++i) {
            if (lead[i] != '\'') {
                text += lead[i];
            } else if (i + 1 < lead.size() && lead[i + 1] == '\'') {
                text += '\'';
                ++i;
            } else {
                out = padded(text, value_length);
                return;
            }
        }
    }
    // No closed string: the text less a leading quote and a final one.
    std::string_view s = in;
    if (!s.empty() && s.front() == '\'')
        s.remove_prefix(1);
    s = rtrim(s);
    if (!s.empty() && s.back() == '\'')
        s.remove_suffix(1);
    out = padded(s, value_length);
}

void qfits_free_header(qfits_hdict &dict)
{
    dict.ncard = 0;
    std::vector<qfits_card>().swap(dict.card);
    std::vector<std::int32_t>().swap(dict.sort);
}

void qfits_load_header(qfits_hdict &dict, bool check, qfits_translate translate, bool &error)
{
    qfits_free_header(dict);
    for (;;) {
        const std::size_t capacity = dict.card.size();
        if (capacity <= static_cast<std::size_t>(dict.ncard)) {
            const std::size_t grown = 2 * capacity < 500 ? 500 : 2 * capacity;
            try {
                dict.card.resize(grown);
                dict.sort.resize(grown, 0);
            } catch (const std::bad_alloc &) {
                failed_allocate("FITS", "card and sort buffers", 1, error);
                return;
            }
        }
        std::string key, value, comment;
        bool failed = false;
        qfits_get(key, value, check, failed, false, true, &comment);
        if (failed) {
            error = true;
            return;
        }
        std::string replacement;
        bool untranslated = false;
        translate(rtrim(key), replacement, untranslated);
        if (!untranslated)
            key = padded(replacement, key_length);
        const std::string_view k = rtrim(key);
        if (k == "COMMENT" || k == "HISTORY" || k.empty())
            continue;
        if (k == "END") {
            qfits_setsort(dict, error);
            return;
        }
        if (k == "HIERARCH") {
            qfits_hierarch(key, value, error);
            if (error)
                return;
        }
        qfits_card &card = dict.card[static_cast<std::size_t>(dict.ncard)];
        card.key = padded(key, key_length);
        card.value = padded(value, value_length);
        card.comment = padded(comment, comment_length);
        ++dict.ncard;
        dict.sort[static_cast<std::size_t>(dict.ncard - 1)] = dict.ncard;
    }
}

void qfits_setsort(qfits_hdict &dict, bool &error)
{
    if (dict.ncard < 2)
        return;
    auto key_of = [&](std::int32_t number) -> const std::string & {
        return dict.card[static_cast<std::size_t>(number - 1)].key;
    };
    const qmath_i4_compare gt = [&](const std::int32_t &a, const std::int32_t &b) {
        return compare_padded(key_of(a), key_of(b)) > 0;
    };
    const qmath_i4_compare ge = [&](const std::int32_t &a, const std::int32_t &b) {
        return compare_padded(key_of(a), key_of(b)) >= 0;
    };
    gi4_quicksort_index_with_user_gtge(dict.sort.data(), dict.ncard, gt, ge, error);
}

void qfits_find_value(const qfits_hdict &dict, std::string_view key, bool &found,
                      std::string &value, bool &error)
{
    value = std::string(value_length, ' ');
    found = false;
    if (dict.ncard < 1)
        return;
    auto key_at = [&](std::int32_t position) -> const std::string & {
        const std::int32_t number = dict.sort[static_cast<std::size_t>(position - 1)];
        return dict.card[static_cast<std::size_t>(number - 1)].key;
    };
    if (compare_padded(key, key_at(1)) < 0 || compare_padded(key, key_at(dict.ncard)) > 0)
        return;
    std::int32_t position = 0;
    const qmath_i4_test lt = [&](const std::int32_t &i) {
        return compare_padded(key_at(i), key) < 0;
    };
    const qmath_i4_test gt = [&](const std::int32_t &i) {
        return compare_padded(key_at(i), key) > 0;
    };
    bool failed = false;
    gi4_dicho_with_user_ltgt(dict.ncard, false, position, lt, gt, failed);
    if (failed) {
        error = true;
        return;
    }
    if (position < 1 || compare_padded(key_at(position), key) != 0)
        return;
    found = true;
    const std::int32_t number = dict.sort[static_cast<std::size_t>(position - 1)];
    value = dict.card[static_cast<std::size_t>(number - 1)].value;
}

void qfits_get_char(const qfits_hdict &dict, std::string_view key, bool &found,
                    std::string &value, bool &error)
{
    std::string raw;
    qfits_find_value(dict, key, found, raw, error);
    if (!found)
        return;
    std::string text;
    qfits_unquote(text, raw);
    value = std::string(rtrim(text));
}

void qfits_get_inte(const qfits_hdict &dict, std::string_view key, bool &found,
                    std::int32_t &value, bool &error)
{
    std::string raw;
    qfits_find_value(dict, key, found, raw, error);
    if (!found)
        return;
    std::int64_t v = 0;
    if (!decode_integer(raw, v) || v < INT32_MIN || v > INT32_MAX)
        return decoding_error(key, raw, "I*4", error);
    value = static_cast<std::int32_t>(v);
}

void qfits_get_long(const qfits_hdict &dict, std::string_view key, bool &found,
                    std::int64_t &value, bool &error)
{
    std::string raw;
    qfits_find_value(dict, key, found, raw, error);
    if (!found)
        return;
    std::int64_t v = 0;
    if (!decode_integer(raw, v))
        return decoding_error(key, raw, "I*8", error);
    value = v;
}

void qfits_get_real(const qfits_hdict &dict, std::string_view key, bool &found, float &value,
                    bool &error)
{
    std::string raw;
    qfits_find_value(dict, key, found, raw, error);
    if (!found)
        return;
    std::string why;
    float v = 0.0f;
    if (zfmt_read_text("*", raw, {&v}, why) != 0)
        return decoding_error(key, raw, "R*4", error);
    value = v;
}

void qfits_get_dble(const qfits_hdict &dict, std::string_view key, bool &found, double &value,
                    bool &error)
{
    std::string raw;
    qfits_find_value(dict, key, found, raw, error);
    if (!found)
        return;
    double v = 0.0;
    if (!read_double(raw, v))
        return decoding_error(key, raw, "R*8", error);
    value = v;
}

void qfits_get_logi(const qfits_hdict &dict, std::string_view key, bool &found, bool &value,
                    bool &error)
{
    std::string raw;
    qfits_find_value(dict, key, found, raw, error);
    if (!found)
        return;
    std::string why;
    bool v = false;
    if (zfmt_read_text("*", raw, {&v}, why) != 0)
        return decoding_error(key, raw, "logical", error);
    value = v;
}

void qfits_check_simple(const qfits_card &card, bool &error)
{
    const std::string_view key = rtrim(card.key);
    if (key != "SIMPLE") {
        qfits_message(seve.e, "FITS", "First keyword is not SIMPLE (got " + std::string(key) + ")");
        error = true;
        return;
    }
    const std::string_view value = rtrim(ltrim(card.value));
    if (value == "F") {
        qfits_message(seve.w, "FITS", "Not a SIMPLE FITS file, trying...");
    } else if (value != "T") {
        qfits_message(seve.e, "FITS", "Not a standard FITS file");
        error = true;
    }
}

void qfits_check_xtension(const qfits_card &card, bool &error, std::string_view kind)
{
    const std::string_view key = rtrim(card.key);
    if (key != "XTENSION") {
        qfits_message(seve.e, "FITS",
                      "First keyword in extension is not XTENSION (got " + std::string(key) + ")");
        error = true;
        return;
    }
    if (kind.empty())
        return;
    std::string value;
    qfits_unquote(value, ltrim(card.value));
    if (compare_padded(value, kind) != 0) {
        qfits_message(seve.e, "FITS",
                      "XTENSION kind is not " + std::string(kind) + " (got " +
                          std::string(rtrim(value)) + ")");
        error = true;
    }
}

void qfits_check_format(const qfits_card &card, std::int32_t &nbit, std::int32_t &format,
                        bool &error)
{
    if (rtrim(card.key) != "BITPIX") {
        qfits_message(seve.e, "FITS", "Second keyword is not BITPIX: " + card.key);
        error = true;
        return;
    }
    std::int64_t v = 0;
    if (!read_integer(std::string_view(card.value).substr(0, 20), v)) {
        qfits_message(seve.e, "FITS",
                      "Unsupported BITPIX size: " + std::string(rtrim(ltrim(card.value))));
        error = true;
        return;
    }
    nbit = static_cast<std::int32_t>(v);
    // Data-format codes: byte, 2-byte and 4-byte integers, big-endian IEEE
    // 4-byte and 8-byte reals.
    switch (v) {
    case 8: format = -6; break;
    case 16: format = -5; break;
    case 32: format = -3; break;
    case -32: format = -21; break;
    case -64: format = -22; break;
    default:
        qfits_message(seve.e, "FITS", "Unsupported BITPIX size: " + std::to_string(v));
        error = true;
    }
}

void qfits_check_naxis(const qfits_card &card, std::int32_t &naxis, bool &error)
{
    const std::string_view key = rtrim(card.key);
    if (key != "NAXIS") {
        qfits_message(seve.e, "FITS", "Third keyword is not NAXIS: " + std::string(key));
        error = true;
        return;
    }
    std::int64_t v = 0;
    const std::string value(rtrim(ltrim(card.value)));
    if (!read_integer(std::string_view(card.value).substr(0, 20), v)) {
        qfits_message(seve.e, "FITS", "Error decoding NAXIS = " + value);
        error = true;
        return;
    }
    if (v < 0 || v > 7) {
        qfits_message(seve.e, "FITS", "Unsupported NAXIS value: " + value);
        error = true;
        return;
    }
    naxis = static_cast<std::int32_t>(v);
}

void qfits_check_naxisi(const qfits_hdict &dict, std::int64_t *dims, int ndims, bool &error)
{
    for (int i = 1; i <= std::min(ndims, 9); ++i) {
        const std::string key = "NAXIS" + std::to_string(i);
        bool found = false;
        qfits_get_long(dict, key, found, dims[i - 1], error);
        if (error)
            return;
        if (found && dims[i - 1] < 0) {
            qfits_message(seve.e, "FITS", "Unexpected " + key + " value");
            error = true;
            return;
        }
    }
}
