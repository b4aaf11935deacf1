// Colours: RGB and HSV, the named pen colours, line weights.
#include "graphics/colours/colour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphics/message.h"
#include "graphics/outputs/dispatch.h"
#include "graphics/util.h"
#include "interpreter/core/arguments.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/variables/dictionary.h"
#include "system/keyword.h"
#include "system/message.h"

const std::array<std::string_view, orbu_colour_count> orbu_pen_colors = {
    "ALICE_BLUE", "ANTIQUE_WHITE", "AQUAMARINE", "AZURE", "BEIGE", "BISQUE", "BLACK", "BLANCHED_ALMOND",
    "BLUE", "BLUE_VIOLET", "BROWN", "BURLYWOOD", "CADET_BLUE", "CHARTREUSE", "CHOCOLATE", "CORAL",
    "CORNFLOWER", "CORNSILK", "CRIMSON", "CYAN", "DARK_BLUE", "DARK_CYAN", "DARK_GOLDENROD", "DARK_GREEN",
    "DARK_GREY", "DARK_KHAKI", "DARK_MAGENTA", "DARK_OLIVE_GREEN", "DARK_ORANGE", "DARK_ORCHID", "DARK_RED",
    "DARK_SALMON", "DARK_SEA_GREEN", "DARK_SLATE_BLUE", "DARK_SLATE_GREY", "DARK_TURQUOISE", "DARK_VIOLET",
    "DEEP_PINK", "DEEP_SKY_BLUE", "DIM_GREY", "DODGER_BLUE", "FIREBRICK", "FLORAL_WHITE", "FOREST_GREEN",
    "GAINSBORO", "GHOST_WHITE", "GOLD", "GOLDENROD", "GREEN", "GREEN_YELLOW", "GREY", "HONEYDEW", "HOT_PINK",
    "INDIAN_RED", "INDIGO", "IVORY", "KHAKI", "LAVENDER", "LAVENDER_BLUSH", "LAWN_GREEN", "LEMON_CHIFFON",
    "LIGHT_BLUE", "LIGHT_CORAL", "LIGHT_CYAN", "LIGHT_GOLDENROD", "LIGHT_GREEN", "LIGHT_GREY", "LIGHT_PINK",
    "LIGHT_SALMON", "LIGHT_SEA_GREEN", "LIGHT_SKY_BLUE", "LIGHT_SLATE_GREY", "LIGHT_STEEL_BLUE",
    "LIGHT_YELLOW", "LIME_GREEN", "LINEN", "MAGENTA", "MAROON", "MEDIUM_AQUAMARINE", "MEDIUM_BLUE",
    "MEDIUM_ORCHID", "MEDIUM_PURPLE", "MEDIUM_SEA_GREEN", "MEDIUM_SLATE_BLUE", "MEDIUM_SPRING_GREEN",
    "MEDIUM_TURQUOISE", "MEDIUM_VIOLET_RED", "MIDNIGHT_BLUE", "MINT_CREAM", "MISTY_ROSE", "MOCCASIN",
    "NAVAJO_WHITE", "NAVY_BLUE", "OLD_LACE", "OLIVE", "OLIVE_DRAB", "ORANGE", "ORANGE_RED", "ORCHID",
    "PALE_GOLDENROD", "PALE_GREEN", "PALE_TURQUOISE", "PALE_VIOLET_RED", "PAPAYA_WHIP", "PEACH_PUFF", "PERU",
    "PINK", "PLUM", "POWDER_BLUE", "PURPLE", "REBECCA_PURPLE", "RED", "ROSY_BROWN", "ROYAL_BLUE",
    "SADDLE_BROWN", "SALMON", "SANDY_BROWN", "SEA_GREEN", "SEASHELL", "SIENNA", "SILVER", "SKY_BLUE",
    "SLATE_BLUE", "SLATE_GREY", "SNOW", "SPRING_GREEN", "STEEL_BLUE", "TAN", "TEAL", "THISTLE", "TOMATO",
    "TURQUOISE", "VIOLET", "WEB_GREEN", "WEB_GREY", "WEB_MAROON", "WEB_PURPLE", "WHEAT", "WHITE",
    "WHITE_SMOKE", "YELLOW", "YELLOW_GREEN",
    "BACKGROUND", "FOREGROUND", "NEGATIVE"};

