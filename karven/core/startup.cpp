#include "karven/core/startup.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "astronomy/atm_params.h"
#include "graphics/commands/orbul.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/core/prompt.h"
#include "interpreter/core/symbols.h"
#include "interpreter/variables/delete.h"
#include "karven/core/defaults.h"
#include "karven/core/handlers.h"
#include "karven/core/languages.h"
#include "karven/core/logmes.h"
#include "karven/core/message.h"
#include "karven/core/neighbours.h"
#include "karven/core/records.h"
#include "system/lun.h"

namespace {
// Longest interpreter line.
constexpr std::size_t line_width = 2048;

// Runs an interpreter command and keeps the first 20 characters of a symbol it defines.
void symbol_of(std::string_view command, std::string_view symbol, karven_text<20> &field) {
    bool e = false;
    exec_string(std::string("ZIB\\") + std::string(command), e);
    std::string value;
    e = false;
    zib_getsymbol(symbol, value, e);
    if (!e) field = value;
}
} // namespace

bool karven_error() { return false; }

void karven_start(bool &error) {
    auto &v = karven_version;
    v.mcdate = 20200512;
    v.mctime = 92700;
    v.mcversion = "OLVU 12.05.2020, Karven developers";

    auto &f = karven_fnlm;
    f.lblankorig = 6;
    f.prompt = "OLVU> ";
    f.prompto = f.prompt;
    qprompt_set("OLVU");

    const auto skip = static_cast<std::size_t>(f.lblankorig - 2);
    std::cout << "\n  " << f.prompt.view().substr(0, skip) << '\n' << v.mcversion.trimmed().substr(skip) << "\n\n";
    std::cout.flush();
    v.nropsys = 8;

    misetlun();
    bool lm = false;
    mioplm(2, lm);
    f.lblank = 6;
    if (lm) {
        mimessage3(karven_prompt_text() + "ERROR while starting");
        std::exit(1);
    }

    load_karven();
    karven_exppar.exptrppd = 80.0;
    misicprior();

    error = false;
    orbu_destroy_all(error);
    bool e = false;
    zib_delvariable("SOURCE", false, e);
    gr_exec1("TICKSPACE 0 0 0 0");
    atm_init(error);
    error = false;

    symbol_of("ZIB DATE", "SYS_DATE", karven_sysinfo.sysdatestart);
    symbol_of("ZIB USER", "SYS_INFO", karven_sysinfo.sysinfo);
    karven_sysinfo.uid = karven_sysinfo.sysinfo;

    const auto lf = static_cast<std::size_t>(f.lfnam);
    mimessage3("opLM: The LOG & MES files are " + std::string(f.fnlog.view().substr(0, lf)) + " & " +
               std::string(f.fnmes.view().substr(0, lf)));
    std::string user = "      User " + std::string(karven_sysinfo.uid.trimmed());
    if (!karven_proc.procname.blank())
        user += " using procedure " +
                std::string(karven_proc.procname.view().substr(0, static_cast<std::size_t>(karven_proc.lproc)));
    mimessage3(user);
}

std::string karven_procedure_line(std::string_view file) {
    file = karven_trim(file);
    // The name is run whole, or not at all.
    if (file.size() + 4 > line_width || file.find('"') != std::string_view::npos) {
        mimessage3("init: Can't run the initial procedure, its name is too long or holds a quote:");
        mimessage3("      " + std::string(file));
        return {};
    }
    return "@ \"" + std::string(file) + "\"";
}

void karven_init(bool &error) {
    error = false;
    bool def = false;
    misetdef(def);

    std::string name = "init", file;
    zib_parsef(name, file, "ZUN_INIT:", ".karven");
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::string(karven_trim(file)), ec)) {
        const std::string line = karven_procedure_line(file);
        if (!line.empty()) exec_program(line);
    }
    if (def) error = true;
}

void mioptndevice(const std::string &line, int &status) {
    bool error = false;
    gtl_device(line, error);
    if (error) status = 1;
    else karven_dev.idev = 1;
}
