/*
 * Makes SHA-256 digests of bytes that arrive in pieces of any size. A digest is started, takes its
 * bytes and is ended, in that order; whole blocks go straight into the state, and a rest of under
 * 64 bytes waits in the block buffer. Blocks are taken by the processor's instructions or by
 * portable rounds, and both leave the state in the same form. The template digest is a filter in
 * front of this: it drops the CR of each CR LF and passes on the other bytes, holding back a CR at
 * the end of a part.
 */
#include "record/sha256.hpp"

#include <cstring>

// The processor's SHA extensions take a block in a tenth of the time of the
// portable rounds: used where the processor has them, asked once.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define TARVOLD_SHA_EXTENSIONS 1
#include <immintrin.h>
#endif

#include "platform/processor.hpp"

namespace tarvold {
namespace {

// Both ways of taking a block read this table in order: the portable rounds one entry at a time,
// the extended ones four from index 4 * step.
constexpr std::uint32_t ROUND_CONSTANTS[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// `by` must be 1 to 31, as a shift by 32 is undefined; the callers here use 2 to 25.
inline std::uint32_t
rotate(std::uint32_t word, int by)
{
    return (word >> by) | (word << (32 - by));
}

void
take_block(Sha256& sha, const unsigned char* block)
{
    std::uint32_t words[64];
    for (int i = 0; i < 16; ++i) {
        // The first byte is the highest: 61 62 63 80 becomes 0x61626380. The casts come before the
        // shifts because a byte would otherwise be promoted to int, where 0x80 << 24 does not fit.
        words[i] = static_cast<std::uint32_t>(block[4 * i]) << 24 |
                   static_cast<std::uint32_t>(block[4 * i + 1]) << 16 |
                   static_cast<std::uint32_t>(block[4 * i + 2]) << 8 |
                   static_cast<std::uint32_t>(block[4 * i + 3]);
    }
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 =
            rotate(words[i - 15], 7) ^ rotate(words[i - 15], 18) ^ (words[i - 15] >> 3);
        const std::uint32_t s1 =
            rotate(words[i - 2], 17) ^ rotate(words[i - 2], 19) ^ (words[i - 2] >> 10);
        // Sums wrap at 32 bits, as the algorithm wants, so the words must stay unsigned.
        words[i] = words[i - 16] + s0 + words[i - 7] + s1;
    }
    std::uint32_t a = sha.state[0], b = sha.state[1], c = sha.state[2], d = sha.state[3];
    std::uint32_t e = sha.state[4], f = sha.state[5], g = sha.state[6], h = sha.state[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = rotate(e, 6) ^ rotate(e, 11) ^ rotate(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t first = h + s1 + choice + ROUND_CONSTANTS[i] + words[i];
        const std::uint32_t s0 = rotate(a, 2) ^ rotate(a, 13) ^ rotate(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t second = s0 + majority;
        // Moved from h down, so that each variable is read before it is overwritten; e needs the
        // old d, and `first` and `second` were made from the old values.
        h = g;
        g = f;
        f = e;
        e = d + first;
        d = c;
        c = b;
        b = a;
        a = first + second;
    }
    sha.state[0] += a;
    sha.state[1] += b;
    sha.state[2] += c;
    sha.state[3] += d;
    sha.state[4] += e;
    sha.state[5] += f;
    sha.state[6] += g;
    sha.state[7] += h;
}

#if defined(TARVOLD_SHA_EXTENSIONS)
// The 64 rounds of `count` blocks with the SHA extensions: the state as the
// instructions hold it (ABEF and CDGH), four rounds a step, each step's
// words of the schedule made from the four steps before it.
__attribute__((target("sha,sse4.1,ssse3"))) void
take_blocks_extended(Sha256& sha, const unsigned char* blocks, std::size_t count)
{
    // Reverses the bytes within each 32-bit word: the lowest word takes bytes 3, 2, 1, 0.
    const __m128i byte_order = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&sha.state[0]));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&sha.state[4]));
    // The names list the lanes from high to low. The state is regrouped once before the blocks and
    // put back once after them, not for each block.
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; count > 0; --count, blocks += 64) {
        const __m128i abef_before = abef;
        const __m128i cdgh_before = cdgh;
        __m128i words[4];
        for (int step = 0; step < 16; ++step) {
            // A ring of four vectors: from step 4 on, `now` still holds the words of four steps
            // before, which the new ones are made from and then replace.
            __m128i& now = words[step & 3];
            if (step < 4) {
                now = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * step)),
                    byte_order);
            } else {
                const __m128i last = words[(step - 1) & 3];
                // The words seven back: at step 4, words 9 to 12, cut from the vectors of 8 to 11
                // and 12 to 15.
                const __m128i seventh = _mm_alignr_epi8(last, words[(step - 2) & 3], 4);
                now = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(now, words[(step - 3) & 3]), seventh), last);
            }
            __m128i message = _mm_add_epi32(
                now, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&ROUND_CONSTANTS[4 * step])));
            // Two rounds with the low two words of `message`. The result is the new ABEF, and the
            // old ABEF serves as the new CDGH, so the variables swap roles until the second call
            // swaps them back.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            // Brings the high two words down for the other two rounds.
            message = _mm_shuffle_epi32(message, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
        }
        abef = _mm_add_epi32(abef, abef_before);
        cdgh = _mm_add_epi32(cdgh, cdgh_before);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    dcba = _mm_blend_epi16(feba, dchg, 0xF0);
    hgfe = _mm_alignr_epi8(dchg, feba, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&sha.state[0]), dcba);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&sha.state[4]), hgfe);
}

#endif

bool portable_only = false;

