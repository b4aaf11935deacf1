// qdfdump: a developer's look into image files.
//   qdfdump FILE...              header fields of each file, then the slot listing
//   qdfdump -t CODE IN OUT       transposes IN into OUT (code such as 213)
//   qdfdump -c IN OUT            copies IN into a new native file OUT
#include <cstdio>
#include <string>
#include <vector>

#include "imageio/data/transpose.h"
#include "imageio/header/image_ops.h"
#include "imageio/slots/qio_image.h"

namespace {

void show(const vorlan_header &h, const qio_image_slot &is) {
    const auto &v = h.vrl;
    std::printf("File      %s\n", h.file.c_str());
    std::printf("Type      %s  kind %d  form %d  version %d\n", h.type.c_str(), v.type_qdf, v.form,
                v.version_qdf);
    std::printf("Blocks    header %d  data %lld  blocking %d  conversion %d  file form %d\n",
                is.istbl, static_cast<long long>(is.imblock - is.istbl), is.isbig, is.iconv,
                is.iform);
    std::printf("Axes      %d:", v.ndim);
    for (int k = 0; k < v.ndim && k < 7; ++k) std::printf(" %lld", static_cast<long long>(v.dim[k]));
    std::printf("\n");
    for (int k = 0; k < v.ndim && k < 7; ++k)
        std::printf("  axis %d  %-12s ref %.10g val %.10g inc %.10g\n", k + 1, h.code[k].c_str(),
                    v.ref(k), v.val(k), v.inc(k));
    std::printf("Unit      %s   Source %s   Line %s   System %s\n", h.unit.c_str(),
                h.source.c_str(), h.line.c_str(), h.system.c_str());
    std::printf("Blanking  %g %g   Extrema %g %g (%d words)\n", v.blank[0], v.blank[1], v.min,
                v.max, v.extr_words);
    std::printf("Position  ra %.10g dec %.10g epoch %g   projection %d a0 %.10g d0 %.10g\n", v.ra,
                v.dec, v.epoc, v.ptyp, v.a0, v.d0);
    std::printf("Spectral  restfre %.10g freqres %.10g velres %g veloff %g f_axis %d\n",
                v.restfre, v.freqres, v.velres, v.veloff, v.f_axis);
    if (v.type_qdf == 10 || v.type_qdf == -10)
        std::printf("UV        nvisi %lld nchan %d nstokes %d natom %d lcol %d\n",
                    static_cast<long long>(v.nvisi), v.nchan, v.nstokes, v.natom, v.lcol);
    for (int i = 0; i < v.nteles && i < static_cast<int>(v.teles.size()); ++i)
        std::printf("Telescope %-12s lon %.6f lat %.6f alt %g diam %g\n", v.teles[i].name.c_str(),
                    v.teles[i].lon, v.teles[i].lat, v.teles[i].alt, v.teles[i].diam);
}

int usage() {
    std::fprintf(stderr, "usage: qdfdump FILE... | -t CODE IN OUT | -c IN OUT\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    bool error = false;
    if (args[0] == "-t") {
        if (args.size() != 4) return usage();
        qdf_transpose(args[3], args[2], args[1], 256, error);
        return error ? 1 : 0;
    }
    if (args[0] == "-c") {
        if (args.size() != 3) return usage();
        vorlan_header h;
        vorlan_null(h);
        h.vrl.form = 0;
        qdf_read_vorlan(h, args[1], ".qdf", error, 0);
        if (error) return 1;
        vorlan_header out = h;
        out.file = args[2];
        out.blc = {};
        out.trc = {};
        void *data = h.r4_1d.allocated()   ? static_cast<void *>(h.r4_1d.data.data())
                     : h.r8_1d.allocated() ? static_cast<void *>(h.r8_1d.data.data())
                                           : static_cast<void *>(h.i4_1d.data.data());
        if (!h.r4_1d.allocated() && !h.r8_1d.allocated() && !h.i4_1d.allocated()) {
            std::fprintf(stderr, "qdfdump: format %d not copied\n", h.vrl.form);
            return 1;
        }
        qdf_write_image(out, data, error);
        return error ? 1 : 0;
    }
    int status = 0;
    for (const auto &name : args) {
        vorlan_header h;
        vorlan_null(h);
        h.file = name;
        qdf_read_header(h, error);
        if (error) {
            status = 1;
            error = false;
            continue;
        }
        show(h, qio_image.slots[h.slot]);
        std::printf("\n");
    }
    qio_lsis("", error);
    return status;
}
