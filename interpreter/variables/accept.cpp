// ACCEPT name... /COLUMN file [separator] [/FORMAT f] [/LINE first [last]],
// ACCEPT name /ARRAY file [/FORMAT f] [/LINE first [last]] and
// ACCEPT name /BINARY file [offset]: existing variables filled from a file.
#include "interpreter/variables/accept.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "interpreter/core/arguments.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/variables/handlers.h"
#include "interpreter/variables/internal.h"
#include "interpreter/variables/references.h"
#include "system/convert.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/os.h"
#include "system/sysio.h"
#include "system/text.h"

namespace {

// Option numbers of ACCEPT in the ZIB\ vocabulary.
constexpr int opt_array = 1, opt_binary = 2, opt_column = 3, opt_format = 4, opt_line = 5;

void accept_error(std::string_view text, bool &error) {
    var_message(seve.e, "ACCEPT", text);
    error = true;
}

std::string right(std::int64_t value, std::size_t width) {
    std::string s = std::to_string(value);
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

// The value a formula made of one plain decimal number has: a sign, digits
// with an optional point, an optional exponent with E or D. Texts the
// formula reader would cut (over 30 characters) are left to it.
bool plain_real(std::string_view s, double &value) {
    if (s.empty() || s.size() > 30) return false;
    char buffer[32] = {};
    std::size_t i = 0, n = s.size();
    if (s[0] == '+' || s[0] == '-') ++i;
    std::size_t digits = 0;
    const std::size_t start = i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i == start) return false;   // a leading point goes to the formula reader
    const bool digits_only = i == n;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    std::size_t mantissa_end = i;
    if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    if (i != n || digits == 0) return false;
    std::size_t k = 0;
    for (std::size_t j = (s[0] == '+') ? 1 : 0; j < n; ++j)
        buffer[k++] = j == mantissa_end ? 'e' : s[j];
    double v = 0;
    const auto r = std::from_chars(buffer, buffer + k, v);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the range of doubles: the formula reader's infinity or zero.
        v = std::strtod(std::string(buffer, k).c_str(), nullptr);
    } else if (r.ec != std::errc() || r.ptr != buffer + k) {
        return false;
    }
    // Digits alone are read as they stand; any other literal takes the
    // precision of untyped formulas.
    if (!digits_only && zibprecis == -11) {
        v = static_cast<double>(static_cast<float>(v));
    } else if (!digits_only && zibprecis == -19) {
        if (v >= 9.2233720368547758e18) v = static_cast<double>(INT64_MAX);
        else if (v <= -9.2233720368547758e18) v = static_cast<double>(INT64_MIN);
        else v = static_cast<double>(static_cast<std::int64_t>(std::round(v)));
    }
    value = v;
    return true;
}

// Digits with an optional sign, within the 8-byte range.
bool plain_integer(std::string_view s, std::int64_t &value) {
    if (s.empty() || s.size() > 20) return false;
    const char *p = s.data(), *end = p + s.size();
    if (*p == '+') ++p;
    if (p == end || (*p == '-' && p + 1 == end)) return false;
    const auto r = std::from_chars(p, end, value);
    return r.ec == std::errc() && r.ptr == end;
}

// Reads the next record of a unit, cut to the line field.
int next_line(int unit, std::string &record) {
    const int status = zib_read_record(unit, record);
    if (status == 0 && record.size() > zib_accept_line_length) record.resize(zib_accept_line_length);
    return status;
}

// A formatted or free-format read of targets from the records of a unit.
int read_unit(int unit, bool present, std::string_view format, std::span<const zfmt_target> targets) {
    std::string why;
    const zfmt_source source = [unit](std::string &record) { return zib_read_record(unit, record); };
    return zfmt_read(present ? format : std::string_view("*"), source, targets, why);
}

