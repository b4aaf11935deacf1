// SAY: free-form and formatted lines to the terminal or the SAY output file,
// and the output file itself (ZIB OUTPUT).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "interpreter/commands/zib_commands.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/state.h"
#include "interpreter/gui/gui_language.h"
#include "interpreter/internal.h"
#include "interpreter/variables/references.h"
#include "system/format.h"
#include "system/keyword.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/os.h"
#include "system/sysio.h"
#include "terminal/dialog.h"

int ziblun = 0;

namespace {

constexpr int say_width = 1024;

void stdout_text(std::string_view text, bool advance) {
    std::string out(text);
    if (advance) out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

// One line out: the SAY file when one is open, else the terminal.
void say_put(std::string_view text) {
    if (ziblun != 0)
        zib_write_record(ziblun, text);
    else
        stdout_text(text, true);
}

int terminal_width() {
    const int n = zib_ttyncol();
    return n > 0 ? n : 80;
}

std::int64_t element_count(const zib_vardesc &desc) {
    std::int64_t n = 1;
    for (int k = 0; k < desc.ndim && k < zib_maxdims; ++k) n *= std::max<std::int64_t>(desc.dims[k], 1);
    return n;
}

// Writes the records of an array write to the unit (standard output for 0).
template <class T>
void say_array(std::span<const T> values, std::string_view format, int unit, bool &error) {
    std::vector<std::string> records;
    std::string why;
    const int status = zfmt_write_array(format, values, records, why);
    if (status != 0) {
        stdout_text(format, true);
        putios("E-SAY ", status);
        error = true;
        return;
    }
    for (const auto &r : records) {
        if (unit != 0)
            zib_write_record(unit, r);
        else
            stdout_text(r, true);
    }
}

}  // namespace

void zib_flush_outputs() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (ziblun != 0) zib_flush(ziblun);
}

void say_array_r4(const float *values, std::int64_t count, std::string_view format, int unit, bool &error) {
    say_array(std::span<const float>(values, static_cast<std::size_t>(count)), format, unit, error);
}
void say_array_r8(const double *values, std::int64_t count, std::string_view format, int unit, bool &error) {
    say_array(std::span<const double>(values, static_cast<std::size_t>(count)), format, unit, error);
}
void say_array_i4(const std::int32_t *values, std::int64_t count, std::string_view format, int unit,
                  bool &error) {
    std::vector<int> v(values, values + count);
    say_array(std::span<const int>(v), format, unit, error);
}
void say_array_i8(const std::int64_t *values, std::int64_t count, std::string_view format, int unit,
                  bool &error) {
    std::vector<long long> v(values, values + count);
    say_array(std::span<const long long>(v), format, unit, error);
}
void say_array_l4(const std::int32_t *values, std::int64_t count, std::string_view format, int unit,
                  bool &error) {
    std::vector<bool> b;
    b.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) b.push_back((values[i] & 1) != 0);
    std::vector<zfmt_item> items(b.begin(), b.end());
    std::vector<std::string> records;
    std::string why;
    const int status = zfmt_write(format, std::span<const zfmt_item>(items), records, why);
    if (status != 0) {
        stdout_text(format, true);
        putios("E-SAY ", status);
        error = true;
        return;
    }
    for (const auto &r : records) unit != 0 ? void(zib_write_record(unit, r)) : stdout_text(r, true);
}

