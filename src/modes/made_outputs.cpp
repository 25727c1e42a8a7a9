#include "modes/made_outputs.hpp"

#include <string>
#include <vector>

namespace tarvold {
namespace {

struct MadeOutput {
    std::string name;
    bool kept = false;
};
std::vector<MadeOutput> outputs;

}  // namespace

void
forget_made_outputs()
{
    outputs.clear();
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
    outputs.push_back({name, kept});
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

}  // namespace tarvold
