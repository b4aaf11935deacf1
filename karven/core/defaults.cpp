#include "karven/core/defaults.h"

#include "karven/core/message.h"
#include "karven/core/records.h"

void misetlun() {
    karven_message.lunmes = 2;
    karven_lun.lunin = 4;
    karven_lun.lunin2 = 8;
    karven_lun.lunou = 9;
    karven_lun.luncol = 10;
    karven_lun.lunlast = 11;
    karven_lun.lunmax = 60;
}

// The defaults belong to the SET/SHOW area; until it is built this body
// reports that they are missing and fails.
const bool karven_defaults_built = false;

void misetdef(bool &error) {
    mimessage3("misetdef: not available in this build");
    error = true;
}
