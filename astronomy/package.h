#pragma once
#include <string_view>

// The astronomy package's record and its init and clean routines.
struct qpack_record;

void stelo_pack_set(qpack_record &record);
void stelo_pack_init(int id, bool &error);
void stelo_pack_clean(bool &error);
// Stores the package identifier that every message of the package carries.
void stelo_message_set_id(int id);
// Reports under the astronomy package's identity.
void stelo_message(int kind, std::string_view routine, std::string_view text);
