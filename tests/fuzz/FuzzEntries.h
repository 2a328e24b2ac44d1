#pragma once
// The loader entry points the fuzz targets drive, shared with the regression test that replays the inputs
// the fuzzer once crashed on through the ordinary build. Each takes any bytes and must neither crash, leak,
// hang nor break its invariant (it aborts when the invariant breaks).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sh::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

// The bytes as the body of a saved run or wallet, wrapped in a valid header so they pass the checksum; a
// record that decodes must encode back to the same bytes.
int SaveRecord(const std::uint8_t* data, std::size_t size);
// The bytes as the settings file; a file the store accepts must read back the same after the store
// rewrites it.
int Settings(const std::uint8_t* data, std::size_t size);
// The bytes as a level template, loaded, checked and, when valid, built.
int Template(const std::uint8_t* data, std::size_t size);
// The bytes as a sound recipe file, parsed and, when cheap enough, rendered.
int Recipe(const std::uint8_t* data, std::size_t size);
// The bytes as a rig, parsed and, when valid, posed.
int Rig(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;
    Entry entry;
};
// Every target by name, as the folders of the corpora are named.
const std::vector<Target>& Targets();

}  // namespace sh::fuzz
