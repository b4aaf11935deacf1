#include "karven/core/logmes.h"

#include <filesystem>
#include <iostream>
#include <string>

#include "interpreter/core/prompt.h"
#include "interpreter/core/setup.h"
#include "karven/core/message.h"
#include "karven/core/records.h"
#include "system/lun.h"

namespace {

bool exists(const std::string &name) {
    std::error_code ec;
    return std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found;
}

// Opens the MES file as a new file: an existing file is not replaced.
bool open_mes(const std::string &name) {
    if (exists(name)) return false;
    return zib_open(karven_message.lunmes, name, "NEW", false) == 0;
}

void cant_open(bool &error) {
    mimessage3("opLM: Can't open the LOG or the MES file !");
    error = true;
}

void too_many(std::string_view text, int bangs, bool &error) {
    const std::string line(static_cast<std::size_t>(bangs), '!');
    std::cout << line << '\n' << text << '\n' << line << '\n';
    std::cout.flush();
    error = true;
}

// The interpreter's log becomes the run's LOG file; both files start with the version.
void take_over_log(const std::string &log, const std::string &mes, bool &error) {
    bool e = false;
    zib_close_log(e);
    zib_open_log("./" + log, error);
    if (error) {
        // No run without its LOG file: the new MES file goes again.
        zib_close_one(karven_message.lunmes);
        std::error_code ec;
        std::filesystem::remove(mes, ec);
        mimessage3("opLM: Can't open the LOG or the MES file !");
        return;
    }
    const std::string version(karven_version.mcversion.trimmed());
    zib_log("! " + version, static_cast<int>(version.size()) + 2, 0);
    zib_write_record(karven_message.lunmes, version);
    zib_write_record(karven_message.lunmes, "");
}

} // namespace

void mioplm(int mode, bool &error) {
    error = false;
    auto &f = karven_fnlm;
    f.lblank = f.lblankorig;
    const std::string stem(f.prompto.view().substr(0, static_cast<std::size_t>(std::max(0, f.lblank - 2))));
    auto set_names = [&](std::string_view number, bool log) {
        const std::string mes = stem + ".MES" + std::string(number);
        f.lfnam = static_cast<int>(mes.size());
        f.fnmes = karven_pad(mes, 12);
        if (log) f.fnlog = karven_pad(stem + ".LOG" + std::string(number), 12);
        return mes;
    };
    auto log_name = [&] { return std::string(f.fnlog.view().substr(0, static_cast<std::size_t>(f.lfnam))); };
    switch (mode) {
    case 1: {
        const std::string mes = set_names("", true);
        if (!open_mes(mes)) return cant_open(error);
        take_over_log(log_name(), mes, error);
        return;
    }
    case 5: {
        const std::string mes = set_names("", false);
        if (!open_mes(mes)) return cant_open(error);
        mimessage3("opLM: The new MES file is " + mes);
        return;
    }
    case 2:
    case 6: {
        const bool with_log = mode == 2;
        for (int n = 1; n <= 99; ++n) {
            const std::string number = std::to_string(n);
            const std::string mes = stem + ".MES" + number;
            if (exists(mes)) continue;
            if (with_log && exists(stem + ".LOG" + number)) continue;
            set_names(number, with_log);
            if (!open_mes(mes)) return cant_open(error);
            if (with_log) take_over_log(log_name(), mes, error);
            else mimessage3("opLM: The new MES file is " + mes);
            return;
        }
        if (with_log) too_many("opLM: Too many existing LOG or MES files !", 42, error);
        else too_many("opLM: Too many existing MES files !", 36, error);
        return;
    }
    default:
        mimessage3("opLM: Internal ERROR !");
        error = true;
    }
}
