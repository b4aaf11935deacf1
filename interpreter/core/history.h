#pragma once
// The history stack of typed command lines (a ring of 300 lines sharing a
// 10,240-byte text area), RECALL, TYPE and EDIT.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

inline constexpr int zib_stack_lines = 300;
inline constexpr int zib_stack_bytes = 10240;  // maxbyt

struct zib_stack_t {
    std::array<char, zib_stack_bytes> area{};
    std::array<int, zib_stack_lines> length{};   // stack_desc: length of each text
    std::array<int, zib_stack_lines> address{};  // and its 0-based place in the area
    int iloc = 0;     // where the next text goes
    int istart = 1;   // number of the oldest line kept
    int iend = 0;     // number of the newest line (0: none yet)
    int jstart = 0;   // place of the oldest line's text
};
extern zib_stack_t zib_stack;

void init_stack();
// Adds a line of the given length to the stack.
void insert(std::string_view line, int length);
// Adds a line for program code: only while history recording is on.
void zib_insert(std::string_view line);
// Fetches line number (0: the newest) into line; a number above the newest
// is taken as the newest and number updated.
void zib_recall(std::string &line, int &length, int &number, bool &error, int capacity);
// The newest line that begins with text (language prefix skipped).
void recfin(std::string_view text, int text_length, int &number, bool &error);
bool cindex(std::string_view text, int text_length, std::string_view line);

// TYPE [procedure] [/OUTPUT file]; code is 50 when a file or the stack into
// a file was listed, 10 otherwise.
void zib_type(std::string_view line, bool output_allowed, int &code, bool &error);
void type_stack(std::FILE *out);
void type_file(std::string_view file, std::FILE *out, bool &error);
// One line with continuation marks and an optional comment.
void wstack(std::FILE *out, std::string_view line, std::string_view comment);
// Writes the stack to stack<ext> in the current directory, then edits it when asked.
void edit_stack(bool &error, bool edit);

// Control words. RECALL: follow is 1 (line to prepare) or -1 (shell line).
void zib_recall_command(std::string &line, int &length, int &follow, bool &error);
// EDIT [file]; logged is true when the stack was edited.
void zib_edit_command(std::string_view line, bool &logged, bool &error);

void core_history_reset_for_tests();
