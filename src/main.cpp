/*
 * Hands the command line to glimso::runFront() and exits with its result.
 */
#include "app/front.h"

int main(int argc, char** argv)
{
    return glimso::runFront(argc, argv);
}
