/*
 * Compiles a vertex and a fragment source behind a shared version header, links them into a
 * program it owns, and sets uniforms by name. A build stops at the first failing stage and passes
 * on the driver's log. Uniform setters act on whichever program is current, so a caller must make
 * this one current before setting values.
 */
#include "platform/render/detail/ShaderProgram.hpp"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/detail/GlApi.hpp"

namespace engine::gl {

namespace {

// Returns 0 on failure, a name GL never gives to a shader, with the stage named in front of the
// log.
GLuint compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = api.CreateShader(stage);
    const char* text = source.c_str();
    // A null length array tells GL that the text ends at its null character.
    api.ShaderSource(shader, 1, &text, nullptr);
    api.CompileShader(shader);
    GLint ok = GL_FALSE;
    api.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[2048] = {};
    api.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
    api.DeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_ != 0 && api.DeleteProgram != nullptr) api.DeleteProgram(program_);
}

std::string ShaderProgram::versionHeader(bool es) {
    // highp everywhere: on llvmpipe mediump is slower, not faster.
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

bool ShaderProgram::build(bool es, std::string_view vertex, std::string_view fragment,
                          std::initializer_list<std::pair<unsigned, const char*>> attributes, std::string& error) {
    // The version line must come before the rest of the source, so the header goes in front.
    const std::string header = versionHeader(es);
    GLuint vs = compile(GL_VERTEX_SHADER, header + std::string(vertex), error);
    if (vs == 0) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, header + std::string(fragment), error);
    if (fs == 0) {
        api.DeleteShader(vs);
        return false;
    }
    program_ = api.CreateProgram();
    api.AttachShader(program_, vs);
    api.AttachShader(program_, fs);
    // Bound locations take effect only at linking, so this has to come before the link call.
    for (const auto& [location, name] : attributes) api.BindAttribLocation(program_, location, name);
    api.LinkProgram(program_);
    // Attached shaders are only marked for deletion here and go away with the program, whether or
    // not the link worked.
    api.DeleteShader(vs);
    api.DeleteShader(fs);
    GLint ok = GL_FALSE;
    api.GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    char log[2048] = {};
    api.GetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    // The program name is kept after a failed link, and the destructor deletes it.
    return false;
}

void ShaderProgram::use() const { api.UseProgram(program_); }

// Asks GL on each call and caches nothing, so setting a value costs a lookup by name.
int ShaderProgram::uniform(const char* name) const { return api.GetUniformLocation(program_, name); }

void ShaderProgram::set(const char* name, int value) const { api.Uniform1i(uniform(name), value); }
void ShaderProgram::set(const char* name, float value) const { api.Uniform1f(uniform(name), value); }
void ShaderProgram::set(const char* name, glm::vec2 v) const { api.Uniform2f(uniform(name), v.x, v.y); }
void ShaderProgram::set(const char* name, glm::vec3 v) const { api.Uniform3f(uniform(name), v.x, v.y, v.z); }
void ShaderProgram::set(const char* name, glm::vec4 v) const { api.Uniform4f(uniform(name), v.x, v.y, v.z, v.w); }
void ShaderProgram::set(const char* name, const glm::mat4& m) const {
    // GLM stores matrices by column as GL expects, so no transpose is asked for.
    api.UniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine::gl
