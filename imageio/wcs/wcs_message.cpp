#include "imageio/wcs/wcs_message.h"

#include <cstdio>
#include <string>

#include "system/message.h"

qwcs_message_private_record qwcs_message_private;

void qwcs_message(int kind, std::string_view routine, std::string_view text)
{
    qmessage_write(qwcs_message_private.qwcs_message_id, kind, routine, text);
}

void qwcs_message_set_id(int id)
{
    qwcs_message_private.qwcs_message_id = id;
    // The id in three columns, stars when it does not fit.
    char field[16];
    std::snprintf(field, sizeof field, "%3d", id);
    std::string number = field;
    if (number.size() > 3)
        number = "***";
    qwcs_message(seve.d, "qwcs_message_set_id", "Now use id #" + number);
}
