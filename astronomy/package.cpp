// The astronomy package.
#include "astronomy/package.h"

#include "interpreter/master/master.h"
#include "plotting/package.h"

namespace {
int stelo_id = 0;
}

void stelo_message_set_id(int id) { stelo_id = id; }

void stelo_pack_set(qpack_record &r) {
    r.name = "stelo";
    r.extension = ".stelo";
    r.depend[0] = kurvo_pack_set;
    r.init_routine = stelo_pack_init;
    r.clean_routine = stelo_pack_clean;
}

void stelo_pack_init(int id, bool & /*error*/) {
    stelo_message_set_id(id);
    // The STELO\ language, its priority and the atmosphere model come with
    // the astronomy package's core.
}

void stelo_pack_clean(bool & /*error*/) {}
