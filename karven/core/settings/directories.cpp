// DIRECTORY, INDIR and OUTDIR, the default extension and the scan title.
#include "karven/core/settings/directories.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/core/arguments.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/program_variables.h"
#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/core/records.h"
#include "karven/core/subdialog.h"
#include "karven/core/utils.h"
#include "system/format.h"

namespace {

// The directory shown to procedures: the name, or "./" while none is set.
std::string directory_text(const karven_text<128> &name, std::int32_t length) {
    if (length < 1) return "./";
    return std::string(name.view().substr(0, static_cast<std::size_t>(std::min(length, 128))));
}

// The variable's own storage: it stays valid and unmoved for the run.
karven_text<128> idir_value{}, odir_value{};

void define_directory(std::string_view variable, karven_text<128> &storage, const karven_text<128> &name,
                      std::int32_t length, bool readonly) {
    const std::string text = directory_text(name, length);
    storage = text;
    bool e = false;
    zib_delvariable(variable, false, e);
    e = false;
    zib_def_strn(variable, storage.data(), static_cast<std::int32_t>(text.size()), readonly, e);
}

struct directory_kind {
    std::string_view variable;
    std::string_view too_long;
    std::string_view current;
    std::string_view none;
    karven_text<128> &storage;
};

// INDIR / OUTDIR with the directory at argument index + 1.
void directory(const std::string &line, int index, karven_text<128> &name, std::int32_t &length,
               const directory_kind &k, int &status) {
    if (zib_narg(0) > index) {
        std::string text;
        int l = 0;
        bool e = false;
        zib_ch(line, 0, index + 1, text, l, true, e);
        if (e || l > 80) {
            if (!e) mimessage3("E-" + std::string(k.variable) + ",  The name has more than 80 characters");
            status = 999;
            return;
        }
        text.resize(static_cast<std::size_t>(std::max(0, l)));
        if (text == "none" || text == "NONE") {
            length = 0;
        } else {
            if (text.empty() || text.back() != '/') {
                if (text.size() >= name.size()) {
                    mimessage3(k.too_long);
                    length = 0;
                    status = 1;
                    return;
                }
                text += '/';
            }
            name = text;
            length = static_cast<std::int32_t>(text.size());
        }
    } else if (length > 0) {
        mimessage3(std::string(k.current) + directory_text(name, length));
    } else {
        mimessage3(k.none);
    }
    define_directory(k.variable, k.storage, name, length, true);
}

const directory_kind input_kind{"iDirName", "inDir: The name of the INPUT DIRECTORY is too long",
                                "inDir: Current name of INPUT DIR: ", "inDir: No INPUT DIRECTORY defined",
                                idir_value};
const directory_kind output_kind{"oDirName", "setOutDir: The OUTPUT DIRECTORY is too long",
                                 "setOutDir: Current name of OUTPUT DIR.: ", "setOutDir: No OUTPUT DIRECTORY defined",
                                 odir_value};

} // namespace

void miindir(const std::string &line, int index, int &status) {
    auto &d = karven_defs;
    directory(line, index, d.dnin, d.ldnin, input_kind, status);
}

void misetoutdir(const std::string &line, int index, int &status) {
    auto &d = karven_defs;
    directory(line, index, d.dnou, d.ldnou, output_kind, status);
}

void misetdir(const std::string &line, int &status) {
    auto &d = karven_defs;
    if (zib_narg(0) < 1) {
        mimessage3(d.ldnin > 0 ? "setDir: Current name of INPUT DIR.: " + directory_text(d.dnin, d.ldnin)
                               : std::string("setDir: No INPUT DIRECTORY defined"));
        mimessage3(d.ldnou > 0 ? "setDir: Current name of OUTPUT DIR.: " + directory_text(d.dnou, d.ldnou)
                               : std::string("setDir: No OUTPUT DIRECTORY defined"));
        return;
    }
    std::string key;
    int l = 0;
    bool e = false;
    zib_ke(line, 0, 1, key, l, true, e);
    if (e) {
        status = 1;
        return;
    }
    key.resize(static_cast<std::size_t>(std::max(0, l)));
    const bool in = key == "I" || key == "IN";
    const bool out = key == "O" || key == "OU" || key == "OUT";
    if (in || !out) {
        miindir(line, in ? 1 : 0, status);
        if (status != 0) return;
    }
    if (out || !in) {
        misetoutdir(line, out ? 1 : 0, status);
        if (status != 0) return;
    }
    if (in || !out) define_directory("iDirName", idir_value, d.dnin, d.ldnin, false);
    if (out || !in) define_directory("oDirName", odir_value, d.dnou, d.ldnou, false);
}

