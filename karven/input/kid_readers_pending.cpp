// The camera's column readers and loaders are not built yet: these bodies
// report themselves and fail (a test may stand in for them); the camera
// area's work replaces them.
#include "karven/core/handlers.h"
#include "karven/input/kid_readers.h"

karven_kid_readers_for_tests karven_kid_readers_test;

void mcreaombfitsfptova(int hdu, int &status) {
    if (karven_kid_readers_test.frontend) return karven_kid_readers_test.frontend(hdu, status);
    karven_pending("mcreaombfitsfptova");
    status = 1;
}

void mcreaombfitsbptova(int hdu, int &status) {
    if (karven_kid_readers_test.backend) return karven_kid_readers_test.backend(hdu, status);
    karven_pending("mcreaombfitsbptova");
    status = 1;
}

void mcreaombfitsstova(int, std::int32_t, double, int hdu, int &status) {
    if (karven_kid_readers_test.data) return karven_kid_readers_test.data(hdu, status);
    karven_pending("mcreaombfitsstova");
    status = 1;
}

void mcreaombfitsstovai(std::span<double>, int, std::int32_t, double, int hdu, int &status) {
    if (karven_kid_readers_test.data) return karven_kid_readers_test.data(hdu, status);
    karven_pending("mcreaombfitsstovai");
    status = 1;
}
