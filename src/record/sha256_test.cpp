#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "record/sha256.hpp"

namespace tarvold {
namespace {

std::string
digest_of(const std::string& bytes)
{
    DigestText text;
    sha256_text(bytes.data(), bytes.size(), text);
    return text;
}

// The standard's examples, and lengths at the edges of a block's padding.
TEST(Sha256, GivesTheStandardsDigests)
{
    const struct {
        std::string bytes;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const bool portable : {false, true}) {
        sha256_portable_only(portable);
        for (const auto& test : cases) {
            SCOPED_TRACE(test.bytes.size());
            EXPECT_EQ(digest_of(test.bytes), test.digest) << (portable ? "portable" : "extensions");
        }
    }
    sha256_portable_only(false);
}

// Bytes taken in pieces of any size give the digest of the whole.
TEST(Sha256, PiecesGiveTheWholesDigest)
{
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        bytes += static_cast<char>(i * 7);
    }
    for (const std::size_t piece : {std::size_t{1},
                                    std::size_t{3},
                                    std::size_t{63},
                                    std::size_t{64},
                                    std::size_t{65},
                                    std::size_t{200}}) {
        SCOPED_TRACE(piece);
        Sha256 sha;
        sha256_start(sha);
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            sha256_take(sha, bytes.data() + at, std::min(piece, bytes.size() - at));
        }
        DigestText text;
        sha256_end(sha, text);
        EXPECT_EQ(text, digest_of(bytes));
    }
}

// A template's digest reads each CR LF as LF, and nothing else: a lone CR,
// or a CR at the very end, stays.
TEST(Sha256, TemplateDigestReadsCrLfAsLf)
{
    const struct {
        std::string bytes;
        std::string as_read;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\n", "a\rb\n"},
        {"a\r\r\n", "a\r\n"},
        {"a\r", "a\r"},
        {"\r\n\r\n", "\n\n"},
        {"a\r\r\r\nb\r", "a\r\r\nb\r"},
    };
    for (const auto& test : cases) {
        DigestText text;
        template_digest(test.bytes.data(), test.bytes.size(), text);
        EXPECT_EQ(text, digest_of(test.as_read));
        // Taken in parts, cut at every place, and a byte at a time: a CR
        // at a part's end is read with the next part's first byte.
        for (std::size_t cut = 0; cut <= test.bytes.size(); ++cut) {
            SCOPED_TRACE(cut);
            TemplateSha sha;
            template_sha_start(sha);
            template_sha_take(sha, test.bytes.data(), cut);
            template_sha_take(sha, test.bytes.data() + cut, test.bytes.size() - cut);
            template_sha_end(sha, text);
            EXPECT_EQ(text, digest_of(test.as_read));
        }
        TemplateSha sha;
        template_sha_start(sha);
        for (const char c : test.bytes) {
            template_sha_take(sha, &c, 1);
        }
        template_sha_end(sha, text);
        EXPECT_EQ(text, digest_of(test.as_read));
    }
}

}  // namespace
}  // namespace tarvold
