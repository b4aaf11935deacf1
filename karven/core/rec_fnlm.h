#pragma once
// Prompt and the names of the run's LOG and MES files.
#include "karven/core/record_types.h"

struct karven_fnlm_t {
    karven_text<10> prompt{};  // current prompt
    karven_text<10> prompto{};  // start-up prompt, for file names
    std::int32_t lblank{};  // significant characters of prompt
    std::int32_t lblankorig{};  // length of the start-up prompt (6)
    karven_text<12> fnlog{};
    karven_text<12> fnmes{};
    std::int32_t lfnam{};  // common used length of fnlog and fnmes
};
extern karven_fnlm_t karven_fnlm;
