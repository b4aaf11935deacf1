// The astronomy package.
#include "astronomy/package.h"

#include "astronomy/atm_params.h"
#include "atmosphere/atm.h"
#include "interpreter/master/master.h"
#include "plotting/package.h"
#include "system/message.h"

namespace {
int stelo_id = 0;
}

void stelo_message_set_id(int id) { stelo_id = id; }

void stelo_message(int kind, std::string_view routine, std::string_view text) {
    qmessage_write(stelo_id, kind, routine, text);
}

void stelo_pack_set(qpack_record &r) {
    r.name = "stelo";
    r.extension = ".stelo";
    r.depend[0] = kurvo_pack_set;
    r.init_routine = stelo_pack_init;
    r.clean_routine = stelo_pack_clean;
}

void stelo_pack_init(int id, bool &error) {
    atm_message_set_id(id);
    atm_c_message_set_id(id);
    stelo_message_set_id(id);
    // The STELO\ language and its priority come with the astronomy package's core.
    atm_init(error);
}

void stelo_pack_clean(bool & /*error*/) {}
