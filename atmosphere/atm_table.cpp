// The tabulated mode: table file, table computation, interpolation and the
// ATM%TABLE variables.
#include "atmosphere/atm_table.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>

#include "atmosphere/atm.h"
#include "imageio/format/blockio.h"
#include "imageio/format/codes.h"
#include "imageio/format/numfmt.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/structures.h"
#include "system/interrupt.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/os.h"
#include "system/sysio.h"
#include "system/timer.h"

namespace {

constexpr std::int32_t words_per_record = 128;

atm_data_record initial_data() {
    atm_data_record d;
    std::memset(d.tab_file, ' ', sizeof d.tab_file);
    std::memset(d.tab_code, ' ', sizeof d.tab_code);
    return d;
}

void set_field(char *field, std::size_t size, std::string_view text) {
    std::memset(field, ' ', size);
    std::memcpy(field, text.data(), std::min(size, text.size()));
}

void copy_words(const void *in, void *out, std::int32_t n) { std::memcpy(out, in, 4 * static_cast<std::size_t>(n)); }

// The nine arrays in file order.
std::vector<float> *file_arrays(atm_data_record &d, int k) {
    std::vector<float> *a[9] = {&d.tab_p,     &d.tab_t,    &d.tab_f,     &d.tab_w,   &d.tab_a,
                                &d.tab_tauox, &d.tab_tauw, &d.tab_temis, &d.tab_path};
    return a[k];
}

// Slots 1 and 2 stay inside the axes of the table in memory.
void clamp_site() {
    auto &s = atm_interp;
    const std::int32_t n[2] = {atm_data.tab_np, atm_data.tab_nt};
    for (int k = 0; k < 2; ++k)
        if (s.ix[k] < 1 || s.ix[k] > n[k] || (s.ix[k] == n[k] && s.xi[k] != 0.0f)) {
            s.ix[k] = std::max<std::int32_t>(1, std::min(s.ix[k], n[k]));
            s.xi[k] = 0.0f;
        }
}

bool loaded() {
    if (atm_data.atm_mode != -1) return true;
    bool error = false;
    atm_read_table(error);
    return !error && atm_data.atm_mode == 1;
}

void axis_slots(float freq, float water, float airmass) {
    auto &s = atm_interp;
    const auto &d = atm_data;
    clamp_site();
    indexp(d.tab_nf, d.tab_f.data(), freq, s.ix[2], s.xi[2]);
    indexp(d.tab_nw, d.tab_w.data(), water, s.ix[3], s.xi[3]);
    indexp(d.tab_na, d.tab_a.data(), airmass, s.ix[4], s.xi[4]);
    s.n[0] = d.tab_np;
    s.n[1] = d.tab_nt;
    s.n[2] = d.tab_nf;
    s.n[3] = d.tab_nw;
    s.n[4] = d.tab_na;
}

} // namespace

atm_data_record atm_data = initial_data();
atm_interp_record atm_interp;

void atm_table_reset_for_tests() {
    bool e = false;
    if (zib_varexist("ATM%TABLE")) zib_delvariable("ATM%TABLE", false, e);
    atm_data = initial_data();
    atm_interp = atm_interp_record{};
}

// ---- interpolation ------------------------------------------------------------------

void indexp(int n, const float *grid, float x, std::int32_t &ix, float &xi) {
    if (n < 2 || x < grid[0]) {
        ix = 1;
        xi = 0.0f;
        return;
    }
    for (int i = 1; i <= n - 1; ++i)
        if (x < grid[i]) {
            ix = i;
            xi = (x - grid[i - 1]) / (grid[i] - grid[i - 1]);
            return;
        }
    ix = n;
    xi = 0.0f;
}

void interp(int n, const std::int32_t *lengths, const float *table, const std::int32_t *ix, const float *xi,
            float &result, float (&work)[5][32]) {
    std::int64_t stride[5];
    stride[n - 1] = 1;
    for (int k = n - 2; k >= 0; --k) stride[k] = stride[k + 1] * lengths[k + 1];
    const int corners = 1 << n;
    for (int c = 0; c < corners; ++c) {
        std::int64_t pos = 0;
        for (int k = 0; k < n; ++k) {
            const int bit = (c >> (n - 1 - k)) & 1;
            const std::int64_t index = ix[k] + ((bit && xi[k] > 0.0f) ? 1 : 0);
            pos += (index - 1) * stride[k];
        }
        work[n - 1][c] = table[pos];
    }
    for (int m = n - 1; m >= 1; --m)
        for (int j = 0; j < (1 << m); ++j)
            work[m - 1][j] = work[m][2 * j] + xi[m] * (work[m][2 * j + 1] - work[m][2 * j]);
    result = work[0][0] + (work[0][1] - work[0][0]) * xi[0];
}

