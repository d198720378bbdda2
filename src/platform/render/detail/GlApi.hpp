#pragma once
// The OpenGL ES 3.0 entry points the renderer uses, loaded at run time through the context's
// own lookup (SDL_GL_GetProcAddress), so the same code runs on an ES 3.0 context and on a
// desktop GL 3.3 core context, and nothing links libGLESv2 or needs a loader library.
// Private to the renderer: no game header includes this.

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

// X(type of the pointer, name without the "gl" prefix)
#define QUORBEL_GL_FUNCTIONS(X)                                         \
    X(PFNGLGETERRORPROC, GetError)                                      \
    X(PFNGLGETSTRINGPROC, GetString)                                    \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                \
    X(PFNGLENABLEPROC, Enable)                                          \
    X(PFNGLDISABLEPROC, Disable)                                        \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                    \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                    \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                    \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                    \
    X(PFNGLCULLFACEPROC, CullFace)                                      \
    X(PFNGLFRONTFACEPROC, FrontFace)                                    \
    X(PFNGLVIEWPORTPROC, Viewport)                                      \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                  \
    X(PFNGLCLEARPROC, Clear)                                            \
    X(PFNGLCOLORMASKPROC, ColorMask)                                    \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                  \
    X(PFNGLCREATESHADERPROC, CreateShader)                              \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                              \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                            \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                      \
    X(PFNGLDELETESHADERPROC, DeleteShader)                              \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                            \
    X(PFNGLATTACHSHADERPROC, AttachShader)                              \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                  \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                              \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                    \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                            \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                  \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                  \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                    \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                    \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                    \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                    \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                    \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                      \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                  \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                            \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                  \
    X(PFNGLBUFFERDATAPROC, BufferData)                                  \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                            \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                        \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                  \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                        \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)        \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                              \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)            \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                  \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                          \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                            \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                  \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                            \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)

struct Api {
#define QUORBEL_GL_DECLARE(type, name) type name = nullptr;
    QUORBEL_GL_FUNCTIONS(QUORBEL_GL_DECLARE)
#undef QUORBEL_GL_DECLARE
};

/// The entry points of the current context; filled by load().
extern Api api;

/// Looks up a GL function by its full name ("glClear"); nullptr when the context has none.
using ProcLookup = void* (*)(const char* name);

/// Fills `api` for the current context. False, with the first missing name in `missing`,
/// when the context lacks one (then nothing may be drawn).
bool load(ProcLookup lookup, std::string& missing);

/// Drains the context's error flags; the number of errors that were set.
int drainErrors();

}  // namespace engine::gl
