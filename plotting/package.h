#pragma once
// The plotting library's package record and its init and clean routines.
struct qpack_record;

void kurvo_pack_set(qpack_record &record);
void kurvo_pack_init(int id, bool &error);
void kurvo_pack_clean(bool &error);
// Message routine of the plotting library (its package id is set by kurvo_pack_init).
void kurvo_message_set_id(int id);