template <class T>
int read_values(int unit, bool present, std::string_view format, T *values, std::int64_t n) {
    try {
        std::vector<zfmt_target> targets;
        targets.reserve(static_cast<std::size_t>(n));
        for (std::int64_t k = 0; k < n; ++k) targets.emplace_back(values + k);
        return read_unit(unit, present, format, targets);
    } catch (const std::bad_alloc &) {
        return zib_iostat::read_error;
    }
}

// Narrow integers go through 4-byte values; one out of the type's range is
// an input conversion error.
template <class T>
int read_narrow(int unit, bool present, std::string_view format, T *values, std::int64_t n, std::int32_t low,
                std::int32_t high) {
    try {
        std::vector<std::int32_t> wide(values, values + n);
        const int status = read_values(unit, present, format, wide.data(), n);
        for (std::int64_t k = 0; k < n; ++k) {
            const std::int32_t v = wide[static_cast<std::size_t>(k)];
            if (v < low || v > high) return zfmt_input_conversion;
            values[k] = static_cast<T>(v);
        }
        return status;
    } catch (const std::bad_alloc &) {
        return zib_iostat::read_error;
    }
}

// Stores a value read as an 8-byte real into a numeric element.
void store_real(double v, int type, void *element) {
    switch (type) {
    case zib_type_real: *static_cast<float *>(element) = static_cast<float>(v); break;
    case zib_type_dble: *static_cast<double *>(element) = v; break;
    case zib_type_inte:
        *static_cast<std::int32_t *>(element) = zun_convert_detail::round_saturate<std::int32_t, double>(v);
        break;
    case zib_type_long:
        *static_cast<std::int64_t *>(element) = zun_convert_detail::round_saturate<std::int64_t, double>(v);
        break;
    case zib_type_logi:
        *static_cast<std::int32_t *>(element) =
            zun_convert_detail::round_saturate<std::int64_t, double>(v) != 0 ? -1 : 0;
        break;
    case zib_type_cplx: {
        auto *c = static_cast<float *>(element);
        c[0] = static_cast<float>(v);
        c[1] = 0;
        break;
    }
    default: break;
    }
}

// Blank-padded copy of a text into a CHARACTER element of length L.
void store_text(std::string_view text, int length, char *element) {
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(length));
    std::memcpy(element, text.data(), n);
    std::memset(element + n, ' ', static_cast<std::size_t>(length) - n);
}

// The one variable of /ARRAY and /BINARY, of at most 7 dimensions; a "*"
// reads into the caller's cell, which discards it.
bool single_target(std::string_view line, std::string_view option, int &type, void *&storage, std::int64_t &n,
                   double *cell, bool &error) {
    if (zib_narg(0) != 1) {
        accept_error("Only one variable accepted with " + std::string(option), error);
        return false;
    }
    zib_accept_getvar(line, 1, 7, type, storage, n, error);
    if (!storage) storage = cell;
    return !error;
}

char *element_of(const zib_accept_target &t) {
    return static_cast<char *>(t.storage) + t.cursor * zib_type_bytes(t.type);
}

} // namespace

bool zib_accept_decode(std::string_view field, int type, void *element) {
    bool error = false;
    const int length = static_cast<int>(field.size());
    double r = 0;
    std::int64_t i = 0;
    switch (type) {
    case zib_type_real:
    case zib_type_cplx: {
        if (plain_real(field, r)) {
            store_real(r, type, element);
            return true;
        }
        float f = 0;
        zib_math_real(field, length, f, error);
        if (!error) store_real(f, type, element);
        break;
    }
    case zib_type_dble:
        if (!plain_real(field, r)) zib_math_dble(field, length, r, error);
        if (!error) *static_cast<double *>(element) = r;
        break;
    case zib_type_inte:
        if (plain_integer(field, i) && i >= INT32_MIN && i <= INT32_MAX) {
            *static_cast<std::int32_t *>(element) = static_cast<std::int32_t>(i);
            return true;
        } else {
            std::int32_t v = 0;
            zib_math_inte(field, length, v, error);
            if (!error) *static_cast<std::int32_t *>(element) = v;
        }
        break;
    case zib_type_long:
        if (!plain_integer(field, i)) zib_math_long(field, length, i, error);
        if (!error) *static_cast<std::int64_t *>(element) = i;
        break;
    case zib_type_logi: {
        // A number is true when its nearest integer is not 0, as the
        // formatted reader has it; anything else is a logical formula.
        if (plain_real(field, r)) {
            store_real(r, type, element);
            return true;
        }
        std::int32_t v = 0;
        zib_math_logi(field, length, v, error);
        if (!error) *static_cast<std::int32_t *>(element) = v;
        break;
    }
    default: break;
    }
    return !error;
}

