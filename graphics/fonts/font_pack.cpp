// Packing of stroke fonts in the .jhf text form into the font file's layout.
// A .jhf glyph is a line: its number in five columns, its number of
// coordinate pairs in three, then the pairs as two characters each, a
// coordinate being the character's distance from 'R'; the first pair holds
// the left and right edges and the pair " R" lifts the pen. y grows downwards
// there; the font file keeps y upwards. Long glyphs may continue on further
// lines.
#include "graphics/fonts/font_layout.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace L = qchar_layout;

namespace {
void put16(std::vector<std::uint8_t> &b, std::size_t at, int v) {
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    b[at] = static_cast<std::uint8_t>(u & 0xff);
    b[at + 1] = static_cast<std::uint8_t>(u >> 8);
}
void put32(std::vector<std::uint8_t> &b, std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(u >> (8 * k));
}

struct glyph {
    int left = 0, right = 0;
    std::vector<std::int8_t> pairs; // x, y, x, y, ...
};

// Reads the glyphs of one set, in order; false with a reason when malformed.
bool read_glyphs(const std::string &text, const std::string &name, std::vector<glyph> &glyphs, std::string &problem) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto bad = [&](const std::string &why) {
        problem = name + ": glyph " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        ++number;
        if (line.size() < 8) return bad("line too short");
        int count = 0;
        try {
            count = std::stoi(line.substr(5, 3));
        } catch (...) {
            return bad("no coordinate count");
        }
        if (count < 1) return bad("no edges");
        std::string data = line.substr(8);
        while (data.size() < static_cast<std::size_t>(2 * count) && std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            data += line;
        }
        if (data.size() < static_cast<std::size_t>(2 * count)) return bad("coordinates missing");
        glyph g;
        g.left = data[0] - 'R';
        g.right = data[1] - 'R';
        for (int k = 1; k < count; ++k) {
            const char cx = data[static_cast<std::size_t>(2 * k)], cy = data[static_cast<std::size_t>(2 * k + 1)];
            if (cx == ' ' && cy == 'R') {
                g.pairs.push_back(static_cast<std::int8_t>(L::pen_up));
                g.pairs.push_back(0);
                continue;
            }
            const int x = cx - 'R', y = -(cy - 'R');
            if (x <= L::pen_up || x > 63 || y < -64 || y > 63) return bad("coordinate out of range");
            g.pairs.push_back(static_cast<std::int8_t>(x));
            g.pairs.push_back(static_cast<std::int8_t>(y));
        }
        glyphs.push_back(std::move(g));
    }
    return true;
}
} // namespace

bool qchar_pack_jhf_texts(const std::vector<std::string> &texts, const std::vector<std::string> &names,
                          std::vector<std::uint8_t> &out, std::string &problem) {
    if (texts.size() != 6 || names.size() != 6) {
        problem = "six character sets are needed (roman, Greek, symbols of two fonts)";
        return false;
    }
    std::vector<std::uint8_t> b(L::file_bytes, 0);
    std::memcpy(b.data(), "IEEE", 4);
    std::size_t used = 0;
    for (std::size_t f = 0; f < 6; ++f) {
        std::vector<glyph> glyphs;
        if (!read_glyphs(texts[f], names[f], glyphs, problem)) return false;
        if (glyphs.size() > 96) {
            problem = names[f] + ": more than 96 glyphs";
            return false;
        }
        for (std::size_t k = 0; k < glyphs.size(); ++k) {
            const glyph &g = glyphs[k];
            const int index = L::font_base[f / 3] + L::set_base[f % 3] + 32 + static_cast<int>(k);
            const auto slot = static_cast<std::size_t>(index - L::first_index);
            if (used + g.pairs.size() > L::point_bytes) {
                problem = "the glyphs do not fit in the point area of " + std::to_string(L::point_bytes) + " bytes";
                return false;
            }
            put16(b, L::counts_at + 2 * slot, static_cast<int>(g.pairs.size() / 2));
            put16(b, L::left_at + 2 * slot, g.left);
            put16(b, L::right_at + 2 * slot, g.right);
            put32(b, L::offsets_at + 4 * slot, static_cast<std::int32_t>(used));
            if (!g.pairs.empty()) std::memcpy(b.data() + L::points_at + used, g.pairs.data(), g.pairs.size());
            used += g.pairs.size();
        }
    }
    out = std::move(b);
    return true;
}

bool qchar_pack_jhf(const std::vector<std::string> &files, std::vector<std::uint8_t> &out, std::string &problem) {
    std::vector<std::string> texts;
    for (const auto &name : files) {
        std::ifstream in(name, std::ios::binary);
        if (!in) {
            problem = "cannot read " + name;
            return false;
        }
        std::ostringstream s;
        s << in.rdbuf();
        texts.push_back(s.str());
    }
    return qchar_pack_jhf_texts(texts, files, out, problem);
}
