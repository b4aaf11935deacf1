// The graphics library's messages and its error condition.
#include "graphics/message.h"

#include <cstdio>
#include <string>

#include "graphics/tree/tree.h"
#include "system/message.h"
#include "system/sysio.h"
#include "terminal/message.h"

namespace {
int orbu_id = 0;
}

void orbu_message(int severity, std::string_view routine, std::string_view text) {
    qmessage_write(orbu_id, severity, routine, text);
}

void orbu_message_set_id(int id) {
    orbu_id = id;
    orbu_c_message_set_id(id);
    char text[32];
    std::snprintf(text, sizeof text, "Now use id #%3d", id);
    orbu_message(seve.d, "orbu_message_set_id", text);
}

void gtx_err() {
    orbu_graphic.error_condition = true;
    if (!orbu_graphic.erflag) {
        orbu_message(seve.f, "ORBUVX", "Error not trapped");
        sysexi(44);
    }
}

void gterflag(bool trap) {
    orbu_graphic.erflag = trap;
    orbu_graphic.error_condition = false;
}

bool gterrtst() {
    if (!orbu_graphic.error_condition) return false;
    orbu_graphic.error_condition = false;
    return true;
}

bool orbu_strict() { return static_cast<bool>(orbu_graphic.strict2011); }
int orbu_strict_severity() { return orbu_strict() ? seve.e : seve.w; }
