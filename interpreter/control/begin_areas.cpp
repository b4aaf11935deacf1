// BEGIN PROCEDURE / HELP / DATA areas, the recording of a procedure typed or
// written inline, the clean-up of the run's procedure directory, and the
// rewriting of a procedure file with full command names (ZIB EXPAND).
#include "interpreter/control/begin_areas.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>

#include "interpreter/control/procedures.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/prompt.h"
#include "interpreter/core/setup.h"
#include "interpreter/core/state.h"
#include "interpreter/core/system_services.h"
#include "interpreter/internal.h"
#include "system/keyword.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"

zib_procdefs_t zib_procdefs;

namespace {

zib_procdefs_t &P = zib_procdefs;
zib_structures_t &S = zib_structures;

// The procedure directory as ZUN_PROC: translates now, without its last "/".
std::string proc_dir_now() {
    std::string v;
    if (!core_getlog("ZUN_PROC:", v)) return {};
    v = std::string(core_trim(v));
    while (v.size() > 1 && v.back() == '/') v.pop_back();
    return v;
}

// Names of definitions and help texts become files of the procedure
// directory: only plain names are taken.
bool plain_name(std::string_view routine, std::string_view name, bool &error) {
    const bool bad = name.empty() || name.front() == '.' || name.find_first_of("/\\:") != std::string_view::npos ||
                     name.find("..") != std::string_view::npos;
    if (!bad) return true;
    zib_message(seve.e, routine, "Invalid name " + std::string(name) + ", a plain file name is required");
    error = true;
    return false;
}

// Whether a file lies directly in the procedure directory recorded at start.
bool in_proc_dir(const std::string &file) {
    if (P.zun_proc.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = fs::weakly_canonical(fs::path(P.zun_proc), ec);
    if (ec) return false;
    const fs::path f = fs::weakly_canonical(fs::path(file), ec);
    return !ec && f.parent_path() == dir;
}

// Next raw record of the current procedure file (256 characters used); false at its end.
bool procedure_record(std::string &record) {
    record.clear();
    if (S.lire < 1 || S.lire > zib_max_macros) return false;
    const int unit = S.lunmac[at(S.lire)];
    if (unit == 0 || zib_read_record(unit, record) != 0) return false;
    if (record.size() > 256) record.resize(256);
    ++S.jmac[at(S.lire)];
    return true;
}

bool area_end(std::string_view record, std::string_view word) {
    return record.size() >= 8 && core_upper(record.substr(0, 8)) == word;
}

// Copies lines of the current source to a unit until the closing words;
// false (reported) when the source ends first.
bool copy_area(int unit, std::string_view end_words, bool keyboard, bool &error) {
    std::string record;
    for (;;) {
        bool got = false;
        if (keyboard) {
            int n = 0;
            bool at_end = false;
            zib_wprn("DATA> ", record, n, at_end);
            got = !at_end;
            if (got) record.resize(std::min<std::size_t>(record.size(), 256));
        } else {
            got = procedure_record(record);
        }
        if (!got) {
            zib_message(seve.e, "BEGIN", "Missing " + std::string(end_words) + " keyword");
            error = true;
            return false;
        }
        if (area_end(record, end_words)) return true;
        if (zib_write_record(unit, core_trim(record)) != 0) {
            zib_message(seve.e, "BEGIN", "Error writing " + std::string(end_words.substr(4)) + " area");
            error = true;
            return false;
        }
    }
}

void begin_help(std::string_view line, bool &error) {
    if (S.lire < 1) {
        zib_message(seve.e, "BEGIN", "Command only valid within macros");
        error = true;
        return;
    }
    const std::string name = std::string(core_trim(arg_ch(line, 0, 2, 512, true, error)));
    if (error) return;
    if (name.substr(0, name.find('.')).size() > 64) {
        zib_message(seve.e, "BEGIN", "Help file name too long");
        error = true;
        return;
    }
    if (!plain_name("BEGIN", name, error)) return;
    std::string file;
    zib_parse_file(name, "ZUN_PROC:", ".hlp", file);
    int status = 0;
    int unit = zib_open_temporary(file, "REPLACE", false, status);
    if (unit == 0) {
        zib_message(seve.e, "BEGIN", "Cannot open help file");
        if (status != 0) putios("E-BEGIN,  ", status);
        error = true;
        return;
    }
    if (std::find(P.help_files.begin(), P.help_files.end(), file) == P.help_files.end()) P.help_files.push_back(file);
    zib_write_record(unit, "1 " + core_upper(name));
    copy_area(unit, "END HELP", false, error);
    zib_close_temporary(unit);
}

void begin_data(std::string_view line, bool &error) {
    const std::string name = std::string(core_trim(arg_ch(line, 0, 2, 512, true, error)));
    if (error) return;
    if (S.lire < 0) {
        zib_message(seve.e, "BEGIN", "Command invalid in this context");
        error = true;
        return;
    }
    std::string file;
    zib_parse_file(name, "", ".dat", file);
    int status = 0;
    int unit = zib_open_temporary(file, "NEW", false, status);
    if (unit == 0) {
        zib_message(seve.e, "BEGIN", "Cannot open new data file");
        if (status != 0) putios("E-BEGIN,  ", status);
        error = true;
        return;
    }
    copy_area(unit, "END DATA", S.lire == 0, error);
    zib_close_temporary(unit);
}

void remove_file(const std::string &file) {
    zib_message(seve.d, "ZIB", "Deleting " + file);
    if (!in_proc_dir(file)) return;
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

}  // namespace

void core_begin_reset_for_tests() {
    zib_close_temporary(P.unit);
    P = zib_procdefs_t{};
}

void zib_procdefs_set_dir() { P.zun_proc = proc_dir_now(); }

bool zib_defined_procedure(std::string_view name, std::string &file) {
    const std::string n(core_trim(name.substr(0, std::min<std::size_t>(name.size(), 64))));
    for (int i = 0; i < P.nproc; ++i)
        if (P.proc_name[at(i)] == n) {
            file = P.proc_file[at(i)];
            return true;
        }
    return false;
}

void begin_area(std::string_view line, bool &error) {
    static const std::array<std::string_view, 3> kinds = {"PROCEDURE", "HELP", "DATA"};
    std::string key;
    int n = 0;
    zib_ke(line, 0, 1, key, 16, n, true, error);
    if (error) return;
    key.resize(static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(key.size()))));
    std::string full;
    int index = 0;
    zib_ambigs("BEGIN", key, full, index, std::span<const std::string_view>(kinds), error);
    if (error) return;
    if (index == 1) {
        const bool quiet = S.zib_quiet;
        open_procedure(line, error);
        if (error) return;
        P.saved_quiet = quiet;
        S.zib_quiet = true;
    } else if (index == 2) {
        begin_help(line, error);
    } else {
        begin_data(line, error);
    }
}

