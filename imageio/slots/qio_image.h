#pragma once
// Settings of the image-slot module: the number of starting (header) blocks
// given to new files and the pre-allocation switch, and the slot queries.
// The slot tables themselves come with the image-slot operations.
#include <string_view>

inline constexpr int qio_max_image_slots = 30;

struct qio_image_t {
    int startbl = 2;           // starting blocks of the next slot taken (1..10)
    bool pre_allocate = false; // write new and extended files to full size at once
    int status[qio_max_image_slots + 1]{}; // per slot: 0 empty, 1 read-only, 2 allocated, 3 writable
};
extern qio_image_t qio_image;
void qio_image_reset_for_tests();

void qdf_stbl(int n, bool &error);
int qdf_stbl_get();
int qdf_stis(int slot);
void qio_lsis(std::string_view prompt, bool &error);
void qdf_prealloc(bool flag);
