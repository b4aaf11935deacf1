#include "karven/core/languages.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "interpreter/core/dispatch.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/symbols.h"
#include "interpreter/core/system_services.h"
#include "interpreter/help/help_command.h"
#include "karven/core/dispatch.h"
#include "karven/core/message.h"
#include "karven/core/records.h"
#include "karven/core/startup.h"
#include "karven/core/vocabulary.h"

namespace {

template <std::size_t N>
void begin(std::string_view name, std::string_view help, const std::array<std::string_view, N> &vocab,
           std::string_view version) {
    const std::vector<std::string> words(vocab.begin(), vocab.end());
    zib_begin(name, help, static_cast<int>(N), words, version, karven_run, karven_error);
}

struct symbol_row {
    std::string_view name, translation;
};

constexpr std::array<symbol_row, 27> symbols = {{
    {"CEN*TRE", "IMAGE\\POSITION"},   {"ADD", "OLVU\\+"},
    {"SUBT*RACT", "OLVU\\-"},         {"MUL*TIPLY", "OLVU\\*"},
    {"DIV*IDE", "OLVU\\|"},           {"EQUAL", "OLVU\\="},
    {"HIG*ER", "OLVU\\>"},            {"LOW*ER", "OLVU\\<"},
    {"OUTS*IDE", "OLVU\\<>"},         {"WIT*HIN", "OLVU\\><"},
    {"LOG", "OLVU\\_"},               {"CP", "OLVU\\COPY"},
    {"FLAT*FIELD", "OLVU\\CALCU RPG"}, {"HPBW", "OLVU\\SET HPBW"},
    {"MV", "OLVU\\MOVE"},             {"MJYTONH", "OLVU\\CALCU NH"},
    {"NHTOMJY", "OLVU\\CALCU INT"},   {"OLD", "OLVU\\TAKE OLD"},
    {"PHA*SE", "OLVU\\PLANE"},        {"RPP", "OLVU\\CALCU RPP"},
    {"RECO*VER", "OLVU\\TAKE"},       {"RMS", "OLVU\\STATISTICS"},
    {"SAVE", "OLVU\\STORE"},          {"SEE*ING", "OLVU\\SET SEEING"},
    {"SUBF*IELD", "OLVU\\SUBCUBE"},   // SUZ follows here when the installation names its user
    {"MKDIR", "ORBUL\\CREATE DIR"},   {"CD", "ORBUL\\CHANGE DIR"},
}};

// The command of OLVU\ that opens the sub-dialog reading each small language.
struct dialog_row {
    std::string_view language, command;
};
constexpr std::array<dialog_row, 8> dialogs = {{
    {"AEO", "AEOBS"}, {"CMB", "COMBINE"}, {"CSF", "CSF"}, {"IMAGE", "AVERAGE"},
    {"LFIT", "LFITS"}, {"PLAIT", "PLAIT"}, {"PLANETS", "PLANETS"}, {"SLICE", "SLICE"},
}};

template <std::size_t N>
std::vector<std::string> commands_of(const std::array<std::string_view, N> &vocab) {
    std::vector<std::string> names;
    for (std::string_view entry : vocab)
        if (!entry.empty() && entry[0] == ' ') names.emplace_back(karven_trim(entry.substr(1)));
    return names;
}

std::vector<std::string> commands_of(std::string_view language) {
    if (language == "AEO") return commands_of(karven_vocab_aeo);
    if (language == "CMB") return commands_of(karven_vocab_cmb);
    if (language == "CSF") return commands_of(karven_vocab_csf);
    if (language == "IMAGE") return commands_of(karven_vocab_image);
    if (language == "LFIT") return commands_of(karven_vocab_lfit);
    if (language == "PLAIT") return commands_of(karven_vocab_plait);
    if (language == "PLANETS") return commands_of(karven_vocab_planets);
    if (language == "SLICE") return commands_of(karven_vocab_slice);
    return {};
}

} // namespace

std::vector<std::string> karven_unbuilt_in_language(std::string_view language) {
    const std::vector<std::string> olvu = karven_unbuilt_commands();
    if (language == "OLVU") return olvu;
    for (const auto &d : dialogs) {
        if (d.language != language) continue;
        // A small language is read by its sub-dialog: while that is not
        // built, none of its commands can run.
        for (const auto &name : olvu)
            if (name == d.command) return commands_of(language);
        return {};
    }
    return {};
}

std::string karven_suz_translation(std::string_view user) {
    user = karven_trim(user);
    while (!user.empty() && user.front() == ' ') user.remove_prefix(1);
    if (user.empty()) return {};
    for (char c : user)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return {};
    return "OLVU\\SET USE " + std::string(user);
}

void load_karven() {
    const std::string version(karven_version.mcversion.view().substr(7, 27));
    begin("OLVU", "ZUN_HELP_KARVEN", karven_vocab_olvu, version);
    begin("AEO", "ZUN_HELP_AEO", karven_vocab_aeo, version);
    begin("CMB", "ZUN_HELP_CMB", karven_vocab_cmb, version);
    begin("CSF", "ZUN_HELP_CSF", karven_vocab_csf, version);
    begin("IMAGE", "ZUN_HELP_IMAGE", karven_vocab_image, version);
    begin("LFIT", "ZUN_HELP_LFIT", karven_vocab_lfit, version);
    begin("PLAIT", "ZUN_HELP_PLAIT", karven_vocab_plait, version);
    begin("PLANETS", "ZUN_HELP_PLANETS", karven_vocab_planets, version);
    begin("SLICE", "ZUN_HELP_SLICE", karven_vocab_slice, version);
    help_set_unbuilt(karven_unbuilt_in_language);
    // No login is built into the program: SUZ exists only when the
    // installation's settings name the user, and it selects that user's
    // settings through SET USE (no rights come with it).
    std::string user;
    const std::string suz = core_getlog(karven_suz_setting, user) ? karven_suz_translation(user) : std::string();
    for (const auto &s : symbols) {
        bool e = false;
        zib_setsymbol(s.name, s.translation, e);
        if (s.name == "SUBF*IELD" && !suz.empty()) zib_setsymbol("SUZ", suz, e);
    }
}

void misicprior() {
    // The program's languages first, then the suite's. A language of a
    // package this build does not hold is left out of the line: the
    // interpreter refuses the whole line for one unknown name, which would
    // leave the suite's languages ahead of the program's.
    static constexpr std::string_view line[] = {"3", "*", "1", "OLVU", "AEO", "CMB", "CSF", "IMAGE", "LFIT",
                                                "PLAIT", "SLICE", "2", "ZIB", "KURVO1", "KURVO2", "KURVO3",
                                                "STELO", "ORBUL", "TASK", "VECTOR"};
    std::string command = "ZIB PRIORITY";
    for (const std::string_view word : line) {
        const bool is_class = word == "*" || std::isdigit(static_cast<unsigned char>(word.front()));
        if (!is_class && zib_language_number(word) == 0) continue;
        command += ' ';
        command += word;
    }
    bool e = false;
    exec_string(command, e);
}
