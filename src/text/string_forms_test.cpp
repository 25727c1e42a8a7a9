/*
 * Checks write_in_form against fixed texts and then against single bytes. The table test goes
 * through written(), which calls the function twice, first to measure and then to fill a buffer of
 * that size, while the bound test only measures.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/string_forms.hpp"

namespace tarvold::text {
namespace {

std::string
written(StringForm form, const std::string& text)
{
    // A null output pointer asks for the length alone, which sizes the buffer for the second call.
    const std::size_t length = write_in_form(form, text.data(), text.size(), nullptr);
    std::string out(length, '\0');
    EXPECT_EQ(write_in_form(form, text.data(), text.size(), out.data()), length)
        << "measured and written lengths differ";
    return out;
}

// Each form writes the bytes that its kind of string must hold to mean the
// text, and measures exactly what it writes.
TEST(StringForms, EachKindOfStringGetsTheTextBack)
{
    const struct {
        StringForm form;
        std::string text;
        std::string written;
    } cases[] = {
        {StringForm::C_STRING, R"(Joe "J" & <Sons>)", R"(Joe \"J\" & <Sons>)"},
        {StringForm::C_STRING, R"(C:\Users\)", R"(C:\\Users\\)"},
        {StringForm::C_STRING,
         "what?"
         "?!",
         "what?\\?!"},
        {StringForm::C_STRING, "a???b", "a?\\?\\?b"},
        {StringForm::C_STRING,
         "tab\there\x1b"
         "7",
         "tab\\011here\\0337"},
        {StringForm::C_STRING, "caf\xc3\xa9 100%", "caf\xc3\xa9 100%"},
        {StringForm::RC_STRING, R"(Joe "J" & <Sons>)", R"(Joe ""J"" & <Sons>)"},
        {StringForm::RC_STRING, R"(C:\Users\)", R"(C:\\Users\\)"},
        {StringForm::RC_STRING, "a\tb\x7f", "a\\tb\\177"},
        {StringForm::RC_STRING,
         "?"
         "?! 100%",
         "?\\077! 100%"},
        {StringForm::XML,
         R"(Joe "J" & <Sons> 'x')",
         "Joe &quot;J&quot; &amp; &lt;Sons&gt; &apos;x&apos;"},
        {StringForm::XML, "a\tb\x01", "a&#9;b&#xFFFD;"},
        {StringForm::XML, R"(C:\x)", R"(C:\x)"},
        {StringForm::MAKE, "$(HOME) #1", "$$(HOME) \\#1"},
        {StringForm::MAKE, R"(Joe "J" & C:\x)", R"(Joe "J" & C:\x)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(written(test.form, test.text), test.written);
    }
    // Empty text must give nothing in each form; the cast relies on forms numbered from 0.
    for (std::size_t form = 0; form < STRING_FORM_COUNT; ++form) {
        EXPECT_EQ(written(static_cast<StringForm>(form), ""), "");
    }
}

// No byte grows past STRING_FORM_GROWTH in any form.
TEST(StringForms, NoByteGrowsPastTheBound)
{
    for (std::size_t form = 0; form < STRING_FORM_COUNT; ++form) {
        // An int counter can reach 256 and end the loop, where an unsigned char would wrap to 0.
        for (int byte = 1; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            // In XML, byte 1 becomes &#xFFFD;, so the bound must be at least 8.
            EXPECT_LE(write_in_form(static_cast<StringForm>(form), &c, 1, nullptr),
                      STRING_FORM_GROWTH);
        }
    }
}

}  // namespace
}  // namespace tarvold::text
