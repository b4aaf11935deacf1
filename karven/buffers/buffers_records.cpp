#include "karven/buffers/buffers_records.h"

#include <memory>
#include <new>

constinit karven_jhk_t karven_jhk;
constinit karven_subar_t karven_subar;
constinit karven_wobuf_t karven_wobuf;
constinit karven_storetake_t karven_storetake;
constinit karven_user_buffer_t karven_user_buffer;

void karven_buffers_records_clear() {
    karven_record_clear(karven_jhk);
    karven_record_clear(karven_subar);
    karven_record_clear(karven_wobuf);
    karven_record_clear(karven_storetake);
    karven_record_clear(karven_user_buffer);
}
