// The astronomy package.
#include "astronomy/package.h"

#include <cstdio>

#include "astronomy/atm_params.h"
#include "astronomy/init.h"
#include "astronomy/languages.h"
#include "atmosphere/atm.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/master/master.h"
#include "plotting/package.h"
#include "system/message.h"

namespace {
int stelo_message_id = 0;
}

void stelo_message_set_id(int id) {
    stelo_message_id = id;
    char text[32];
    std::snprintf(text, sizeof text, "Now use id #%3d", id);
    stelo_message(seve.d, "stelo_message_set_id", text);
}

void stelo_message(int kind, std::string_view routine, std::string_view text) {
    qmessage_write(stelo_message_id, kind, routine, text);
}

void stelo_pack_set(qpack_record &r) {
    r.name = "stelo";
    r.extension = ".stelo";
    r.authors = "Karven developers: ephemerides, observatories, catalogues and set-up tools";
    r.depend[0] = kurvo_pack_set;
    r.init_routine = stelo_pack_init;
    r.clean_routine = stelo_pack_clean;
}

void stelo_pack_init(int id, bool &error) {
    atm_message_set_id(id);
    atm_c_message_set_id(id);
    stelo_message_set_id(id);
    load_stelo("INTERACTIVE");
    // Through the command executor: a line run by the program's own loop
    // here would cost the user's first command its place in the stack.
    bool ignored = false;
    exec_command("ZIB\\ZIB PRIORITY 1 STELO", ignored);
    atm_init(error);
    if (error) return;
    stelo_init(error);
}

void stelo_pack_clean(bool & /*error*/) {}
