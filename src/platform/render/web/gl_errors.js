// The renderer asks for GL errors after every frame. In a browser that question is a round
// trip to the GPU process, which answers only once every command before it has run: the
// frame's work then waits for the drawing (in software WebGL, most of the frame). WebGL keeps
// an error's flag set until it is asked for, so asking at most once a second after a clean
// answer loses no error; one made in between is reported when it is next asked for, late by
// up to a second. The toolkit's own recorded errors (GL.lastError) are reported at once.
mergeInto(LibraryManager.library, {
  $glErrorsAsked: {at: -1000},
  glGetError__deps: ['$GL', '$glErrorsAsked'],
  glGetError: function () {
    if (GL.lastError) {
      var recorded = GL.lastError;
      GL.lastError = 0;
      return recorded;
    }
    var now = performance.now();
    if (now - glErrorsAsked.at < 1000) return 0;
    var error = GLctx.getError();
    // After an error the caller asks again at once, to drain every flag.
    glErrorsAsked.at = error ? -Infinity : now;
    return error;
  },
});
// The renderer finds its entry points by name (SDL_GL_GetProcAddress), which hands out the
// emscripten_ copies of the GL functions: this one is the same function.
mergeInto(LibraryManager.library, {
  emscripten_glGetError__deps: LibraryManager.library.glGetError__deps,
  emscripten_glGetError: LibraryManager.library.glGetError,
});