void open_procedure(std::string_view line, bool &error) {
    if (P.nproc >= zib_max_procedures) {
        zib_message(seve.e, "BEGIN", "Too many procedures");
        error = true;
        return;
    }
    if (S.proced) {
        zib_message(seve.e, "BEGIN", "Missing END command");
        error = true;
        return;
    }
    const std::string name = std::string(core_trim(arg_ch(line, 0, 2, 512, true, error)));
    if (error) return;
    if (name.size() > 64) {
        zib_message(seve.e, "BEGIN", "Procedure name too long");
        error = true;
        return;
    }
    if (!plain_name("BEGIN", name, error)) return;
    std::string file;
    zib_parse_file(name, "ZUN_PROC:", zib_extension(0), file);
    int status = 0;
    const int unit = zib_open_temporary(file, "REPLACE", false, status);
    if (unit == 0) {
        zib_message(seve.e, "BEGIN", "Cannot open file for procedure");
        if (status != 0) putios("E-BEGIN,  ", status);
        error = true;
        return;
    }
    P.unit = unit;
    S.proced = true;
    if (S.lire == 0) qprompt_base_set(name);
    int found = 0;
    for (int i = 0; i < P.nproc; ++i)
        if (P.proc_name[at(i)] == name) found = i + 1;
    if (found > 0) {
        zib_message(seve.d, "BEGIN", "Re-defining " + name);
        std::string &old = P.proc_file[at(found - 1)];
        if (old != file) {
            if (in_proc_dir(old)) {
                std::error_code ec;
                std::filesystem::remove(old, ec);
            }
            old = file;
        }
    } else {
        P.proc_name.push_back(name);
        P.proc_file.push_back(file);
        found = ++P.nproc;
        zib_message(seve.d, "BEGIN", "Defining " + name);
        zib_message(seve.d, "BEGIN", "on " + file);
    }
    P.iproc = found;
}

