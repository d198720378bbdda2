#pragma once
// One linked GLSL program. Sources are written once in GLSL ES 3.00 without a version line;
// the header for the context (ES 3.00 with highp, or 330 core) is put in front of each.
// Attribute locations are bound by name before linking so vertex layouts can be fixed.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine::gl {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; false with the compiler's log in `error`.
    bool build(bool es, std::string_view vertex, std::string_view fragment,
               std::initializer_list<std::pair<unsigned, const char*>> attributes, std::string& error);
    /// Makes this program current.
    void use() const;
    /// Location of a uniform (-1 when the program has none of that name, which GL ignores).
    int uniform(const char* name) const;

    void set(const char* name, int value) const;
    void set(const char* name, float value) const;
    void set(const char* name, glm::vec2 value) const;
    void set(const char* name, glm::vec3 value) const;
    void set(const char* name, glm::vec4 value) const;
    void set(const char* name, const glm::mat4& value) const;

    /// The header put before every source for an ES (or desktop core) context.
    static std::string versionHeader(bool es);

private:
    unsigned program_ = 0;
};

}  // namespace engine::gl
