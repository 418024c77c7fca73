/*
 * Copies item texts into fixed fields and keeps the single ProgmanClient of the process, which
 * counts connections to one GroupLink. The first Connect tries a Program Manager DDE link without
 * starting it. On the Windows 95 kind it then tries shell-folder links, and otherwise tries the
 * DDE link again, allowed to start its program, and records that it did. Later connections only
 * raise the count. The last Disconnect closes the link, closing the shell only when this client
 * started it.
 */
#include "installer/support/GroupLink.h"

#include "framework/stream/StateReset.h"
#include "installer/support/CheckFailed.h"
#include "installer/support/OsInfo.h"
#include "installer/support/ProgmanDdeLink.h"
#include "installer/support/ShellFolderLink.h"

#include <cstring>

namespace kw {

bool ProgmanItem::SetField(char* field, size_t size, const char* text)
{
    // A null text counts as empty. n < size keeps room for the terminator, so a 60-character name
    // does not fit a 60-character field.
    size_t n = text ? std::strlen(text) : 0;
    bool fits = n < size;
    CheckFailed("PROGMAN", 1, fits);
    if (!fits) {
        field[0] = 0;
        return false;
    }
    std::memcpy(field, text ? text : "", n);
    field[n] = 0;
    return true;
}

ProgmanClient& ProgmanClient::Instance()
{
    static ProgmanClient client;
    return client;
}

void ProgmanClient::Reset()
{
    ProgmanClient& client = Instance();
    if (client.link_) client.link_->Disconnect(false);
    delete client.link_;
    // Assigning a fresh client clears the count, the link pointer and the started flag together.
    client = ProgmanClient();
}

namespace {
const fw::StateReset resetClient{ProgmanClient::Reset};
} // namespace

bool ProgmanClient::Connect()
{
    if (count_ > 0) {
        ++count_;
        return true;
    }
    GroupLink* link = new ProgmanDdeLink;
    if (!link->Connect(false)) {
        if (GetOsInfo().kind == OsInfo::Windows95) {
            delete link;
            link = new ShellFolderLink;
            if (link->Connect(false)) {
                link_ = link;
                count_ = 1;
                return true;
            }
        }
        // Reached when DDE fails and either the system is not the Windows 95 kind or shell links
        // also failed; started_ records that this client started the program.
        if (!link->Connect(true)) {
            delete link;
            return false;
        }
        started_ = true;
    }
    link_ = link;
    count_ = 1;
    return true;
}

void ProgmanClient::Disconnect(bool closeShell)
{
    // Extra Disconnect calls with no connection are ignored; only the call that brings the count
    // to zero closes the link.
    if (count_ <= 0) return;
    if (--count_ > 0) return;
    if (link_) link_->Disconnect(started_ && closeShell);
    delete link_;
    link_ = nullptr;
    started_ = false;
}

} // namespace kw
