// Text helpers and the sexagesimal formatting core.
#include "system/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::size_t clamp_count(const std::string &text, int n) {
    if (n <= 0) return 0;
    return std::min<std::size_t>(static_cast<std::size_t>(n), text.size());
}

std::string_view trim_right(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

// Shared scan of zib_blanc and zib_upcase.
void compact_line(std::string &line, int &n, bool upcase) {
    if (n < 0) n = 0;
    if (n == 0) return;
    const std::size_t m = clamp_count(line, n);
    std::size_t out = 0;
    bool inside = false;
    bool last_blank = true; // leading blanks are dropped
    bool comment = false;
    for (std::size_t i = 0; i < m; ++i) {
        char c = line[i];
        if (c == '"') {
            inside = !inside;
            line[out++] = c;
            last_blank = false;
            continue;
        }
        if (inside) {
            line[out++] = c;
            continue;
        }
        if (is_blank(c)) {
            if (!last_blank) {
                line[out++] = ' ';
                last_blank = true;
            }
            continue;
        }
        if (c == '!') {
            comment = true;
            break;
        }
        if (upcase && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        line[out++] = c;
        last_blank = false;
    }
    if (!inside && last_blank && out > 0 && line[out - 1] == ' ') --out;
    if (comment && out == 0) {
        line[0] = ' ';
        out = 1;
    }
    if (out < static_cast<std::size_t>(n)) std::fill(line.begin() + static_cast<std::ptrdiff_t>(out), line.end(), ' ');
    n = static_cast<int>(out);
}

} // namespace

void zib_upper(std::string &text, int n) {
    const std::size_t m = clamp_count(text, n);
    for (std::size_t i = 0; i < m; ++i)
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

void zib_upper(std::string &text) { zib_upper(text, static_cast<int>(text.size())); }

void zib_lower(std::string &text, int n) {
    const std::size_t m = clamp_count(text, n);
    for (std::size_t i = 0; i < m; ++i)
        if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
}

void zib_lower(std::string &text) { zib_lower(text, static_cast<int>(text.size())); }

int lenc(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && static_cast<unsigned char>(text[n - 1]) <= 32) --n;
    return static_cast<int>(n);
}

void zib_blanc(std::string &line, int &n) { compact_line(line, n, false); }

void zib_upcase(std::string &line, int &n) { compact_line(line, n, true); }

void zib_noir(std::string &text, int &length) {
    std::size_t out = 0;
    bool last_blank = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (is_blank(c)) {
            if (!last_blank) text[out++] = ' ';
            last_blank = true;
        } else {
            text[out++] = c;
            last_blank = false;
        }
    }
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(out), text.end(), ' ');
    length = lenc(std::string_view(text).substr(0, out));
}

void zib_black(std::string &text, int &length) {
    std::size_t out = 0;
    for (char c : text)
        if (!is_blank(c)) text[out++] = c;
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(out), text.end(), ' ');
    length = static_cast<int>(out);
}

void zib_next(std::string_view text, std::string &word, int &length, int &position, bool tabs) {
    auto separator = [tabs](char c) { return c == ' ' || (tabs && c == '\t'); };
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && separator(text[i])) ++i;
    if (i == n) {
        length = 0;
        return;
    }
    std::size_t start = i, end = n;
    bool quoted = false;
    std::size_t quote_end = n;
    for (; i < n; ++i) {
        if (text[i] == '"') {
            start = i;
            quoted = true;
            std::size_t close = text.find('"', i + 1);
            // An unclosed quote: the end of the text closes the word.
            quote_end = close == std::string_view::npos ? n : close;
            end = close == std::string_view::npos ? n : close + 1;
            break;
        }
        if (separator(text[i])) {
            end = i;
            break;
        }
    }
    if (quoted)
        word.assign(text.substr(start + 1, quote_end - start - 1));
    else
        word.assign(text.substr(start, end - start));
    length = static_cast<int>(word.size());
    // Every character consumed counts, leading separators included.
    position += static_cast<int>(end) + 1;
}

