// The stroke fonts are not part of this build yet: texts are reported and
// measured as empty.
#include "graphics/fonts/vstrin.h"

#include "graphics/message.h"
#include "system/message.h"

void vstrin(int /*n*/, std::string_view /*text*/, bool /*draw*/, float &width, float /*x*/, float /*y*/,
            float /*angle*/, int /*font*/, float /*size*/, bool /*use_clip*/, qchar_polyline /*polyline*/,
            qchar_clip /*clip*/) {
    width = 0;
    orbu_message(seve.e, "VSTRIN", "not available in this build");
}