void write_procedure(std::string_view line, int length, bool &error) {
    const std::string_view text =
        core_trim(line.substr(0, static_cast<std::size_t>(std::clamp<int>(length, 0, static_cast<int>(line.size())))));
    if (P.unit == 0 || zib_write_record(P.unit, text) != 0) error = true;
}

void close_procedure(std::string_view line, bool &error) {
    if (!S.proced) {
        zib_message(seve.e, "END", "Missing BEGIN command");
        error = true;
        return;
    }
    const std::string given = zib_present(0, 2) ? std::string(core_trim(arg_ch(line, 0, 2, 512, false, error))) : std::string();
    if (error) return;
    const std::string &name = P.proc_name[at(P.iproc - 1)];
    if (!given.empty() && given != name) {
        zib_message(seve.e, "END", "Mismatched BEGIN / END PROCEDURE pair");
        zib_message(seve.e, "END", "Expected \"" + name + "\", typed \"" + given + "\"");
        error = true;
        return;
    }
    zib_close_temporary(P.unit);
    S.proced = false;
    if (S.lire == 0) qprompt_base_set(zib_interactions.qprompt_master.empty() ? "ZIB" : zib_interactions.qprompt_master);
}

void zib_proced(std::string &line, int &length, bool freelet, bool &error) {
    const std::string as_read = line.substr(0, static_cast<std::size_t>(std::clamp<int>(length, 0, static_cast<int>(line.size()))));
    auto store = [&] {
        bool werr = false;
        write_procedure(as_read, static_cast<int>(as_read.size()), werr);
        if (werr) {
            zib_message(seve.e, "BEGIN", "Error writing procedure " + P.proc_name[at(P.iproc - 1)]);
            zib_close_temporary(P.unit);
            S.proced = false;
            S.zib_quiet = P.saved_quiet;
            error = true;
        }
    };
    if (freelet) return store();
    std::string work = as_read;
    int wl = static_cast<int>(work.size());
    std::string command;
    bool ferr = false;
    zib_find(command, work, wl, ferr);
    if (ferr) {
        zib_message(seve.d, "BEGIN", "Ignoring error in procedure definition");
        return store();
    }
    const bool own = ccomm.language == 1;
    if (own && ccomm.command == "BEGIN") {
        zib_message(seve.e, "END", "Invalid nested BEGIN/END block");
        error = true;
        return;
    }
    if (own && ccomm.command == "END") {
        static const std::array<std::string_view, 4> words = {"IF", "PROCEDURE", "HELP", "DATA"};
        std::string key, full;
        int n = 0, index = 0;
        bool kerr = false;
        zib_ke(work, 0, 1, key, 16, n, false, kerr);
        key.resize(static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(key.size()))));
        if (key.empty()) index = 1;  // a bare END closes an IF block
        else if (!kerr) zib_ambigs("END", key, full, index, std::span<const std::string_view>(words), kerr);
        if (index == 2 && !kerr) {
            close_procedure(work, error);
            if (!S.proced) S.zib_quiet = P.saved_quiet;
            return;
        }
        if (index != 1) {
            zib_message(seve.e, "END", "Invalid END " + key + " statement in procedure definition");
            error = true;
            return;
        }
    }
    store();
}

