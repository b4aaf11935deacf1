// The COMBINE sub-language is not in this build yet: it reports itself and
// fails.
#include "karven/combine/combine.h"

#include "karven/core/handlers.h"

void micombine(std::string_view, int, std::string_view, int, std::string_view, int, std::string_view, int, int, int,
               double, double, double, double, int, const std::string &, int &status) {
    karven_pending("micombine");
    status = 1;
}
