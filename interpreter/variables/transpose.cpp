// TRANSPOSE on variables through the block form of the maths library; the
// file half hands over to the image library.
#include "interpreter/variables/transpose.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "imageio/data/transpose.h"
#include "interpreter/core/arguments.h"
#include "interpreter/variables/internal.h"
#include "interpreter/variables/references.h"
#include "system/math/transpose.h"
#include "system/message.h"

namespace {

void transpose_error(std::string_view text, bool &error) {
    var_message(seve.e, "TRANSPOSE", text);
    error = true;
}

} // namespace

void get_dims(const zib_vardesc &desc, std::int64_t extents[zib_maxdims]) {
    for (int k = 0; k < zib_maxdims; ++k) extents[k] = desc.dims[k] > 1 ? desc.dims[k] : 1;
}

void var_transpose(const zib_vardesc &input, const zib_vardesc &output, std::string_view code, bool &error) {
    if (input.type != output.type) return transpose_error("Variable type mismatch", error);
    std::int32_t order[zib_maxdims] = {};
    transpose_getorder(code, order, zib_maxdims, error);
    if (error) return;
    for (int k = 0; k < input.ndim && k < zib_maxdims; ++k)
        if (order[k] == 0) order[k] = k + 1;
    std::int64_t in_dims[zib_maxdims], out_dims[zib_maxdims];
    get_dims(input, in_dims);
    get_dims(output, out_dims);
    bool same = input.ndim == output.ndim;
    for (int k = 0; same && k < zib_maxdims; ++k) {
        const int axis = order[k] > 0 ? order[k] - 1 : k;
        same = in_dims[axis] == out_dims[k];
    }
    if (!same) return transpose_error("Dimension mismatch", error);
    std::int64_t blocks[5];
    transpose_getblock(in_dims, zib_maxdims, code, blocks, error);
    if (error) return;
    int width = 0;
    switch (input.type) {
    case zib_type_real:
    case zib_type_inte:
    case zib_type_logi: width = 4; break;
    case zib_type_dble:
    case zib_type_long:
    case zib_type_cplx: width = 8; break;
    default: return transpose_error("Unsupported data kind", error);
    }
    const std::int64_t items = blocks[0] * blocks[1] * blocks[2] * blocks[3] * blocks[4];
    const std::size_t bytes = static_cast<std::size_t>(items) * static_cast<std::size_t>(width);
    const char *in = static_cast<const char *>(input.addr);
    char *out = static_cast<char *>(output.addr);
    if (blocks[1] * blocks[2] == 1 || blocks[2] * blocks[3] == 1) {
        std::memmove(out, in, bytes);
    } else {
        // The kernels read the input after writing the output: an input that
        // shares memory with the output is read from a copy.
        std::vector<std::uint64_t> copy;
        if (in < out + bytes && out < in + bytes) {
            try {
                copy.resize((bytes + 7) / 8);
            } catch (const std::bad_alloc &) {
                return transpose_error("Memory allocation failure", error);
            }
            std::memcpy(copy.data(), in, bytes);
            in = reinterpret_cast<const char *>(copy.data());
        }
        if (width == 4) trans4all(out, in, blocks[0], blocks[1], blocks[2], blocks[3], blocks[4]);
        else trans8all(out, in, blocks[0], blocks[1], blocks[2], blocks[3], blocks[4]);
    }
    if (input.header_addr && output.header_addr)
        qdf_transpose_header(*static_cast<const vorlan_header *>(input.header_addr),
                             *static_cast<vorlan_header *>(output.header_addr), code, error);
}

void zib_transpose_files(std::string_view input, std::string_view output, std::string_view code, bool &error) {
    // The work space of the image library's transposition (256 unless the
    // logical name SPACE_VORLAN gives another integer).
    std::int32_t space = 256;
    if (zib_getlog_i4("SPACE_VORLAN", space) != 0) space = 256;
    qdf_transpose(output, input, code, space, error);
}

void zib_transpose(std::string_view line, bool &error) {
    std::string code, output, input;
    int length = 0;
    zib_ke(line, 0, 3, code, 7, length, true, error);
    if (error) return;
    code.resize(static_cast<std::size_t>(length));
    zib_ch(line, 0, 2, output, 256, length, true, error);
    if (error) return;
    output.resize(static_cast<std::size_t>(length));
    zib_ch(line, 0, 1, input, 256, length, true, error);
    if (error) return;
    input.resize(static_cast<std::size_t>(length));
    zib_vardesc in;
    bool found = false;
    zib_descriptor(input, in, found);
    if (!found) return zib_transpose_files(input, output, code, error);
    zib_vardesc out;
    bool out_found = false;
    zib_descriptor(output, out, out_found);
    if (out_found) var_transpose(in, out, code, error);
    else transpose_error("Input and Output are not variables", error);
    zib_volatile(in);
    zib_volatile(out);
}
