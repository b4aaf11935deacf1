#pragma once
// Incarnation: a descriptor of a wanted type (the same one, or a converted
// scratch copy), one-value scratch descriptors, and copy-back of a changed
// scratch copy of a sub-array into its variable.
#include <cstdint>
#include <string_view>

#include "interpreter/variables/descriptor.h"

void zib_incarnate_desc(int type, const zib_vardesc &source, zib_vardesc &result, bool &error);
void zib_incarnate_i4(std::int32_t value, zib_vardesc &desc, bool &error);
void zib_incarnate_i8(std::int64_t value, zib_vardesc &desc, bool &error);
void zib_incarnate_r8(double value, zib_vardesc &desc, bool &error);
void zib_incarnate_ch(std::string_view text, zib_vardesc &desc, bool &error);

bool zib_notsamedesc(const zib_vardesc &a, const zib_vardesc &b);

// nsub and first/last: the subscript group of the reference the scratch copy
// was made for; name: the reference text, for messages.
void copy_back(const zib_vardesc &scratch, const zib_vardesc &permanent, int nsub,
               const std::int64_t first[zib_maxdims], const std::int64_t last[zib_maxdims],
               std::string_view name, bool &error);
void plunge_array(const void *source, int source_ndim, const std::int64_t source_dims[zib_maxdims],
                  const std::int64_t first[zib_maxdims], std::int64_t element_bytes, void *target,
                  int target_ndim, const std::int64_t target_dims[zib_maxdims], bool &error);
