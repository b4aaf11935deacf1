// The plotting library's package.
#include "plotting/package.h"

#include "graphics/commands/orbul.h"
#include "graphics/message.h"
#include "graphics/tree/tree.h"
#include "interpreter/core/setup.h"
#include "interpreter/master/master.h"

namespace {
int kurvo_id = 0;
}

void kurvo_message_set_id(int id) { kurvo_id = id; }

void kurvo_pack_set(qpack_record &r) {
    r.name = "kurvo";
    r.extension = ".kurvo";
    r.depend[0] = zib_pack_set;
    r.init_routine = kurvo_pack_init;
    r.clean_routine = kurvo_pack_clean;
}

void kurvo_pack_init(int id, bool &error) {
    kurvo_message_set_id(id);
    // The graphics library, with the plotting library's page and top
    // directory; its errors are trapped and tested after each call.
    orbu_message_set_id(id);
    gtinit(30.0f, 21.0f, 6, 0, "<KURVO", nullptr, error);
    gterflag(true);
    // The command languages and the default window come with the plotting
    // library's kernel; with windows hidden no window opens here.
}

void kurvo_pack_clean(bool & /*error*/) { exit_clear(); }
