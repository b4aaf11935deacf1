// Fuzz target: the FITS header and data reader. Each input is a whole FITS
// file: its HDUs are listed, then its first HDU is converted to the image
// format (image or UVFITS, as its header says), whole and as a sub-cube.
#include <cstdint>
#include <filesystem>

#include "fuzz_support.h"
#include "imageio/fits/fits_data.h"
#include "imageio/fits/fits_hdu.h"
#include "imageio/fits/fits_records.h"
#include "imageio/fits/fits_to_image.h"
#include "imageio/fits/fitsdef.h"
#include "imageio/slots/qio_image.h"
#include "system/lun.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    karven_fuzz_setup("fits");
    return 0;
}

namespace {
void reset() {
    qfits_records_reset_for_tests();
    qfits_data_reset_for_tests();
    qio_fitsdef_reset_for_tests();
    qio_image_reset_for_tests();
    zib_lun_reset_for_tests();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string file = karven_fuzz_file("input.fits", data, size);
    const std::string out = file + ".qdf";
    bool error = false;
    qfits_list_hdus("!" + file, error);
    reset();
    error = false;
    fits_vorlan_sub("!" + file, out, "", {}, {}, 1, false, error, qfits_getnosymbol);
    reset();
    std::error_code ec;
    std::filesystem::remove(out, ec);
    error = false;
    fits_vorlan_sub("!" + file, out, "STANDARD", {2, 1, 1, 1, 1, 1, 1}, {3, 2, 0, 0, 0, 0, 0}, 1,
                    false, error, qfits_getnosymbol);
    reset();
    std::filesystem::remove(out, ec);
    return 0;
}
