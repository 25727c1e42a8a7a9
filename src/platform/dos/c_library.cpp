// The few functions of a C library that the program, and the code the
// compiler makes of it, call: the DOS build has no C library. Each is the
// plain loop; none is called per byte of a template's plain lines, which
// go through the reader's and the writer's blocks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/dos/dos_calls.hpp"

extern "C" {

// Copies upwards from the first byte, so the two ranges must not overlap; memmove takes those that
// do.
void*
memcpy(void* to, const void* from, size_t length)
{
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    for (size_t i = 0; i < length; ++i) {
        out[i] = in[i];
    }
    return to;
}

void*
memmove(void* to, const void* from, size_t length)
{
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    // The direction keeps overlapping bytes from being overwritten before they are read. Moving
    // "abc" one byte up must start at c; starting at a would give "aaa".
    if (out < in) {
        for (size_t i = 0; i < length; ++i) {
            out[i] = in[i];
        }
    } else {
        for (size_t i = length; i > 0; --i) {
            out[i - 1] = in[i - 1];
        }
    }
    return to;
}

void*
memset(void* to, int byte, size_t length)
{
    auto* out = static_cast<unsigned char*>(to);
    for (size_t i = 0; i < length; ++i) {
        // Only the low eight bits of the value count: 0x141 stores 0x41.
        out[i] = static_cast<unsigned char>(byte);
    }
    return to;
}

int
memcmp(const void* left, const void* right, size_t length)
{
    const auto* a = static_cast<const unsigned char*>(left);
    const auto* b = static_cast<const unsigned char*>(right);
    for (size_t i = 0; i < length; ++i) {
        if (a[i] != b[i]) {
            // The bytes compare as unsigned, so 0x80 sorts after 0x7F. The result is -1, 0 or 1,
            // not the difference.
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

void*
memchr(const void* bytes, int byte, size_t length)
{
    const auto* in = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length; ++i) {
        // The cast brings the wanted value to a byte, so that -1 finds 0xFF.
        if (in[i] == static_cast<unsigned char>(byte)) {
            return const_cast<unsigned char*>(in + i);
        }
    }
    return nullptr;
}

size_t
strlen(const char* text)
{
    size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length;
}

int
strncmp(const char* left, const char* right, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        const auto a = static_cast<unsigned char>(left[i]);
        const auto b = static_cast<unsigned char>(right[i]);
        if (a != b) {
            return a < b ? -1 : 1;
        }
        // Both texts end here, as the two bytes are equal; going on would read past their
        // terminators.
        if (a == '\0') {
            break;
        }
    }
    return 0;
}

int
strcmp(const char* left, const char* right)
{
    // The limit is never what ends the comparison: a difference or the common terminator does.
    return strncmp(left, right, SIZE_MAX);
}

char*
strcpy(char* to, const char* from)
{
    // The 1 takes the terminator along. The caller provides the room, and the texts must not
    // overlap.
    return static_cast<char*>(memcpy(to, from, strlen(from) + 1));
}

char*
strncpy(char* to, const char* from, size_t length)
{
    size_t i = 0;
    for (; i < length && from[i] != '\0'; ++i) {
        to[i] = from[i];
    }
    // The rest of the field is filled with zeros. When the source has `length` characters or more,
    // nothing is left to fill and the result has no terminator.
    for (; i < length; ++i) {
        to[i] = '\0';
    }
    return to;
}

char*
strcat(char* to, const char* from)
{
    strcpy(to + strlen(to), from);
    return to;
}

char*
strchr(const char* text, int c)
{
    for (;; ++text) {
        // Compared before the end is tested, so a search for the zero byte finds the terminator
        // instead of giving null.
        if (*text == static_cast<char>(c)) {
            return const_cast<char*>(text);
        }
        if (*text == '\0') {
            return nullptr;
        }
    }
}

char*
strrchr(const char* text, int c)
{
    const char* found = nullptr;
    for (;; ++text) {
        // Each match replaces the one before: for a slash in "a/b/c" the result is the second one,
        // at offset 3.
        if (*text == static_cast<char>(c)) {
            found = text;
        }
        if (*text == '\0') {
            return const_cast<char*>(found);
        }
    }
}

char*
strstr(const char* text, const char* wanted)
{
    const size_t length = strlen(wanted);
    // An empty `wanted` matches at once, even in an empty text, which is why the loop is entered
    // for length 0.
    for (; *text != '\0' || length == 0; ++text) {
        if (strncmp(text, wanted, length) == 0) {
            return const_cast<char*>(text);
        }
        if (*text == '\0') {
            break;
        }
    }
    return nullptr;
}

size_t
strspn(const char* text, const char* accepted)
{
    size_t length = 0;
    // The end must be tested first: strchr finds the terminator of `accepted` for a zero byte, and
    // the count would run on past the text.
    while (text[length] != '\0' && strchr(accepted, text[length]) != nullptr) {
        ++length;
    }
    return length;
}

size_t
strcspn(const char* text, const char* rejected)
{
    size_t length = 0;
    // Stops at the first rejected character or at the end: "ab.c" with "." gives 2.
    while (text[length] != '\0' && strchr(rejected, text[length]) == nullptr) {
        ++length;
    }
    return length;
}

// The environment: NAME=VALUE texts, each ended by a zero byte, in the
// segment that the program segment prefix names; an empty text ends them.
// Copied on its first use, as far as it fits.
char*
getenv(const char* name)
{
    static char environment[1024];
    // A flag of its own, because an empty environment also leaves a zero byte at the start of the
    // copy.
    static bool copied = false;
    if (!copied) {
        tarvold::dos::copy_environment(environment, sizeof environment);
        copied = true;
    }
    const size_t length = strlen(name);
    for (char* entry = environment; *entry != '\0'; entry += strlen(entry) + 1) {
        // The equals sign must follow directly, so that PATH does not match PATHEXT=. The value
        // returned lies in the static copy, not in storage of the caller's.
        if (strncmp(entry, name, length) == 0 && entry[length] == '=') {
            return entry + length + 1;
        }
    }
    return nullptr;
}

long long
strtoll(const char* text, char** end, int base)
{
    long long value = 0;
    const char* at = text;
    // One sign is taken, then decimal digits up to the first other character, where `end` is set.
    // "-12x" in base 10 builds 1, then 12, and gives -12 with `end` at the x.
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+') {
        ++at;
    }
    for (; *at >= '0' && *at <= '9'; ++at) {
        value = value * base + (*at - '0');
    }
    if (end != nullptr) {
        *end = const_cast<char*>(at);
    }
    return negative ? -value : value;
}

// Days from 1970-01-01 to the given date of the Gregorian calendar.
static long long
days_from_civil(long long year, unsigned month, unsigned day)
{
    // Years are counted from March, so that the leap day comes last; January and February belong
    // to the year before. 1970-01-01 becomes year 1969, era 4, year 369 of it, day 306: 584388 +
    // 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    const unsigned month_from_march = month > 2 ? month - 3 : month + 9;
    const unsigned day_of_year = (153 * month_from_march + 2) / 5 + day - 1;
    const unsigned day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + static_cast<long long>(day_of_era) - 719468;
}

time_t
time(time_t* now)
{
    const tarvold::dos::ClockReading clock = tarvold::dos::read_clock();
    // The clock's reading is taken as it stands, with no time zone applied.
    const time_t seconds = days_from_civil(clock.year, clock.month, clock.day) * 86400 +
                           clock.hour * 3600L + clock.minute * 60L + clock.second;
    if (now != nullptr) {
        *now = seconds;
    }
    return seconds;
}

// Only the year, month and day are worked out: the program asks for the year.
struct tm*
gmtime(const time_t* when)
{
    // The result is shared: the next call overwrites it.
    static struct tm date;
    // Division cuts toward zero, so a moment before 1970 needs one day less: -1 second is day -1,
    // not day 0.
    long long days = *when / 86400 - (*when % 86400 < 0 ? 1 : 0);
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const auto day_of_era = static_cast<unsigned>(days - era * 146097);
    // The corrections take out the leap days before dividing by 365. For day 135080 of the era:
    // (135080 - 92 + 3 - 0) / 365 = 369.
    const unsigned year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const unsigned day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const unsigned month_index = (5 * day_of_year + 2) / 153;
    const unsigned month = month_index < 10 ? month_index + 3 : month_index - 9;
    const long long year = static_cast<long long>(year_of_era) + era * 400 + (month <= 2 ? 1 : 0);
    date = {};
    date.tm_mday = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
    date.tm_mon = static_cast<int>(month) - 1;
    date.tm_year = static_cast<int>(year - 1900);
    return &date;
}

// The 64-bit divisions that the compiler leaves to its runtime.
uint64_t __udivdi3(uint64_t dividend, uint64_t divisor);
uint64_t __umoddi3(uint64_t dividend, uint64_t divisor);
int64_t __divdi3(int64_t dividend, int64_t divisor);
int64_t __moddi3(int64_t dividend, int64_t divisor);
int64_t __divmoddi4(int64_t dividend, int64_t divisor, int64_t* remainder);
uint64_t __udivmoddi4(uint64_t dividend, uint64_t divisor, uint64_t* remainder);

// They divide by shifting and subtracting: the 386 divides at most 64 bits
// by 32 in one instruction.
static uint64_t
divide_unsigned(uint64_t dividend, uint64_t divisor, uint64_t* remainder)
{
    // Must itself use no 64-bit division, which would call back into these functions. Before each
    // shift `rest` is at most the dividend's bits taken so far, below 2^63, so no bit is lost.
    uint64_t quotient = 0;
    uint64_t rest = 0;
    for (int bit = 63; bit >= 0; --bit) {
        rest = rest << 1U | (dividend >> bit & 1U);
        if (rest >= divisor) {
            rest -= divisor;
            quotient |= uint64_t{1} << bit;
        }
    }
    if (remainder != nullptr) {
        *remainder = rest;
    }
    return quotient;
}

uint64_t
__udivdi3(uint64_t dividend, uint64_t divisor)
{
    return divide_unsigned(dividend, divisor, nullptr);
}

uint64_t
__udivmoddi4(uint64_t dividend, uint64_t divisor, uint64_t* remainder)
{
    return divide_unsigned(dividend, divisor, remainder);
}

uint64_t
__umoddi3(uint64_t dividend, uint64_t divisor)
{
    uint64_t rest = 0;
    divide_unsigned(dividend, divisor, &rest);
    return rest;
}

static uint64_t
magnitude(int64_t value)
{
    // Negated as unsigned, since the lowest int64_t has no positive counterpart; it gives 2^63.
    return value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

int64_t
__divdi3(int64_t dividend, int64_t divisor)
{
    const uint64_t quotient = divide_unsigned(magnitude(dividend), magnitude(divisor), nullptr);
    // Rounds toward zero: -7 / 2 divides 7 by 2 and negates the 3.
    return (dividend < 0) != (divisor < 0) ? -static_cast<int64_t>(quotient)
                                           : static_cast<int64_t>(quotient);
}

int64_t
__moddi3(int64_t dividend, int64_t divisor)
{
    uint64_t rest = 0;
    divide_unsigned(magnitude(dividend), magnitude(divisor), &rest);
    // The remainder takes the dividend's sign, so that it agrees with __divdi3: -7 = -3 * 2 + -1.
    return dividend < 0 ? -static_cast<int64_t>(rest) : static_cast<int64_t>(rest);
}

int64_t
__divmoddi4(int64_t dividend, int64_t divisor, int64_t* remainder)
{
    *remainder = __moddi3(dividend, divisor);
    // Quotient and remainder each take a division of their own; `remainder` must not be null here,
    // unlike in __udivmoddi4.
    return __divdi3(dividend, divisor);
}

}  // extern "C"
