#include "platform/Clocks.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <vector>

namespace {

// Where the virtual clock starts: a fixed moment well after the clock's
// origin, so that nothing mistakes it for "never".
constexpr std::chrono::seconds kVirtualStart{1000};
// The seed of every random choice under the virtual clock.
constexpr uint32_t kVirtualSeed = 0x48454152;

std::atomic<bool> virtualOn{false};
std::atomic<int64_t> virtualNow{0}; // nanoseconds since the clock's origin

struct TAlarmList {
    std::vector<TClockAlarm*> set;
    uint64_t nextOrder = 0;
};

TAlarmList& Alarms()
{
    static TAlarmList list;
    return list;
}

// The alarm that rings first, or null.
TClockAlarm* EarliestAlarm()
{
    const std::vector<TClockAlarm*>& set = Alarms().set;
    const auto earliest = std::min_element(set.begin(), set.end(), [](const TClockAlarm* a, const TClockAlarm* b) {
        return a->Moment() != b->Moment() ? a->Moment() < b->Moment() : a->Order() < b->Order();
    });
    return earliest == set.end() ? nullptr : *earliest;
}

} // namespace

TClockPoint ClockNow()
{
    if (virtualOn.load(std::memory_order_acquire))
        return TClockPoint(std::chrono::nanoseconds(virtualNow.load(std::memory_order_acquire)));
    return TClock::now();
}

bool ClockIsVirtual()
{
    return virtualOn.load(std::memory_order_acquire);
}

uint32_t RandomSeed()
{
    if (ClockIsVirtual())
        return kVirtualSeed;
    return std::random_device{}();
}

// --- TClockAlarm ---

TClockAlarm::TClockAlarm(std::function<void()> ring) : ring_(std::move(ring)) {}

TClockAlarm::~TClockAlarm()
{
    Cancel();
}

void TClockAlarm::SetAt(TClockPoint moment)
{
    Cancel();
    moment_ = moment;
    order_ = Alarms().nextOrder++;
    set_ = true;
    Alarms().set.push_back(this);
}

void TClockAlarm::Cancel()
{
    if (!set_)
        return;
    set_ = false;
    std::erase(Alarms().set, this);
}

// --- TVirtualClock ---

void TVirtualClock::Start()
{
    virtualNow.store(std::chrono::duration_cast<std::chrono::nanoseconds>(kVirtualStart).count(),
                     std::memory_order_release);
    virtualOn.store(true, std::memory_order_release);
}

void TVirtualClock::Stop()
{
    virtualOn.store(false, std::memory_order_release);
}

std::optional<TClockPoint> TVirtualClock::NextAlarm()
{
    const TClockAlarm* earliest = EarliestAlarm();
    return earliest ? std::optional(earliest->Moment()) : std::nullopt;
}

void TVirtualClock::AdvanceTo(TClockPoint moment, const std::function<void()>& afterEachAlarm)
{
    for (;;) {
        TClockAlarm* alarm = EarliestAlarm();
        if (!alarm || alarm->Moment() > moment)
            break;
        // The clock never runs backwards: an alarm set in the past rings now.
        virtualNow.store(std::max(virtualNow.load(), alarm->Moment().time_since_epoch().count()),
                         std::memory_order_release);
        alarm->Cancel();
        // A copy: the ring may destroy the alarm.
        const std::function<void()> ring = alarm->ring_;
        ring();
        if (afterEachAlarm)
            afterEachAlarm();
    }
    virtualNow.store(std::max(virtualNow.load(), moment.time_since_epoch().count()), std::memory_order_release);
}
