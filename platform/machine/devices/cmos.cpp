// The clock keeps the configured local time plus whole emulated seconds.
// Quirk: a program cannot set it (writes to the time registers are ignored), so it always shows
// the configured time; the rest of the 128-byte memory is kept.

#include "platform/machine/devices/cmos.h"

#include <array>
#include <ctime>

#include "platform/machine/private/machine_state.h"

namespace machine::cmos {

namespace {

std::array<uint8_t, 128> Memory;
uint8_t Index = 0;
int64_t Start = 0;

constexpr int64_t SecondsPerDay = 86400;

struct CivilDate {
    int64_t Year;
    unsigned Month, Day;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back (eras of 400 years).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

CivilDate CivilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const int64_t year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

int64_t HostLocalSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int64_t days =
        DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday));
    return days * SecondsPerDay + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

uint8_t Bcd(int64_t value) {
    return static_cast<uint8_t>((value / 10) * 16 + value % 10);
}

// Register values of the time now; -1 for a register that is not part of the time.
int TimeRegister(uint8_t reg) {
    const int64_t seconds = Start + static_cast<int64_t>(Now / NsPerSecond);
    const int64_t days = seconds >= 0 ? seconds / SecondsPerDay : (seconds + 1) / SecondsPerDay - 1;
    const int64_t ofDay = seconds - days * SecondsPerDay;
    const CivilDate date = CivilFromDays(days);
    switch (reg) {
    case 0x00:
        return Bcd(ofDay % 60);
    case 0x02:
        return Bcd(ofDay / 60 % 60);
    case 0x04:
        return Bcd(ofDay / 3600);
    case 0x06: { // 1 = Sunday; 1970-01-01 was a Thursday
        const int64_t weekday = ((days % 7) + 7 + 4) % 7;
        return Bcd(weekday + 1);
    }
    case 0x07:
        return Bcd(date.Day);
    case 0x08:
        return Bcd(date.Month);
    case 0x09:
        return Bcd(date.Year % 100);
    case 0x32:
        return Bcd(date.Year / 100 % 100);
    default:
        return -1;
    }
}

} // namespace

void PowerOn() {
    Memory.fill(0);
    Memory[0x0A] = 0x26; // 32768 Hz time base, no update in progress
    Memory[0x0B] = 0x02; // BCD, 24-hour clock
    Memory[0x0D] = 0x80; // battery good
    Index = 0;
    Start = Config.ClockStartSeconds >= 0 ? Config.ClockStartSeconds : HostLocalSeconds();
}

bool Claims(uint16_t port) {
    return port == 0x70 || port == 0x71;
}

void Write(uint16_t port, uint8_t value) {
    if (port == 0x70) {
        Index = value & 0x7F; // bit 7 switches the NMI off
        return;
    }
    const bool clockRegister = TimeRegister(Index) >= 0 || (Index >= 0x0A && Index <= 0x0D);
    if (!clockRegister) {
        Memory[Index] = value;
    }
}

uint8_t Read(uint16_t port) {
    if (port == 0x70) {
        return 0xFF;
    }
    const int time = TimeRegister(Index);
    return time >= 0 ? static_cast<uint8_t>(time) : Memory[Index];
}

int64_t StartSeconds() {
    return Start;
}

} // namespace machine::cmos
