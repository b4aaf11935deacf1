// The plotting library's package.
#include "plotting/package.h"

#include <cstdio>

#include "graphics/commands/orbul.h"
#include "graphics/message.h"
#include "interpreter/core/setup.h"
#include "interpreter/master/master.h"
#include "plotting/kernel/interface.h"
#include "plotting/kernel/language.h"
#include "system/message.h"

namespace {
int kurvo_id = 0;  // the library's message facility id
}

void kurvo_message_set_id(int id) {
    kurvo_id = id;
    char text[32];
    std::snprintf(text, sizeof text, "Now use id %3d", id);
    kurvo_message(seve.d, "kurvo_message_set_id", text);
}

void kurvo_message(int severity, std::string_view routine, std::string_view text) {
    qmessage_write(kurvo_id, severity, routine, text);
}

void kurvo_pack_set(qpack_record &r) {
    r.name = "kurvo";
    r.extension = ".kurvo";
    r.depend[0] = zib_pack_set;
    r.init_routine = kurvo_pack_init;
    r.clean_routine = kurvo_pack_clean;
}

void kurvo_pack_init(int id, bool &error) {
    orbu_message_set_id(id);
    kurvo_message_set_id(id);
    load_kurvo("INTERACTIVE");
    load_kurvo("INTERACTIVE KURVO3");
    if (qmaster_hide_gui()) return;
    gr_exec("DEVICE IMAGE WHITE");
    error = gr_error();
}

void kurvo_pack_clean(bool & /*error*/) {
    exit_kurvo();
    exit_clear();
}