const std::array<std::array<std::uint8_t, 3>, 142> orbu_x11_rgb = {{
    {240, 248, 255}, {250, 235, 215}, {127, 255, 212}, {240, 255, 255}, {245, 245, 220}, {255, 228, 196},
    {0, 0, 0}, {255, 235, 205}, {0, 0, 255}, {138, 43, 226}, {165, 42, 42}, {222, 184, 135}, {95, 158, 160},
    {127, 255, 0}, {210, 105, 30}, {255, 127, 80}, {100, 149, 237}, {255, 248, 220}, {220, 20, 60},
    {0, 255, 255}, {0, 0, 139}, {0, 139, 139}, {184, 134, 11}, {0, 100, 0}, {169, 169, 169}, {189, 183, 107},
    {139, 0, 139}, {85, 107, 47}, {255, 140, 0}, {153, 50, 204}, {139, 0, 0}, {233, 150, 122}, {143, 188, 143},
    {72, 61, 139}, {47, 79, 79}, {0, 206, 209}, {148, 0, 211}, {255, 20, 147}, {0, 191, 255}, {105, 105, 105},
    {30, 144, 255}, {178, 34, 34}, {255, 250, 240}, {34, 139, 34}, {220, 220, 220}, {248, 248, 255},
    {255, 215, 0}, {218, 165, 32}, {0, 255, 0}, {173, 255, 47}, {190, 190, 190}, {240, 255, 240},
    {255, 105, 180}, {205, 92, 92}, {75, 0, 130}, {255, 255, 240}, {240, 230, 140}, {230, 230, 250},
    {255, 240, 245}, {124, 252, 0}, {255, 250, 205}, {173, 216, 230}, {240, 128, 128}, {224, 255, 255},
    {250, 250, 210}, {144, 238, 144}, {211, 211, 211}, {255, 182, 193}, {255, 160, 122}, {32, 178, 170},
    {135, 206, 250}, {119, 136, 153}, {176, 196, 222}, {255, 255, 224}, {50, 205, 50}, {250, 240, 230},
    {255, 0, 255}, {176, 48, 96}, {102, 205, 170}, {0, 0, 205}, {186, 85, 211}, {147, 112, 219},
    {60, 179, 113}, {123, 104, 238}, {0, 250, 154}, {72, 209, 204}, {199, 21, 133}, {25, 25, 112},
    {245, 255, 250}, {255, 228, 225}, {255, 228, 181}, {255, 222, 173}, {0, 0, 128}, {253, 245, 230},
    {128, 128, 0}, {107, 142, 35}, {255, 165, 0}, {255, 69, 0}, {218, 112, 214}, {238, 232, 170},
    {152, 251, 152}, {175, 238, 238}, {219, 112, 147}, {255, 239, 213}, {255, 218, 185}, {205, 133, 63},
    {255, 192, 203}, {221, 160, 221}, {176, 224, 230}, {160, 32, 240}, {102, 51, 153}, {255, 0, 0},
    {188, 143, 143}, {65, 105, 225}, {139, 69, 19}, {250, 128, 114}, {244, 164, 96}, {46, 139, 87},
    {255, 245, 238}, {160, 82, 45}, {192, 192, 192}, {135, 206, 235}, {106, 90, 205}, {112, 128, 144},
    {255, 250, 250}, {0, 255, 127}, {70, 130, 180}, {210, 180, 140}, {0, 128, 128}, {216, 191, 216},
    {255, 99, 71}, {64, 224, 208}, {238, 130, 238}, {0, 128, 0}, {128, 128, 128}, {127, 0, 0}, {127, 0, 127},
    {245, 222, 179}, {255, 255, 255}, {245, 245, 245}, {255, 255, 0}, {154, 205, 50}
}};

// ---------------------------------------------------------------- HSV

void rgb_to_hsv(float red, float green, float blue, float &hue, float &saturation, float &value) {
    const float M = std::max(red, std::max(green, blue));
    const float m = std::min(red, std::min(green, blue));
    value = M;
    if (M == m) {
        hue = 0;
        saturation = 0;
        value = red;
        return;
    }
    const float d = M - m;
    saturation = d / M;
    const float rc = (M - red) / d, gc = (M - green) / d, bc = (M - blue) / d;
    float h;
    if (red == M) h = green == m ? 5 + bc : 1 - gc;
    else if (green == M) h = blue == m ? 1 + rc : 3 - bc;
    else h = red == m ? 3 + gc : 5 - rc;
    hue = 60 * h;
}

void hsv_to_rgb(float hue, float saturation, float value, float &red, float &green, float &blue) {
    const float H = std::isfinite(hue) ? static_cast<float>(static_cast<long long>(std::trunc(hue)) % 360) : 0.0f;
    float r, g, b;
    if (H < 60) r = 1, g = H / 60, b = 0;
    else if (H < 120) r = (120 - H) / 60, g = 1, b = 0;
    else if (H < 180) r = 0, g = 1, b = (H - 120) / 60;
    else if (H < 240) r = 0, g = (240 - H) / 60, b = 1;
    else if (H < 300) r = (H - 240) / 60, g = 0, b = 1;
    else r = 1, g = 0, b = (360 - H) / 60;
    red = (saturation * r + 1 - saturation) * value;
    green = (saturation * g + 1 - saturation) * value;
    blue = (saturation * b + 1 - saturation) * value;
}

