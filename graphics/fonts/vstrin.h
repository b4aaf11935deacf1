#pragma once
// The stroke fonts: strings drawn as polylines of the characters' strokes.
#include <string_view>

using qchar_polyline = void (*)(int n, const float *x, const float *y, bool &error);
using qchar_clip = void (*)(int n, const float *x, const float *y);

// n characters of text from (x, y) along the angle (degrees) with font 0 or 1
// and the character size; width receives the advance. With draw false only
// the width is computed. Strokes go to polyline, or to clip when use_clip.
void vstrin(int n, std::string_view text, bool draw, float &width, float x, float y, float angle, int font,
            float size, bool use_clip, qchar_polyline polyline, qchar_clip clip);
