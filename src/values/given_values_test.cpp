#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "run_state_fixture.hpp"
#include "values/given_values.hpp"

namespace tarvold {
namespace {

using GivenValues = RunStateTest;

// A --set gives the value its name names whole, the last one winning: a
// name that begins another (AUTHOR of AUTHORS) is not it.
TEST_F(GivenValues, SetNamesAValueWhole)
{
    const struct {
        std::vector<const char*> set;
        const char* name;
        const char* text;  // nullptr: no value given
    } cases[] = {
        {{"AUTHOR=Ada"}, "AUTHOR", "Ada"},
        {{"AUTHOR=Ada", "AUTHOR=Bob"}, "AUTHOR", "Bob"},
        {{"AUTHORS=Ada"}, "AUTHOR", nullptr},
        {{"AUTHOR=Ada", "AUTHORS=Bob"}, "AUTHOR", "Ada"},
        {{"AUTHOR=Ada"}, "AUTHORS", nullptr},
        {{"AUTHOR=a=b"}, "AUTHOR", "a=b"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        give_values("--set", test.set.data(), test.set.size(), false);
        GivenValue found;
        const bool given = find_given_value(test.name, std::strlen(test.name), found);
        ASSERT_EQ(given, test.text != nullptr);
        if (given) {
            EXPECT_EQ(std::string(found.text, found.length), test.text);
        }
    }
}

}  // namespace
}  // namespace tarvold
