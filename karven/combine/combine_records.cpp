#include "karven/combine/combine_records.h"

#include <memory>
#include <new>

constinit karven_cmbwrpar_t karven_cmbwrpar;
constinit karven_cmbcrbufs_t karven_cmbcrbufs;
constinit karven_cmbgatepar_t karven_cmbgatepar;
constinit karven_cmbbspar_t karven_cmbbspar;
constinit karven_sf_t karven_sf;
constinit karven_cmbgcpar_t karven_cmbgcpar;
constinit karven_cmbcalbufs_t karven_cmbcalbufs;
constinit karven_cmbinbuf_t karven_cmbinbuf;
constinit karven_cmbcrpar_t karven_cmbcrpar;

void karven_combine_records_clear() {
    karven_record_clear(karven_cmbwrpar);
    karven_record_clear(karven_cmbcrbufs);
    karven_record_clear(karven_cmbgatepar);
    karven_record_clear(karven_cmbbspar);
    karven_record_clear(karven_sf);
    karven_record_clear(karven_cmbgcpar);
    karven_record_clear(karven_cmbcalbufs);
    karven_record_clear(karven_cmbinbuf);
    karven_record_clear(karven_cmbcrpar);
}