void zib_separ(char separator, std::string_view text, std::string &field, int &length,
               int &position) {
    const std::size_t n = static_cast<std::size_t>(lenc(text));
    std::size_t i = 0;
    if (separator != '\0') {
        while (i < n && text[i] == separator) ++i;
        if (i == n) {
            length = 0;
            return;
        }
        std::size_t start = i;
        while (i < n && text[i] != separator) ++i;
        field.assign(text.substr(start, i - start));
        length = static_cast<int>(field.size());
        position += static_cast<int>(i) + 1;
        return;
    }
    // Free mode: blanks and "," separate; fields may be quoted.
    while (i < n && text[i] == ' ') ++i;
    if (i == n) {
        length = 0;
        return;
    }
    std::size_t end;
    if (text[i] == ',') {
        field.clear();
        end = i;
    } else if (text[i] == '"' || text[i] == '\'') {
        std::size_t close = text.find(text[i], i + 1);
        if (close == std::string_view::npos || close >= n) {
            // An unclosed quote runs to the end of the text, keeping its last character.
            field.assign(text.substr(i + 1, n - i - 1));
            end = n;
        } else {
            field.assign(text.substr(i + 1, close - i - 1));
            end = close + 1;
        }
    } else {
        std::size_t j = i;
        while (j < n && text[j] != ' ' && text[j] != ',') ++j;
        field.assign(text.substr(i, j - i));
        end = j;
    }
    length = static_cast<int>(field.size());
    std::size_t k = end;
    while (k < n && text[k] == ' ') ++k;
    if (k < n && text[k] == ',')
        position += static_cast<int>(k) + 1;
    else if (k < n)
        position += static_cast<int>(k);
    else
        position += static_cast<int>(n) + 1;
}

bool match_string(std::string_view string, std::string_view pattern) {
    const std::string_view s = trim_right(string);
    const std::string_view p = trim_right(pattern);
    if (p.empty()) return false;
    if (p.find('*') == std::string_view::npos) return s == p;
    // Pieces between the stars.
    std::size_t star = p.find('*');
    std::string_view first = p.substr(0, star);
    if (s.substr(0, first.size()) != first) return false;
    std::size_t pos = first.size();
    std::size_t last_star = p.rfind('*');
    std::size_t k = star;
    while (k < last_star) {
        std::size_t next = p.find('*', k + 1);
        std::string_view piece = p.substr(k + 1, next - k - 1);
        if (!piece.empty()) {
            std::size_t at = s.find(piece, pos);
            if (at == std::string_view::npos) return false;
            pos = at + piece.size();
        }
        k = next;
    }
    std::string_view tail = p.substr(last_star + 1);
    if (tail.empty()) return true;
    return s.size() >= pos + tail.size() && s.substr(s.size() - tail.size()) == tail;
}

void ctodes(std::string_view text, std::int64_t n, char *bytes) {
    if (n <= 0) return;
    blank_fill(bytes, n);
    std::memcpy(bytes, text.data(), std::min<std::size_t>(static_cast<std::size_t>(n), text.size()));
}

void destoc(std::int64_t n, const char *bytes, std::string &text) {
    if (n <= 0) {
        text.clear();
        return;
    }
    text.assign(bytes, static_cast<std::size_t>(n));
}

void blank_fill(char *bytes, std::int64_t n) {
    if (n > 0) std::memset(bytes, ' ', static_cast<std::size_t>(n));
}

void zib_terminal(std::string &name) { name = "/dev/tty"; }

// ---- Sexagesimal --------------------------------------------------------------

