#include "karven/core/languages.h"

#include <array>
#include <cctype>

#include "interpreter/core/dispatch.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/symbols.h"
#include "interpreter/core/system_services.h"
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

} // namespace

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
    bool e = false;
    exec_string("ZIB PRIORITY 3 * 1 OLVU AEO CMB CSF IMAGE LFIT PLAIT SLICE 2 ZIB KURVO1 KURVO2 KURVO3 STELO ORBUL "
                "TASK VECTOR",
                e);
}
