#include "modes/made_outputs.hpp"

#include <string>
#include <vector>

namespace tarvold {
namespace {

struct MadeOutput {
    std::string name;
    bool kept = false;
    std::string digest;
};
std::vector<MadeOutput> outputs;

const OutputWatch* output_watch = nullptr;
// The output that the watch sees, while one is open.
std::string watched;
bool watching = false;

}  // namespace

void
forget_made_outputs()
{
    outputs.clear();
    watching = false;
}

void
note_made_output(const char* name, bool kept)
{
    // A file begun again is one output, made as it was first begun.
    for (const MadeOutput& output : outputs) {
        if (output.name == name) {
            return;
        }
    }
    outputs.push_back({name, kept, ""});
}

std::size_t
made_output_count()
{
    return outputs.size();
}

const char*
made_output_name(std::size_t index)
{
    return outputs[index].name.c_str();
}

bool
made_output_kept(std::size_t index)
{
    return outputs[index].kept;
}

void
use_output_watch(const OutputWatch* watch)
{
    output_watch = watch;
    watching = false;
}

void
watch_output(platform::TextWriter& writer, const char* name)
{
    if (output_watch == nullptr) {
        return;
    }
    output_watch->begin(output_watch->context);
    writer.see = output_watch->see;
    writer.see_context = output_watch->context;
    watched = name;
    watching = true;
}

void
end_output_watch(bool closed)
{
    if (!watching) {
        return;
    }
    watching = false;
    const char* digest = output_watch->end(output_watch->context);
    // The file is noted once it opened; a file begun again holds the bytes
    // of its last opening alone.
    for (MadeOutput& output : outputs) {
        if (output.name == watched) {
            output.digest = closed ? digest : "";
        }
    }
}

const char*
made_output_digest(std::size_t index)
{
    return outputs[index].digest.c_str();
}

}  // namespace tarvold
