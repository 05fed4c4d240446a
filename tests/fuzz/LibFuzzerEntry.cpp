// Entry point for libFuzzer builds (-DSHEBAO_FUZZ=ON).
#include "AnswerFuzzTarget.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzServiceAnswer(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
