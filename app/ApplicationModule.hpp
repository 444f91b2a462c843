#pragma once

namespace waypointer {

// The application lies in a module of its own, beside the program in lib/waypointer, so that a
// start which only hands its request to the running instance never loads Qt, X or ICU: on a
// slow machine loading and relocating them takes longer than the whole hand-over.
class ApplicationModule {
public:
    static constexpr const char* fileName = "waypointer-application.so";
    using EntryPoint = int (*)(int argc, char** argv);
    static constexpr const char* entryPointName = "waypointerRunApplication";

    // Loads the module and runs the application in it; returns its exit status, or 1 with a
    // line on stderr when the module cannot be loaded.
    static int run(int argc, char** argv);
};

}  // namespace waypointer
