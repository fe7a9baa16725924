#include "app/application.h"

int main(int argc, char** argv)
{
    return glimso::runApplication(argc, argv);
}