// ---- tabulated calls --------------------------------------------------------------------

void atm_i(bool & /*error*/) { atm_data.atm_mode = -1; }

void atm_atmosp_i(float t, float p, float /*h*/) {
    if (!loaded()) return;
    auto &s = atm_interp;
    indexp(atm_data.tab_np, atm_data.tab_p.data(), p, s.ix[0], s.xi[0]);
    indexp(atm_data.tab_nt, atm_data.tab_t.data(), t, s.ix[1], s.xi[1]);
    s.site_set = true;
}

void atm_transm_i(float water, float airmass, float freq, float &temi, float &tatm, float &tauox, float &tauw,
                  float &taut, std::int32_t &ier) {
    if (!loaded()) {
        ier = 1;
        return;
    }
    auto &s = atm_interp;
    const auto &d = atm_data;
    axis_slots(freq, water, airmass);
    interp(5, s.n, d.tab_temis.data(), s.ix, s.xi, temi, s.w);
    interp(3, s.n, d.tab_tauox.data(), s.ix, s.xi, tauox, s.w);
    float tw = 0.0f;
    interp(3, s.n, d.tab_tauw.data(), s.ix, s.xi, tw, s.w);
    tauw = water * tw;
    taut = tauox + tauw;
    tatm = temi / (1.0f - std::exp(-airmass * taut));
    ier = 0;
}

void atm_path_i(float water, float airmass, float freq, float &path, std::int32_t &ier) {
    if (!loaded()) {
        ier = 1;
        return;
    }
    auto &s = atm_interp;
    axis_slots(freq, water, airmass);
    interp(5, s.n, atm_data.tab_path.data(), s.ix, s.xi, path, s.w);
    ier = 0;
}

// ---- arrays and variables -------------------------------------------------------------------

void reallocate_atm_table(std::int32_t np, std::int32_t nt, std::int32_t nf, std::int32_t nw, std::int32_t na,
                          bool &error) {
    auto &d = atm_data;
    // ATM%TABLE maps the arrays: it goes before they do.
    bool e = false;
    if (zib_varexist("ATM%TABLE")) zib_delvariable("ATM%TABLE", false, e);
    for (int k = 0; k < 9; ++k) std::vector<float>().swap(*file_arrays(d, k));
    d.tab_np = np;
    d.tab_nt = nt;
    d.tab_nf = nf;
    d.tab_nw = nw;
    d.tab_na = na;
    const std::int64_t small = static_cast<std::int64_t>(np) * nt * nf;
    const std::int64_t large = small * nw * na;
    const char *what[3] = {"P,T,F,W,A buffers", "TAUOX,TAUW buffers", "TEMIS,PATH buffers"};
    for (int group = 0; group < 3; ++group) {
        try {
            if (group == 0) {
                d.tab_p.assign(static_cast<std::size_t>(np), 0.0f);
                d.tab_t.assign(static_cast<std::size_t>(nt), 0.0f);
                d.tab_f.assign(static_cast<std::size_t>(nf), 0.0f);
                d.tab_w.assign(static_cast<std::size_t>(nw), 0.0f);
                d.tab_a.assign(static_cast<std::size_t>(na), 0.0f);
            } else if (group == 1) {
                d.tab_tauox.assign(static_cast<std::size_t>(small), 0.0f);
                d.tab_tauw.assign(static_cast<std::size_t>(small), 0.0f);
            } else {
                d.tab_temis.assign(static_cast<std::size_t>(large), 0.0f);
                d.tab_path.assign(static_cast<std::size_t>(large), 0.0f);
            }
        } catch (const std::bad_alloc &) {
            failed_allocate("ATM", what[group], 1, error);
            return;
        } catch (const std::length_error &) {
            failed_allocate("ATM", what[group], 1, error);
            return;
        }
    }
}

