#pragma once
// Gridded data ("RG": maps, cubes and scans placed on a regular grid). Per quantity two
// storages (the second one written with an n), the pointer to the storage in use, the pointer
// to a new copy, and their lengths. Pointers are non-owning views; lengths count elements.
#include "karven/core/record_types.h"

struct karven_dasrg_t {
    karven_storage<double> dasrgs8{};
    karven_storage<double> dasrgs8n{};
    std::span<double> rgs8{};
    std::span<double> rgs8n{};
    std::int32_t dimrg{};
    std::int32_t dimrgn{};
    karven_storage<float> dasrgs4{};
    karven_storage<float> dasrgs4n{};
    std::span<float> rgs4{};
    std::span<float> rgs4n{};
    std::int32_t dimrg4{};
    std::int32_t dimrg4n{};
    karven_storage<double> dasrgx8{};
    karven_storage<double> dasrgx8n{};
    std::span<double> rgx8{};
    std::span<double> rgx8n{};
    std::int32_t dimrgx{};
    std::int32_t dimrgxn{};
    karven_storage<double> dasrgy8{};
    karven_storage<double> dasrgy8n{};
    std::span<double> rgy8{};
    std::span<double> rgy8n{};
    std::int32_t dimrgy{};
    std::int32_t dimrgyn{};
    karven_storage<double> dasrgw8{};
    karven_storage<double> dasrgw8n{};
    std::span<double> rgw8{};
    std::span<double> rgw8n{};
    std::int32_t dimrgw{};
    std::int32_t dimrgwn{};
    karven_storage<double> dasrgst8{};
    karven_storage<double> dasrgst8n{};
    std::span<double> rgst8{};
    std::span<double> rgst8n{};
    std::int32_t dimrgst{};
    std::int32_t dimrgstn{};
    karven_storage<double> dasrgaz8{};
    karven_storage<double> dasrgaz8n{};
    std::span<double> rgaz8{};
    std::span<double> rgaz8n{};
    std::int32_t dimrgaz{};
    std::int32_t dimrgazn{};
    karven_storage<double> dasrgel8{};
    karven_storage<double> dasrgel8n{};
    std::span<double> rgel8{};
    std::span<double> rgel8n{};
    std::int32_t dimrgel{};
    std::int32_t dimrgeln{};
    karven_storage<double> dasrgmjd8{};
    karven_storage<double> dasrgmjd8n{};
    std::span<double> rgmjd8{};
    std::span<double> rgmjd8n{};
    std::int32_t dimrgmjd{};
    std::int32_t dimrgmjdn{};
    std::int32_t nx{};  // columns of the grid
    std::int32_t ny{};  // rows
    std::int32_t nz{};  // planes
    std::int32_t np{};  // values per plane, nx * ny
    std::int32_t nprp{};  // values per receiver pixel, nz * np
    std::int32_t npt{};  // values of all receiver pixels
    zib_logical pointstogrs{};  // the gridded signals in use are the grid work array itself
};
extern karven_dasrg_t karven_dasrg;
