#include "karven/core/data/select_spectra.h"

#include <algorithm>
#include <vector>

#include "interpreter/core/arguments.h"
#include "karven/core/data/quicksorts.h"
#include "karven/core/message.h"
#include "karven/core/rec_message.h"
#include "karven/core/utils.h"
#include "karven/core/vocabulary.h"
#include "system/format.h"

namespace {

constexpr int max_spectra = 999;
constexpr int opt_list = karven_opt("SELECT", "LIST");
constexpr int opt_position = karven_opt("SELECT", "POSITION");
constexpr int opt_range = karven_opt("SELECT", "RANGE");

// A free-format line built in mtext and handed over without its first, blank, character.
void free_line(std::initializer_list<zfmt_item> items) {
    karven_message.mtext = zfmt_list_text(items, 512);
    const std::string_view text = karven_message.mtext.view();
    mimessage3(text.substr(1));
}

std::string i4(int v) { return zfmt_string("(I4)", {v}); }

// The spectra of the data, moved as blocks.
struct spectra {
    std::span<double> x, y, s;
    std::size_t nz;

    // Spectra from[0], from[1] ... (from 1) go to places 1, 2 ..., each taken from where it
    // was before the move.
    void gather(const std::vector<std::int32_t> &from) const {
        const std::size_t k = from.size();
        std::vector<double> xs(k), ys(k), ss(k * nz);
        for (std::size_t p = 0; p < k; ++p) {
            const auto q = static_cast<std::size_t>(from[p] - 1);
            xs[p] = x[q];
            ys[p] = y[q];
            std::copy_n(s.begin() + static_cast<std::ptrdiff_t>(q * nz), nz, ss.begin() + static_cast<std::ptrdiff_t>(p * nz));
        }
        std::copy(xs.begin(), xs.end(), x.begin());
        std::copy(ys.begin(), ys.end(), y.begin());
        std::copy(ss.begin(), ss.end(), s.begin());
    }
};

// Reads argument a of the command as a keyword (capitals, 80 characters).
bool keyword(const std::string &line, std::int32_t a, std::string &word) {
    int length = 0;
    bool failed = false;
    zib_ke(line, 0, a, word, 80, length, true, failed);
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    return !failed;
}

bool integer(const std::string &line, std::int32_t a, std::int32_t &value) {
    bool failed = false;
    zib_i4(line, 0, a, value, true, failed);
    return !failed;
}

// The numbers of the command; false after a failure (reported, error set).
bool read_numbers(const std::string &line, std::int32_t narg, std::int32_t &iarg, std::int32_t nxy,
                  std::vector<std::int32_t> &index, int &error) {
    const auto fail = [&error](const std::string &message) {
        mimessage3(message);
        error = 1;
        return false;
    };
    const auto missing = [nxy](std::int32_t m) { return m < 1 || m > nxy; };
    std::string word;
    std::int32_t m = 0;
    for (;;) {
        if (static_cast<int>(index.size()) + 1 > max_spectra)
            return fail("selSpec: Can select only" + i4(max_spectra) + " spectra");
        if (!integer(line, iarg, m)) {
            error = 999;
            return false;
        }
        if (missing(m)) return fail("selSpec: SPECTRUM #" + i4(m) + " does not exist");
        index.push_back(m);
        if (iarg >= narg) return true;
        ++iarg;
        if (!keyword(line, iarg, word)) {
            error = 999;
            return false;
        }
        if (word.empty() || word[0] != 'T') continue;
        break;
    }
    // c TO e [BY s]
    std::int32_t e = 0, step = 1;
    ++iarg;
    if (!integer(line, iarg, e)) {
        error = 999;
        return false;
    }
    if (missing(e)) return fail("selSpec: SPECTRUM #" + i4(e) + " does not exist");
    if (iarg < narg) {
        ++iarg;
        if (!keyword(line, iarg, word)) {
            error = 999;
            return false;
        }
        if (!word.empty() && word[0] == 'B') {
            ++iarg;
            if (!integer(line, iarg, step)) {
                error = 999;
                return false;
            }
        }
    }
    if ((m >= e && step >= 0) || (m < e && step <= 0))
        return fail("selSpec: SPECTRA " + i4(m) + " to" + i4(e) + " by" + i4(step) + " ?");
    const std::int64_t c = (static_cast<std::int64_t>(e) - m) / step;
    if (static_cast<std::int64_t>(index.size()) + c > max_spectra)
        return fail("selSpec: Can select only" + i4(max_spectra) + " spectra");
    for (std::int64_t k = 1; k <= c; ++k) index.push_back(static_cast<std::int32_t>(m + k * step));
    return true;
}

}  // namespace

