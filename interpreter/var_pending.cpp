// Stand-in for the interpreter core's message routine until the core's own is
// in the tree: a weak definition, replaced at link time by the core's, and
// this file goes then.

#include "interpreter/var_dictionary.h"
#include "system/message.h"

#define VAR_WEAK __attribute__((weak))

VAR_WEAK void zib_message(int kind, std::string_view routine, std::string_view text) {
    qmessage_write(0, kind, routine, text);
}