void zib_accept_getvar(std::string_view line, int n, int maxdim, int &type, void *&storage, std::int64_t &count,
                       bool &error) {
    std::string name;
    int length = 0;
    zib_ke(line, 0, n, name, 80, length, true, error);
    if (error) return;
    if (var_strip(name) == "*") {
        type = zib_type_real;
        storage = nullptr;
        count = 1;
        return;
    }
    zib_vardesc desc;
    bool found = false;
    zib_descriptor(name, desc, found);
    if (found && desc.status == zib_status_scratch) {
        // A copy would take the values and be thrown away.
        zib_volatile(desc);
        found = false;
    }
    if (!found) return accept_error("No such variable " + std::string(var_trim(name)), error);
    if (desc.readonly) return accept_error("ReadOnly variable cannot be read", error);
    if (desc.ndim > maxdim)
        return accept_error("Variable must be at most " + std::to_string(maxdim) + "-D: " +
                                std::string(var_trim(name)),
                            error);
    type = desc.type;
    storage = desc.addr;
    count = desc_nelem(desc);
}

void zib_accept_oneline(char separator, std::string_view text, std::vector<zib_accept_target> &targets,
                        bool &error) {
    std::string field;
    int position = 1;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const auto from = static_cast<std::size_t>(position - 1);
        const std::string_view rest = from < text.size() ? text.substr(from) : std::string_view();
        int length = 0;
        zib_separ(separator, rest, field, length, position);
        if (length <= 0) {
            accept_error("Missing parameter in column " + right(static_cast<std::int64_t>(i) + 1, 6), error);
            var_message(seve.i, "ACCEPT", text);
            return;
        }
        zib_accept_target &t = targets[i];
        if (t.discard || t.placeholder()) continue;
        if (t.type > 0) {
            store_text(field, t.type, element_of(t));
        } else if (!zib_accept_decode(field, t.type, element_of(t))) {
            return accept_error("Decoding error at " + field, error);
        }
    }
}

void zib_accept_column_noformat(std::string_view line, int unit, std::int64_t first, std::int64_t count,
                                std::vector<zib_accept_target> &targets, bool &error) {
    char separator = '\0';
    {
        std::string text;
        int length = 0;
        zib_ch(line, opt_column, 2, text, length, false, error);
        if (error) return;
        if (length > 0) separator = text[0];
    }
    std::int64_t wanted = 0;
    for (const auto &t : targets) wanted = std::max(wanted, t.count);
    if (wanted < 1) return;
    std::string record;
    std::int64_t lines = 0, data = 0;
    int status = 0;
    bool failed = false;
    for (;;) {
        status = next_line(unit, record);
        ++lines;
        if (status != 0) {
            failed = true;
            break;
        }
        if (!record.empty() && record[0] == '!') continue;
        int n = static_cast<int>(record.size());
        zib_blanc(record, n);
        const std::string_view text = std::string_view(record).substr(0, static_cast<std::size_t>(std::max(n, 0)));
        if (lenc(text) == 0) continue;
        zib_accept_oneline(separator, text, targets, failed);
        if (failed) break;
        ++data;
        for (auto &t : targets) {
            if (data >= t.count) t.discard = true;
            else ++t.cursor;
        }
        if (count != 0 && lines >= count) break;
        if (data >= wanted) break;
    }
    if (!failed) return;
    accept_error("Error During Read line #" + std::to_string(first + lines - 1), error);
    if (status != 0) putios("E-ACCEPT,  ", status);
}

