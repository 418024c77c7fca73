// A limit on the size of the files a process may write (ulimit -f, as a shell or a batch
// system sets it) ends a process that writes past it with SIGXFSZ, unless the process ignores
// that signal: the write then fails with EFBIG, as one on a full disk fails, and the program's
// writes say so and keep the file that was there. Each program ignores it as it starts.
#pragma once

namespace fw {

// Lets a write past the file-size limit fail instead of ending the process.
void IgnoreFileSizeSignal();

} // namespace fw
