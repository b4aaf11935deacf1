#include "imageio/format/codes.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "imageio/format/numfmt.h"
#include "imageio/format/qio_message.h"
#include "system/message.h"

void qdf_getcod(std::string &name) { name = "IEEE"; }
void qio_syscod(std::string &code) { code = "-"; }

namespace {
const std::array<const char *, 7> conversion_names = {
    " [Native]",       " [VAX to IEEE]",  " [IEEE to VAX]", " [VAX to EEEI]",
    " [EEEI to VAX]",  " [IEEE to EEEI]", " [EEEI to IEEE]"};

std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}
std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
} // namespace

void qdf_conversion(int code, std::string &name) {
    name = (code >= 0 && code <= 6) ? conversion_names[code] : "[Unknown]";
    name = pad(name, 20);
}

void convqcod(char host, char &file, int &code, std::string &message, int &severity) {
    bool v2 = false;
    if (file == '<') {
        file = '-';
        v2 = true;
    } else if (file == '>') {
        file = '.';
        v2 = true;
    }
    const char c = file;
    if (c == host) {
        code = 0;
        severity = seve.d;
    } else {
        severity = seve.i;
        code = conv_unknown;
        if (c == '_' && host == '-') code = 1;
        else if (c == '_' && host == '.') code = 3;
        else if (c == '-' && host == '_') code = 2;
        else if (c == '-' && host == '.') code = 5;
        else if (c == '.' && host == '_') code = 4;
        else if (c == '.' && host == '-') code = 6;
    }
    std::string name;
    qdf_conversion(code, name);
    name = pad(name, 16);
    if (v2) {
        message = "File is " + rtrim(name) + ", Header Version 2 (64 bit) ";
        code += 10;
    } else {
        message = "File is " + name + ", Header Version 1 (32 bit)";
        severity = seve.i;
    }
}

void qdf_convcod(std::string_view source, std::string_view target, int &code) {
    if (source == target) {
        code = 0;
        return;
    }
    code = conv_unknown;
    if (source == "VAX_" && target == "IEEE") code = 1;
    else if (source == "VAX_" && target == "EEEI") code = 3;
    else if (source == "IEEE" && target == "VAX_") code = 2;
    else if (source == "IEEE" && target == "EEEI") code = 5;
    else if (source == "EEEI" && target == "VAX_") code = 4;
    else if (source == "EEEI" && target == "IEEE") code = 6;
    qio_message(seve.i, "QDF",
                "Converting from " + std::string(source) + " to " + std::string(target));
}

bool qdf_conv(const void *in, void *out, std::int32_t n, int target, int source) {
    const std::int32_t n2 = n / 2;
    switch (target) {
    case -11:
        if (source == -1) return var4ie(in, out, n), true;
        if (source == -21) return eir4ie(in, out, n), true;
        return false;
    case -12:
        if (source == -2) return var8ie(in, out, n2), true;
        if (source == -22) return eir8ie(in, out, n2), true;
        return false;
    case -17:
        if (source == -27) return eir4ie(in, out, n), true;
        return false;
    case -1:
        if (source == -11) return ier4va(in, out, n), true;
        if (source == -21) return eir4va(in, out, n), true;
        if (source == -13) {
            if (n <= 0) return true;
            const auto *ip = static_cast<const unsigned char *>(in);
            auto *op = static_cast<unsigned char *>(out);
            for (std::int32_t i = 0; i < n; ++i) {
                std::int32_t v;
                std::memcpy(&v, ip + 4 * i, 4);
                const float r = static_cast<float>(v);
                std::memcpy(op + 4 * i, &r, 4);
            }
            ier4va(out, out, n);
            return true;
        }
        return false;
    case -2:
        if (source == -12) return ier8va(in, out, n2), true;
        if (source == -22) return eir8va(in, out, n2), true;
        return false;
    case -21:
        if (source == -11) return ier4ei(in, out, n), true;
        if (source == -1) return var4ei(in, out, n), true;
        return false;
    case -22:
        if (source == -12) return ier8ei(in, out, n2), true;
        if (source == -2) return var8ei(in, out, n2), true;
        return false;
    case -27:
        if (source == -17) return ier4ei(in, out, n), true;
        return false;
    default:
        return false;
    }
}

void qio_form(int f, int &native) {
    if (f == 0 || f == 6) {
        native = f;
        return;
    }
    static constexpr int natives[10] = {-11, -11, -12, -13, -14, -15, -6, -17, -18, -19};
    const int r = -(f % 10); // (-f) % 10, without negating the smallest int
    native = (r >= 0 && r <= 9) ? natives[r] : f;
    if (r == 0) native = f; // no type digit: left as it is
}

std::int64_t qio_block(int code, std::int64_t n) {
    if (code >= 0) return 0;
    std::int64_t per = 128;
    if (code == -12 || code == -17 || code == -19) per = 64;
    else if (code == -18) per = 32;
    else if (code == -6) per = 512;
    // Rounded up without forming n + per - 1, which overflows near the limit.
    return n / per + (n % per > 0 ? 1 : 0);
}

void qdf_index_to_where(std::int64_t index, int ndim, const std::int64_t *dims, std::int64_t *where) {
    if (ndim <= 1) {
        where[0] = index;
        return;
    }
    std::int64_t a = index - 1;
    for (int k = ndim - 1; k >= 1; --k) {
        std::int64_t d = 1;
        for (int j = 0; j < k; ++j) d *= std::max<std::int64_t>(dims[j], 1);
        const std::int64_t q = static_cast<std::int32_t>(a / d);
        where[k] = q + 1;
        a -= d * (a / d);
    }
    where[0] = a + 1;
}

void qdf_where_to_index(std::int64_t &index, int ndim, const std::int64_t *dims, const std::int64_t *where) {
    index = where[0];
    std::int64_t d = 1;
    for (int k = 1; k < ndim; ++k) {
        d *= std::max<std::int64_t>(dims[k - 1], 1);
        index += (where[k] - 1) * d;
    }
}

void qdf_fill(std::int64_t count, std::int32_t *array, std::int32_t value) {
    if (count > 0) std::fill(array, array + count, value);
}
