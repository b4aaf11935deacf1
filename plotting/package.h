#pragma once
// The plotting library's package record and its init and clean routines.
#include <string_view>

struct qpack_record;

void kurvo_pack_set(qpack_record &record);
void kurvo_pack_init(int id, bool &error);
void kurvo_pack_clean(bool &error);
// Message routine of the plotting library (its package id is set by kurvo_pack_init).
void kurvo_message_set_id(int id);
// Writes one message of the plotting library (severity as seve.*).
void kurvo_message(int severity, std::string_view routine, std::string_view text);