float rgb_to_grey(float red, float green, float blue) { return 0.3f * red + 0.59f * green + 0.11f * blue; }

// ---------------------------------------------------------------- colour ids

namespace {
bool only_name_letters(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || c == '_')) return false;
    return true;
}
} // namespace

void orbu_pencol_name2id(std::string_view routine, std::string_view name, int &id, bool &error) {
    for (std::size_t i = 0; i < orbu_pen_colors.size(); ++i)
        if (orbu_pen_colors[i] == name) {
            id = static_cast<int>(i) + 1;
            return;
        }
    std::string full;
    int index = 0;
    bool e = false;
    zib_ambigs(routine, name, full, index, std::span<const std::string_view>(orbu_pen_colors), e);
    if (e) {
        error = true;
        return;
    }
    id = index;
}

void orbu_pencol_num2id(std::string_view routine, int number, int &id, bool &error) {
    static const std::array<int, 9> ids = {145, 144, 112, 49, 9, 20, 141, 77, 143};  // -1 .. 7
    if (number >= -1 && number <= 7) id = ids[static_cast<std::size_t>(number + 1)];
    else if (number >= 8 && number <= 23) id = -number;
    else {
        orbu_message(seve.e, routine, "Color number out of range");
        error = true;
    }
}

void orbu_pencol_arg2id(std::string_view routine, std::string_view line, int option, int argument, int &id,
                        bool &error) {
    std::string word;
    int length = 0;
    bool e = false;
    zib_ke(line, option, argument, word, length, true, e);
    if (e) {
        error = true;
        return;
    }
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    if (word == "?") {
        orbu_message(seve.i, routine, "Choices are:");
        zib_ambigs_list(routine, seve.i, "", std::span<const std::string_view>(orbu_pen_colors));
        error = true;
        return;
    }
    if (only_name_letters(word) && !zib_varexist(word)) return orbu_pencol_name2id(routine, word, id, error);
    std::int32_t number = 0;
    zib_i4(line, option, argument, number, true, e);
    if (e) {
        error = true;
        return;
    }
    orbu_pencol_num2id(routine, number, id, error);
}

std::string orbu_pencol_id2name(int id) {
    std::string name;
    if (id >= 1 && id <= orbu_colour_count) name = orbu_pen_colors[static_cast<std::size_t>(id - 1)];
    else if (id <= -8 && id >= -23) name = "User " + std::to_string(-id);
    else name = "???";
    name.resize(19, ' ');
    return name;
}

// ---------------------------------------------------------------- weights

void orbu_penwei_num2val(std::string_view routine, int code, float &width, bool &error) {
    if (code >= 1 && code <= 5) {
        width = orbu_graisse[static_cast<std::size_t>(code - 1)];
        return;
    }
    orbu_message(seve.e, routine, "Weight code " + std::to_string(code) + " out of range" + " 1" + " 5");
    error = true;
}

void orbu_penwei_arg2val(std::string_view routine, std::string_view line, int option, int argument, float &width,
                         bool &error) {
    std::string text;
    int length = 0;
    bool e = false;
    zib_ch(line, option, argument, text, length, true, e);
    if (e) {
        error = true;
        return;
    }
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    if (text.size() > 2 && text.compare(text.size() - 2, 2, "mm") == 0) {
        const std::string head = text.substr(0, text.size() - 2);
        float mm = 0;
        zib_math_real(head, static_cast<int>(head.size()), mm, e);
        if (e) {
            error = true;
            return;
        }
        if (!(mm > 0)) {
            orbu_message(seve.e, routine, "Weight value must be positive");
            error = true;
            return;
        }
        width = mm / 10;
        return;
    }
    std::int32_t code = 0;
    zib_i4(line, option, argument, code, true, e);
    if (e) {
        error = true;
        return;
    }
    orbu_penwei_num2val(routine, code, width, error);
}

std::string orbu_penwei_tostr(float width) {
    char text[32];
    if (!(width > 0)) return "???     ";
    for (std::size_t i = 0; i < orbu_graisse.size(); ++i)
        if (width == orbu_graisse[i]) {
            std::snprintf(text, sizeof text, "%d %4.2fmm", static_cast<int>(i) + 1, static_cast<double>(width * 10));
            return text;
        }
    std::snprintf(text, sizeof text, "  %4.2fmm", static_cast<double>(width * 10));
    return text;
}
