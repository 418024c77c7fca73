/*
 * Keeps one factory per event code in a file-wide table of owned slots with a fill count.
 * RegisterEventFactories clears and refills the table, then checks that no two slots share a code;
 * lookups scan the filled slots in order. Create builds a FileGroupEvent for the file-group code
 * and a plain ScriptEvent for any other, and returns null when allocation fails.
 */
#include "installer/engine/EventFactory.h"

#include "framework/stream/StateReset.h"
#include "installer/support/CheckFailed.h"

#include <new>

namespace kw {

namespace {
std::unique_ptr<EventFactory> gSlots[kFactorySlots];
int gCount = 0;
} // namespace

std::unique_ptr<ScriptEvent> EventFactory::Create() const
{
    if (code_ == kEventFileGroup) return std::unique_ptr<ScriptEvent>(new (std::nothrow) FileGroupEvent);
    return std::unique_ptr<ScriptEvent>(new (std::nothrow) ScriptEvent(code_));
}

void RegisterEventFactories()
{
    // Re-registering starts from empty, so a second call neither duplicates codes nor grows the
    // count past the table.
    FreeEventFactories();
    std::vector<EventCode> codes = {kEventPause, kEventUserName, kEventSelectComponents};
    auto add = [&codes](EventCode first, EventCode last) {
        for (int c = first; c <= last; ++c)
            if (c != kEventUnassigned) codes.push_back(static_cast<EventCode>(c));
    };
    add(kEventShowIconWindow, kEventHideLastStatus);
    add(kEventFileGroup, kEventSecondConstantTest);
    add(kEventUninstaller, kEventDeleteProgmanGroup);
    for (EventCode code : codes) gSlots[gCount++] = std::make_unique<EventFactory>(code);
    // Compares each pair once, so any two slots with the same code raise a check failure.
    for (int i = 1; i < gCount; ++i)
        for (int j = 0; j < i; ++j)
            CheckFailed("EVENT", __LINE__, gSlots[i]->TypeCode() != gSlots[j]->TypeCode());
}

void FreeEventFactories()
{
    for (auto& slot : gSlots) slot.reset();
    gCount = 0;
}

namespace {
const fw::StateReset resetFactories{FreeEventFactories};
} // namespace

int EventFactoryCount() { return gCount; }

const EventFactory* EventFactoryAt(int slot)
{
    // The bound is the table size, not the count, so a slot past the filled ones answers null.
    return slot >= 0 && slot < kFactorySlots ? gSlots[slot].get() : nullptr;
}

const EventFactory* LookUpEventFactory(EventCode code)
{
    for (int i = 0; i < gCount; ++i)
        if (gSlots[i]->TypeCode() == code) return gSlots[i].get();
    return nullptr;
}

const EventFactory* FindEventFactory(EventCode code)
{
    const EventFactory* factory = LookUpEventFactory(code);
    CheckFailed("EVENT", __LINE__, factory != nullptr);
    return factory;
}

} // namespace kw
