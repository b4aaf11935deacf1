#include "karven/core/message.h"

#include <cstdio>
#include <iostream>

#include "interpreter/core/arguments.h"
#include "interpreter/core/setup.h"
#include "karven/core/records.h"
#include "system/lun.h"

std::string karven_pad(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, std::min(text.size(), width)));
    s.resize(width, ' ');
    return s;
}

std::string_view karven_trim(std::string_view text) {
    const auto n = text.find_last_not_of(' ');
    return n == std::string_view::npos ? std::string_view() : text.substr(0, n + 1);
}

std::string karven_prompt_text() {
    const auto n = static_cast<std::size_t>(std::max(0, karven_fnlm.lblank));
    return std::string(karven_fnlm.prompt.view().substr(0, std::min(n, karven_fnlm.prompt.size())));
}

void mimessage_term(std::string_view text) {
    std::cout << karven_trim(text) << '\n';
    std::cout.flush();
}

void mimessage_mes(std::string_view text) {
    // Before the MES file is open (a start-up that could not open it) only
    // the terminal sees the line.
    if (karven_message.lunmes > 0 && zib_unit_stream(karven_message.lunmes) != nullptr)
        zib_write_record(karven_message.lunmes, karven_trim(text));
}

void mimessage3(std::string_view text) {
    mimessage_term(text);
    mimessage_mes(text);
}

void mimessage4() { mimessage3(karven_message.mtext.view()); }

void mititle(const std::string &line, int &status) {
    if (zib_narg(0) < 2) {
        mimessage3(karven_tdhea.title.view());
        return;
    }
    std::string text;
    int length = 0;
    bool error = false;
    zib_ch(line, 0, 2, text, length, true, error);
    if (error) {
        status = 999;
        return;
    }
    karven_tdhea.title = text;
}

void miprompt() {
    std::string_view p;
    switch (karven_tdhea.nrobstype) {
    case -1: p = "QV_ima> "; break;
    case 1: p = "QV_sky> "; break;
    case 3: p = "QV_poi> "; break;
    case 4: p = karven_dasrg.nz < 2 ? "QV_map> " : "QV_cube> "; break;
    case 5: p = "QV_foc> "; break;
    case 6: p = "QV_cal> "; break;
    case 7: p = "QV_track> "; break;
    case 8: p = "QV_Lis> "; break;
    case 9: p = "QV_fm> "; break;
    default: p = "OLVU> "; break;
    }
    karven_fnlm.prompt = p;
    karven_fnlm.lblank = static_cast<int>(p.size());
    const auto lf = static_cast<std::size_t>(std::max(0, karven_fnlm.lfnam));
    zib_opt(p.substr(0, p.size() - 2), karven_fnlm.fnlog.view().substr(0, std::min(lf, karven_fnlm.fnlog.size())), true);
    karven_defs.blank.clear();
}
