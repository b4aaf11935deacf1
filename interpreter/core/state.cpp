// Shared state of the interpreter core and its message routine.
#include "interpreter/core/state.h"

#include "interpreter/internal.h"
#include "system/message.h"

zib_interpreter_t zib_interpreter;
zib_structures_t zib_structures;
zib_interactions_t zib_interactions;

namespace {
int zib_id = 0;
}

void zib_message(int kind, std::string_view routine, std::string_view text) { qmessage_write(zib_id, kind, routine, text); }

void zib_message_set_id(int id) {
    zib_id = id;
    zib_message(seve.d, "zib_message_set_id", "Now use id #" + core_iw(id, 3));
}

int zib_message_id() { return zib_id; }
