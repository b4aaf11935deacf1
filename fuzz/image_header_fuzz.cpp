// Fuzz target: the image-format header reader. Each input is a whole file:
// its header is read, checked and printed, its data mapped and read, and the
// file's header written back to it (a FITS input goes through the automatic
// conversion).
#include <cstdint>
#include <filesystem>

#include "fuzz_support.h"
#include "imageio/header/image_ops.h"
#include "imageio/header/print.h"
#include "imageio/slots/qio_image.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    karven_fuzz_setup("image_header");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string file = karven_fuzz_file("input.qdf", data, size);
    bool error = false;
    {
        vorlan_header h;
        vorlan_null(h);
        qdf_read_vorlan(h, file, ".qdf", error);
        if (!error) qdf_print_header(h);
        bool e = false;
        qdf_close_image(h, e);
    }
    {
        // Mapped whole through a memory slot, as image variables are.
        vorlan_header h;
        vorlan_null(h);
        h.file = file;
        h.read_only = false;
        error = false;
        qdf_read_header(h, error);
        if (!error) {
            int ms = 0;
            void *address = nullptr;
            const qio_dims7 whole{};
            bool e = false;
            qio_gems(ms, h.slot, whole, whole, address, h.vrl.form, e);
            if (!e) qio_frms(ms, e);
            qdf_update_header(h, e);
        }
        bool e = false;
        qdf_close_image(h, e);
    }
    karven_fuzz_release_images();
    std::error_code ec;
    std::filesystem::remove(file + ".qdf", ec);
    return 0;
}
