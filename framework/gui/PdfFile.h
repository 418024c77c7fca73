// What a PDF file must hold to have been written whole: a printer that writes one cannot always
// tell that part of it never reached the disk (its writer carries on past a failed write and
// reports success), so the file itself is checked before it is trusted.
#pragma once

#include <string_view>

namespace fw {

// True when bytes are a PDF file as its writer finishes it: the header, every object that the
// cross-reference table lists standing at the offset it gives, the table itself where the end
// of the file says, and the end-of-file marker with its line end as the last bytes. A file cut
// short, or one that lost bytes anywhere on the way, fails.
bool IsWholePdf(std::string_view bytes);

} // namespace fw
