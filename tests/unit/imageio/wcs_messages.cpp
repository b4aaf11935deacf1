#include "wcs_messages.h"

#include <memory>
#include <sstream>
#include <string_view>

#include "system/message.h"
#include "test_support.h"

namespace {

std::unique_ptr<karven_test::CaptureStdout> capture;
std::vector<wcs_message_seen> seen;

// "E-ROUTINE,  text" -> kind, routine, text.
void parse(const std::string &output)
{
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t comma = line.find(",  ");
        const std::size_t letter = line.empty() ? std::string::npos : seve_levels.find(line[0]);
        if (line.size() < 2 || line[1] != '-' || comma == std::string::npos ||
            letter == std::string_view::npos) {
            seen.push_back({0, "", line});
            continue;
        }
        seen.push_back({int(letter) + 1, line.substr(2, comma - 2), line.substr(comma + 3)});
    }
}

} // namespace

void wcs_messages_clear()
{
    capture.reset();
    seen.clear();
    qmessage_reset_for_tests();
    capture = std::make_unique<karven_test::CaptureStdout>();
}

const std::vector<wcs_message_seen> &wcs_messages()
{
    if (capture) {
        const std::string output = capture->take();
        capture.reset();
        parse(output);
    }
    return seen;
}
