#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.hpp"
#include "run_state_fixture.hpp"
#include "template/derived_markers.hpp"
#include "template/line_output.hpp"
#include "template/values.hpp"

namespace tarvold {
namespace {

using DerivedMarkers = RunStateTest;

// What each derived marker stands for, by base path.
TEST_F(DerivedMarkers, NamesThatFitEveryBasePath)
{
    const std::string long_name(129, 'n');
    const struct {
        std::string base_path;
        std::string expected;  // %%BASE|%%IDENT|%%MACRO|%%APP
    } cases[] = {
        {"myapp", "myapp|myapp|MYAPP|myapp"},
        {"work\\myapp", "myapp|myapp|MYAPP|work\\myapp"},
        {"sub/myapp", "myapp|myapp|MYAPP|sub/myapp"},
        {"C:myapp", "myapp|myapp|MYAPP|C:myapp"},
        {"my-app", "my-app|my_app|MY_APP|my-app"},
        {"9lives", "9lives|_9lives|_9LIVES|9lives"},
        {"caf\xC3\xA9", "caf\xC3\xA9|caf__|CAF__|caf\xC3\xA9"},
        {long_name, long_name + "|" + long_name + "|" + std::string(129, 'N') + "|" + long_name},
    };
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.base_path);
        std::strcpy(base_path, test.base_path.c_str());
        std::strcpy(replacement_text, base_path);
        const std::size_t longest = build_derived_names();
        std::vector<char> output(output_line_size(longest));
        substitute_markers(output.data(), "%%BASE|%%IDENT|%%MACRO|%%APP");
        EXPECT_EQ(std::string(output.data()), test.expected);
        substitute_markers(output.data(), "(C) %%YEAR");
        EXPECT_EQ(std::string(output.data()), "(C) 2023");
    }
    ::unsetenv("SOURCE_DATE_EPOCH");
}

// Markers are found leftmost first and never overlap; what they stand for
// is never searched again; a line of 51 markers fits output_line.
TEST_F(DerivedMarkers, ReplacedLeftToRightOnce)
{
    std::strcpy(base_path, "%%BASE");
    std::strcpy(replacement_text, base_path);
    const std::size_t longest = build_derived_names();
    std::vector<char> output(output_line_size(longest));
    substitute_markers(output.data(), "%%%BASE%%APPLE%%BAS%%IDENTITY");
    EXPECT_EQ(std::string(output.data()), "%%%BASE%%BASELE%%BAS__BASEITY");
    std::string full;
    for (int i = 0; i < 51; ++i) {
        full += "%%IDENT";
    }
    full.resize(LINE_LIMIT);
    std::strcpy(base_path, std::string(ARGUMENT_LIMIT, '9').c_str());
    std::strcpy(replacement_text, base_path);
    std::vector<char> big(output_line_size(build_derived_names()));
    const std::size_t length = substitute_markers(big.data(), full.c_str());
    EXPECT_LT(length, big.size());
}

// SOURCE_DATE_EPOCH: decimal digits alone, up to the last second of 9999,
// give their year, by the calendar's rules at each edge; anything else is
// refused rather than read as the clock's year, or as 1970.
TEST_F(DerivedMarkers, SourceDateEpoch)
{
    const struct {
        const char* value;
        const char* year;  // nullptr: refused
    } cases[] = {
        {"0", "1970"},
        {"1700000000", "2023"},
        {"951868799", "2000"},   // 2000-02-29, a leap day of a year divisible by 400
        {"978307199", "2000"},   // the last second of 2000
        {"978307200", "2001"},   // the first of 2001
        {"4107542399", "2100"},  // the last second of 2100, which has no leap day
        {"32503680000", "3000"},
        {"253402300799", "9999"},
        {"253402300800", nullptr},
        {"99999999999999999999", nullptr},
        {"abc", nullptr},
        {"-1", nullptr},
        {"1e9", nullptr},
        {" 978307200", nullptr},
        {"978307200x", nullptr},
        {"+5", nullptr},
    };
    std::strcpy(base_path, "myapp");
    std::strcpy(replacement_text, base_path);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value);
        ::setenv("SOURCE_DATE_EPOCH", test.value, 1);
        platform::console_flush();
        EXPECT_EQ(check_source_date(), test.year != nullptr);
        if (test.year != nullptr) {
            std::vector<char> output(output_line_size(build_derived_names()));
            substitute_markers(output.data(), "%%YEAR");
            EXPECT_EQ(std::string(output.data()), test.year);
        }
    }
    // The last refusal's message goes out here, not into a later test's.
    platform::console_flush();
    ::setenv("SOURCE_DATE_EPOCH", "", 1);
    EXPECT_TRUE(check_source_date());
    ::unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_TRUE(check_source_date());
}

// %%FILEVERSION: %%VERSION's four numbers as a resource script takes them.
TEST(VersionNumbers, FourNumbersWithDots)
{
    const struct {
        const char* version;
        const char* numbers;  // nullptr: refused
    } cases[] = {
        {"1.0.0.0", "1, 0, 0, 0"},
        {"65535.0.10.007", "65535, 0, 10, 7"},
        {"1.0.0", nullptr},
        {"1.0.0.0.0", nullptr},
        {"1.0.0.65536", nullptr},
        {"1..0.0", nullptr},
        {"1.0.0.0 ", nullptr},
        {"v1.0.0.0", nullptr},
        {"", nullptr},
        {"99999999999999999999.0.0.0", nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.version);
        char numbers[32] = "";
        EXPECT_EQ(version_numbers(test.version, numbers, sizeof numbers), test.numbers != nullptr);
        if (test.numbers != nullptr) {
            EXPECT_STREQ(numbers, test.numbers);
        }
    }
}

}  // namespace
}  // namespace tarvold
