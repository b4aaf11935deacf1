#pragma once
// The expression code carries its own copy of the descriptor until it takes
// this header; this tells it the record is already declared.
#define KARVEN_HAVE_VAR_DESC 1
// Variable descriptors, dictionary keys and entries, and the small
// descriptor utilities every user of interpreter variables needs.
#include <complex>
#include <cstdint>
#include <string_view>

// Type codes of a descriptor (a positive code is a CHARACTER length).
inline constexpr int zib_type_real = -11;    // 4-byte real
inline constexpr int zib_type_dble = -12;    // 8-byte real
inline constexpr int zib_type_inte = -13;    // 4-byte integer
inline constexpr int zib_type_logi = -14;    // 4-byte logical, true -1
inline constexpr int zib_type_short = -15;   // 2-byte integer (image data)
inline constexpr int zib_type_cplx = -17;    // two 4-byte reals
inline constexpr int zib_type_long = -19;    // 8-byte integer
inline constexpr int zib_type_byte = -6;     // bytes (image data)
inline constexpr int zib_type_struct = 0;    // structure or header

// Status codes: who owns the memory (> 0: an image slot).
inline constexpr int zib_status_program = 0;     // program memory, never freed here
inline constexpr int zib_status_scratch = -1;    // one-use copy, freed by zib_volatile
inline constexpr int zib_status_user = -5;       // interpreter memory of this variable
inline constexpr int zib_status_alias = -6;      // memory of the alias's target
inline constexpr int zib_status_free = -999;     // no variable

inline constexpr int zib_maxdims = 7;
inline constexpr int zib_namelen = 64;           // dictionary name field

// A 4-byte LOGICAL as the interpreter stores it: true is -1, false 0, and a
// value is true when its lowest bit is set. Program code keeps its logicals
// that procedures may see in this type.
struct zib_logical {
    std::int32_t value = 0;
    constexpr zib_logical() = default;
    constexpr zib_logical(bool b) : value(b ? -1 : 0) {}
    constexpr operator bool() const { return (value & 1) != 0; }
};
static_assert(sizeof(zib_logical) == 4);

using zib_complex = std::complex<float>;
static_assert(sizeof(zib_complex) == 8);

// Descriptor of a variable or of a part of one. Data are contiguous, first
// dimension fastest. A fresh descriptor is all zeros with status -999.
struct zib_vardesc {
    std::int32_t type = 0;
    std::int32_t ndim = 0;
    std::int64_t dims[zib_maxdims] = {};
    void *addr = nullptr;
    void *header_addr = nullptr;     // image header of image/header variables
    std::int64_t size = 0;           // storage in 4-byte words
    std::int32_t status = zib_status_free;
    bool readonly = false;
};

// Dictionary key: upper-case blank-padded name, its significant length, level.
struct zib_varkey {
    char name[zib_namelen];
    std::int32_t length = 0;
    std::int32_t level = 0;
    zib_varkey() { clear(); }
    void clear() {
        for (char &c : name) c = ' ';
        length = 0;
        level = 0;
    }
    // Sets the name from a text (cut at 64 characters, upper-cased); the
    // length is that of the text without trailing blanks.
    void set(std::string_view text);
    std::string_view trimmed() const { return {name, static_cast<std::size_t>(length)}; }
    std::string_view field() const { return {name, sizeof name}; }
};

struct zib_varentry {
    zib_varkey key;
    zib_vardesc desc;
};

// a * b, or the largest 8-byte integer when the product overflows: counts and
// sizes saturate, so that a size check or the allocator refuses them.
std::int64_t zib_size_product(std::int64_t a, std::int64_t b);
// Number of elements: the product of dims(1..ndim), 1 when ndim <= 0
// (saturated as above).
std::int64_t desc_nelem(const zib_vardesc &desc);
// Bytes of one element of a type code (8 for -12, -17, -19; 16 for -18;
// 1 for -6; 2 for -15; L for CHARACTER; 4 otherwise).
std::int64_t zib_type_bytes(int type);
// Number of bytes described: desc_nelem times the element size.
std::int64_t desc_size(const zib_vardesc &desc);
bool desc_2gbytes(const zib_vardesc &desc);
bool desc_2gelems(const zib_vardesc &desc);
bool desc_toobig(const zib_vardesc &desc, bool &error);
void copy_descr(const zib_vardesc &in, zib_vardesc &out);
// Size in 4-byte words of n elements of a type code.
std::int64_t zib_type_words(int type, std::int64_t n);
// True for the numeric types the conversions know (-11, -12, -13, -19, -17).
bool zib_type_numeric(int type);
