#include "karven/core/data/ts_buffers.h"

using D = karven_dasts_t;

const karven_ts_quantity karven_ts_s8{&D::dastss8, &D::dastss8n, &D::tss8, &D::tss8n, &D::dims, &D::dimsn};
const karven_ts_quantity karven_ts_x8{&D::dastsx8, &D::dastsx8n, &D::tsx8, &D::tsx8n, &D::dimx, &D::dimxn};
const karven_ts_quantity karven_ts_y8{&D::dastsy8, &D::dastsy8n, &D::tsy8, &D::tsy8n, &D::dimy, &D::dimyn};
const karven_ts_quantity karven_ts_w8{&D::dastsw8, &D::dastsw8n, &D::tsw8, &D::tsw8n, &D::dimw, &D::dimwn};
const karven_ts_quantity karven_ts_st8{&D::dastsst8, &D::dastsst8n, &D::tsst8, &D::tsst8n, &D::dimst, &D::dimstn};
const karven_ts_quantity karven_ts_az8{&D::dastsaz8, &D::dastsaz8n, &D::tsaz8, &D::tsaz8n, &D::dimaz, &D::dimazn};
const karven_ts_quantity karven_ts_el8{&D::dastsel8, &D::dastsel8n, &D::tsel8, &D::tsel8n, &D::dimel, &D::dimeln};
const karven_ts_quantity karven_ts_mjd8{&D::dastsmjd8, &D::dastsmjd8n, &D::tsmjd8, nullptr, &D::dimmjd, nullptr};

void karven_ts_release(const karven_ts_quantity &q) { karven_quantity_release(karven_dasts, q); }

void karven_ts_allocate(const karven_ts_quantity &q, std::string_view tag, int indent, std::string_view failure,
                        bool mes_only, std::int64_t head, std::int64_t count, int &error) {
    karven_quantity_allocate(karven_dasts, q, tag, indent, failure, mes_only, head, count, error, [&q] {
        karven_ts_release(q);
        return true;
    });
}

void midealloctss4() {
    static constexpr karven_quantity<D, float> s4{&D::dastss4, &D::dastss4n, &D::tss4, &D::tss4n, &D::dims4, &D::dims4n};
    karven_quantity_release(karven_dasts, s4);
}

void mialloctss8(std::int64_t lhead, std::int64_t ndata, int &error) {
    midealloctss4();
    karven_ts_allocate(karven_ts_s8, "allocTSs8", 10, "Can't get memory for S", false, lhead, ndata, error);
}

void midealloctss8() { karven_ts_release(karven_ts_s8); }
void midealloctsx8() { karven_ts_release(karven_ts_x8); }
void midealloctsy8() { karven_ts_release(karven_ts_y8); }
void midealloctsw8() { karven_ts_release(karven_ts_w8); }
void midealloctsst8() { karven_ts_release(karven_ts_st8); }
void midealloctsaz8() { karven_ts_release(karven_ts_az8); }
void midealloctsel8() { karven_ts_release(karven_ts_el8); }
