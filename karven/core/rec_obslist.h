#pragma once
// Observation lists: the input list (capacity 400,000 entries, one element per entry in
// parallel arrays, grown as entries are added), the OFF list and the output list. Entries are
// indexed from 1 by the commands; element i - 1 holds entry i.
//
// Every field of the input list is one contiguous array, so that an interpreter variable can be
// laid on it over the first nobsin elements. The arrays grow on demand and never shrink while
// the program runs; growing may move them, so the list variables are defined again after a
// move (karven_obslist_room_in and its twins, karven/core/data/obslist.h, do that). Slots that
// were never appended to hold the values the list loader clears a list to (clear_in).
#include "karven/core/record_types.h"

// Skydip values of one entry, one per DC receiver pixel (columns 1 to olndcrps are meaningful).
using karven_skydip_columns = std::array<float, 4>;

struct karven_obslist_t {
    std::int32_t nobsin{};  // entries of the input list
    std::int32_t nobsou{};  // entries of the output list
    std::int32_t nobsof{};  // entries of the OFF list
    zib_logical varoldefined{};  // the list's interpreter variables are defined
    std::vector<karven_text<128>> olfnin{};  // file name
    std::vector<karven_text<12>> olsourname{};
    std::vector<karven_text<8>> olprojid{};
    std::vector<karven_text<8>> oldatestr{};  // date YYYYMMDD
    std::vector<karven_text<6>> olobsproc{};
    std::vector<karven_text<10>> ollambdastr{};
    std::vector<karven_text<10>> ollensestr{};
    std::vector<std::int32_t> olnrobj{};
    std::vector<std::int32_t> olnrscan{};
    std::vector<std::int32_t> olisyst2{};  // coordinate-system code
    std::vector<std::int32_t> olnx{};
    std::vector<std::int32_t> olny{};
    std::vector<std::int32_t> olnrps{};
    std::vector<std::int32_t> olnronrp{};
    std::vector<std::int32_t> olndcrps{};  // DC receiver pixels: skydip columns in use (at most 4)
    std::vector<double> oldate{};  // date key year + 31 (month - 1) + day
    std::vector<double> oljd{};  // Julian date
    std::vector<double> ollst{};  // sidereal time, s
    std::vector<double> olelev{};  // elevation, deg
    std::vector<double> olfreq{};
    std::vector<double> olxposcd{};  // projection centre and position angle, deg
    std::vector<double> olyposcd{};
    std::vector<double> olpaposcd{};
    std::vector<double> olxcposcd{};  // corrected centre position, deg
    std::vector<double> olycposcd{};
    std::vector<double> olepochc{};
    std::vector<double> olepocho{};
    std::vector<double> olrotcoord{};
    std::vector<double> olrotchopd{};
    std::vector<double> olhpbwx{};
    std::vector<double> olhpbwy{};
    std::vector<double> olrms{};  // rms stored in the list
    std::vector<double> olwobbper{};
    std::vector<double> olbeamsep{};
    std::vector<float> olpressurehpa{};
    std::vector<float> oltambientk{};
    std::vector<float> olhumidity{};
    std::vector<float> olsktau{};  // skydip opacity and its error
    std::vector<float> olsktauerr{};
    std::vector<karven_skydip_columns> olskratio{};  // skydip values per entry and DC receiver pixel
    std::vector<karven_skydip_columns> olskpaddle{};
    std::vector<karven_skydip_columns> olskcal{};
    std::vector<karven_text<128>> olfnou{};  // file names of the output list
    std::vector<karven_text<128>> olfninof{};  // file names and Julian dates of the OFF list
    std::vector<double> oljdof{};

    // Calls op(&karven_obslist_t::field) for the 38 single-valued fields of an input entry, in
    // the order the entry's copy takes them; neither the file name olfnin nor the three skydip
    // arrays.
    template <class Op> static void entry_members(Op &&op) {
        using L = karven_obslist_t;
        op(&L::olnrobj), op(&L::olprojid), op(&L::olsourname), op(&L::ollambdastr), op(&L::ollensestr);
        op(&L::oldatestr), op(&L::oldate), op(&L::oljd), op(&L::olepocho), op(&L::ollst), op(&L::olfreq);
        op(&L::olhpbwx), op(&L::olhpbwy), op(&L::olbeamsep), op(&L::olwobbper), op(&L::olelev);
        op(&L::olrotcoord), op(&L::olrotchopd), op(&L::olisyst2), op(&L::olepochc), op(&L::olxposcd);
        op(&L::olyposcd), op(&L::olpaposcd), op(&L::olxcposcd), op(&L::olycposcd), op(&L::olobsproc);
        op(&L::olnx), op(&L::olny), op(&L::olnrps), op(&L::olnrscan), op(&L::olnronrp), op(&L::olrms);
        op(&L::olpressurehpa), op(&L::olndcrps), op(&L::oltambientk), op(&L::olhumidity), op(&L::olsktau);
        op(&L::olsktauerr);
    }
    // The three skydip arrays.
    template <class Op> static void skydip_members(Op &&op) {
        op(&karven_obslist_t::olskratio), op(&karven_obslist_t::olskpaddle), op(&karven_obslist_t::olskcal);
    }
    // The same on this record's fields: op(field).
    template <class Op> void entry_fields(Op &&op) {
        entry_members([&](auto m) { op(this->*m); });
    }
    template <class Op> void skydip_fields(Op &&op) {
        skydip_members([&](auto m) { op(this->*m); });
    }

    // Slots held by the input list (the size of its arrays; at least nobsin).
    std::size_t capacity_in() const { return olnrobj.size(); }

    // Makes room for n entries (at most karven_max_obslist) in every per-entry array of the
    // input list, and for as many output file names (the variable olFnou shows nobsin of
    // them); new slots hold the cleared values. Never shrinks. False when n is too large or
    // memory is short (nothing changed then).
    bool resize_in(std::size_t n);

    // Makes room for n entries (at most karven_max_obslist) in every per-entry
    // table of the "of" list; false when n is too large or memory is short.
    bool resize_of(std::size_t n);

    // Makes room for n entries (at most karven_max_obslist) in every per-entry
    // table of the "ou" list; false when n is too large or memory is short.
    bool resize_ou(std::size_t n);

    // Writes the values a list is cleared to into every slot of the input list that exists;
    // the counts, the numbers, file names, corrected centres and skydip values stay.
    void clear_in();
};
extern karven_obslist_t karven_obslist;
