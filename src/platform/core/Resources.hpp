#pragma once
// Templates (prefabs) loaded from the game's resource folders. A template file is JSON:
//   { "name": "...", "tag": "...", "active": true,
//     "position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z] or s,
//     "components": [ { "type": "<registered type>", ...its fields... } ],
//     "children": [ <same shape> ] }
// Component types register a reader; a file with an unknown type, a wrong member or bad JSON
// fails as a whole with one line naming the file and the place — nothing half-loads.

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

/// Outcome of loading templates: the templates (in file-name order) or one error line.
struct TemplateLoad {
    std::vector<GameObject*> templates;
    std::string error;
    bool ok() const { return error.empty(); }
};

class Resources {
public:
    /// Adds the component described by `fields` to `object`; returns an error text, empty on success.
    using ComponentReader = std::function<std::string(GameObject& object, const nlohmann::json& fields)>;

    explicit Resources(World& world) : world_(world) {}

    /// Folder that relative resource paths are resolved against.
    void setRoot(const std::filesystem::path& root);
    const std::filesystem::path& root() const { return root_; }

    /// Registers how a component type named `type` is read from a template file.
    void registerComponent(std::string type, ComponentReader reader);

    /// Parses template text (already read from `origin`, used in error lines) into a template object.
    TemplateLoad parseTemplate(std::string_view text, const std::string& origin);
    /// Loads one template file (relative to the root or absolute).
    TemplateLoad loadTemplate(const std::filesystem::path& file);
    /// Every *.json template in `folder`, in file-name order. Loaded once; later calls return
    /// the same templates. Missing folder or any bad file: error, and no template of the folder.
    TemplateLoad loadAll(const std::string& folder);

private:
    /// Reads `json` into `object`; `depth` counts the parents above it, so a tree too deep to
    /// walk fails instead of overflowing the stack.
    std::string readObject(const nlohmann::json& json, GameObject& object, const std::string& where, int depth);
    GameObject* buildTemplate(const nlohmann::json& json, const std::string& origin, std::string& error);

    World& world_;
    std::filesystem::path root_ = ".";
    std::map<std::string, ComponentReader, std::less<>> readers_;
    std::map<std::string, std::vector<GameObject*>, std::less<>> folders_;
};

}  // namespace engine
