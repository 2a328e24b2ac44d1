/*
 * Runs the loaders for physics layers, rigs, sounds, game data and templates in turn, gathering
 * errors and details in one report instead of stopping at the first bad file. Later steps lean on
 * earlier ones: game data is read only after the sounds have loaded, and layer names are checked
 * only when the physics settings did. The templates go into the engine's own prefab library, so
 * what is loaded there outlasts the check.
 */
#include "core/DataCheck.h"

#include <filesystem>

#include "core/GameData.h"
#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/PhysicsSettings.h"
#include "platform/PrefabLibrary.h"
#include "platform/SkeletonData.h"

namespace sh {

DataCheckReport CheckAllData(Engine& engine) {
    DataCheckReport report;
    const std::string root = engine.resourceFolder();
    report.details.push_back("data folder: " + root);

    PhysicsSettingsResult physics = PhysicsSettings::Load(Files::Join(root, "physics.json"));
    if (!physics.settings)
        report.errors.push_back(physics.error);
    else
        report.details.push_back("physics.json: " + std::to_string(physics.settings->layers().size()) +
                                 " layers");

    RigFolderCheck rigs = CheckRigFolder(Files::Join(root, "rigs"));
    report.errors.insert(report.errors.end(), rigs.errors.begin(), rigs.errors.end());
    report.details.insert(report.details.end(), rigs.details.begin(), rigs.details.end());

    // Sounds are synthesised as at start-up, silently, so a recipe that fails to render is caught too.
    AudioOptions quiet;
    quiet.forceLoopback = true;
    quiet.renderEachFrame = false;
    // A separate audio system local to this check; the game data below resolves its clip names
    // against it, so its sounds must be loaded first.
    AudioSystem audio(engine, quiet);
    std::string error;
    if (!audio.LoadSounds(error)) {
        report.errors.push_back(error);
    } else {
        report.details.push_back("sounds: " + std::to_string(audio.ClipNames().size()) + " clips and tunes");
        auto data = LoadGameData(engine, audio, error);
        if (!data) {
            report.errors.push_back(error);
        } else {
            report.details.push_back("gamedata.json: every clip has a recipe");
            const std::pair<const char*, const LayerNames*> masks[] = {{"playerLM", &data->playerLM},
                                                                       {"monsterLM", &data->monsterLM},
                                                                       {"obstacleLM", &data->obstacleLM}};
            // A negative layer number means the name is unknown. If the second name of playerLM is
            // not in the table, the error names "playerLM[1]". Without physics settings the inner
            // loop does not run, as there is no table to compare with.
            for (const auto& [field, names] : masks)
                for (std::size_t i = 0; physics.settings && i < names->layers.size(); ++i)
                    if (physics.settings->NameToLayer(names->layers[i]) < 0)
                        report.errors.push_back("gamedata.json: " + std::string(field) + "[" +
                                                std::to_string(i) + "]: no physics layer named \"" +
                                                names->layers[i] + "\"");
        }
    }

    std::string templates = Files::Join(root, "templates");
    if (std::filesystem::is_directory(templates)) {
        PrefabLibrary& lib = engine.prefabs();
        if (physics.settings) {
            // The lambda stays in the prefab library after this function returns, so it holds its
            // own copy of the settings rather than a reference to a local.
            PhysicsSettings s = *physics.settings;
            lib.layerByName = [s](const std::string& name) { return s.NameToLayer(name); };
        }
        std::vector<std::string> errs;
        lib.LoadFolder(templates, errs);
        // Resolving waits until every template has loaded without error; one bad template leaves
        // just the loading errors in the report.
        if (errs.empty()) lib.Resolve(errs);
        report.errors.insert(report.errors.end(), errs.begin(), errs.end());
        report.details.push_back("templates: " + std::to_string(lib.Names().size()));
    }
    return report;
}

}  // namespace sh
