#include "tasks/taskio/vorlan_tasks_io.h"

#include "imageio/format/qio_message.h"
#include "imageio/header/spectral.h"
#include "imageio/slots/qio_image.h"
#include "system/format.h"
#include "system/logname.h"
#include "system/message.h"
#include "system/sysio.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

vorlan_tasks_io_t vorlan_tasks_io;

namespace {

constexpr int name_width = 16;
constexpr int stdin_channel = 5;

vorlan_line_source test_source;

// Next line of the parameter stream, without its end; -1 at the end.
int next_line(std::string &line) {
    if (test_source) return test_source(line);
    line.clear();
    int c = std::getc(stdin);
    if (c == EOF) return -1;
    while (c != EOF && c != '\n') {
        line.push_back(static_cast<char>(c));
        c = std::getc(stdin);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return 0;
}

std::string_view rtrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string padded(std::string_view s, std::size_t width) {
    std::string r(s.substr(0, std::min(s.size(), width)));
    r.resize(width, ' ');
    return r;
}

// One free-form read of n values: a parameter with no value still takes
// its line; the rest of the line after the last value is skipped.
template <class T>
int read_values(std::span<T> values, int n, bool logical = false) {
    if (n < 0) n = 0;
    if (static_cast<std::size_t>(n) > values.size()) n = static_cast<int>(values.size());
    if (n == 0) {
        std::string line;
        return next_line(line);
    }
    std::vector<zfmt_target> targets;
    targets.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        if constexpr (std::is_same_v<T, std::int32_t>) {
            targets.push_back(logical ? zfmt_target::logical4(&values[k]) : zfmt_target(&values[k]));
        } else {
            targets.emplace_back(&values[k]);
        }
    }
    std::string why;
    return zfmt_read("*", next_line, targets, why);
}

// A reader's step after its name line: ends the program on a bad value.
void check_value(int status, std::string_view prefix, const std::string &line) {
    if (status == 0) return;
    putios(std::string(prefix) + line, status);
    sysexi(44);
}

// Reads the name line; ends the program when it is not the expected name.
std::string expect_name(std::string_view name) {
    std::string line;
    int status = 0;
    if (vorlan_read_name(name, line, status)) return line;
    if (status != 0) {
        // The stream ended where a name line should be.
        qio_message(seve.f, "VORLAN_OPEN",
                    "End of file, missing parameter " + std::string(rtrim(name)));
        sysexi(44);
    }
    vorlan_fatale(name);
}

} // namespace

void vorlan_set_input_for_tests(vorlan_line_source source) { test_source = std::move(source); }

void vorlan_tasks_io_reset_for_tests() {
    vorlan_tasks_io = vorlan_tasks_io_t{};
    test_source = nullptr;
}

void vorlan_open() {
    vorlan_tasks_io.ilun = stdin_channel;
    // Header blocks of the files the task creates.
    std::int32_t blocks = 2;
    zib_getlog_i4("VORLAN_HEADERS", blocks);
    bool error = false;
    qdf_stbl(blocks, error); // a refused count keeps the previous one
    std::string version;
    if (zib_getlog_ch("UVT_VERSION", version) == 0 && !rtrim(version).empty())
        qdf_set_uvt_version(rtrim(version.substr(0, std::min<std::size_t>(version.size(), 16))));
}

void vorlan_close() {} // standard input stays open

void vorlan_fatale(std::string_view name) {
    qio_message(seve.f, "VORLAN_OPEN", "Missing parameter " + std::string(rtrim(name)));
    sysexi(44);
    std::exit(1); // sysexi does not return on an even code
}

bool vorlan_read_name(std::string_view name, std::string &line, int &status) {
    std::string raw;
    status = next_line(raw);
    line = padded(status == 0 ? raw : std::string(), name_width);
    if (status != 0) return false;
    return rtrim(line) == rtrim(name);
}

int vorlan_read_reals(std::span<float> values, int n) { return read_values(values, n); }
int vorlan_read_doubles(std::span<double> values, int n) { return read_values(values, n); }
int vorlan_read_ints(std::span<std::int32_t> values, int n) { return read_values(values, n); }
int vorlan_read_longs(std::span<std::int64_t> values, int n) { return read_values(values, n); }
int vorlan_read_logicals(std::span<std::int32_t> values, int n) { return read_values(values, n, true); }

int vorlan_read_line(std::string &value, int length) {
    std::string raw;
    int status = next_line(raw);
    if (status != 0) return status;
    value = std::string(rtrim(raw.substr(0, std::min<std::size_t>(raw.size(), static_cast<std::size_t>(length)))));
    return 0;
}

void vorlan_char(std::string_view name, std::string &value, int length) {
    std::string line = expect_name(name);
    check_value(vorlan_read_line(value, length), "E-VORLAN_CHAR, ", line);
}

void vorlan_charn(std::string_view name, std::span<std::string> values, int n, int length) {
    std::string line = expect_name(name);
    for (int k = 0; k < n; ++k) check_value(vorlan_read_line(values[k], length), "E-VORLAN_CHAR,  ", line);
}

void vorlan_real(std::string_view name, std::span<float> values, int n) {
    std::string line = expect_name(name);
    check_value(vorlan_read_reals(values, n), "E-VORLAN_REAL,  ", line);
}

void vorlan_inte4_0d(std::string_view name, std::int32_t &value, int n) {
    vorlan_inte4_1d(name, std::span<std::int32_t>(&value, 1), n);
}

void vorlan_inte4_1d(std::string_view name, std::span<std::int32_t> values, int n) {
    std::string line = expect_name(name);
    check_value(vorlan_read_ints(values, n), "E-VORLAN_INTE,  ", line);
}

void vorlan_inte8_1d(std::string_view name, std::span<std::int64_t> values, int n) {
    std::string line = expect_name(name);
    check_value(vorlan_read_longs(values, n), "E-VORLAN_INTE,  ", line);
}

void vorlan_logi(std::string_view name, std::span<std::int32_t> values, int n) {
    std::string line = expect_name(name);
    check_value(vorlan_read_logicals(values, n), "E-VORLAN_LOGI,  ", line);
}

void vorlan_dble(std::string_view name, std::span<double> values, int n) {
    std::string line = expect_name(name);
    check_value(vorlan_read_doubles(values, n), "E-VORLAN_DBLE,  ", line);
}
