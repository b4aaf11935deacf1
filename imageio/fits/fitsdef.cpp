#include "imageio/fits/fitsdef.h"

qio_fitsdef_module qio_fitsdef;
vorlan_header fits;

void qio_fitsdef_reset_for_tests()
{
    qio_fitsdef = qio_fitsdef_module{};
    fits = vorlan_header{};
}
