/*
 * Holds the named collision layers and the matrix of which pairs touch, and reads both from JSON.
 * A layer's number is its position in the name list; row a of the matrix has bit b set when layers
 * a and b touch. Load reads the file and passes its text to Parse, which fills a fresh object and
 * returns either that or the first error with the field it concerns.
 */
#include "platform/PhysicsSettings.h"

#include <nlohmann/json.hpp>

#include "platform/Files.h"

namespace sh {

namespace {

using Json = nlohmann::json;

// Throwing lets a check at any depth of Parse leave at once; Parse catches the error and returns
// it as a value, so it does not reach the caller as an exception.
[[noreturn]] void Fail(const std::string& source, const std::string& field, const std::string& what) {
    throw DataError{source, field, what};
}

const char* TypeName(const Json& j) {
    return j.type_name();
}

}  // namespace

PhysicsSettings::PhysicsSettings() {
    layerNames.push_back("Default");
    // Bit 0 of row 0: the default layer touches itself.
    matrix[0] = 1u;
}

// Exact match, returning -1 for an unknown name. Parse and AddLayer also use it to detect
// duplicates.
int PhysicsSettings::NameToLayer(std::string_view name) const {
    for (std::size_t i = 0; i < layerNames.size(); ++i)
        if (layerNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::string PhysicsSettings::LayerToName(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layerNames.size())) return {};
    return layerNames[layer];
}

// Unknown names do not fail the call: they are left out of the mask and, if the caller passed a
// list, appended to it without clearing what it held.
LayerMask PhysicsSettings::GetMask(std::initializer_list<std::string_view> names,
                                   std::vector<std::string>* unknown) const {
    LayerMask mask;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            if (unknown) unknown->emplace_back(n);
            continue;
        }
        mask = mask | LayerMask::Layer(layer);
    }
    return mask;
}

LayerMask PhysicsSettings::GetMask(const std::vector<std::string>& names,
                                   std::vector<std::string>* unknown) const {
    LayerMask mask;
    for (const std::string& n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            if (unknown) unknown->push_back(n);
            continue;
        }
        mask = mask | LayerMask::Layer(layer);
    }
    return mask;
}

// Writes both halves so the matrix stays symmetric: layers 1 and 3 set bit 3 of row 1 and bit 1 of
// row 3. The bound is kMaxLayers rather than the number of names, which also keeps the shifts in
// range; pairs outside it are ignored.
void PhysicsSettings::SetLayersTouch(int a, int b, bool touch) {
    if (a < 0 || b < 0 || a >= LayerMask::kMaxLayers || b >= LayerMask::kMaxLayers) return;
    if (touch) {
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    } else {
        matrix[a] &= ~(1u << b);
        matrix[b] &= ~(1u << a);
    }
}

// Returns the new layer's number, or -1 for an empty or taken name or a full list. Appending
// leaves existing numbers unchanged, so masks already built keep their meaning.
int PhysicsSettings::AddLayer(std::string name) {
    if (name.empty() || NameToLayer(name) >= 0 || layerNames.size() >= LayerMask::kMaxLayers) return -1;
    layerNames.push_back(std::move(name));
    return static_cast<int>(layerNames.size()) - 1;
}

Loaded<PhysicsSettings> PhysicsSettings::Load(const std::string& path) {
    std::string why;
    auto text = Files::ReadAll(path, &why);
    if (!text) return CannotRead(path, why);
    return Parse(*text, path);
}

Loaded<PhysicsSettings> PhysicsSettings::Parse(std::string_view text, const std::string& source) {
    // The last argument turns parse exceptions off, so bad syntax comes back as a discarded value.
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return DataError{source, "", "not valid JSON"};
    try {
        if (!root.is_object()) Fail(source, "", std::string("expected an object, found ") + TypeName(root));
        // Checked before the keys, so a file with a bad version is reported as such rather than
        // for a key it happens to contain.
        if (auto bad = CheckVersion(root, source, kVersion)) throw *bad;
        // Refusing unknown keys exposes a misspelt "touches", which would otherwise read as no
        // layers touching.
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "version" && it.key() != "layers" && it.key() != "touches")
                Fail(source, it.key(), "unknown key");

        PhysicsSettings s;
        // Removes the constructor's default layer, which would otherwise shift the file's layers
        // by one and make its own "Default" a duplicate.
        s.layerNames.clear();
        s.matrix.fill(0);

        if (!root.contains("layers")) Fail(source, "layers", "missing");
        const Json& layers = root["layers"];
        if (!layers.is_array())
            Fail(source, "layers", std::string("expected an array of names, found ") + TypeName(layers));
        if (layers.empty()) Fail(source, "layers", "needs at least one layer");
        if (layers.size() > LayerMask::kMaxLayers)
            Fail(source, "layers",
                 "has " + std::to_string(layers.size()) + " layers, at most " +
                     std::to_string(LayerMask::kMaxLayers) + " are possible");
        // Array order sets the layer numbers, so reordering the file renumbers its layers.
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const std::string field = "layers[" + std::to_string(i) + "]";
            if (!layers[i].is_string())
                Fail(source, field, std::string("expected a name, found ") + TypeName(layers[i]));
            std::string name = layers[i].get<std::string>();
            if (name.empty()) Fail(source, field, "empty name");
            // Only earlier names are in the list here, so the error points at the second
            // occurrence.
            if (s.NameToLayer(name) >= 0) Fail(source, field, "duplicate layer \"" + name + "\"");
            s.layerNames.push_back(std::move(name));
        }

        // Optional: without it no pair touches, not even a layer with itself.
        if (root.contains("touches")) {
            const Json& touches = root["touches"];
            if (!touches.is_object())
                Fail(source, "touches",
                     std::string("expected an object of layer lists, found ") + TypeName(touches));
            // Naming a pair from one side is enough, and repeats do no harm: with layers A and B,
            // {"A": ["B"]} sets bit 1 of row 0 and bit 0 of row 1.
            for (auto it = touches.begin(); it != touches.end(); ++it) {
                const std::string field = "touches." + it.key();
                int a = s.NameToLayer(it.key());
                if (a < 0) Fail(source, field, "unknown layer \"" + it.key() + "\"");
                if (!it->is_array())
                    Fail(source, field,
                         std::string("expected an array of layer names, found ") + TypeName(*it));
                for (std::size_t i = 0; i < it->size(); ++i) {
                    const Json& other = (*it)[i];
                    const std::string f = field + "[" + std::to_string(i) + "]";
                    if (!other.is_string())
                        Fail(source, f, std::string("expected a layer name, found ") + TypeName(other));
                    int b = s.NameToLayer(other.get<std::string>());
                    if (b < 0) Fail(source, f, "unknown layer \"" + other.get<std::string>() + "\"");
                    s.SetLayersTouch(a, b, true);
                }
            }
        }
        return s;
    } catch (const DataError& e) {
        // The partly filled settings are dropped, so a caller never receives half a file.
        return e;
    } catch (const Json::exception& e) {
        // Errors raised by the JSON library itself carry no field name, only its message.
        return DataError{source, "", e.what()};
    }
}

}  // namespace sh