void misetext(std::span<char> name, std::int32_t &length, std::string_view extension, int mode, int &error) {
    std::int64_t n = std::clamp<std::int64_t>(length, 0, static_cast<std::int64_t>(name.size()));
    const bool quoted = n > 0 && name[static_cast<std::size_t>(n - 1)] == '"';
    if (quoted) --n;
    const std::string_view text(name.data(), static_cast<std::size_t>(n));
    const std::size_t slash = text.rfind('/');
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = text.rfind('.');
    if (dot != std::string_view::npos && dot >= start) {
        if (mode == 1) return;
        n = static_cast<std::int64_t>(dot);
        if (quoted) {
            name[static_cast<std::size_t>(n)] = '"';
            for (std::size_t i = static_cast<std::size_t>(n) + 1; i < static_cast<std::size_t>(length); ++i)
                name[i] = ' ';
            length = static_cast<std::int32_t>(n + 1);
        } else {
            for (std::size_t i = static_cast<std::size_t>(n); i < static_cast<std::size_t>(length); ++i) name[i] = ' ';
            length = static_cast<std::int32_t>(n);
        }
    }
    // The dot and a closing quote need their places in the field too.
    const std::int64_t result = n + 1 + static_cast<std::int64_t>(extension.size()) + (quoted ? 1 : 0);
    if (result > static_cast<std::int64_t>(name.size())) {
        mimessage3("setExt: The resulting name is too long");
        error = 1;
        return;
    }
    auto p = static_cast<std::size_t>(n);
    name[p++] = '.';
    for (char ch : extension) name[p++] = ch;
    if (quoted) name[p++] = '"';
    length = static_cast<std::int32_t>(p);
}

void misettitle() {
    const auto &t = karven_tdhea;
    const auto &f = karven_febe;
    std::string title(64, ' ');
    auto first_word = [](std::string_view text, std::string_view &word) {
        int first = 0, last = 0, st = 0;
        migetword(text, first, last, st);
        if (st > 0 || first < 1 || last < first) return false;
        word = text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
        return true;
    };
    // Source from its first word to the end of its field.
    const std::string_view source = t.sourcen.view();
    std::string_view w;
    if (first_word(source, w)) {
        const auto from = static_cast<std::size_t>(w.data() - source.data());
        title.replace(0, 12 - from, source.substr(from));
    } else {
        title.replace(0, 12, source);
    }
    // The scan number in columns 9 to 12.
    std::string number = t.nrscan < 1000 ? zfmt_string("(1X,I3.3)", {t.nrscan}) : zfmt_string("(I4)", {t.nrscan});
    if (number.size() != 4) number = "****";
    title.replace(8, 4, number);
    title.replace(13, 8, karven_pad(karven_telescopes.telname.view(), 8));
    title.replace(22, 8, t.datestr.view());
    std::string tail;
    std::string_view receiver, backend;
    const bool has_receiver = first_word(f.frontend.view(), receiver);
    if (has_receiver) {
        tail = std::string(receiver);
    } else {
        tail = "rec. " + zfmt_string("(I4)", {f.nasrps}) + "  ";
    }
    if (first_word(f.backend.view(), backend) && !(has_receiver && backend == receiver)) tail += " " + std::string(backend);
    title.replace(31, 33, karven_pad(tail, 33));
    karven_tdhea.title = title;
}
