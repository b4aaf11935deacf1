// The stroke fonts: loading of the font file, byte-order conversion and the
// drawing of strings with escape sequences.
#include "graphics/fonts/vstrin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/fonts/font_layout.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"

namespace L = qchar_layout;

namespace {
int qchar_id = 0;
std::array<std::uint8_t, L::file_bytes> vstrsh{};
bool loaded = false;

constexpr std::string_view machine_code = "IEEE";
constexpr int stroke_capacity = 50;

std::int16_t get16(std::size_t at) {
    std::int16_t v;
    std::memcpy(&v, vstrsh.data() + at, 2);
    return v;
}
std::int32_t get32(std::size_t at) {
    std::int32_t v;
    std::memcpy(&v, vstrsh.data() + at, 4);
    return v;
}
void swap_bytes(std::size_t at, std::size_t width, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) std::reverse(vstrsh.data() + at + i * width, vstrsh.data() + at + (i + 1) * width);
}

[[noreturn]] void font_fatal(std::string_view text) {
    qchar_message(seve.f, "VSINIT", text);
    sysexi(44);
    std::_Exit(44); // sysexi does not come back; this keeps the compiler sure of it
}

// Every character's points must lie in the point area.
void check_table() {
    for (int k = 0; k < L::characters; ++k) {
        const auto s = static_cast<std::size_t>(k);
        const int count = get16(L::counts_at + 2 * s);
        const std::int64_t offset = get32(L::offsets_at + 4 * s);
        if (count < 0 || offset < 0 || offset + 2 * static_cast<std::int64_t>(count) > static_cast<std::int64_t>(L::point_bytes))
            font_fatal("zun_font damaged: character " + std::to_string(k + L::first_index) +
                       " lies beyond the point area");
    }
}

void load() {
    vsinit(vstrsh.data(), L::records);
    loaded = true;
}

struct escape_state {
    int font = 0;      // base of the font
    int set = 0;       // base of the character set
    bool italic = false;
    int level = 0;
    float factor = 1;  // 0.7^|level|
    float raise = 0;   // vertical offset, font units
};

// Gathers the points of one stroke and hands them over.
struct stroke {
    float x[stroke_capacity];
    float y[stroke_capacity];
    int n = 0;
    bool use_clip = false;
    qchar_polyline polyline = nullptr;
    qchar_clip clip = nullptr;
    bool error = false;

    void flush() {
        if (n > 0) {
            if (use_clip) clip(n, x, y);
            else polyline(n, x, y, error);
        }
        n = 0;
    }
    void add(float px, float py) {
        if (n == stroke_capacity) {
            // A longer stroke goes on from its last point.
            const float lx = x[n - 1], ly = y[n - 1];
            flush();
            x[0] = lx, y[0] = ly, n = 1;
        }
        x[n] = px, y[n] = py, ++n;
    }
};
} // namespace

void qchar_message(int severity, std::string_view routine, std::string_view text) {
    qmessage_write(qchar_id, severity, routine, text);
}

void qchar_message_set_id(int id) {
    qchar_id = id;
    char text[32];
    std::snprintf(text, sizeof text, "Now use id #%3d", id);
    qchar_message(seve.d, "qchar_message_set_id", text);
}

void wread(int unit, std::uint8_t *buffer, int record) {
    std::FILE *f = zib_unit_stream_direct(unit);
    if (!f) return;
    if (std::fseek(f, static_cast<long>(record - 1) * L::record_bytes, SEEK_SET) != 0) return;
    const std::size_t got = std::fread(buffer, 1, L::record_bytes, f);
    if (got < static_cast<std::size_t>(L::record_bytes)) std::memset(buffer + got, 0, L::record_bytes - got);
}

void vsinit(std::uint8_t *table, int records) {
    std::string file;
    if (!zib_query_file("zun_font", "data#dir:", "", file)) font_fatal("zun_font not found");
    int unit = 0;
    if (zib_getlun(unit) != 1) sysexi(44);
    if (zib_open(unit, file, "OLD", true) != 0) {
        zib_frelun(unit);
        font_fatal("zun_font not found");
    }
    for (int r = 1; r <= records; ++r) wread(unit, table + static_cast<std::size_t>(r - 1) * L::record_bytes, r);
    zib_close(unit);
    zib_frelun(unit);
    const std::string_view code(reinterpret_cast<const char *>(table), 4);
    if (table != vstrsh.data()) return;
    if (code == machine_code) {
        qchar_message(seve.d, "VSINIT", "Fonts loaded");
    } else {
        qchar_message(seve.w, "VSINIT", "Font File not in native format");
        vsconv(std::string(code), machine_code);
    }
    check_table();
}

