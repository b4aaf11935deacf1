// Build tool: packs the stroke fonts from six .jhf files into "zun_font".
//   zun_fontpack <output> <roman1> <greek1> <symbols1> <roman2> <greek2> <symbols2>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/fonts/font_layout.h"

int main(int argc, char **argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: zun_fontpack output roman1 greek1 symbols1 roman2 greek2 symbols2\n");
        return 2;
    }
    std::vector<std::string> files(argv + 2, argv + 8);
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!qchar_pack_jhf(files, bytes, problem)) {
        std::fprintf(stderr, "zun_fontpack: %s\n", problem.c_str());
        return 1;
    }
    const std::string temporary = std::string(argv[1]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "zun_fontpack: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "zun_fontpack: cannot create %s\n", argv[1]);
        return 1;
    }
    return 0;
}
