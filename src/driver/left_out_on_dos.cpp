// What the DOS build leaves out, for want of room in its 64 KB segment: the
// skeletons, the made skeleton and its comparison, the check and the dry
// run, whose options its table does not have. What a run asks of them here: no name is a
// skeleton's, and no segment's file is noted; the rest is never called.
#include "driver/make_skeleton.hpp"
#include "driver/skeletons.hpp"
#include "run_state/verify.hpp"
#include "template/begun_files.hpp"
#include "template/template_check.hpp"

namespace tarvold {

bool
is_skeleton_name(const char*)
{
    return false;
}

bool
find_skeleton(const char*, char (&)[ARGUMENT_LIMIT + 1])
{
    return false;
}

bool
follow_relative_path(char (&)[ARGUMENT_LIMIT + 1], const char*)
{
    return false;
}

void
print_skeleton_hint()
{
}

bool
list_skeletons(int, char**)
{
    return true;
}

int
make_skeleton_run(int, char**)
{
    return 1;
}

std::size_t
extension_code(const char*)
{
    return 0;
}

std::uint64_t
first_begun_line(std::size_t)
{
    return 0;
}

void
note_begun_file(std::size_t, std::uint64_t)
{
}

void
forget_begun_files()
{
}

void
check_start(const char*)
{
}

std::uint64_t
check_line_number()
{
    return 0;
}

void
check_line(int, bool)
{
}

void
check_line_done()
{
}

void
check_begun_again(int, std::uint64_t)
{
}

void
check_begin_while_open(int, std::uint64_t)
{
}

void
check_illegal_directive()
{
}

void
check_end_without_begin()
{
}

bool
check_stopped()
{
    return false;
}

std::uint64_t
check_finish(platform::TextReader&)
{
    return 0;
}

void
verify_open(const char*)
{
}

void
verify_line(const char*, std::size_t)
{
}

void
verify_close(bool)
{
}

bool
verify_difference(const char*&, std::uint64_t&)
{
    return false;
}

}  // namespace tarvold
