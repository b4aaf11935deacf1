#include "imageio/fits/qfits_message.h"

#include <cstdio>
#include <string>

#include "system/message.h"

namespace {
int qfits_message_id = 0;
}

void qfits_message(int kind, std::string_view routine, std::string_view text) {
    qmessage_write(qfits_message_id, kind, routine, text);
}

void qfits_message_set_id(int id) {
    qfits_message_id = id;
    char num[16];
    std::snprintf(num, sizeof num, "%3d", id);
    qfits_message(seve.d, "qfits_message_set_id", std::string("Now use id #") + num);
}
