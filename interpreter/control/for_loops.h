#pragma once
// FOR loops: the shared loop buffer, the state of each loop and the routines
// that start, step, end and abandon a loop. The body of a loop is recorded
// line by line (zib_compil) until the NEXT that closes the outermost loop;
// an input level of kind -2 then reads the buffer (getlin).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/core/number_lists.h"
#include "interpreter/core/state.h"

inline constexpr int zib_loop_words = 20480;  // 8-byte words of the loop buffer
inline constexpr int zib_max_loops = 127;

struct zib_loop_record {
    std::string text;
    int words = 0;  // size of the record in buffer words
    int loop = 0;   // for a FOR line, the loop it opens
};

struct zib_loops_t {
    std::vector<zib_loop_record> loobuf;  // the stored lines, loolen of them
    int bulend = 1;                       // next free word
    int loolen = 0;
    int mlen = 0;                         // size of the last record stored
    int jloo = 0;                         // lines read so far by the running loop
    int nloo = 1;                         // word index of the next record to read
    int aloop = 0;                        // highest loop number in use
    int cloop = 0;                        // current loop
    std::array<int, zib_max_loops + 1> ploop{}, firllo{}, firblo{}, lasllo{}, lasblo{}, kloo{};
    std::array<double, zib_max_loops + 1> indice{};
    std::array<zib_listr8, zib_max_loops + 1> loop_index{};
    std::array<std::string, zib_max_loops + 1> loop_string{};
    std::array<int, zib_max_loops + 1> loop_length{};
    // 0 none, > 0 the slot of a list loop's variable, < 0 minus the slot of an /IN loop's variable.
    std::array<int, zib_max_loops + 1> loop_var{};
    std::array<int, zib_max_loops + 1> loop_list{}, loop_curarg{};
    std::array<long long, zib_max_loops + 1> loop_size{};
    std::array<int, zib_max_loops + 1> if_loop_level{};
    std::array<int, zib_max_loops + 1> ifllev{};  // IF nesting when the loop's recording started
    // Per input level: aloop before the outermost loop recorded there, and the
    // read position of the buffer to restore when that loop ends.
    std::array<int, zib_max_levels + 2> ifloop{}, curlin{}, curbyt{};
};
extern zib_loops_t zib_loops;

void iniloo(std::string &line, int length, bool &error);
void check_loop_logical(int loop, std::string_view line, bool &error);
void check_loop_variable(int loop, std::string_view line, bool &error);
void begin_forin(int loop);
void insloo(std::string_view line, int length, bool &error);
void desinsloo();
void exeloo(bool &error);
void finloo();
void aboloo();
void delete_loop_variable(int loop);
void verify_loop_variable(int loop, std::string_view line, bool &error);
// Next stored line of the running loop; length 0 past the end.
void getlin(std::string &line, int &length);
// Ends every loop of the buffer level on top (nlire), which closes it.
void finloo_level();
// Records one line of a loop body. code: 20 read the next line, 40 process
// the new line again, 10 finished. from_terminal: the line was typed; typed:
// the line as typed when it goes to the history, else empty.
void zib_compil(std::string &line, int &length, bool freelet, bool from_terminal, std::string_view typed, int &code,
                bool &error);
// The recording of the current level cannot end (its input has ended):
// forget it, silently, so that the level can close.
void loop_forget_recording();
void core_for_reset_for_tests();
