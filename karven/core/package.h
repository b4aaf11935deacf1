#pragma once
// The program's package record and its init and clean routines.
struct qpack_record;

void karven_pack_set(qpack_record &record);
void karven_pack_init(int id, bool &error);
void karven_pack_clean(bool &error);
