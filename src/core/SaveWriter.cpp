#include "core/SaveWriter.h"

#include "core/SaveLoadSystem.h"
#include "platform/LineWriter.h"

namespace sh {

namespace {

// Every engine has its writer from the start; one made without (by hand) gets its own.
LineWriter& WriterOf(Engine& engine) {
    if (LineWriter* w = LineWriter::Of(engine)) return *w;
    return engine.AddSystem<LineWriter>(engine);
}

}  // namespace

SaveWriter::SaveWriter(Engine& e) : engine(e), writer(WriterOf(e)) {
    // Before the first write, so no temporary file of ours is in flight.
    SaveLoadSystem::RemoveLeftovers({engine.dataFolder(), &engine.log(), nullptr});
}

SaveWriter::~SaveWriter() {
    // The writer outlives this (it is the engine's first system) and reports what fails from here on.
    writer.WaitAll();
}

void SaveWriter::Enqueue(std::string path, std::string bytes, std::string backupPath) {
    Engine* e = &engine;
    writer.ReplaceNow(path, std::move(bytes), std::move(backupPath), [e, path](const std::string& error) {
        if (!error.empty())
            e->log().Error("cannot save " + path + ": " + error + "; the previous file is kept");
    });
}

void SaveWriter::WaitFor(const std::string& path) {
    writer.WaitFor(path);
}

void SaveWriter::WaitAll() {
    writer.WaitAll();
}

}  // namespace sh
