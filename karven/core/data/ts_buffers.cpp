#include "karven/core/data/ts_buffers.h"

#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "karven/core/message.h"

using D = karven_dasts_t;

const karven_ts_quantity karven_ts_s8{&D::dastss8, &D::dastss8n, &D::tss8, &D::tss8n, &D::dims, &D::dimsn};
const karven_ts_quantity karven_ts_x8{&D::dastsx8, &D::dastsx8n, &D::tsx8, &D::tsx8n, &D::dimx, &D::dimxn};
const karven_ts_quantity karven_ts_y8{&D::dastsy8, &D::dastsy8n, &D::tsy8, &D::tsy8n, &D::dimy, &D::dimyn};
const karven_ts_quantity karven_ts_st8{&D::dastsst8, &D::dastsst8n, &D::tsst8,
                                       &D::tsst8n,   &D::dimst,     &D::dimstn};
const karven_ts_quantity karven_ts_az8{&D::dastsaz8, &D::dastsaz8n, &D::tsaz8,
                                       &D::tsaz8n,   &D::dimaz,     &D::dimazn};
const karven_ts_quantity karven_ts_el8{&D::dastsel8, &D::dastsel8n, &D::tsel8,
                                       &D::tsel8n,   &D::dimel,     &D::dimeln};
const karven_ts_quantity karven_ts_mjd8{&D::dastsmjd8, &D::dastsmjd8n, &D::tsmjd8,
                                        nullptr,       &D::dimmjd,     nullptr};

void karven_ts_release(const karven_ts_quantity &q) {
    auto &d = karven_dasts;
    d.*q.pointer = {};
    if (q.pointer_n != nullptr) d.*q.pointer_n = {};
    std::vector<double>().swap(d.*q.storage);
    std::vector<double>().swap(d.*q.storage_n);
    d.*q.length = 0;
    if (q.length_n != nullptr) d.*q.length_n = 0;
}

void karven_ts_allocate(const karven_ts_quantity &q, std::string_view tag, int indent,
                        std::string_view failure, bool mes_only, std::int64_t head, std::int64_t count,
                        int &error) {
    auto &d = karven_dasts;
    const std::int64_t total = head + count;
    if (total <= 0 || total > std::numeric_limits<std::int32_t>::max()) {
        mimessage3(std::string(tag) + ": Can't allocate negative or 0 memory !");
        const std::string line = std::string(static_cast<std::size_t>(indent), ' ') + "Requested dimension " +
                                 std::to_string(total);
        if (mes_only)
            mimessage_mes(line);
        else
            mimessage3(line);
        karven_ts_release(q);
        error = 1;
        return;
    }
    if (total == d.*q.length) return;
    karven_ts_release(q);
    try {
        (d.*q.storage).resize(static_cast<std::size_t>(total));
    } catch (const std::bad_alloc &) {
        mimessage3(std::string(tag) + ": " + std::string(failure));
        d.*q.length = 0;
        error = 1;
        return;
    } catch (const std::length_error &) {
        mimessage3(std::string(tag) + ": " + std::string(failure));
        d.*q.length = 0;
        error = 1;
        return;
    }
    d.*q.length = static_cast<std::int32_t>(total);
    error = 0;
    d.*q.pointer = std::span<double>(d.*q.storage);
}

void midealloctss4() {
    auto &d = karven_dasts;
    d.tss4 = {};
    d.tss4n = {};
    std::vector<float>().swap(d.dastss4);
    std::vector<float>().swap(d.dastss4n);
    d.dims4 = 0;
    d.dims4n = 0;
}

void mialloctss8(std::int64_t lhead, std::int64_t ndata, int &error) {
    midealloctss4();
    karven_ts_allocate(karven_ts_s8, "allocTSs8", 10, "Can't get memory for S", false, lhead, ndata, error);
}

void midealloctss8() {
    karven_ts_release(karven_ts_s8);
}
void midealloctsx8() {
    karven_ts_release(karven_ts_x8);
}
void midealloctsy8() {
    karven_ts_release(karven_ts_y8);
}
void midealloctsst8() {
    karven_ts_release(karven_ts_st8);
}
void midealloctsaz8() {
    karven_ts_release(karven_ts_az8);
}
void midealloctsel8() {
    karven_ts_release(karven_ts_el8);
}
