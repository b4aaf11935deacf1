#pragma once
// The image library's module: 30 image slots binding files (or work images)
// to headers, 60 memory slots handing out regions of their data, the header
// buffers and the settings for new files; and the operations on them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "imageio/header/vorlan_header.h"

inline constexpr int qio_max_image_slots = 30;
inline constexpr int qio_max_memory_slots = 60;

// Image-slot status codes.
inline constexpr int qio_empty = 0;
inline constexpr int qio_read_only = 1;
inline constexpr int qio_allocated = 2;
inline constexpr int qio_writeable = 3;
inline constexpr int qio_writing_back = 4;
inline constexpr int qio_external_write = 5;
inline constexpr int qio_external_read = 6;

using qio_dims7 = std::array<std::int64_t, 7>;

struct qio_image_slot {
    int islot = qio_empty;
    int iunit = 0;            // unit reserved for the slot's file
    int ichan = 0;            // unit of the file behind the slot, 0 for none
    std::string cname;        // name of the slot's file
    int iform = 0;            // data format of the file
    int iconv = 0;            // conversion code file -> host
    int ivers = 0;            // header kind as read (magnitude 1: version-1 UV table)
    int istbl = 2;            // header blocks
    int isbig = 1;            // blocks per record of data transfers
    std::int64_t irblock = 0; // blocks read (diagnostics only)
    std::int64_t iwblock = 0; // blocks written by the last external write
    std::int64_t imblock = 0; // blocks the file holds
    qio_dims7 idims{1, 1, 1, 1, 1, 1, 1};
    int indim = 0;
    vorlan_header gheads;
};

struct qio_memory_slot {
    int mslot = 0;              // owning image slot, 0 when free
    void *maddr = nullptr;      // start of the buffer
    void *maddr_end = nullptr;  // end of the buffer, for information
    std::int64_t mleng = 0;     // words; negative: mirrors no file records
    std::int64_t moffs = 0;     // byte offset in the file
    qio_dims7 mblc{}, mtrc{};
    int mform = 0;
    std::int64_t msize = 0;
    bool mcont = false;
    bool external = false;      // the buffer is a caller's array
};

struct qio_image_t {
    int startbl = 2;           // starting blocks of the next slot taken (1..10)
    bool pre_allocate = false; // write new and extended files to full size at once
    std::array<qio_image_slot, qio_max_image_slots + 1> slots; // [1..30]
    std::array<qio_memory_slot, qio_max_memory_slots + 1> mems; // [1..60]
    std::array<std::int32_t, 128> qdfbuf{};  // first block of the file being opened
    std::vector<std::int32_t> qdfbig;        // header buffer, 128 words per block
    int mstbl = 0;                           // blocks qdfbig holds
};
extern qio_image_t qio_image;
// Releases every slot (buffers freed, units released) and restores the defaults.
void qio_image_reset_for_tests();

// Settings and slot queries.
void qdf_stbl(int n, bool &error);
int qdf_stbl_get();
int qdf_stis(int slot);
void qio_lsis(std::string_view prompt, bool &error);
void qdf_prealloc(bool flag);

// Image slots.
void qio_geis(int &slot, bool &error);
void qio_fris(int slot, bool &error);
void qio_clis(int slot, bool &error);
void qdf_deis(int slot, bool &error);
int qio_chis(int slot, bool read_only);
void qio_cdim(int slot, int ndim, const std::int64_t *dims);
void qdf_style(int slot, std::string &type);
void qio_idim(int slot, std::int64_t &count);
void qdf_dims(int slot, int &ndim, qio_dims7 &dims);

// Header buffer and header blocks of an open file.
bool qio_qdfbuf(std::string_view routine, int nblocks);
int qdf_check_nvisi(int slot, std::string &message);
int qio_blocking(std::int64_t &nblock, int nstart, bool is_new);
bool qio_rih(int slot, std::string &title, int &form, std::int64_t &nblock);
bool qio_wih(int slot, std::string_view title, int form, std::int64_t nblock);
bool qio_eih(int slot, std::string &title, int &form, std::int64_t &nblock);

// Binding files to slots.
void qio_cris(int slot, std::string_view type, std::string_view name, int form, std::int64_t size,
              bool &error);
void qio_crws(int slot, std::string_view type, int form, std::int64_t size, bool &error);
void qio_reis(int slot, std::string &type, std::string_view name, int &form, std::int64_t &size,
              bool &error);
void qio_wris(int slot, std::string &type, std::string_view name, int &form, std::int64_t &size,
              bool &error);
void qio_rewris(bool read, int slot, std::string &type, std::string_view name, int &form,
                std::int64_t &size, bool &error);
void qio_exis(int slot, std::string &type, std::string_view name, int &form, std::int64_t size,
              bool &error);

// Memory slots.
int qio_elem_size(int form); // bytes per element of a data format
void qio_cont(int slot, int &ndim, const qio_dims7 &blc, const qio_dims7 &trc, qio_dims7 &jblc,
              qio_dims7 &jtrc, std::int64_t &size, bool &contiguous);
void qio_gems(int &ms, int slot, const qio_dims7 &blc, const qio_dims7 &trc, void *&address,
              int form, bool &error);
void qio_gemsco(int &ms, int slot, const qio_dims7 &blc, const qio_dims7 &trc, void *&address,
                int form, bool &error);
void qio_gmslot(std::int64_t offset, std::int64_t nwords, int form, int &ms, int blocking,
                int nstart, bool &error);
void qio_buffs_vm(int blocking, std::int64_t &offset, std::int64_t &nwords, std::int64_t &first,
                  std::int64_t &last, std::int64_t &reclen, int nstart);
void qio_mmslot(std::int64_t offset, std::int64_t nwords, int form, int ms, void *&address,
                bool &error);
void qio_wmslot(int ms, int unit, bool &error);
void qio_frms(int ms, bool &error);
void qio_umps(int ms, bool &error);
void qio_zams(int ms, bool &error);
void qdf_sub4(const std::int64_t first[4], std::int64_t nx, std::int64_t ny, std::int64_t nz,
              std::int64_t nt, const void *in, std::int64_t mx, std::int64_t my, std::int64_t mz,
              std::int64_t mt, void *out);
void qdf_sub8(const std::int64_t first[4], std::int64_t nx, std::int64_t ny, std::int64_t nz,
              std::int64_t nt, const void *in, std::int64_t mx, std::int64_t my, std::int64_t mz,
              std::int64_t mt, void *out);
void qdf_sub1(const std::int64_t first[4], std::int64_t nx, std::int64_t ny, std::int64_t nz,
              std::int64_t nt, const void *in, std::int64_t mx, std::int64_t my, std::int64_t mz,
              std::int64_t mt, void *out);
void patch_weight(int version, float *data, std::int64_t e1, std::int64_t e2, std::int64_t e3,
                  std::int64_t e4);

// Transfers through caller arrays.
void qio_lnslot(int &ms, bool &error);
void qio_dams(int &ms, int slot, const qio_dims7 &blc, const qio_dims7 &trc, void *array, int form,
              bool &error);
void qio_pums(int &ms, int slot, const qio_dims7 &blc, const qio_dims7 &trc, void *address,
              int form, bool &error);
void qio_rems(int ms, bool &error);
void qio_rmslot(int ms, int unit, bool &error);