void vsconv(std::string_view file_code, std::string_view machine) {
    const bool little = file_code == "IEEE" || file_code == "VAX_";
    const bool swap = little ? machine == "EEEI" : true;
    if (!swap) return;
    swap_bytes(L::counts_at, 2, L::characters);
    swap_bytes(L::left_at, 2, L::characters);
    swap_bytes(L::right_at, 2, L::characters);
    swap_bytes(L::offsets_at, 4, L::characters);
}

void qchar_reset_for_tests() {
    loaded = false;
    vstrsh.fill(0);
}

void vstrin(int n, std::string_view text, bool draw, float &width, float x, float y, float angle, int font,
            float size, bool use_clip, qchar_polyline polyline, qchar_clip clip) {
    width = 0;
    if (!loaded) load();
    const double radians = static_cast<double>(angle) * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
    const float k = size / 35.0f;
    float px = x, py = y, last = 0;
    escape_state call;
    call.font = L::font_base[font == 1 ? 1 : 0];
    escape_state persistent = call, now = call;
    stroke st;
    st.use_clip = use_clip, st.polyline = polyline, st.clip = clip;
    const int count = std::min<int>(n, static_cast<int>(text.size()));
    int i = 0;
    while (i < count) {
        if (text[static_cast<std::size_t>(i)] == '\\') {
            int slashes = 0;
            while (i < count && text[static_cast<std::size_t>(i)] == '\\') ++slashes, ++i;
            if (i >= count) break;
            char e = text[static_cast<std::size_t>(i++)];
            if (e >= 'a' && e <= 'z') e = static_cast<char>(e - 'a' + 'A');
            bool level_change = false;
            switch (e) {
            case '1': now.font = 0; break;
            case '2': now.font = 300; break;
            case 'N': now.font = call.font; break;
            case 'R': now.set = 0; break;
            case 'G': now.set = 100; break;
            case 'S': now.set = 200; break;
            case 'I': now.italic = !now.italic; break;
            case 'U':
                now.raise += 16.0f * now.factor;
                ++now.level;
                now.factor = std::pow(0.7f, static_cast<float>(std::abs(now.level)));
                level_change = true;
                break;
            case 'D':
                --now.level;
                now.factor = std::pow(0.7f, static_cast<float>(std::abs(now.level)));
                now.raise -= 16.0f * now.factor;
                level_change = true;
                break;
            case 'B':
                width -= last, px -= c * last, py -= s * last;
                break;
            default: break;
            }
            if (slashes >= 2) persistent = now;
            else if (level_change) persistent.level = now.level, persistent.factor = now.factor, persistent.raise = now.raise;
            continue;
        }
        auto code = static_cast<unsigned char>(text[static_cast<std::size_t>(i++)]);
        if (code < 32 || code > 127) code = 32;
        const auto slot = static_cast<std::size_t>(now.font + now.set + code - L::first_index);
        const float left = get16(L::left_at + 2 * slot), right = get16(L::right_at + 2 * slot);
        if (draw) {
            const int points = get16(L::counts_at + 2 * slot);
            const auto *p = vstrsh.data() + L::points_at + static_cast<std::size_t>(get32(L::offsets_at + 4 * slot));
            bool lifted = true;
            for (int j = 0; j < points; ++j) {
                const int fx = static_cast<std::int8_t>(p[2 * j]), fy = static_cast<std::int8_t>(p[2 * j + 1]);
                if (fx == L::pen_up) {
                    lifted = true;
                    continue;
                }
                float u = static_cast<float>(fx) - left;
                if (now.italic) u += 0.2f * (static_cast<float>(fy) + 9.0f);
                const float X = k * now.factor * u;
                const float Y = k * (now.factor * static_cast<float>(fy) + now.raise);
                if (lifted) st.flush();
                if (st.error) return;
                lifted = false;
                st.add(px + c * X - s * Y, py + s * X + c * Y);
            }
            st.flush();
            if (st.error) return;
        }
        last = k * now.factor * (right - left);
        width += last;
        px += c * last, py += s * last;
        now = persistent;
    }
}
