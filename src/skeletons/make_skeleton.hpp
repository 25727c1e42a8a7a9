#pragma once

namespace tarvold {

// --make-skeleton BASE [TEMPLATE]: makes a template from the files of the
// finished program BASE (BASE.C, .H, .RC, .DEF, the make file BASE, and
// every other BASE.EXT of one to three letters or digits), one segment a
// file, every occurrence of the base path replaced by %%APP. It refuses,
// naming FILE:LINE, what a template cannot carry (a directive text, the
// marker itself, a NUL, a Ctrl-Z, a lone CR, a control byte). Before it
// writes, it runs the template through the run's own reading and segment
// switching against the files themselves (the mode skeleton_proof): each must come
// back the same, line ends as CR LF. Writes to standard output, or to the
// new file TEMPLATE; the template's first line names it made by `option`
// (the option's spelling). `operands` are argv[1] on, `count` of them, at
// least one. Gives the exit status.
int make_skeleton_run(const char* option, int count, char** operands);

}  // namespace tarvold