void zib_accept_getformat(std::string_view line, bool &present, std::string &format, int &length, bool &error) {
    present = zib_present(opt_format, 0);
    format.clear();
    length = 0;
    if (!present) return;
    if (zib_narg(opt_format) > 1) {
        accept_error("Invalid /FORMAT argument", error);
        return accept_error("Format must be a single string e.g. \"F8.2\" or \"F5.3,5(2X,I4)\"", error);
    }
    zib_ch(line, opt_format, 1, format, 128, length, true, error);
    if (error) return;
    format.resize(static_cast<std::size_t>(std::max(length, 0)));
    if (format.empty() || format[0] != '(') format = "(" + format + ")";
    length = static_cast<int>(format.size());
}

int read_all_var(int unit, std::string_view format, std::vector<zib_accept_target> &targets, std::int64_t records,
                 std::int64_t &failed) {
    std::vector<double> values(targets.size());
    std::vector<zfmt_target> items;
    items.reserve(targets.size());
    for (double &v : values) items.emplace_back(&v);
    const zfmt_source source = [unit](std::string &record) { return next_line(unit, record); };
    std::string why;
    for (std::int64_t r = 1; r <= records; ++r) {
        const int status = zfmt_read(format, source, items, why);
        if (status != 0) {
            failed = r;
            return status;
        }
        for (std::size_t i = 0; i < targets.size(); ++i) {
            zib_accept_target &t = targets[i];
            if (t.placeholder()) continue;
            store_real(values[i], t.type, element_of(t));
            if (t.count > 1) ++t.cursor;
        }
    }
    return 0;
}

void zib_accept_column_format(std::string_view line, int unit, std::int64_t first,
                              std::vector<zib_accept_target> &targets, bool &error) {
    std::int64_t wanted = 0;
    for (const auto &t : targets) wanted = std::max(wanted, t.count);
    for (const auto &t : targets)
        if (t.count > 1 && t.count != wanted) return accept_error("Variables in list have different sizes", error);
    bool present = false;
    std::string format;
    int length = 0;
    zib_accept_getformat(line, present, format, length, error);
    if (error) return;
    int characters = 0;
    for (const auto &t : targets)
        if (t.type > 0 && !t.placeholder()) ++characters;
    std::int64_t failed = 0;
    int status = 0;
    if (characters > 0) {
        if (characters != static_cast<int>(targets.size())) {
            accept_error("Mixing Character and Numeric variables in a FORMAT-specified way is NOT available", error);
            return accept_error("Try to read variables separately", error);
        }
        if (characters > 1) {
            accept_error("Only One (1) Character variable may be read by this command if a FORMAT option is present",
                         error);
            return accept_error("Try to read variables separately", error);
        }
        zib_accept_target &t = targets[0];
        const zfmt_source source = [unit](std::string &record) { return next_line(unit, record); };
        std::string text, why;
        for (std::int64_t k = 0; k < t.count; ++k) {
            const zfmt_target item(&text, t.type);
            status = zfmt_read(format, source, std::span<const zfmt_target>(&item, 1), why);
            if (status != 0) {
                failed = k + 1;
                break;
            }
            t.cursor = k;
            store_text(text, t.type, element_of(t));
        }
    } else {
        const std::size_t i = format.find('I');
        if (i != std::string::npos && i + 1 < format.size() && format[i + 1] >= '0' && format[i + 1] <= '9') {
            accept_error("Integer edit descriptors (e.g. I4) can not be used in this context", error);
            return accept_error("Use float edit descriptors instead (e.g. F4.0)", error);
        }
        status = read_all_var(unit, format, targets, wanted, failed);
    }
    if (status == 0) return;
    accept_error("Error During Read line #" + right(first + failed - 1, 8), error);
    putios("E-ACCEPT,  ", status);
}

