/* The job done plainly, as a short C program would do it, for the tool to be
   measured against: the files of a template (each $BEGIN segment into the
   base path with its extension, %%APP replaced, each lone LF stored as
   CR LF), with none of the tool's checks, limits or messages. One read
   buffer; SSE2 finds the line ends, dollar signs, percent signs and NULs 16
   bytes at a time; the plain bytes between them go out in runs through one
   output buffer, and a run longer than that buffer is written from the
   read buffer at once.

     plain_job BASE TEMPLATE

   It knows the directives of the benchmark's templates only ($BEGIN C, HDR,
   RC, DEF, MAK, .EXT and $END at the start of a line); a NUL ends nothing. */
#include <emmintrin.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { READ_SIZE = 64 * 1024, OUT_SIZE = 64 * 1024 };

static char input[READ_SIZE + 64];
static char output[OUT_SIZE];
static size_t output_used;
static int file = -1;
static const char *base;
static size_t base_length;

static void flush_output(void)
{
    if (file >= 0 && output_used > 0 && write(file, output, output_used) != (ssize_t)output_used) {
        exit(1);
    }
    output_used = 0;
}

static void put(const char *bytes, size_t length)
{
    if (file < 0) {
        return;
    }
    if (length > OUT_SIZE - output_used) {
        flush_output();
        if (length > OUT_SIZE) {
            if (write(file, bytes, length) != (ssize_t)length) {
                exit(1);
            }
            return;
        }
    }
    memcpy(output + output_used, bytes, length);
    output_used += length;
}

/* Each file is written over from its start and cut where its bytes end at
   its close, as the tool writes an output that exists. */
static void close_file(void)
{
    flush_output();
    if (file >= 0) {
        const off_t end = lseek(file, 0, SEEK_CUR);
        if (end < 0 || ftruncate(file, end) != 0) {
            exit(1);
        }
        close(file);
    }
    file = -1;
}

/* Opens the file of the directive line `line` (without its line end). */
static void directive(const char *line, size_t length)
{
    char name[4096];
    const char *extension = NULL;
    if (length >= 4 && memcmp(line, "$END", 4) == 0) {
        close_file();
        return;
    }
    if (length < 8 || memcmp(line, "$BEGIN ", 7) != 0) {
        return;
    }
    const char *kind = line + 7;
    size_t kind_length = length - 7;
    if (kind_length == 1 && kind[0] == 'C') {
        extension = ".C";
    } else if (kind_length == 3 && memcmp(kind, "HDR", 3) == 0) {
        extension = ".H";
    } else if (kind_length == 2 && memcmp(kind, "RC", 2) == 0) {
        extension = ".RC";
    } else if (kind_length == 3 && memcmp(kind, "DEF", 3) == 0) {
        extension = ".DEF";
    } else if (kind_length == 3 && memcmp(kind, "MAK", 3) == 0) {
        extension = "";
    } else if (kind[0] == '.') {
        extension = kind;
    } else {
        return;
    }
    close_file();
    snprintf(name, sizeof name, "%s%.*s", base, (int)strnlen(extension, 4), extension);
    file = open(name, O_WRONLY | O_CREAT, 0666);
    if (file < 0) {
        exit(1);
    }
}

/* Bit i set where the byte at + i is an LF, $, % or NUL. */
static unsigned stops(const char *at)
{
    const __m128i bytes = _mm_loadu_si128((const __m128i *)at);
    __m128i hits = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'));
    hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('$')));
    hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('%')));
    hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\0')));
    return (unsigned)_mm_movemask_epi8(hits);
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fputs("usage: plain_job BASE TEMPLATE\n", stderr);
        return 2;
    }
    base = argv[1];
    base_length = strlen(base);
    int in = open(argv[2], O_RDONLY);
    if (in < 0) {
        return 1;
    }
    size_t kept = 0; /* bytes of an unfinished line at the start of input */
    for (;;) {
        ssize_t got = read(in, input + kept, READ_SIZE - kept);
        if (got < 0) {
            return 1;
        }
        size_t length = kept + (size_t)got;
        if (length == 0) {
            break;
        }
        /* Whole lines only; the unfinished last one waits for the next block
           (a line longer than the buffer goes as it is). */
        size_t limit = length;
        if (got != 0) {
            while (limit > 0 && input[limit - 1] != '\n') {
                --limit;
            }
            if (limit == 0) {
                limit = length;
            }
        }
        size_t line = 0; /* start of the current line */
        size_t run = 0;  /* first byte not yet put */
        for (size_t at = 0; at < limit;) {
            unsigned hits = stops(input + at);
            if (limit - at < 16) {
                hits &= (1U << (limit - at)) - 1;
            }
            if (hits == 0) {
                at += 16;
                continue;
            }
            size_t stop = at + (size_t)__builtin_ctz(hits);
            char byte = input[stop];
            if (byte == '\n') {
                if (stop == line || input[stop - 1] != '\r') {
                    put(input + run, stop - run);
                    put("\r\n", 2);
                    run = stop + 1;
                }
                line = stop + 1;
            } else if (byte == '$' && stop == line) {
                const char *end = memchr(input + stop, '\n', limit - stop);
                size_t end_at = end != NULL ? (size_t)(end - input) : limit;
                put(input + run, line - run);
                size_t text_end = end_at > line && input[end_at - 1] == '\r' ? end_at - 1 : end_at;
                directive(input + line, text_end - line);
                line = run = end_at + (end != NULL);
                stop = line - 1;
            } else if (byte == '%' && limit - stop >= 5 && memcmp(input + stop, "%%APP", 5) == 0) {
                put(input + run, stop - run);
                put(base, base_length);
                run = stop + 5;
                stop += 4;
            }
            at = stop + 1;
        }
        put(input + run, limit - run);
        kept = length - limit;
        memmove(input, input + limit, kept);
        if (got == 0 && kept == 0) {
            break;
        }
    }
    close_file();
    close(in);
    return 0;
}