// Takes `count` whole blocks at `blocks`.
void
take_blocks(Sha256& sha, const unsigned char* blocks, std::size_t count)
{
#if defined(TARVOLD_SHA_EXTENSIONS)
    // The processor is asked at the first call only, but portable_only is read at each, so the
    // switch works at any time, even between two parts of one digest.
    static const bool extended = platform::processor_has_sha();
    if (extended && !portable_only) {
        take_blocks_extended(sha, blocks, count);
        return;
    }
#endif
    for (; count > 0; --count, blocks += 64) {
        take_block(sha, blocks);
    }
}

}  // namespace

void
sha256_portable_only(bool portable)
{
    portable_only = portable;
}

void
sha256_start(Sha256& sha)
{
    static constexpr std::uint32_t START[8] = {0x6a09e667,
                                               0xbb67ae85,
                                               0x3c6ef372,
                                               0xa54ff53a,
                                               0x510e527f,
                                               0x9b05688c,
                                               0x1f83d9ab,
                                               0x5be0cd19};
    std::memcpy(sha.state, START, sizeof START);
    sha.length = 0;
    sha.used = 0;
}

void
sha256_take(Sha256& sha, const void* bytes, std::size_t length)
{
    const auto* at = static_cast<const unsigned char*>(bytes);
    // Counts the bytes before `length` is used up below.
    sha.length += length;
    // Fills a begun block first: with 60 bytes waiting and 10 coming, 4 complete it and 6 are left
    // for the code below.
    if (sha.used > 0) {
        const std::size_t room = sizeof sha.block - sha.used;
        const std::size_t taken = length < room ? length : room;
        std::memcpy(sha.block + sha.used, at, taken);
        sha.used += taken;
        at += taken;
        length -= taken;
        if (sha.used < sizeof sha.block) {
            // Going on would set `used` to 0 and lose the waiting bytes.
            return;
        }
        take_blocks(sha, sha.block, 1);
        sha.used = 0;
    }
    const std::size_t whole = length / sizeof sha.block;
    take_blocks(sha, at, whole);
    at += whole * sizeof sha.block;
    length -= whole * sizeof sha.block;
    std::memcpy(sha.block, at, length);
    sha.used = length;
}

void
sha256_end(Sha256& sha, DigestText& text)
{
    // Must be read before the padding, which sha256_take adds to the length as well.
    const std::uint64_t bits = sha.length * 8;
    static const unsigned char padding[64] = {0x80};
    // Pads to 56 bytes in a block, leaving 8 for the count: 3 waiting bytes get 53, while 56 get
    // 64 and run into a further block. It is 1 to 64 bytes, so the 0x80 always goes in and the
    // array suffices.
    sha256_take(sha, padding, sha.used < 56 ? 56 - sha.used : 120 - sha.used);
    unsigned char count[8];
    for (int i = 0; i < 8; ++i) {
        count[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    }
    // These 8 bytes fill the block exactly, so the last block is taken here and the state is
    // final.
    sha256_take(sha, count, sizeof count);
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
        const auto byte = static_cast<unsigned char>(sha.state[i / 4] >> (24 - 8 * (i % 4)));
        text[2 * i] = digits[byte >> 4];
        text[2 * i + 1] = digits[byte & 15];
    }
    text[DIGEST_TEXT_LENGTH] = '\0';
}

void
sha256_text(const void* bytes, std::size_t length, DigestText& text)
{
    Sha256 sha;
    sha256_start(sha);
    sha256_take(sha, bytes, length);
    sha256_end(sha, text);
}

void
template_sha_start(TemplateSha& digest)
{
    sha256_start(digest.sha);
    digest.cr_waits = false;
}

void
template_sha_take(TemplateSha& digest, const char* bytes, std::size_t length)
{
    // An empty part has no first or last byte to look at, and leaves a waiting CR waiting.
    if (length == 0) {
        return;
    }
    // A CR held from the part before goes in now unless an LF follows: "a\r" and then "\nb" digest
    // as "a\nb".
    if (digest.cr_waits && bytes[0] != '\n') {
        sha256_take(digest.sha, "\r", 1);
    }
    digest.cr_waits = bytes[length - 1] == '\r';
    if (digest.cr_waits) {
        --length;
    }
    // Each CR that an LF follows is left out; the bytes between go whole.
    std::size_t from = 0;
    for (std::size_t at = 0; at < length; ++at) {
        const void* cr = std::memchr(bytes + at, '\r', length - at);
        if (cr == nullptr) {
            break;
        }
        at = static_cast<std::size_t>(static_cast<const char*>(cr) - bytes);
        // A CR that is last here was followed by the CR held back above, not by an LF, so it
        // stays.
        if (at + 1 < length && bytes[at + 1] == '\n') {
            sha256_take(digest.sha, bytes + from, at - from);
            // The next piece starts at the LF itself, which is thus kept.
            from = at + 1;
        }
    }
    sha256_take(digest.sha, bytes + from, length - from);
}

void
template_sha_end(TemplateSha& digest, DigestText& text)
{
    // No byte can follow any more, so the held CR is a lone one and counts.
    if (digest.cr_waits) {
        sha256_take(digest.sha, "\r", 1);
    }
    sha256_end(digest.sha, text);
}

void
template_digest(const char* bytes, std::size_t length, DigestText& text)
{
    TemplateSha digest;
    template_sha_start(digest);
    template_sha_take(digest, bytes, length);
    template_sha_end(digest, text);
}

bool
is_digest_text(const char* text, std::size_t length)
{
    if (length != DIGEST_TEXT_LENGTH) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        // Upper-case digits are refused, as sha256_end writes lower-case ones and equal digests
        // must be equal texts.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace tarvold
