#pragma once
// Readable views of a header for people, on standard output: the compact
// summary and the field-by-field dump.
#include "imageio/header/vorlan_header.h"

void qdf_print_header(const vorlan_header &h);
void qio_dump_header(const vorlan_header &h);
