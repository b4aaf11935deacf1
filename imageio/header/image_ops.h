#pragma once
// Header- and image-level operations: what tasks and the interpreter call
// with a header record. A record is bound to an image slot (its slot field)
// from the operation that reads, creates or opens its file until
// qdf_close_image.
#include <optional>
#include <string>
#include <string_view>

#include "imageio/header/vorlan_header.h"

// Header operations.
void qdf_read_header(vorlan_header &h, bool &error, std::optional<int> rank = std::nullopt);
void qio_read_header(vorlan_header &h, int slot, bool &error);
void qio_write_header(const vorlan_header &h, int slot, bool &error);
void qdf_update_header(vorlan_header &h, bool &error);
void qdf_geih(int slot, vorlan_header *&address, bool &error);
void qdf_flih(int slot, bool writeable_only, bool &error);

// Image operations.
void qdf_open_image(vorlan_header &h, bool &error);
void qdf_create_image(vorlan_header &h, bool &error);
void qdf_write_image(vorlan_header &h, void *data, bool &error);
void qdf_update_image(vorlan_header &h, void *data, bool &error);
void qdf_close_image(vorlan_header &h, bool &error);
void qdf_extend_image(vorlan_header &h, std::int64_t last, bool &error);
void qdf_compare_shape(const vorlan_header &first, const vorlan_header &second, bool &same);

// Data of a bound record: the sub-cube blc..trc (zeros: whole axes) between
// the file and a caller's array in format form.
void qdf_read_data(vorlan_header &h, void *array, bool &error);
void qdf_write_data(vorlan_header &h, void *array, bool &error);
// Opens name (ext added when it has none), reads its header and, unless data
// is false, all data into the record's owned array of the rank in use.
void qdf_read_vorlan(vorlan_header &h, std::string_view name, std::string_view ext, bool &error,
                     std::optional<int> rank = std::nullopt, bool data = true);
