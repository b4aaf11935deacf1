#include "imageio/fits/fits2qdf.h"

#include "imageio/fits/qfits_message.h"
#include "system/message.h"

// The FITS-to-image conversion is not part of this build yet: refuse rather
// than pretend a converted file exists.
void fits2qdf(std::string & /*name*/, bool &error) {
    qfits_message(seve.e, "FITS2QDF", "FITS2QDF: not available in this build");
    error = true;
}
