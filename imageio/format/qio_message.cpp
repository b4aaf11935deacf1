#include "imageio/format/qio_message.h"

#include <cstdio>
#include <string>

#include "system/message.h"

qio_message_private_t qio_message_private;

namespace {
qio_message_sink test_sink = nullptr;
}

void qio_message_set_sink_for_tests(qio_message_sink sink) { test_sink = sink; }

void qio_message(int kind, std::string_view routine, std::string_view text) {
    if (test_sink) {
        test_sink(kind, routine, text);
        return;
    }
    qmessage_write(qio_message_private.qio_message_id, kind, routine, text);
}

void qio_message_set_id(int id) {
    qio_message_private.qio_message_id = id;
    char num[16];
    std::snprintf(num, sizeof num, "%3d", id);
    qio_message(seve.d, "qio_message_set_id", std::string("Now use id #") + num);
}
