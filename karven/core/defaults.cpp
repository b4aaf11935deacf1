#include "karven/core/defaults.h"

#include "karven/core/message.h"
#include "karven/core/records.h"

void misetlun() {
    karven_message.lunmes = 2;
    karven_lun.lunin = 4;
    karven_lun.lunin2 = 8;
    karven_lun.lunou = 9;
    karven_lun.luncol = 10;
    karven_lun.lastlun = 11;
    karven_lun.maxlun = 60;
}

void misetstart() {}

const bool karven_defaults_built = false;

void misetdef(bool &error) {
    mimessage3("misetdef: not available in this build");
    error = true;
}