namespace {

struct sexa_fields {
    std::string head; // signed head, at least two digits
    std::string minutes, seconds;
    int decimals;
};

sexa_fields split_seconds(double value, int decimals) {
    const int d = std::clamp(decimals, 0, 18);
    const double a = std::fabs(value);
    // Heads beyond 2^62 seconds have no meaning; keep the arithmetic defined
    // (for infinities and NaN too: their callers show stars).
    const double capped = std::isnan(a) ? 0.0 : std::min(a, 4.0e18);
    long long h = static_cast<long long>(capped) / 3600;
    double r = capped - 3600.0 * static_cast<double>(h);
    long long m = static_cast<long long>(r) / 60;
    r -= 60.0 * static_cast<double>(m);
    long long s = static_cast<long long>(r);
    double f = r - static_cast<double>(s);
    long long p10 = 1;
    for (int i = 0; i < d; ++i) p10 *= 10;
    long long frac = static_cast<long long>(f * static_cast<double>(p10) + 0.5);
    if (frac >= p10) {
        frac -= p10;
        ++s;
    }
    if (s >= 60) {
        s -= 60;
        ++m;
    }
    if (m >= 60) {
        m -= 60;
        ++h;
    }
    sexa_fields out;
    out.decimals = d;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%02lld", value < 0 ? "-" : "", h);
    out.head = buf;
    std::snprintf(buf, sizeof buf, "%02lld", m);
    out.minutes = buf;
    if (d > 0)
        std::snprintf(buf, sizeof buf, "%02lld.%0*lld", s, d, frac);
    else
        std::snprintf(buf, sizeof buf, "%02lld", s);
    out.seconds = buf;
    return out;
}

std::string right_justify(const std::string &s, int width) {
    if (width <= 0) return {};
    if (static_cast<int>(s.size()) >= width) return s.substr(s.size() - static_cast<std::size_t>(width));
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

} // namespace

void zun_cflab1(std::string &text, double value, int width, int decimals) {
    if (!std::isfinite(value)) {
        // No sexagesimal form: the field is filled with stars.
        text.assign(static_cast<std::size_t>(std::max(width, 0)), '*');
        return;
    }
    const sexa_fields f = split_seconds(value, decimals);
    const int L = static_cast<int>(f.head.size());
    const int full = L + 6 + (f.decimals > 0 ? 1 + f.decimals : 0);
    if (width <= 0) {
        text.clear();
    } else if (width >= full) {
        text = right_justify(f.head + ":" + f.minutes + ":" + f.seconds, width);
    } else if (width > L + 2) {
        text = right_justify(f.head + ":" + f.minutes, width);
    } else if (width >= L) {
        text = right_justify(f.head, width);
    } else {
        text.assign(static_cast<std::size_t>(std::min(width, 13)), '*');
        text.resize(static_cast<std::size_t>(width), ' ');
    }
}

void zun_cflab(std::string &text, double value, int &width, int decimals) {
    const sexa_fields f = split_seconds(value, decimals);
    const int L = static_cast<int>(f.head.size());
    std::string all = f.head + " " + f.minutes + " " + f.seconds;
    const int w = std::max(width, 0);
    all.resize(static_cast<std::size_t>(w), ' ');
    text = all;
    width = L + 6 + (f.decimals > 0 ? 1 + f.decimals : 0);
}

void rad2sexa(double angle, int divisions, std::string &text, int width,
              std::optional<int> decimals, bool left) {
    double seconds;
    int d;
    if (divisions != 360) {
        constexpr double two_pi = 2.0 * M_PI;
        double a = angle;
        if (std::isfinite(a)) {
            // fmod first: a loop adding 2 pi never ends for a huge negative angle
            a = std::fmod(a, two_pi);
            if (a < 0) a = std::fmod(a + two_pi, two_pi);
        }
        seconds = a * 3.819718634205488 * 3600.0;
        d = decimals.value_or(width - 10);
    } else {
        seconds = angle * 206264.80624709636;
        d = decimals.value_or(width - 11);
    }
    zun_cflab1(text, seconds, width, d);
    if (left) {
        std::size_t lead = text.find_first_not_of(' ');
        if (lead != std::string::npos && lead > 0) text = text.substr(lead) + std::string(lead, ' ');
    }
}

void deg2sexa(double angle, int divisions, std::string &text, int width,
              std::optional<int> decimals, bool left) {
    rad2sexa(angle * M_PI / 180.0, divisions, text, width, decimals, left);
}

void sexag(std::string &text, double angle, int divisions, int width) {
    const int w = std::min(width, 13);
    if (divisions == 360) {
        zun_cflab1(text, angle * 180.0 * 3600.0 / M_PI, w, 2);
    } else {
        constexpr double two_pi = 2.0 * M_PI;
        double a = angle;
        if (std::isfinite(a)) {
            // fmod first: a loop adding 2 pi never ends for a huge negative angle
            a = std::fmod(a, two_pi);
            if (a < 0) a = std::fmod(a + two_pi, two_pi);
        }
        zun_cflab1(text, a * 12.0 * 3600.0 / M_PI, w, 3);
    }
}

void deg2dms(double angle, int &degrees, int &minutes, double &seconds) {
    const double x = std::fabs(angle);
    degrees = static_cast<int>(std::floor(x));
    const double rest = (x - degrees) * 60.0;
    minutes = static_cast<int>(std::floor(rest));
    seconds = (rest - minutes) * 60.0;
    if (angle < 0) {
        degrees = -degrees;
        minutes = -minutes;
        seconds = -seconds;
    }
}
