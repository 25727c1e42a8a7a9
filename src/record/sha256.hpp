#pragma once

#include <cstddef>
#include <cstdint>

// SHA-256 (FIPS 180-4), for the digests of a program's record: of a
// template's text and of each file a run made.
namespace tarvold {

struct Sha256 {
    std::uint32_t state[8];
    std::uint64_t length = 0;  // bytes taken so far
    unsigned char block[64];
    std::size_t used = 0;  // bytes of block not yet taken
};

// The digest's hexadecimal text: 64 lower-case digits.
constexpr std::size_t DIGEST_TEXT_LENGTH = 64;
using DigestText = char[DIGEST_TEXT_LENGTH + 1];

void sha256_start(Sha256& sha);
void sha256_take(Sha256& sha, const void* bytes, std::size_t length);
// Ends the digest and writes its text.
void sha256_end(Sha256& sha, DigestText& text);

// The digest of `length` bytes, as text.
void sha256_text(const void* bytes, std::size_t length, DigestText& text);

// The digest of a template's text with each CR LF read as LF, so that a
// checkout that turns LF into CR LF (or back) keeps it; a lone CR stays.
void template_digest(const char* bytes, std::size_t length, DigestText& text);

// The same digest taken a part at a time: a CR at a part's end waits for
// the next part's first byte.
struct TemplateSha {
    Sha256 sha;
    bool cr_waits = false;
};
void template_sha_start(TemplateSha& digest);
void template_sha_take(TemplateSha& digest, const char* bytes, std::size_t length);
void template_sha_end(TemplateSha& digest, DigestText& text);

// With `portable`, the digests are made without the processor's SHA
// extensions, where it has them: for the tests, which hold both ways to
// the same digests.
void sha256_portable_only(bool portable);

// Whether `text` is a digest's text: 64 lower-case hexadecimal digits.
bool is_digest_text(const char* text, std::size_t length);

}  // namespace tarvold
