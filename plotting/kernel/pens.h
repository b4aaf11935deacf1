#pragma once
// The kernel's pens and the accessors of single settings: PENCIL and its
// programmatic twin gr_pen, the pen applied to segments, marker, angle,
// expansion, colour, weight, dash, blanking and coordinate-system settings.
#include <optional>
#include <string>
#include <string_view>

// PENCIL [pen] [/COLOUR c] [/DASHED n] [/WEIGHT w] [/DEFAULT].
void pencil(const std::string &line, bool &error);

struct gr_pen_args {
    std::optional<int> ipen, icolour;
    std::optional<std::string> colour;
    std::optional<int> idash, iweight;
    std::optional<float> weight;
};
void gr_pen(const gr_pen_args &args, bool &error);
// Resets pen `pen` (0..15) or, without one, all 16 pens to their defaults.
void setpendef(std::optional<int> pen = std::nullopt);
// Forgets the device pen position; the next segment re-applies the pen.
void greset();

void inqpen(int &pen);
void setpen(int pen);
void inqcol(int &colour);
void setcol(int colour);
void inqwei(float &width);
void setwei(float width);
void inqdas(int &pattern);
void setdas(int pattern);
void inqsid(int &n);
void setsid(int n);
void inqsty(int &style);
void setsty(int style);
void inqsym(float &size);
void setsym(float size);
void inqexp(float &factor);
void setexp(float factor);
void inqang(float &text_angle, float &marker_angle);
void setang(float text_angle, float marker_angle);
void gr_get_marker(int &nsides, int &style, float &size);
void gr_set_marker(int nsides, int style, float size);
void setbla(double value, double tolerance);
void setsys(int code, std::optional<float> equinox = std::nullopt);

// The range message: subject, " out of range ", low ":" high.
std::string kurvo_range_message(std::string_view subject, int low, int high);
