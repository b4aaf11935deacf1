#pragma once
// The camera-specific readers of an OMBFITS raw scan: the frontend and
// backend columns and the two loaders of the backend-data table.
#include <cstdint>
#include <functional>
#include <span>

// The frontend row (array number, receiver name, rest frequency); the unit on the table.
void mcreaombfitsfptova(int hdu, int &status);
// The backend columns, one row per receiver pixel; the used pixels.
void mcreaombfitsbptova(int hdu, int &status);
// The backend-data table: read-outs, time stamps and signals of all phases.
void mcreaombfitsstova(int first_element, std::int32_t integer_null, double real_null, int hdu, int &status);
// The same for one phase, into the signal array.
void mcreaombfitsstovai(std::span<double> signal, int first_element, std::int32_t integer_null,
                        double real_null, int hdu, int &status);

// Until these readers are built, tests stand in for them and fill the fields
// the readers would fill.
struct karven_kid_readers_for_tests {
    std::function<void(int hdu, int &status)> frontend, backend;
    std::function<void(int hdu, int &status)> data;
};
extern karven_kid_readers_for_tests karven_kid_readers_test;