void end_procedure() {
    zib_close_temporary(P.unit);
    S.proced = false;
    for (int i = 0; i < P.nproc; ++i) remove_file(P.proc_file[at(i)]);
    for (const std::string &f : P.help_files) remove_file(f);
    P.nproc = 0;
    P.proc_name.clear();
    P.proc_file.clear();
    P.help_files.clear();
    if (P.zun_proc.empty()) return;
    const std::string now = proc_dir_now();
    if (now != P.zun_proc) {
        zib_message(seve.e, "PROCEDURE", "Unexpected change of ZUN_PROC:");
        zib_message(seve.e, "PROCEDURE", "Expected " + P.zun_proc);
        zib_message(seve.e, "PROCEDURE", "Found    " + now);
        return;
    }
    // Only the files directly inside the directory go, then the directory.
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(P.zun_proc, ec)) return;
    for (const auto &entry : fs::directory_iterator(P.zun_proc, ec))
        if (entry.is_regular_file(ec) || entry.is_symlink(ec)) fs::remove(entry.path(), ec);
    if (!fs::remove(P.zun_proc, ec) || ec)
        zib_message(seve.w, "PROCEDURE", "Error removing directory: " + P.zun_proc);
}

void zib_step_question(std::string_view line) {
    std::string answer;
    int n = 0;
    zib_wprn(std::string(line) + " ? ", answer, n);
}

void zib_step_enter(std::string_view file, const std::vector<std::string> &args) {
    if (S.zib_stepin == 0 || S.lverif) return;
    std::string joined;
    for (const std::string &a : args) joined += (joined.empty() ? "" : " ") + a;
    std::fputs(("---- Executing @ " + std::string(file) + "\n----" + std::to_string(args.size()) + " arguments\n----" +
                joined + "\n")
                   .c_str(),
               stdout);
    if (S.zib_stepin < 0) {
        std::string answer;
        int n = 0;
        zib_wprn("Continue ? ", answer, n);
    }
}

void zib_step_leave(std::string_view file) {
    if (S.zib_stepin == 0 || S.lverif) return;
    std::fputs(("---- Leaving @ " + std::string(file) + "\n").c_str(), stdout);
}

void expand_macro(std::string_view line, bool &error) {
    if (!zib_present(0, 2)) {
        zib_message(seve.e, "ZIB_EXPAND", "Input macro name mandatory");
        error = true;
        return;
    }
    if (!zib_present(0, 3)) {
        zib_message(seve.e, "ZIB_EXPAND", "Output macro name mandatory");
        error = true;
        return;
    }
    const std::string in_name = std::string(core_trim(arg_ch(line, 0, 2, 512, true, error)));
    const std::string out_name = error ? std::string() : std::string(core_trim(arg_ch(line, 0, 3, 512, true, error)));
    if (error) return;
    std::string in_file, out_file;
    zib_parse_file(in_name, "", ".pro", in_file);
    zib_parse_file(out_name, "", ".pro", out_file);
    int status = 0;
    int in = zib_open_unit(in_file, "OLD", true, status);
    if (in == 0) {
        if (status != 0) putios("E-ZIB_EXPAND,  ", status);
        error = true;
        return;
    }
    int out = zib_open_unit(out_file, "NEW", false, status);
    if (out == 0) {
        if (status != 0) putios("E-ZIB_EXPAND,  ", status);
        zib_close_unit(in);
        error = true;
        return;
    }
    std::string record;
    while (zib_read_record(in, record) == 0) {
        record.resize(std::min<std::size_t>(record.size(), 1024));
        record.resize(static_cast<std::size_t>(core_lenc(record)));
        if (record.empty()) {
            zib_write_record(out, "!");
            continue;
        }
        const std::size_t b = record.find_first_not_of(' ');
        const std::size_t e = std::min(record.find(' ', b), record.size());
        const std::string word = core_upper(std::string_view(record).substr(b, e - b));
        if (word[0] == '!') {
            zib_write_record(out, record);
            continue;
        }
        int language = 0, index = 0, found = 0;
        bool ferr = false;
        zib_parse_command(word, 1, true, language, index, found, ferr);
        if (ferr || found != 0 || index <= 0) {
            zib_message(seve.e, "ZIB_EXPAND", record);
            zib_write_record(out, record);
            continue;
        }
        const std::string lang(core_trim(zib_dictionaries.languages[at(language)].name));
        if (lang.rfind("ZIB", 0) == 0) {
            zib_write_record(out, record);
            continue;
        }
        std::string full = lang + "\\" + std::string(zib_vocab_name(index));
        for (char &c : full) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        zib_write_record(out, record.substr(0, b) + full + record.substr(e));
    }
    zib_close_unit(in);
    zib_close_unit(out);
}