void atm_zibvariables_table(bool &error) {
    auto &d = atm_data;
    if (d.atm_mode != 1 || !zib_varexist("ATM")) return;
    zib_defstructure("ATM%TABLE", true, error);
    if (error) return;
    zib_def_char("ATM%TABLE%FILE", d.tab_file, true, error);
    if (error) return;
    zib_def_char("ATM%TABLE%SYSTEM", d.tab_code, true, error);
    if (error) return;
    const std::pair<const char *, std::int32_t *> counts[] = {{"ATM%TABLE%NPRESSURE", &d.tab_np},
                                                              {"ATM%TABLE%NTEMPERATURE", &d.tab_nt},
                                                              {"ATM%TABLE%NFREQUENCY", &d.tab_nf},
                                                              {"ATM%TABLE%NWATER", &d.tab_nw},
                                                              {"ATM%TABLE%NAIRMASS", &d.tab_na}};
    for (const auto &[name, value] : counts) {
        zib_def_inte(name, *value, 0, 0, true, error);
        if (error) return;
    }
    const std::pair<const char *, std::vector<float> *> axes[] = {{"ATM%TABLE%PRESSURE", &d.tab_p},
                                                                  {"ATM%TABLE%TEMPERATURE", &d.tab_t},
                                                                  {"ATM%TABLE%FREQUENCY", &d.tab_f},
                                                                  {"ATM%TABLE%WATER", &d.tab_w},
                                                                  {"ATM%TABLE%AIRMASS", &d.tab_a}};
    for (const auto &[name, value] : axes) {
        zib_def_real(name, *value, 1, static_cast<std::int64_t>(value->size()), true, error);
        if (error) return;
    }
    const std::array<std::int64_t, 3> d3{d.tab_nf, d.tab_nt, d.tab_np};
    zib_def_real("ATM%TABLE%TAU_O2", d.tab_tauox, 3, std::span<const std::int64_t>(d3), true, error);
    if (error) return;
    zib_def_real("ATM%TABLE%TAU_H2O", d.tab_tauw, 3, std::span<const std::int64_t>(d3), true, error);
    if (error) return;
    const std::array<std::int64_t, 5> d5{d.tab_na, d.tab_nw, d.tab_nf, d.tab_nt, d.tab_np};
    zib_def_real("ATM%TABLE%EMIS", d.tab_temis, 5, std::span<const std::int64_t>(d5), true, error);
    if (error) return;
    zib_def_real("ATM%TABLE%PATH", d.tab_path, 5, std::span<const std::int64_t>(d5), true, error);
}

// ---- reading the table file ------------------------------------------------------------------

void sub_atm_decode(int unit, std::int32_t *buffer, atm_converter real_conv, atm_converter int_conv, bool &error) {
    auto &d = atm_data;
    std::int32_t n[5];
    int_conv(buffer + 1, n, 5);
    // The lengths come from the file: each must be at least 1 and the data
    // must lie inside the file.
    std::int64_t total = 6;
    for (int k = 0; k < 5; ++k) total += n[k];
    const std::int64_t small = static_cast<std::int64_t>(n[0]) * n[1] * n[2];
    bool bad = false;
    for (int k = 0; k < 5; ++k)
        if (n[k] < 1) bad = true;
    std::int64_t file_words = 0;
    if (!bad) {
        total += 2 * small + 2 * small * n[3] * n[4];
        std::FILE *fp = zib_unit_stream_direct(unit);
        if (fp && ::fseeko(fp, 0, SEEK_END) == 0) file_words = ::ftello(fp) / 4;
        if (total > file_words) bad = true;
    }
    if (bad) {
        char text[160];
        std::snprintf(text, sizeof text, "Invalid table: axis lengths %d %d %d %d %d do not fit the file", n[0], n[1],
                      n[2], n[3], n[4]);
        atm_message(seve.e, "ATM", text);
        error = true;
        return;
    }
    reallocate_atm_table(n[0], n[1], n[2], n[3], n[4], error);
    if (error) return;
    std::int32_t pos = 7; // 1-based word of the buffer
    std::int64_t record = 1;
    for (int k = 0; k < 9; ++k) {
        auto &a = *file_arrays(d, k);
        std::size_t done = 0;
        while (done < a.size()) {
            if (pos > words_per_record) {
                ++record;
                const int ios = qio_riox(unit, record, buffer, words_per_record);
                // A last record shorter than 512 bytes still holds the data (checked above).
                if (ios != 0 && ios != zib_iostat::eof_during_read) {
                    atm_message(seve.e, "ATM", "Error reading record #" + std::to_string(record));
                    error = true;
                    return;
                }
                pos = 1;
            }
            const auto count = static_cast<std::int32_t>(
                std::min<std::int64_t>(words_per_record + 1 - pos, static_cast<std::int64_t>(a.size() - done)));
            real_conv(buffer + pos - 1, a.data() + done, count);
            done += static_cast<std::size_t>(count);
            pos += count;
        }
    }
    d.atm_mode = 1;
}

