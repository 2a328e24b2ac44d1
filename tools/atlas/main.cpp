// stillhouse_atlas_baker --art <folder> --out <base path> [--scale 1.0] [--padding 2] [--max-size 4096]
//                        [--preview <file.png>]
// Writes <base>.png and <base>.json; exits 1 with "file: what is wrong" lines on bad input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AtlasBaker.h"

namespace {

// Returns 2 so that main can report and exit in one statement; a failed bake or write exits with 1
// instead.
int Usage(const char* problem) {
    std::fprintf(
        stderr,
        "stillhouse_atlas_baker: %s\n"
        "usage: stillhouse_atlas_baker --art <folder> --out <base path> [--scale 1.0] [--padding 2]\n"
        "                              [--max-size 4096] [--preview <file.png>]\n",
        problem);
    return 2;
}

// Accepts text only if strtod consumes all of it: "2px" stops at 'p' and is refused. Empty text
// needs its own test, because there end already points at the terminator. value is overwritten
// even on failure.
bool ParseNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    sh::AtlasBakeOptions options;
    std::string out, preview;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Each option takes a value, so this test comes before the name is looked at; a lone
        // unknown option at the end is also reported as missing its value.
        if (i + 1 >= argc) return Usage(("missing value after " + arg).c_str());
        std::string value = argv[++i];
        double number = 0;
        if (arg == "--art") {
            options.artFolder = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--preview") {
            preview = value;
        } else if (arg == "--scale" || arg == "--padding" || arg == "--max-size") {
            if (!ParseNumber(value, number)) return Usage((arg + " wants a number, got " + value).c_str());
            if (arg == "--scale") options.scale = number;
            // The cast drops the fraction, so 2.9 gives 2.
            if (arg == "--padding") options.padding = static_cast<int>(number);
            if (arg == "--max-size") options.maxSize = static_cast<int>(number);
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    if (options.artFolder.empty() || out.empty()) return Usage("--art and --out are required");

    sh::AtlasBaker baker(options);
    // The order matters: Write needs a successful Bake, and && stops at the first failure. A
    // failed preview still makes the exit code 1, after Write has succeeded.
    bool ok = baker.Bake() && baker.Write(out) && (preview.empty() || baker.WritePreview(preview));
    for (const std::string& e : baker.errors()) std::fprintf(stderr, "%s\n", e.c_str());
    if (!ok) return 1;
    std::printf("baked %zu sprites into %s.png (%d x %d)\n", baker.sprites().size(), out.c_str(),
                baker.width(), baker.height());
    return 0;
}
