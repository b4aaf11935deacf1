// ZIB diagnostics: VERSION, CPU and DEBUG.
#include <cstdio>

#include <cstring>
#include <memory>
#include <new>
#include <limits>
#include <vector>

#include "imageio/format/numfmt.h"
#include "imageio/slots/qio_image.h"
#include "interpreter/commands/zib_commands.h"
#include "interpreter/commands/zib_internal.h"
#include "interpreter/control/errors.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/state.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/structures.h"
#include "system/format.h"
#include "system/keyword.h"
#include "system/logname.h"
#include "system/lun.h"
#include "system/memory.h"
#include "system/message.h"
#include "system/os.h"
#include "system/timer.h"
#include "terminal/prompt.h"


namespace {

// Label from column 1, name from column 10, "Version " from column 20.
std::string version_line(std::string_view label, std::string_view name, std::string_view version) {
    std::string s(label);
    s.resize(9, ' ');
    s += name;
    s.resize(19, ' ');
    return s + "Version " + std::string(version);
}

void zibapropos() {
    std::string release;
    zun_release(release);
    release.erase(release.find_last_not_of(' ') + 1);
    zib_flush_outputs();
    std::fwrite(release.data(), 1, release.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    zib_message(seve.r, "ZIB", version_line("Compiler", "g++", std::to_string(__GNUC__)));
    std::string gtk;
    int n = 0;
    call_dialog_version_handler(gtk, n);
    gtk.resize(32, ' ');
    zib_message(seve.r, "ZIB", version_line("Library", "GTK+", gtk));
    for (int k = 1; k <= zib_dictionaries.nlang; ++k) {
        const auto &lang = zib_dictionaries.languages[static_cast<std::size_t>(k)];
        std::string name = lang.name;
        name.resize(12, ' ');
        zib_message(seve.r, "ZIB", version_line("Language", name, lang.version));
    }
    zib_message(seve.r, "ZIB", "Internal Vorlan Data Format Version " + zfmt_string("(F3.1)", {2.0}));
    zib_message(seve.r, "ZIB",
                "External Vorlan Data Format Version " + zfmt_string("(F3.1)", {qdf_stbl_get() > 1 ? 2.0 : 1.0}) +
                    " (default)");
    zib_message(seve.r, "ZIB", "Array indices length: up to 2**63-1 (INTEGER*8)");
    zib_message(seve.i, "ZIB", "Open-MP parallelization is NOT enabled");
}

struct cpu_state {
    bool first = true;
    qsys_cputime_record record;
};
cpu_state &cpu() {
    static cpu_state s;
    return s;
}


void zib_cpu(std::string_view line, bool &error) {
    bool verbose = false;
    if (zib_present(0, 2)) {
        std::string word, full;
        int n = 0, index = 0;
        zib_ke(line, 0, 2, word, 12, n, true, error);
        if (error) return;
        static const std::string_view list[] = {"VERBOSE"};
        zib_ambigs("ZIB CPU", word.substr(0, static_cast<std::size_t>(n)), full, index,
                   std::span<const std::string_view>(list), error);
        if (error) return;
        verbose = true;
    }
    auto &c = cpu();
    auto &t = c.record.t;
    if (c.first) {
        zun_cputime_init(c.record);
        for (const char *s : {"ZIB%CPU", "ZIB%CPU%RAW", "ZIB%CPU%CUMUL"}) {
            zib_defstructure(s, true, error);
            if (error) return;
        }
        // Fields: 3..5 totals, 6..8 increases, each as elapsed, user, system.
        const struct {
            const char *name;
            int field;
        } vars[] = {{"ZIB%CPU%RAW%SYSTEM", 8},   {"ZIB%CPU%CUMUL%SYSTEM", 5}, {"ZIB%CPU%RAW%USER", 7},
                    {"ZIB%CPU%CUMUL%USER", 4},   {"ZIB%CPU%RAW%ELAPSED", 6},  {"ZIB%CPU%CUMUL%ELAPSED", 3}};
        for (const auto &v : vars) {
            zib_def_dble_0d_1i4(v.name, t[static_cast<std::size_t>(v.field)], 0, 0, true, error);
            if (error) return;
        }
        c.first = false;
    } else {
        zun_cputime_get(c.record);
    }
    if (!verbose) return;
    zib_message(seve.r, "ZIB CPU", "            System      User       Elapsed");
    zib_message(seve.r, "ZIB CPU", " Raw   " + pr_blk(t[8]) + pr_blk(t[7]) + pr_blk(t[6]));
    zib_message(seve.r, "ZIB CPU", " Cumul " + pr_blk(t[5]) + pr_blk(t[4]) + pr_blk(t[3]));
}

// One list-directed record on standard output.
void print_free(std::vector<zfmt_item> items) {
    std::vector<std::string> records;
    std::string why;
    if (zfmt_write("*", std::span<const zfmt_item>(items), records, why) != 0) return;
    for (const auto &r : records) {
        std::fwrite(r.data(), 1, r.size(), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
}

template <class T>
void print_value(const char *label, T value, const char *kind, const char *tail) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &value, sizeof(T));
    std::vector<zfmt_item> items{label, static_cast<long long>(value), kind};
    for (unsigned char c : b) items.emplace_back(static_cast<int>(static_cast<signed char>(c)));
    items.emplace_back(tail);
    print_free(items);
}

// Converts the largest 4- and 8-byte integers to the other byte order, into
// a separate variable and onto themselves: both must read -129.
void zib_debug_byteswap(bool &error) {
    const std::int64_t din = std::numeric_limits<std::int64_t>::max();
    const std::int32_t vin = std::numeric_limits<std::int32_t>::max();
    print_free({" DIN ", static_cast<long long>(din), " VIN ", static_cast<int>(vin)});
    std::int32_t out4 = 0;
    iei4ei(&vin, &out4, 1);
    if (out4 != -129) {
        zib_message(seve.e, "ZIB DEBUG", "IEEE to EEEI conversion error:");
        print_value("Input:  ", vin, " (int4) = ", " (4 int1)");
        print_value("Output: ", out4, " (int4) = ", " (4 int1)");
        error = true;
    }
    std::int64_t out8 = 0;
    iei8ei(&din, &out8, 1);
    if (out8 != -129) {
        zib_message(seve.e, "ZIB DEBUG", "IEEE to EEEI conversion error:");
        print_value("In: ", din, " (int8) ", " (8 int1)");
        print_value("Out:", out8, " (int8) ", " (8 int1)");
        error = true;
    }
    std::int32_t self4 = vin;
    iei4ei(&self4, &self4, 1);
    if (self4 != -129) {
        zib_message(seve.e, "ZIB DEBUG", "Call to subroutine IEI4EI with single I/O variable failed:");
        print_value("Input:  ", vin, " (int4) = ", " (4 int1)");
        print_value("Output: ", self4, " (int4) = ", " (4 int1)");
        error = true;
    }
    std::int64_t self8 = din;
    iei8ei(&self8, &self8, 1);
    if (self8 != -129) {
        zib_message(seve.e, "ZIB DEBUG", "Call to subroutine IEI8EI with single I/O variable failed:");
        print_value("In: ", din, " (int8) = ", " (8 int1)");
        print_value("Out:", self8, " (int8) = ", " (8 int1)");
        error = true;
    }
    if (!error) zib_message(seve.i, "ZIB DEBUG", "No problem during the IEEE to EEEI conversion");
}

void zib_debug_memalign() {
    auto line = [](std::int64_t words, std::int64_t address) {
        const std::string text =
            zfmt_string("(I10,A,I16,A,4L2)", {static_cast<long long>(words), " words, address ",
                                              static_cast<long long>(address), ", aligned on 4, 8, 16, 32 bytes:",
                                              address % 4 == 0, address % 8 == 0, address % 16 == 0,
                                              address % 32 == 0});
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    };
    std::fputs("\n C++ arrays (operator new[]):\n", stdout);
    for (int p = 5; p <= 14; ++p) {
        const std::int64_t words = std::int64_t{1} << (2 * p);
        try {
            std::unique_ptr<std::int32_t[]> block(new std::int32_t[static_cast<std::size_t>(words)]);
            line(words, locwrd(block.get()));
        } catch (const std::bad_alloc &) {
            zib_message(seve.e, "ZIB DEBUG", "Cannot allocate " + std::to_string(words) + " words");
        }
    }
    std::fputs("\nMalloc buffers:\n", stdout);
    for (int p = 5; p <= 14; ++p) {
        const std::int64_t words = std::int64_t{1} << (2 * p);
        std::int64_t address = 0;
        if (zib_getvm8(words, address) != 1) continue;
        line(words, address);
        free_vm8(words, address);
    }
    std::fflush(stdout);
}

void zib_debug(std::string_view line, bool &error) {
    static const std::string_view items[] = {"LUN",       "IMAGE",  "MESSAGE",   "SHARED",
                                             "BYTESWAP",  "RESOURCES", "PYTHON", "VARIABLES",
                                             "MEMALIGN",  "QIO_ALLOC", "LOCALE", "SYSTEM"};
    std::string word, full;
    int n = 0, index = 0;
    zib_ke(line, 0, 2, word, 40, n, true, error);
    if (error) return;
    zib_ambigs("ZIB DEBUG", word.substr(0, static_cast<std::size_t>(n)), full, index,
               std::span<const std::string_view>(items), error);
    if (error) return;
    if (full == "LUN" || full == "IMAGE") {
        std::int32_t number = 0;
        zib_i4(line, 0, 3, number, false, error);
        if (error) return;
        if (full == "LUN") {
            zun_stalun(number);
        } else if (number == 0) {
            qio_lsis("", error);
        } else {
            const int status = qdf_stis(number);
            if (status == -1)
                zib_message(seve.i, "ZIB DEBUG", "No such image slot " + std::to_string(number));
            else
                zib_message(seve.i, "ZIB DEBUG",
                            "Image slot " + std::to_string(number) + " status " + std::to_string(status));
        }
    } else if (full == "MESSAGE") {
        qmessage_debug_swap();
    } else if (full == "MEMALIGN") {
        zib_debug_memalign();
    } else if (full == "BYTESWAP") {
        zib_debug_byteswap(error);
    } else if (full == "SHARED") {
        zib_message(seve.e, "ZIB DEBUG", "Unknown keyword SHARED");
        error = true;
    } else if (full == "RESOURCES") {
        zun_resources();
    } else if (full == "PYTHON") {
        zib_message(seve.w, "ZIB DEBUG", "ZIB not compiled with Python binding");
    } else if (full == "VARIABLES") {
        zib_debug_variables();
    } else if (full == "QIO_ALLOC") {
        bool flag = false;
        zib_l4(line, 0, 3, flag, false, error);
        if (!error) qdf_prealloc(flag);
    } else if (full == "LOCALE") {
        if (zib_present(0, 3)) {
            std::string name;
            zib_ch(line, 0, 3, name, 40, n, true, error);
            if (!error && zun_setlocale(name.substr(0, static_cast<std::size_t>(n))) != 0) error = true;
        } else {
            zun_printlocale();
        }
    } else if (full == "SYSTEM") {
        std::string value;
        zib_ke(line, 0, 3, value, 40, n, true, error);
        if (error) return;
        value.resize(static_cast<std::size_t>(n));
        if (value == "ON" || value == "OFF") {
            zun_debug_system(value == "ON" ? 1 : 0);
        } else {
            zib_message(seve.e, "ZIB DEBUG", "ZIB DEBUG SYSTEM argument must be ON or OFF");
            error = true;
        }
    } else {
        zib_message(seve.e, "ZIB DEBUG", "ZIB DEBUG " + full + ": not available in this build");
        error = true;
    }
}

}  // namespace

std::string pr_blk(double t) {
    if (t > 6000) return zfmt_string("(F9.2,A)", {t / 3600, "hr "});
    if (t <= 100) return zfmt_string("(F9.2,A)", {t, "sec"});
    return zfmt_string("(F9.2,A)", {t / 60, "min"});
}

bool zibcmd_versions(std::string_view keyword, std::string_view line, bool &error) {
    if (keyword == "VERSION") {
        zibapropos();
    } else if (keyword == "CPU") {
        zib_cpu(line, error);
    } else if (keyword == "DEBUG") {
        zib_debug(line, error);
    } else if (keyword == "ERROR") {
        zib_error_command();
    } else {
        return false;
    }
    return true;
}

void zibcmd_version_report() { zibapropos(); }