void atm_read_table(bool &error) {
    auto &d = atm_data;
    std::string file;
    const bool found = zib_query_file("zun_atmosphere", "data#dir:", "", file);
    set_field(d.tab_file, sizeof d.tab_file, file);
    if (!found) {
        zun_message(seve.e, "ATM_READ_TABLE", "Logical ZUN_ATMOSPHERE not found");
        error = true;
        return;
    }
    int unit = 0;
    if (zib_getlun(unit) != 1) {
        error = true;
        return;
    }
    const int ios = zib_open(unit, file, "OLD", true);
    if (ios != 0) {
        putios("E-ATM_INTERPOLATE, Open error: ", ios);
        atm_message(seve.e, "ATM_INTERPOLATE", "Filename: " + file);
        error = true;
        zib_frelun(unit);
        return;
    }
    std::int32_t buffer[words_per_record];
    std::memset(buffer, 0, sizeof buffer);
    const int rios = qio_riox(unit, 1, buffer, words_per_record);
    if (rios != 0 && rios != zib_iostat::eof_during_read) {
        putios("E-ATM_INTERPOLATE, Read Error: ", rios);
        atm_message(seve.e, "ATM_INTERPOLATE", "Filename: " + file);
        error = true;
    } else {
        std::memcpy(d.tab_code, buffer, 4);
        std::string host;
        qdf_getcod(host);
        int code = 0;
        qdf_convcod(std::string_view(d.tab_code, 4), host, code);
        atm_converter reals = copy_words, ints = copy_words;
        switch (code) {
        case 1: reals = var4ie; break;
        case 2: reals = ier4va; break;
        case 3: reals = var4ei; ints = vai4ei; break;
        case 4: reals = eir4va; ints = eii4va; break;
        case 5: reals = ier4ei; ints = iei4ei; break;
        case 6: reals = eir4ie; ints = eii4ie; break;
        default: break;
        }
        sub_atm_decode(unit, buffer, reals, ints, error);
        if (!error) atm_zibvariables_table(error);
    }
    zib_close_one(unit);
    zib_frelun(unit);
}

// ---- computing and writing the table -----------------------------------------------------------

void atmos_i_table_fill(std::int32_t nf, float fmin, float fmax, float altitude, bool &error) {
    auto &d = atm_data;
    if (nf < 1) {
        atm_message(seve.e, "ATM_TABLE", "Number of frequency points is null or negative");
        error = true;
        return;
    }
    constexpr int np = 5, nt = 10, nw = 7, na = 10;
    reallocate_atm_table(np, nt, nf, nw, na, error);
    if (error) return;
    const float scale = std::pow(2.0f, -altitude / 5.5f);
    for (int i = 1; i <= np; ++i) d.tab_p[i - 1] = scale * ((5 - i) * 985.0f + (i - 1) * 1030.0f) / 4.0f;
    for (int i = 1; i <= nt; ++i) d.tab_t[i - 1] = ((10 - i) * 250.0f + (i - 1) * 305.0f) / 9.0f;
    for (int i = 1; i <= nw; ++i) d.tab_w[i - 1] = -10.0f * std::log(((7 - i) * 0.999f + (i - 1) * 0.001f) / 6.0f);
    for (int i = 1; i <= na; ++i) d.tab_a[i - 1] = ((10 - i) * 1.0f + (i - 1) * 10.0f) / 9.0f;
    for (int j = 1; j <= nf; ++j)
        d.tab_f[j - 1] = nf == 1 ? fmin : ((nf - j) * fmin + (j - 1) * fmax) / static_cast<float>(nf - 1);

    char line[160];
    atm_message(seve.i, "ATM_TABLE", "Computing table with");
    std::snprintf(line, sizeof line, "%5d pressures    from %.2f to %.2f x ", np, static_cast<double>(d.tab_p[0]),
                  static_cast<double>(d.tab_p[np - 1]));
    atm_message(seve.i, "ATM_TABLE", line);
    std::snprintf(line, sizeof line, "%5d temperatures from %.2f to %.2f x ", nt, static_cast<double>(d.tab_t[0]),
                  static_cast<double>(d.tab_t[nt - 1]));
    atm_message(seve.i, "ATM_TABLE", line);
    std::snprintf(line, sizeof line, "%5d frequencies  from %.2f to %.2f", nf, static_cast<double>(d.tab_f[0]),
                  static_cast<double>(d.tab_f[nf - 1]));
    atm_message(seve.i, "ATM_TABLE", line);

    qsys_progress_timer timer;
    gtime_init4(timer, nf * 50, error);
    if (error) return;
    const std::int64_t snf = nf;
    for (int ip = 0; ip < np; ++ip)
        for (int it = 0; it < nt; ++it) {
            atm_atmosp(d.tab_t[it], d.tab_p[ip], altitude);
            for (int jf = 0; jf < nf; ++jf) {
                float tauox = 0.0f, tauw = 0.0f;
                for (int iw = 0; iw < nw; ++iw)
                    for (int ia = 0; ia < na; ++ia) {
                        const std::int64_t at = ia + na * (iw + nw * (jf + snf * (it + nt * static_cast<std::int64_t>(ip))));
                        float temi = 0.0f, tatm = 0.0f, taut = 0.0f, path = 0.0f;
                        std::int32_t ier = 0;
                        atm_transm_0d(d.tab_w[iw], d.tab_a[ia], d.tab_f[jf], temi, tatm, tauox, tauw, taut, ier);
                        d.tab_temis[static_cast<std::size_t>(at)] = temi;
                        ier = 0;
                        atm_path(d.tab_w[iw], d.tab_a[ia], d.tab_f[jf], path, ier);
                        // A path the model could not compute is stored as 0.
                        d.tab_path[static_cast<std::size_t>(at)] = ier == 0 ? path : 0.0f;
                    }
                const std::size_t small = static_cast<std::size_t>(jf + snf * (it + nt * static_cast<std::int64_t>(ip)));
                d.tab_tauox[small] = tauox;
                d.tab_tauw[small] = tauw / d.tab_w[nw - 1];
                gtime_current(timer);
                if (zib_ctrlc()) {
                    atm_message(seve.e, "ATM_TABLE", "Aborted");
                    error = true;
                    return;
                }
            }
        }
    d.atm_mode = 1;
}

