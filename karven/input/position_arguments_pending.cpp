// The position parsers are not in this build yet: they report themselves and
// fail, the position unchanged.
#include "karven/input/position_arguments.h"

#include "karven/core/handlers.h"

void mireaproj(std::string_view, double &, double &, double &, std::int32_t &, int &status) {
    karven_pending("mireaproj");
    status = 1;
}
void mireaprojn(const std::string &, int, int, int, double &, double &, double &, std::int32_t &, int &status) {
    karven_pending("mireaprojn");
    status = 1;
}