void say_format_arg(std::string_view line, int value_index, int format_index, std::string &text, int &length,
                    bool &error) {
    text.clear();
    length = 0;
    std::string word;
    int wlen = 0;
    zib_ke(line, 1, format_index, word, 511, wlen, true, error);
    if (error) return;
    word.resize(static_cast<std::size_t>(wlen));
    const std::string format = "(" + word + ",A)";
    std::string why, out;

    if (!word.empty() && word[0] == 'A') {
        std::string value;
        int vlen = 0;
        zib_ch(line, 0, value_index, value, 512, vlen, true, error);
        if (error) return;
        value.resize(static_cast<std::size_t>(vlen));
        if (value == zib_arg_raw(line, 0, value_index)) {
            zib_vardesc desc;
            bool found = false;
            zib_descriptor(value, desc, found);
            if (found) {
                if (desc.type > 0 && desc.addr) {
                    value.assign(static_cast<const char *>(desc.addr),
                                 static_cast<std::size_t>(std::min(desc.type, 512)));
                    value.erase(value.find_last_not_of(' ') + 1);
                } else {
                    value.clear();
                }
                zib_volatile(desc);
            }
        }
        if (zfmt_write_text(format, {value, "?"}, out, why) != 0) {
            zib_message(seve.e, "/FORMAT", "Invalid format " + word);
            error = true;
            return;
        }
    } else {
        zib_vardesc desc;
        bool found = false;
        zib_descriptor(zib_arg_raw(line, 0, value_index), desc, found);
        if (found && element_count(desc) > 1) {
            const std::string afmt = word == "*" ? std::string("*") : "(" + word + ")";
            const std::int64_t n = element_count(desc);
            switch (desc.type) {
            case zib_type_real: say_array_r4(static_cast<const float *>(desc.addr), n, afmt, ziblun, error); break;
            case zib_type_dble: say_array_r8(static_cast<const double *>(desc.addr), n, afmt, ziblun, error); break;
            case zib_type_inte:
                say_array_i4(static_cast<const std::int32_t *>(desc.addr), n, afmt, ziblun, error);
                break;
            case zib_type_long:
                say_array_i8(static_cast<const std::int64_t *>(desc.addr), n, afmt, ziblun, error);
                break;
            case zib_type_logi:
                say_array_l4(static_cast<const std::int32_t *>(desc.addr), n, afmt, ziblun, error);
                break;
            default:
                zib_message(seve.e, "/FORMAT", "Array printout not supported for that type");
                error = true;
            }
            zib_volatile(desc);
            return;
        }
        if (found) zib_volatile(desc);
        int status = 0;
        bool bad = false;
        if (word.find('I') != std::string::npos) {
            std::int64_t v = 0;
            zib_i8(line, 0, value_index, v, true, bad);
            if (!bad) status = zfmt_write_text(format, {static_cast<long long>(v), "?"}, out, why);
        } else if (word.find('L') != std::string::npos) {
            bool v = false;
            zib_l4(line, 0, value_index, v, true, bad);
            if (!bad) status = zfmt_write_text(format, {v, "?"}, out, why);
        } else {
            double v = 0;
            zib_r8(line, 0, value_index, v, true, bad);
            if (!bad) status = zfmt_write_text(format, {v, "?"}, out, why);
        }
        if (bad) {
            zib_message(seve.e, "/FORMAT", "Format/Variable type mismatch");
            error = true;
            return;
        }
        if (status != 0) {
            zib_message(seve.e, "/FORMAT", "Invalid format " + word);
            error = true;
            return;
        }
    }
    const auto mark = out.rfind('?');
    text = out.substr(0, mark == std::string::npos ? out.size() : mark);
    if (text.size() > static_cast<std::size_t>(say_width)) text.resize(say_width);
    length = static_cast<int>(text.size());
}

// While a dialog is being defined the final line becomes a text line of the
// dialog, or a separator when it is empty.
static void say_to_dialog(std::string_view text, bool &error) {
    if (text.empty()) xzun_separator(zib_gui.noptscr, error);
    else xzun_show(text, zib_gui.noptscr, error);
}

