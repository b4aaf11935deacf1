// Prompts, the question readers, the command log and the interactive state.
#include <cstdio>
#include <iostream>

#include "interpreter/core/prompt.h"
#include "interpreter/core/line_input.h"
#include "interpreter/core/state.h"
#include "interpreter/core/system_services.h"
#include "interpreter/internal.h"
#include "system/message.h"

std::FILE *zib_log_file = nullptr;

namespace {
zib_interactions_t &I = zib_interactions;

}  // namespace

void qprompt_set(std::string_view text) {
    std::string prefix;
    if (!core_getlog("prompt_prefix", prefix)) prefix.clear();
    std::string m = std::string(core_trim(prefix.substr(0, std::min<std::size_t>(prefix.size(), 16)))) + std::string(text);
    if (m.size() > 16) m.resize(16);
    if (core_lenc(m) == 0) m = "ZIB";
    I.qprompt_master = m;
    qprompt_base_set(m);
}

void qprompt_base_set(std::string_view text) {
    I.qprompt_base = std::string(text);
    I.lqprompt_base = std::min(core_lenc(text), 11);
    I.qprompt = I.qprompt_base.substr(0, static_cast<std::size_t>(I.lqprompt_base)) + "> ";
    I.lqprompt = I.lqprompt_base + 2;
    I.qprompt_nlire_old = -10;
}

void qprompt_get(std::string &text) { text = I.qprompt; }

void bldprt(int level) {
    if (level == I.qprompt_nlire_old) return;
    std::string p = I.qprompt_base.substr(0, static_cast<std::size_t>(I.lqprompt_base));
    if (level >= 2 && level <= 9) p += "_" + std::to_string(level);
    else if (level >= 10) p += "_" + core_iw(level, level >= 100 ? 3 : 2);
    p += (zib_structures.compil || zib_structures.proced) ? ':' : '>';
    I.lqprompt = static_cast<int>(p.size()) + 1;
    p += ' ';
    I.qprompt = p;
    I.qprompt_nlire_old = level;
}

void zib_wpr(std::string_view prompt, std::string &answer) {
    for (;;) {
        int len = 0;
        if (I.edit_mode && I.inter_state) {
            get_line(answer, len, prompt);
            if (len < 0) {
                answer = "EXIT";
                return;
            }
        } else {
            std::fputs((" " + std::string(prompt) + " ").c_str(), stdout);
            std::fflush(stdout);
            if (!core_read_stdin_record(answer)) {
                answer = "EXIT";
                return;
            }
        }
        if (core_lenc(answer) == 0) continue;
        if (!I.inter_state) std::fputs((" " + std::string(prompt) + " \n " + answer + " ").c_str(), stdout);
        return;
    }
}

void zib_wprn(std::string_view prompt, std::string &answer, int &length) {
    bool at_end = false;
    zib_wprn(prompt, answer, length, at_end);
}

void zib_wprn(std::string_view prompt, std::string &answer, int &length, bool &at_end) {
    length = 0;
    at_end = false;
    if (I.edit_mode && I.inter_state) {
        int len = 0;
        get_line(answer, len, prompt);
        if (len < 0) {
            answer.clear();
            at_end = true;
            return;
        }
    } else {
        std::fputs((" " + std::string(prompt) + " ").c_str(), stdout);
        std::fflush(stdout);
        if (!core_read_stdin_record(answer)) {
            answer.clear();
            at_end = true;
            return;
        }
    }
    length = core_lenc(answer);
    if (length > 0 && !I.inter_state) std::fputs((" " + std::string(prompt) + " \n " + answer + " ").c_str(), stdout);
}

void zib_log(std::string_view line, int length, int source) {
    if (source != 0 || !zib_log_file) return;
    std::string_view rest = line.substr(0, static_cast<std::size_t>(std::max(0, std::min<int>(length, static_cast<int>(line.size())))));
    while (rest.size() > 67) {
        std::fprintf(zib_log_file, "%.*s-\n", 67, rest.data());
        rest.remove_prefix(67);
    }
    std::fprintf(zib_log_file, "%.*s      !%s\n", static_cast<int>(rest.size()), rest.data(),
                 core_iw(zib_structures.nlire, 2).c_str());
}

void wordre(std::FILE *unit, std::string_view line) {
    while (line.size() > 70) {
        std::fprintf(unit, " %.*s-\n", 70, line.data());
        line.remove_prefix(70);
    }
    std::fprintf(unit, " %.*s\n", static_cast<int>(line.size()), line.data());
}

void sense_inter_state() {
    std::string w;
    const bool xml = core_getlog("ZUN_WIDGETS", w) && core_upper(w).rfind("XML", 0) == 0;
    if (xml || core_isatty()) {
        I.inter_state = true;
        find_edit();
    } else {
        I.inter_state = false;
        I.edit_mode = false;
        I.logbuf = false;
        zib_message(seve.w, "ZIB", "Session is not interactive, ZIB EDIT and ZIB MEMORY off");
    }
    if (!core_getlog("ZUN_EDIT", I.tt_edit)) I.tt_edit = "AUTO";
}

void set_inter_state(bool value) { I.inter_state = value; }
bool zib_inter_state() { return I.inter_state; }