void atmos_i_table(bool make, std::string &file, int &length, std::int32_t nf, float fmin, float fmax, float altitude,
                   bool &error) {
    auto &d = atm_data;
    std::string full;
    zib_parse_file(file, "", ".bin", full);
    file = full;
    length = static_cast<int>(full.size());
    int unit = 0;
    if (zib_getlun(unit) != 1) {
        error = true;
        return;
    }
    // A new file: an existing one is not overwritten.
    const int ios = zun_inquire(full) == 0 ? zib_iostat::file_exists : zib_open(unit, full, "NEW", false);
    if (ios != 0) {
        atm_message(seve.e, "ATM_TABLE", "Filename: " + full);
        putios("E-ATM, Open error: ", ios);
        error = true;
        zib_frelun(unit);
        return;
    }
    auto finish = [&] {
        zib_close_one(unit);
        zib_frelun(unit);
    };
    if (make) {
        atmos_i_table_fill(nf, fmin, fmax, altitude, error);
        if (error) {
            finish();
            return;
        }
    } else if (d.atm_mode == -1) {
        atm_message(seve.e, "ATM_TABLE", "No table in memory. Use ATM MAKE");
        error = true;
        finish();
        return;
    }
    set_field(d.tab_file, sizeof d.tab_file, full);
    std::string host;
    qdf_getcod(host);
    set_field(d.tab_code, sizeof d.tab_code, host);

    std::int32_t buffer[words_per_record];
    std::memset(buffer, 0, sizeof buffer);
    std::memcpy(buffer, d.tab_code, 4);
    const std::int32_t lengths[5] = {d.tab_np, d.tab_nt, d.tab_nf, d.tab_nw, d.tab_na};
    std::memcpy(buffer + 1, lengths, sizeof lengths);
    std::int32_t pos = 7;
    std::int64_t record = 0;
    auto flush = [&]() {
        ++record;
        if (qio_wiox(unit, record, buffer, words_per_record) != 0) {
            atm_message(seve.e, "ATM_TABLE", "Error writing record " + std::to_string(record));
            error = true;
            return false;
        }
        std::memset(buffer, 0, sizeof buffer);
        pos = 1;
        return true;
    };
    for (int k = 0; k < 9; ++k) {
        const auto &a = *file_arrays(d, k);
        std::size_t done = 0;
        while (done < a.size()) {
            const auto count = static_cast<std::int32_t>(
                std::min<std::int64_t>(words_per_record + 1 - pos, static_cast<std::int64_t>(a.size() - done)));
            std::memcpy(buffer + pos - 1, a.data() + done, 4 * static_cast<std::size_t>(count));
            done += static_cast<std::size_t>(count);
            pos += count;
            if (pos > words_per_record && !flush()) {
                finish();
                return;
            }
        }
    }
    if (pos > 1 && !flush()) {
        finish();
        return;
    }
    atm_message(seve.i, "ATM_TABLE", std::to_string(record) + " records written");
    finish();
    atm_zibvariables_table(error);
}
