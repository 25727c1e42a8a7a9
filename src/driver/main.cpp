/*
 * Passes the arguments to main_entry and returns its status as the exit status.
 */
#include "driver/run.hpp"

int
main(int argc, char** argv)
{
    return tarvold::main_entry(argc, argv);
}
