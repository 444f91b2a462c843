#include <cstdio>
#include <cstring>

#include "BuildInfo.hpp"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("waypointer %s (%s)\n", waypointer::BuildInfo::version,
                    waypointer::BuildInfo::buildNumber);
        return 0;
    }
    return 0;
}
