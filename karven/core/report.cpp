#include "karven/core/report.h"

#include <iostream>
#include <string>

#include "karven/core/message.h"
#include "karven/core/rec_message.h"

void karven_free_message(std::initializer_list<zfmt_item> items) {
    const std::string line = zfmt_string("*", items);
    karven_message.mtext = line;
    const std::string_view text = karven_message.mtext.view();
    mimessage3(text.substr(text.empty() ? 0 : 1));
}

void karven_report_line(std::string_view format, std::initializer_list<zfmt_item> items) {
    mimessage3(zfmt_string(format, items));
}

void karven_terminal_line(std::string_view format, std::initializer_list<zfmt_item> items) {
    std::cout << zfmt_string(format, items) << '\n';
    std::cout.flush();
}