void zib_accept_column(std::string_view line, int unit, std::int64_t first, std::int64_t count, bool &error) {
    const int n = zib_narg(0);
    if (n > zib_accept_max_targets)
        return accept_error("Too many variables in list (at most " + std::to_string(zib_accept_max_targets) + ")",
                            error);
    std::vector<zib_accept_target> targets(static_cast<std::size_t>(std::max(n, 0)));
    for (int k = 1; k <= n; ++k) {
        zib_accept_target &t = targets[static_cast<std::size_t>(k - 1)];
        zib_accept_getvar(line, k, 1, t.type, t.storage, t.count, error);
        if (error) return;
    }
    if (zib_present(opt_format, 0)) zib_accept_column_format(line, unit, first, targets, error);
    else zib_accept_column_noformat(line, unit, first, count, targets, error);
}

int read_one_r4(int unit, bool present, std::string_view format, float *values, std::int64_t n) {
    return read_values(unit, present, format, values, n);
}
int read_one_r8(int unit, bool present, std::string_view format, double *values, std::int64_t n) {
    return read_values(unit, present, format, values, n);
}
int read_one_i4(int unit, bool present, std::string_view format, std::int32_t *values, std::int64_t n) {
    return read_values(unit, present, format, values, n);
}
int read_one_i8(int unit, bool present, std::string_view format, std::int64_t *values, std::int64_t n) {
    return read_values(unit, present, format, values, n);
}
int read_one_i2(int unit, bool present, std::string_view format, std::int16_t *values, std::int64_t n) {
    return read_narrow(unit, present, format, values, n, INT16_MIN, INT16_MAX);
}
int read_one_by(int unit, bool present, std::string_view format, std::int8_t *values, std::int64_t n) {
    return read_narrow(unit, present, format, values, n, INT8_MIN, UINT8_MAX);
}
int read_one_ch(int unit, bool present, std::string_view format, std::string &text, std::int64_t length) {
    if (length > INT32_MAX) return zfmt_type_mismatch;
    const zfmt_target item(&text, static_cast<int>(length));
    const int status = read_unit(unit, present, format, std::span<const zfmt_target>(&item, 1));
    if (status == 0) text.resize(static_cast<std::size_t>(length), ' ');
    return status;
}

void zib_accept_array(std::string_view line, int unit, bool &error) {
    int type = 0;
    void *storage = nullptr;
    std::int64_t n = 0;
    double placeholder = 0;
    if (!single_target(line, "/ARRAY", type, storage, n, &placeholder, error)) return;
    bool present = false;
    std::string format;
    int length = 0;
    zib_accept_getformat(line, present, format, length, error);
    if (error) return;
    int status = 0;
    switch (type) {
    case zib_type_long: status = read_one_i8(unit, present, format, static_cast<std::int64_t *>(storage), n); break;
    case zib_type_short: status = read_one_i2(unit, present, format, static_cast<std::int16_t *>(storage), n); break;
    case zib_type_inte: status = read_one_i4(unit, present, format, static_cast<std::int32_t *>(storage), n); break;
    case zib_type_dble: status = read_one_r8(unit, present, format, static_cast<double *>(storage), n); break;
    case zib_type_real: status = read_one_r4(unit, present, format, static_cast<float *>(storage), n); break;
    case zib_type_byte: status = read_one_by(unit, present, format, static_cast<std::int8_t *>(storage), n); break;
    default: {
        if (type <= 0) return accept_error("Unsupported variable type", error);
        // The whole variable is one field of L x n characters, whatever its size.
        std::string text;
        status = read_one_ch(unit, present, format, text, static_cast<std::int64_t>(type) * n);
        if (status == 0) std::memcpy(storage, text.data(), text.size());
    }
    }
    if (status == 0) return;
    accept_error("Error reading file", error);
    putios("E-ACCEPT,  ", status);
}