void zibsay(std::string_view line, bool &error) {
    const int nargs = zib_narg(0);
    if (zib_present(1, 0)) {
        std::string assembled;
        for (int i = 1; i <= nargs; ++i) {
            std::string piece;
            int n = 0;
            say_format_arg(line, i, i, piece, n, error);
            if (error) return;
            assembled += piece.substr(0, static_cast<std::size_t>(n));
        }
        if (assembled.size() > static_cast<std::size_t>(say_width)) assembled.resize(say_width);
        if (zib_gui.lxwindow) return say_to_dialog(assembled, error);
        if (ziblun == 0) {
            stdout_text(assembled, true);
        } else if (zib_present(2, 0)) {
            if (!assembled.empty()) zib_write_text(ziblun, assembled);
        } else {
            zib_write_record(ziblun, assembled);
        }
        return;
    }

    const std::size_t width =
        ziblun != 0 || zib_gui.lxwindow ? say_width : static_cast<std::size_t>(terminal_width());
    std::size_t room = width;
    std::string assembled;
    bool pending = false;
    for (int i = 1; i <= nargs; ++i) {
        std::string arg;
        int n = 0;
        bool bad = false;
        zib_ch(line, 0, i, arg, say_width, n, true, bad);
        if (bad) {
            zib_message(seve.e, "SAY", "Could not read argument #" + std::to_string(i));
            error = true;
            return;
        }
        arg.resize(static_cast<std::size_t>(n));
        if (arg.size() <= room) {
            assembled += arg;
            assembled += ' ';
            room -= arg.size() + 1;
            pending = true;
            continue;
        }
        if (pending) say_put(assembled.substr(0, assembled.size() - 1));
        std::string_view rest(arg);
        while (rest.size() > width) {
            say_put(rest.substr(0, width));
            rest.remove_prefix(width);
        }
        assembled.assign(rest);
        assembled += ' ';
        room = width >= rest.size() + 1 ? width - rest.size() - 1 : 0;
        pending = true;
    }
    if (zib_gui.lxwindow) return say_to_dialog(pending ? assembled.substr(0, assembled.size() - 1) : "", error);
    if (pending) say_put(assembled.substr(0, assembled.size() - 1));
}

void zibmsg(std::string_view text) {
    if (zib_structures.zib_quiet) return;
    const auto last = text.find_last_not_of(' ');
    if (last == std::string_view::npos) return;
    text = text.substr(0, last + 1);
    const std::size_t width = static_cast<std::size_t>(terminal_width());
    while (!text.empty()) {
        stdout_text(text.substr(0, width), true);
        text.remove_prefix(std::min(width, text.size()));
    }
}

void zib_output_close(bool &error) {
    if (ziblun == 0) return;
    std::string name;
    zib_unit_inquire(ziblun, name);
    zib_message(seve.d, "SAY", "Closing output file " + name);
    const int status = zib_close(ziblun);
    if (status != 0) {
        putios("E-SAY, ", status);
        error = true;
    }
    zib_frelun(ziblun);
    ziblun = 0;
}

void zib_output(std::string_view line, bool &error) {
    if (!zib_present(0, 2)) return zib_output_close(error);
    std::string file;
    int n = 0;
    zib_ch(line, 0, 2, file, 512, n, true, error);
    if (error) return;
    file.resize(static_cast<std::size_t>(n));
    if (file == "?") {
        std::string name;
        if (ziblun != 0 && zib_unit_inquire(ziblun, name))
            zib_message(seve.i, "ZIB", "ZIB OUTPUT to file " + name);
        else
            zib_message(seve.i, "ZIB", "ZIB OUTPUT is on Terminal");
        return;
    }
    std::string word = "NEW";
    int wlen = 3;
    zib_ke(line, 0, 3, word, 7, wlen, false, error);
    if (error) return;
    word.resize(static_cast<std::size_t>(wlen));
    static const std::string_view modes[] = {"NEW", "APPEND"};
    std::string mode;
    int index = 0;
    zib_ambigs("ZIB", word, mode, index, std::span<const std::string_view>(modes), error);
    if (error) return;
    zib_output_close(error);
    if (error) return;
    int lun = 0;
    if (zib_getlun(lun) != 1) {
        error = true;
        return;
    }
    ziblun = lun;
    std::string full;
    zib_parse_file(file, "", ".dat", full);
    full.erase(full.find_last_not_of(' ') + 1);
    // The unit keeps the absolute name, which ZIB OUTPUT ? and ZIB then show.
    std::string absolute;
    zun_which(full, "", absolute);
    full = absolute;
    if (mode == "APPEND" && zun_inquire(full) != 0) mode = "NEW";
    const int status = zib_open(ziblun, full, mode, false);
    if (status == 0) return;
    putios("E-ZIB, ", status);
    // Nothing was opened: give the unit back without closing anything.
    zib_frelun(ziblun);
    ziblun = 0;
    error = true;
}
