#pragma once
// Time-series data ("TS": samples in time order as read from a scan), with the same storages,
// pointers and lengths as the gridded data; the dates have one storage pair but only one
// pointer and length.
#include "karven/core/record_types.h"

struct karven_dasts_t {
    karven_storage<double> dastss8{};
    karven_storage<double> dastss8n{};
    std::span<double> tss8{};
    std::span<double> tss8n{};
    std::int32_t dims{};
    std::int32_t dimsn{};
    karven_storage<float> dastss4{};
    karven_storage<float> dastss4n{};
    std::span<float> tss4{};
    std::span<float> tss4n{};
    std::int32_t dims4{};
    std::int32_t dims4n{};
    karven_storage<double> dastsx8{};
    karven_storage<double> dastsx8n{};
    std::span<double> tsx8{};
    std::span<double> tsx8n{};
    std::int32_t dimx{};
    std::int32_t dimxn{};
    karven_storage<double> dastsy8{};
    karven_storage<double> dastsy8n{};
    std::span<double> tsy8{};
    std::span<double> tsy8n{};
    std::int32_t dimy{};
    std::int32_t dimyn{};
    karven_storage<double> dastsw8{};
    karven_storage<double> dastsw8n{};
    std::span<double> tsw8{};
    std::span<double> tsw8n{};
    std::int32_t dimw{};
    std::int32_t dimwn{};
    karven_storage<double> dastsst8{};
    karven_storage<double> dastsst8n{};
    std::span<double> tsst8{};
    std::span<double> tsst8n{};
    std::int32_t dimst{};
    std::int32_t dimstn{};
    karven_storage<double> dastsaz8{};
    karven_storage<double> dastsaz8n{};
    std::span<double> tsaz8{};
    std::span<double> tsaz8n{};
    std::int32_t dimaz{};
    std::int32_t dimazn{};
    karven_storage<double> dastsel8{};
    karven_storage<double> dastsel8n{};
    std::span<double> tsel8{};
    std::span<double> tsel8n{};
    std::int32_t dimel{};
    std::int32_t dimeln{};
    karven_storage<double> dastsmjd8{};
    karven_storage<double> dastsmjd8n{};
    std::span<double> tsmjd8{};
    std::int32_t dimmjd{};
    std::int32_t nxy{};  // samples per plane and receiver pixel
    std::int32_t nxyrp{};  // values per receiver pixel
    std::int32_t nxyt{};  // values of all receiver pixels
    std::int32_t nmjd{};  // time stamps of the scan in use
    std::int32_t nmjdorig{};  // rows of the backend table of the raw scan
};
extern karven_dasts_t karven_dasts;
