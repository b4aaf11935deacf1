#pragma once
// The suite's FITS library, card layer: 80-character header cards read from
// and written to the record buffer, and the sorted dictionary of a header.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One stored card (fixed widths, blank padded).
struct qfits_card {
    std::string comment = std::string(72, ' '); // text after the comment slash
    std::string key = std::string(15, ' ');
    std::string value = std::string(80, ' ');   // value field without its comment
};

// A header: its cards in file order and their order by keyword.
struct qfits_hdict {
    std::int32_t ncard = 0;
    std::vector<qfits_card> card;   // capacity entries: 0, then 500, doubled when full
    std::vector<std::int32_t> sort; // card numbers (1-based) in ascending keyword order
};

// Keyword translation asked for every keyword of a loaded header: sets
// failed when it has no replacement.
using qfits_translate = void (*)(std::string_view name, std::string &replacement, bool &failed);
void qfits_getnosymbol(std::string_view name, std::string &replacement, bool &failed);

// Reads the next card: key (columns 1-8, upper case), value field with its
// comment removed (80 characters), comment. With cont, CONTINUE cards of a
// long string are joined. At the end of the file: eof when given, otherwise
// an error.
void qfits_get(std::string &key, std::string &value, bool check, bool &error,
               bool quiet = false, bool cont = false, std::string *comment = nullptr,
               bool *eof = nullptr);
// Appends one card to the output header.
void qfits_put(std::string_view card, bool check, bool &error);
// Splits the value of a HIERARCH card "name = value".
void qfits_hierarch(std::string &key, std::string &value, bool &error);
// The text of the quoted string in (doubled quotes read as one); a value
// that is no closed string loses a leading quote and its final one.
void qfits_unquote(std::string &out, std::string_view in);

// Loads the header at the current position into dict (keywords sorted).
void qfits_load_header(qfits_hdict &dict, bool check, qfits_translate translate, bool &error);
void qfits_setsort(qfits_hdict &dict, bool &error);
// Releases the arrays of a dictionary.
void qfits_free_header(qfits_hdict &dict);

// Lookups: a missing keyword leaves value unchanged with found false.
void qfits_find_value(const qfits_hdict &dict, std::string_view key, bool &found,
                      std::string &value, bool &error);
void qfits_get_char(const qfits_hdict &dict, std::string_view key, bool &found,
                    std::string &value, bool &error);
void qfits_get_inte(const qfits_hdict &dict, std::string_view key, bool &found,
                    std::int32_t &value, bool &error);
void qfits_get_long(const qfits_hdict &dict, std::string_view key, bool &found,
                    std::int64_t &value, bool &error);
void qfits_get_real(const qfits_hdict &dict, std::string_view key, bool &found, float &value,
                    bool &error);
void qfits_get_dble(const qfits_hdict &dict, std::string_view key, bool &found, double &value,
                    bool &error);
void qfits_get_logi(const qfits_hdict &dict, std::string_view key, bool &found, bool &value,
                    bool &error);

// Checks of the mandatory first cards of an HDU.
void qfits_check_simple(const qfits_card &card, bool &error);
void qfits_check_xtension(const qfits_card &card, bool &error, std::string_view kind = {});
// nbit: BITPIX; format: the image data-format code of the data.
void qfits_check_format(const qfits_card &card, std::int32_t &nbit, std::int32_t &format,
                        bool &error);
void qfits_check_naxis(const qfits_card &card, std::int32_t &naxis, bool &error);
// NAXIS1... into dims (at most 9); missing ones are left unchanged.
void qfits_check_naxisi(const qfits_hdict &dict, std::int64_t *dims, int ndims, bool &error);
