/*
 * Sets SIGXFSZ ignored, so oversized writes fail instead.
 */
#include "framework/stream/FileSizeLimit.h"

#include <csignal>

namespace fw {

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace fw
