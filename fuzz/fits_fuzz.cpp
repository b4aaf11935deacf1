// Fuzz target: the FITS header and data reader. Each input is a whole FITS
// file: its first HDU is converted to the image format (image or UVFITS, as
// its header says), whole or as a sub-cube, or its HDUs are listed.
#include <cstdint>
#include <filesystem>

#include "fuzz_support.h"
#include "imageio/fits/fits_data.h"
#include "imageio/fits/fits_hdu.h"
#include "imageio/fits/fits_records.h"
#include "imageio/fits/fits_to_image.h"
#include "imageio/fits/fitsdef.h"
#include "imageio/slots/qio_image.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    karven_fuzz_setup("fits");
    return 0;
}

namespace {
void reset() {
    qfits_records_reset_for_tests();
    qfits_data_reset_for_tests();
    qio_fitsdef_reset_for_tests();
    karven_fuzz_release_images();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string file = karven_fuzz_file("input.fits", data, size);
    const std::string out = file + ".qdf";
    // One reading per input, chosen by its last byte (padding, 0, in most
    // files): the conversion of the whole first HDU, the HDU listing, or the
    // conversion of a sub-cube.
    const int mode = size > 0 ? data[size - 1] % 3 : 0;
    bool error = false;
    if (mode == 0)
        fits_vorlan_sub("!" + file, out, "", {}, {}, 1, false, error, qfits_getnosymbol);
    else if (mode == 1)
        qfits_list_hdus("!" + file, error);
    else
        fits_vorlan_sub("!" + file, out, "STANDARD", {2, 1, 1, 1, 1, 1, 1}, {3, 2, 0, 0, 0, 0, 0}, 1,
                        false, error, qfits_getnosymbol);
    reset();
    std::error_code ec;
    std::filesystem::remove(out, ec);
    return 0;
}
