#pragma once
// Conversions between the header record and the in-memory images of the two
// on-disk header versions, and the UV set-up (data columns, leading and
// trailing columns, header blocks, channel-frequency lists).
#include "imageio/format/header_v1.h"
#include "imageio/format/header_v2.h"
#include "imageio/header/vorlan_header.h"

void qio_hd64_to_vorlan_v2(const qio_hd64 &image, vorlan_header &h, bool &error);
void qio_vorlan_v2_to_hd64(vorlan_header &h, qio_hd64 &image, bool &error);
void qio_hd32_to_vorlan_v2(const qio_hd32 &image, vorlan_header &h);
void qio_vorlan_v2_to_hd32(const vorlan_header &h, qio_hd32 &image);

// Work on a version-2 image or on the sub-record of a header alike.
void qio_setuv(vorlan_vrl &v, bool &error);
void qio_setuv_freq(vorlan_vrl &v, bool &error);

// Texts between the record and the 12 bytes of a file.
qio_text12 qio_to_text12(std::string_view s);
std::string qio_from_text12(const qio_text12 &t);