void miselspec(std::span<double> x, std::span<double> y, std::span<double> s, std::int32_t &nxy, std::int32_t nz,
               const std::string &line, std::int32_t narg, std::int32_t &iarg, int &error) {
    if (zib_present(opt_list, 0)) {
        mimessage3("selSpec: Option LIST is invalid in this context");
        error = 1;
    }
    if (iarg >= narg && !zib_present(opt_range, 0)) {
        mimessage3("selSpec: Don't know how to select the SPECTRA !");
        error = 1;
        return;
    }
    if (error != 0) return;
    const auto per = static_cast<std::size_t>(std::max(nz, 0));
    // Only spectra that the vectors hold can be named.
    std::int32_t held = nxy;
    held = static_cast<std::int32_t>(std::min<std::int64_t>({held, static_cast<std::int64_t>(x.size()),
                                                              static_cast<std::int64_t>(y.size()),
                                                              per > 0 ? static_cast<std::int64_t>(s.size() / per) : held}));
    const spectra data{x, y, s, per};
    if (iarg < narg) {
        ++iarg;
        std::string word;
        if (!keyword(line, iarg, word)) {
            error = 999;
            return;
        }
        if (!minumber(word)) {
            mimessage3("selSpec: Invalid keyword " + word);
            error = 2;
            return;
        }
        std::vector<std::int32_t> index;
        try {
            index.reserve(max_spectra);
        } catch (...) {
            mimessage3("selSpec: Can't allocate INDEX");
            error = 1;
            return;
        }
        if (!read_numbers(line, narg, iarg, held, index, error)) return;
        const auto k = static_cast<std::int32_t>(index.size());
        if (k >= nxy) {
            mimessage3("selSpec: Would select ALL SPECTRA !");
            error = 2;
            return;
        }
        miqsort_i(index, k);
        data.gather(index);
        for (const std::int32_t q : index) free_line({"selSpec: SPECTRUM #", q, " selected"});
        nxy = k;
        held = k;
    }
    if (zib_present(opt_position, 0)) {
        mimessage3("selSpec: Option POSITION is invalid in this context");
        error = 1;
        return;
    }
    if (!zib_present(opt_range, 0)) return;
    if (zib_narg(opt_range) < 1) {
        mimessage3("selSpec: Give /RANGE xmin xmax ymin ymax");
        error = 1;
        return;
    }
    double box[4] = {};
    for (int a = 0; a < 4; ++a) {
        bool failed = false;
        zib_r8(line, opt_range, a + 1, box[a], true, failed);
        if (failed) {
            error = 999;
            return;
        }
    }
    const double xmin = box[0], xmax = box[1], ymin = box[2], ymax = box[3];
    std::vector<std::int32_t> inside;
    for (std::int32_t k = 1; k <= held; ++k) {
        const auto q = static_cast<std::size_t>(k - 1);
        if (xmin <= x[q] && x[q] <= xmax && ymin <= y[q] && y[q] <= ymax) inside.push_back(k);
    }
    data.gather(inside);
    const auto kept = static_cast<std::int32_t>(inside.size());
    nxy = kept;
    if (kept > 0) {
        free_line({"selSpec:", kept, " Spectra in range X:", xmin, xmax});
        free_line({"                          Y:", ymin, ymax, " SELECTED"});
    } else {
        free_line({"selSpec: No spectra in range X:", xmin, xmax});
        free_line({"                             Y:", ymin, ymax, " !"});
    }
}
