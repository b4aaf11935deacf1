#pragma once
// The variable dictionary: entries chained by the first letter of their
// names, the two stacks of back pointers (locals growing up, globals growing
// down), the procedure levels, creation of variables with interpreter memory
// and removal of one entry.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/variables/descriptor.h"

inline constexpr int zib_maxvar_default = 10000;
inline constexpr int zib_maxlevel = 128;

// The dictionary record. Slots are numbered 1..maxvar (index 0 unused);
// they never move, so a slot number is a handle on its variable.
struct zib_dictionary {
    int maxvar = 0;                          // capacity, 0 before zib_inivariable
    std::vector<zib_varentry> dicvar;        // entries 1..maxvar
    std::array<int, 28> pfvar{};             // 0..25 chain heads A..Z, 26 free head, 27 slots in use
    std::vector<int> pnvar;                  // next slot of the chain of each slot
    std::vector<int> var_pointer;            // back pointers 1..maxvar
    int var_n = 0;                           // top of the local stack
    int var_g = 1;                           // lowest index of the global stack (maxvar+1: empty)
    int var_level = 0;                       // current procedure level
    std::array<int, zib_maxlevel + 1> var_macro{}; // var_n when level L was entered (1..128)
    // Alias list (filled by DEFINE ALIAS): alias entry, its text key, its target.
    std::vector<int> alias;                  // 1..maxvar
    std::vector<zib_varkey> dicali;          // 1..maxvar
    std::vector<int> pointee;                // 1..maxvar
    int nalias = 0;
    // Save file of ZIB SAVE: unit (0 when none), command text and its length.
    int lunsav = 0;
    std::string savcom;
    int lsavcom = 0;
    // Fast index over the chains: open addressing on (level, name), holding
    // slot numbers (0 empty). Kept in step by zib_hasins and zib_hasdel.
    std::vector<int> index;
};
extern zib_dictionary zib_vardict;

// Writes one line on the save file of ZIB SAVE (unit lunsav); the core
// installs it when it opens the file. Without it nothing is written.
using zib_savefile_hook = void (*)(int unit, std::string_view line);
void zib_set_savefile_hook(zib_savefile_hook hook);

// Creates the dictionary with the capacity of ZIB_MAXVAR (default 10000).
void zib_inivariable();
// Capacity given by the caller instead of ZIB_MAXVAR: for tests.
void zib_inivariable_capacity(int maxvar);
// Releases the dictionary and every variable's interpreter memory: for tests.
void zib_vardict_reset_for_tests();

// Procedure levels (the core calls these when a procedure starts; leaving a
// level is erase_variables).
void zib_enter_level(int level);

void zib_defvariable(int type, std::string_view name, bool global, bool &error);
void zib_zapvariable(int slot, bool unstack, bool local, bool &error);

// First-letter hash of the dictionary. The key's name is upper-cased in place.
int zib_hasins(std::string_view routine, zib_dictionary &dict, zib_varkey &key, int &slot);
int zib_hasfin(zib_dictionary &dict, zib_varkey &key, int &slot);
int zib_hasdel(zib_dictionary &dict, zib_varkey &key);
int zib_hasambigs(zib_dictionary &dict, std::string_view abbreviation, int &first, int &last);
// Slots in use, sorted by name (letter by letter, each chain sorted).
void zib_hassort(zib_dictionary &dict, std::vector<int> &list, int &n);
// The same for a first-letter table of plain names (symbols, functions),
// names compared blank-padded over the table's width.
struct zun_hash_table;
void zun_hassort(const zun_hash_table &table, std::vector<int> &list, int &n);
// Slots in use, letter chains A..Z each in chain order.
void zib_haslis(const zib_dictionary &dict, std::vector<int> &list, int &n);

// Lookup of a key by the level rule: current level, then level 0. The key's
// level is set to the level where it was found. Answers the slot or 0.
int zib_findvar(zib_varkey &key);

bool zib_varexist(std::string_view reference);
int zib_level(std::string_view reference);

// Name checks before creation.
void zib_validname(std::string &name, bool &error);
bool zib_checkstruct(std::string_view name, bool global);

// Maintainers' listing of the dictionary on standard output.
void zib_debug_variables();