void zib_accept_binary(std::string_view line, int fd, bool &error) {
    int type = 0;
    void *storage = nullptr;
    std::int64_t n = 0;
    double placeholder = 0;
    if (!single_target(line, "/BINARY", type, storage, n, &placeholder, error)) return;
    if (type == zib_type_struct) return accept_error("Unsupported variable type", error);
    const std::int64_t bytes = zib_type_bytes(type) * n;
    std::int64_t got = 0;
    while (got < bytes) {
        const std::int64_t r = zun_filread(fd, static_cast<char *>(storage) + got, bytes - got);
        if (r <= 0) break;
        got += r;
    }
    if (got < bytes) accept_error("End of file during read", error);
}

void zib_accept(std::string_view line, bool &error) {
    int mode = 0;
    const bool array = zib_present(opt_array, 0), binary = zib_present(opt_binary, 0),
               column = zib_present(opt_column, 0);
    if (array) {
        if (column) return accept_error("Incompatible options /ARRAY and /COLUMN", error);
        if (binary) return accept_error("Incompatible options /ARRAY and /BINARY", error);
        mode = opt_array;
    } else if (binary) {
        if (column) return accept_error("Incompatible options /BINARY and /COLUMN", error);
        if (zib_present(opt_format, 0)) var_message(seve.w, "ACCEPT", "/FORMAT Option ignored with /BINARY");
        if (zib_present(opt_line, 0)) var_message(seve.w, "ACCEPT", "/LINE Option ignored with /BINARY");
        mode = opt_binary;
    } else if (column) {
        mode = opt_column;
    } else {
        return accept_error("Missing option /ARRAY, /BINARY or /COLUMN", error);
    }
    std::string name, file;
    int length = 0;
    zib_ch(line, mode, 1, name, 512, length, true, error);
    if (error) return;
    zib_parse_file(std::string_view(name).substr(0, static_cast<std::size_t>(std::max(length, 0))), "", ".dat",
                   file);

    if (mode == opt_binary) {
        int fd = -1;
        if (zun_fillook(fd, file) < 0) {
            error = true;
            return;
        }
        struct closer {
            int fd;
            ~closer() { zun_filclose(fd); }
        } hold{fd};
        std::int32_t offset = 0;
        zib_i4(line, opt_binary, 2, offset, false, error);
        if (error) return;
        if (offset > 0 && zun_filseek(fd, offset) == -1) return accept_error("Skip error on binary file", error);
        return zib_accept_binary(line, fd, error);
    }

    int unit = 0;
    if (zib_getlun(unit) != 1) {
        error = true;
        return;
    }
    struct releaser {
        int unit;
        bool open = false;
        ~releaser() {
            if (open) zib_close(unit);
            zib_frelun(unit);
        }
    } hold{unit};
    const int status = zib_open(unit, file, "OLD", true);
    if (status != 0) {
        accept_error("Error opening " + file, error);
        putios("E-ACCEPT,  ", status);
        return;
    }
    hold.open = true;
    std::int32_t first = 1, last = 0;
    if (zib_present(opt_line, 0)) {
        zib_i4(line, opt_line, 1, first, false, error);
        zib_i4(line, opt_line, 2, last, false, error);
        if (error) return;
    }
    const std::int64_t count = last != 0 ? std::int64_t(last) - first + 1 : 0;
    std::string record;
    for (std::int32_t k = 1; k < first; ++k) {
        const int s = zib_read_record(unit, record);
        if (s != 0) {
            accept_error("Error skipping lines", error);
            putios("E-ACCEPT,  ", s);
            return;
        }
    }
    if (mode == opt_array) zib_accept_array(line, unit, error);
    else zib_accept_column(line, unit, first, count, error);
}
