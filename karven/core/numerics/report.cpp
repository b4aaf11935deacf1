#include "karven/core/numerics/report.h"

#include <iostream>
#include <string>
#include <vector>

#include "karven/core/message.h"
#include "karven/core/rec_message.h"
#include "system/lun.h"

namespace {

std::vector<std::string> records_of(std::string_view format, std::initializer_list<zfmt_item> items) {
    std::vector<std::string> records;
    std::string why;
    zfmt_write(format, items, records, why);
    return records;
}

} // namespace

void numerics_terminal(std::string_view format, std::initializer_list<zfmt_item> items) {
    for (const auto &r : records_of(format, items)) std::cout << karven_trim(r) << '\n';
    std::cout.flush();
}

void numerics_both(std::string_view format, std::initializer_list<zfmt_item> items) {
    for (const auto &r : records_of(format, items)) mimessage3(r);
}

void numerics_mes_file(std::string_view format, std::initializer_list<zfmt_item> items) {
    if (karven_message.lunmes <= 0 || zib_unit_stream(karven_message.lunmes) == nullptr) return;
    for (const auto &r : records_of(format, items)) zib_write_record(karven_message.lunmes, karven_trim(r));
}
