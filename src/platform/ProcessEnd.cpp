/*
 * Flushes buffered C output, then ends the process without exit-time destructors.
 */
#include "platform/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

void endProcess(int exitCode)
{
    // A null argument flushes every output stream; _Exit would discard unwritten buffers.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
