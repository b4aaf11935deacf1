#include "karven/core/file_names.h"

#include <string>

#include "karven/calibration/rec_febe.h"
#include "karven/core/fields.h"
#include "karven/core/message.h"
#include "karven/core/rec_telescopes.h"
#include "karven/core/subdialog.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/rec_tova.h"
#include "system/os.h"

namespace {

// Columns of the text from the first character of its first word to the last
// character of its last word (words as the word splitter finds them); empty
// when the text holds no word.
std::string_view words_span(std::string_view text) {
    int first = 0, last = 0, status = 0;
    if (text.empty()) return {};
    migetword(text, first, last, status);
    if (status != 0 || last < first) return {};
    const int start = first;
    int end = last;
    for (;;) {
        if (last >= static_cast<int>(text.size())) break;
        int f = first, l = last, s = 0;
        // Searching on from the last word; the splitter stays silent when no word follows.
        migetword(text, f, l, s);
        if (s != 0 || l < f || l <= last) break;
        first = f;
        last = l;
        end = l;
    }
    return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1));
}

std::string_view first_word(std::string_view text) {
    int first = 0, last = 0, status = 0;
    if (text.empty()) return {};
    migetword(text, first, last, status);
    if (status != 0 || last < first) return {};
    return text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

// A part of a file name taken from a scan header: no directory separators,
// no parent reference, no control characters.
bool plain(std::string_view part) {
    if (part == "." || part == "..") return false;
    for (const char c : part)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

struct name_builder {
    std::span<char> field;
    std::string text;
    bool fits(std::string_view more) const { return text.size() + more.size() <= field.size(); }
};

// The common steps: directory (or its placeholder), sub-directory, telescope
// word and "_", receiver part, optional run number, extension.
void build_name(std::string_view who, std::string_view variable, std::string_view subdirectory,
                std::string_view telescope, std::string_view receiver, bool with_run, std::string_view extension,
                std::string_view done_text, std::span<char> field, std::int32_t &length, std::int32_t &error) {
    const auto too_long = [&] {
        mimessage3(std::string(who) + ": Resulting file name is too long");
        error = 1;
    };
    std::string value;
    zib_getenv(variable, value);
    // The directory ends before the first blank.
    const std::string_view directory = std::string_view(value).substr(0, value.find(' '));
    std::string name;
    if (directory.empty()) {
        mimessage3(std::string(who) + ": The variable " + std::string(variable) + " is not defined");
        name = "${" + std::string(variable) + "}/";
    } else {
        // A directory that leaves no room after it is not accepted.
        if (directory.size() >= field.size()) return too_long();
        name = std::string(directory) + std::string(subdirectory);
    }
    if (name.size() > field.size()) return too_long();
    const std::string_view tel = first_word(telescope);
    const std::string_view rec = words_span(receiver);
    if (!plain(tel) || !plain(rec)) {
        mimessage3(std::string(who) + ": Telescope or receiver name is not a plain file name");
        error = 1;
        return;
    }
    if (tel.empty()) {
        mimessage3(std::string(who) + ": WARNING - Telescope not defined");
    } else {
        name += std::string(tel) + "_";
        if (name.size() > field.size()) return too_long();
    }
    if (rec.empty()) {
        mimessage3(std::string(who) + ": WARNING - Receiver name not defined");
    } else {
        name += rec;
        if (name.size() > field.size()) return too_long();
    }
    if (with_run && karven_tdhea.tovadata) {
        name += "run" + std::to_string(karven_tova.tvq2run);
        if (name.size() > field.size()) return too_long();
    }
    name += extension;
    if (name.size() > field.size()) return too_long();
    karven_fill(field, name);
    length = static_cast<std::int32_t>(name.size());
    mimessage3(std::string(done_text) + name);
}

} // namespace

void mideftausname(std::string_view telescope, std::string_view receiver, bool input, std::span<char> name,
                   std::int32_t &length, std::int32_t &error) {
    build_name("defTausName", input ? "KARVEN_DAFS" : "KARVEN_DAFSout", "/TAUS/", telescope, receiver, true,
               ".TAUS", "defTausName: TAUS list ", name, length, error);
}

void midefcename(std::span<char> name, std::int32_t &length, std::int32_t &error) {
    build_name("defCEname", "KARVEN_DAFS", "/CE/", karven_telescopes.telname.view(),
               karven_febe.frontend.view(), false, ".CE", "defCEname: CE file: ", name, length, error);
}

void midefceifnl(std::span<char> name, std::int32_t &length, std::int32_t &error) {
    const std::string_view tel = first_word(karven_telescopes.telname.view());
    if (!plain(tel)) {
        mimessage3("defCEiFNL: Telescope name is not a plain file name");
        error = 1;
        return;
    }
    karven_fill(name, "");
    std::string text;
    if (tel.empty()) {
        mimessage3("defCEiFNL: WARNING - Telescope not defined");
        text = "KARVEN_";
    } else {
        text = std::string(tel) + "_";
    }
    text += "ER.LIST";
    if (text.size() > name.size()) {
        mimessage3("defCEiFNL: Resulting file name is too long");
        error = 1;
        return;
    }
    karven_fill(name, text);
    length = static_cast<std::int32_t>(text.size());
    mimessage3("defCEiFNL: " + text);
}
