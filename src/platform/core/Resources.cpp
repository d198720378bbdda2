/*
 * Turns JSON text into trees of template objects owned by the world. A folder load calls the
 * single-file load for each file, which reads the text and passes it to the parser; a root object
 * is then created and filled recursively, with each component handed to the reader registered
 * under its type. Errors travel back up as strings, empty meaning success, and a failed tree is
 * destroyed before the error is returned. Readers must therefore be registered before the first
 * file that uses them is loaded.
 */
#include "platform/core/Resources.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/FileText.hpp"
#include "platform/core/QuotedText.hpp"
#include "platform/core/ReaderFields.hpp"
#include "platform/core/World.hpp"

namespace engine {

namespace {

// 4 MiB (4 * 1048576 bytes), applied when a file is read; text given straight to parseTemplate is
// not measured against it.
constexpr std::size_t maxTemplateBytes = 4u << 20;
// Reading, copying and destroying a tree all recurse on its depth; the shipped templates are at
// most four levels deep, and a file nested a hundred thousand deep would overflow the stack.
constexpr int maxNesting = 32;

// Readers take members with the JSON library's getters, which throw on a member of the wrong
// type; that is bad data in the file, reported like any other.
std::string readComponent(const Resources::ComponentReader& reader, GameObject& object, const nlohmann::json& fields) {
    try {
        return reader(object, fields);
    } catch (const nlohmann::json::exception& e) {
        return e.what();
    }
}

}  // namespace

// Registering a type again replaces its earlier reader.
void Resources::registerComponent(std::string type, ComponentReader reader) {
    readers_[std::move(type)] = std::move(reader);
}

// `where` is the path of prefixes down to this object, so a bad first component of the second
// child is reported under "children[1]: components[0]: ". On an error the object stays partly
// filled, and buildTemplate discards the whole tree.
std::string Resources::readObject(const nlohmann::json& json, GameObject& object, const std::string& where, int depth) {
    // The root has depth 0, so 32 levels of children are accepted and the 33rd is refused.
    if (depth > maxNesting) return where + "children are nested more than " + std::to_string(maxNesting) + " levels deep";
    ReaderFields f(json, where, false);
    std::string tag;
    glm::vec3 position(0.0f), rotation(0.0f), scale(1.0f);
    bool active = true;
    std::string name;
    f.text("name", name);  // taken by the caller, which names the object before reading it
    f.text("tag", tag);
    f.vec3("position", position);
    f.vec3("rotation", rotation);
    f.vec3("scale", scale);
    f.boolean("active", active);
    const nlohmann::json& components = f.member("components");
    const nlohmann::json& children = f.member("children");
    // A null passes both checks, and its size() is 0, so the loops below do nothing for it.
    if (!f.failed() && !components.is_null() && !components.is_array()) f.fail("\"components\" must be a list");
    if (!f.failed() && !children.is_null() && !children.is_array()) f.fail("\"children\" must be a list");
    if (std::string error = f.finish(); !error.empty()) return error;
    if (f.has("tag")) object.setTag(tag);
    object.transform().setLocalPosition(position);
    object.transform().setLocalEulerAngles(rotation);
    object.transform().setLocalScale(scale);
    if (f.has("active")) object.setActive(active);
    // Components are read in file order, after the tag and transform are set but before any child
    // exists, so a reader can't look up children here.
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::string at = where + "components[" + std::to_string(i) + "]: ";
        const auto& c = components[i];
        // The order of the tests matters: operator[] on a const JSON object is undefined for a
        // missing key, so contains() has to come first.
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) return at + "needs a \"type\" text";
        auto reader = readers_.find(c["type"].get<std::string>());
        if (reader == readers_.end()) return at + "unknown component type " + quotedText(c["type"].get<std::string>());
        if (std::string e = readComponent(reader->second, object, c); !e.empty()) return at + e;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto& c = children[i];
        const std::string at = where + "children[" + std::to_string(i) + "]: ";
        // createObject needs the name before readObject runs. An unnamed child is called after its
        // index: the third becomes "child2".
        const std::string childName = c.is_object() && c.contains("name") && c["name"].is_string()
                                          ? c["name"].get<std::string>()
                                          : "child" + std::to_string(i);
        GameObject& child = world_.createObject(childName, &object);
        // The error already carries the full path through `at`, so unlike a component reader's
        // text it gets no prefix here.
        if (std::string e = readObject(c, child, at, depth + 1); !e.empty()) return e;
    }
    return {};
}

// Without a "name" text, the root is named after the origin's file stem: "skins/red.json" gives
// "red". Returns nullptr exactly when `error` is left non-empty.
GameObject* Resources::buildTemplate(const nlohmann::json& json, const std::string& origin, std::string& error) {
    const std::string name = json.is_object() && json.contains("name") && json["name"].is_string()
                                 ? json["name"].get<std::string>()
                                 : std::filesystem::path(origin).stem().string();
    GameObject& t = world_.createTemplate(name);
    error = readObject(json, t, "", 0);
    if (!error.empty()) {
        world_.destroyTemplate(t);
        error = origin + ": " + error;
        return nullptr;
    }
    return &t;
}

TemplateLoad Resources::parseTemplate(std::string_view text, const std::string& origin) {
    TemplateLoad out;
    // With exceptions turned off, bad syntax yields a discarded value instead of a throw.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        out.error = origin + ": not valid JSON";
        return out;
    }
    if (GameObject* t = buildTemplate(json, origin, out.error)) out.templates.push_back(t);
    return out;
}

void Resources::setRoot(const std::filesystem::path& root) {
    // Made absolute once: the files a folder listing yields already start with the root, so a
    // relative root would be put in front of them a second time.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(root, ec);
    root_ = ec ? root : std::move(absolute);
}

TemplateLoad Resources::loadTemplate(const std::filesystem::path& file) {
    const std::filesystem::path full = file.is_absolute() ? file : root_ / file;
    const FileText read = readFileText(full, maxTemplateBytes);
    if (!read.ok()) return TemplateLoad{{}, full.string() + ": " + read.error};
    return parseTemplate(read.text, full.string());
}

TemplateLoad Resources::loadAll(const std::string& folder) {
    // Keyed by the folder text as given, so two spellings of one folder load separately. Failures
    // aren't stored, and a later call tries again.
    if (auto it = folders_.find(folder); it != folders_.end()) return TemplateLoad{it->second, {}};
    const std::filesystem::path dir = root_ / folder;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return TemplateLoad{{}, dir.string() + ": no such folder"};
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // File-name order is the templates' order (skin numbers depend on it).
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    TemplateLoad out;
    for (const auto& file : files) {
        TemplateLoad one = loadTemplate(file);
        if (!one.ok()) {
            // The failing file's own tree is already gone, destroyed in buildTemplate; these are
            // the files loaded before it.
            for (GameObject* t : out.templates) world_.destroyTemplate(*t);
            return TemplateLoad{{}, one.error};
        }
        // An ok result holds one template, since parseTemplate sets an error whenever it adds
        // none.
        out.templates.push_back(one.templates.front());
    }
    folders_[folder] = out.templates;
    return out;
}

}  // namespace engine
