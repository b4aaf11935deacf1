// The program's package: it depends on the interpreter, the plotting
// library and the astronomy package.
#include "karven/core/package.h"

#include "astronomy/package.h"
#include "interpreter/core/setup.h"
#include "interpreter/master/master.h"
#include "karven/core/startup.h"
#include "plotting/package.h"

void karven_pack_set(qpack_record &r) {
    r.name = "olvu";
    r.extension = ".olvu";
    r.depend[0] = zib_pack_set;
    r.depend[1] = kurvo_pack_set;
    r.depend[2] = stelo_pack_set;
    r.init_routine = karven_pack_init;
    r.clean_routine = karven_pack_clean;
}

void karven_pack_init(int /*id*/, bool &error) {
    qmaster_set_hide_welcome();
    karven_start(error);
    karven_init(error);
}

void karven_pack_clean(bool & /*error*/) {}
