#pragma once
// The stroke fonts (qchar): texts drawn as polylines of the characters'
// strokes, read from the font file "zun_font" of "data#dir:".
#include <cstdint>
#include <string_view>

using qchar_polyline = void (*)(int n, const float *x, const float *y, bool &error);
using qchar_clip = void (*)(int n, const float *x, const float *y);

// n characters of text from (x, y) along the angle (degrees) with font 0 or 1
// and the character size; width receives the advance. With draw false only
// the width is computed. Strokes go to polyline, or to clip when use_clip.
// Escapes: \1 \2 \N fonts, \R \G \S character sets, \I italic, \U \D up and
// down a level, \B back over the last character; one backslash acts on the
// next character, two or more on the rest of the text. A level change (U, D)
// holds until it is undone.
void vstrin(int n, std::string_view text, bool draw, float &width, float x, float y, float angle, int font,
            float size, bool use_clip, qchar_polyline polyline, qchar_clip clip);
// Loads the font file into the table (records of 512 bytes); a missing or
// damaged file stops the program.
void vsinit(std::uint8_t *table, int records);
// Reads record `record` (from 1) of the direct-access font file on the unit.
void wread(int unit, std::uint8_t *buffer, int record);
// Brings the integer parts of the loaded table into the machine's byte order.
void vsconv(std::string_view file_code, std::string_view machine_code);

void qchar_message(int severity, std::string_view routine, std::string_view text);
void qchar_message_set_id(int id);

// Forgets the loaded table: the next text loads the font file again.
void qchar_reset_for_tests();
