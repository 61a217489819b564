// Replays inputs through a fuzz target without libFuzzer, in the ordinary test build: every
// file named and every file of a folder named (by name) goes through LLVMFuzzerTestOneInput
// once. The file's name is printed before it runs, so a crash or trap names its input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

bool hidden(const fs::path& path) {
    return path.filename().string().starts_with('.');
}

// The inputs named on the command line, folders opened one level deep; false when a name is
// neither a file nor a folder.
bool collect(int argc, char** argv, std::vector<fs::path>& inputs) {
    for (int i = 1; i < argc; ++i) {
        const fs::path named(argv[i]);
        std::error_code error;
        if (fs::is_directory(named, error)) {
            std::vector<fs::path> found;
            for (const fs::directory_entry& entry : fs::directory_iterator(named, error))
                if (entry.is_regular_file() && !hidden(entry.path()))
                    found.push_back(entry.path());
            std::sort(found.begin(), found.end());
            inputs.insert(inputs.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(named, error)) {
            inputs.push_back(named);
        } else {
            std::fprintf(stderr, "Geen bestand of map: %s\n", argv[i]);
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> inputs;
    if (!collect(argc, argv, inputs))
        return 2;
    if (inputs.empty()) {
        std::fprintf(stderr, "Geen invoer gevonden\n");
        return 2;
    }
    for (const fs::path& input : inputs) {
        std::fprintf(stderr, "%s\n", input.c_str());
        std::fflush(stderr);
        const std::vector<std::uint8_t> bytes = contents(input);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::fprintf(stderr, "%zu invoer(en) zonder fout\n", inputs.size());
    return 0;
}
