#include "system/math/message.h"

#include <cstdio>
#include <string>

#include "system/message.h"

qmath_message_private_record qmath_message_private;

namespace {
qmath_message_observer observer_hook = nullptr;
}

void qmath_message_set_observer(qmath_message_observer observer) { observer_hook = observer; }

void qmath_message(int kind, std::string_view routine, std::string_view text) {
    if (observer_hook)
        observer_hook(kind, routine, text);
    qmessage_write(qmath_message_private.qmath_message_id, kind, routine, text);
}

void qmath_message_set_id(int32_t id) {
    qmath_message_private.qmath_message_id = id;
    char buf[32];
    std::snprintf(buf, sizeof buf, "Now use id #%3d", id);
    qmath_message(seve.d, "qmath_message_set_id", buf);
}
