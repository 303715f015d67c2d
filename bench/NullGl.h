#pragma once
// A GL ES 3 that does nothing but count: every entry point the renderer calls, defined in the
// program that includes this header (exactly one source), so the renderer's calls bind here
// instead of to the driver. The program links with --allow-multiple-definition (bench/
// CMakeLists.txt): GL ES's lazy stubs (engine/libraries) define the same names, and the
// definitions here come first. A frame drawn through it costs only our own code: walking the
// scene, building the batches, sorting, and the calls themselves at the cost of an empty
// function each. No context, window or driver is needed. Creation answers as a driver that
// compiles and links everything would; reads of pixels leave the buffer as it was. An entry
// point the renderer starts using without being added here goes to the real library, which
// without a context does nothing; `calls` then misses it.
#include <GLES3/gl3.h>

#include <cstddef>

namespace bench::gl {
inline size_t calls = 0;           // every entry point
inline size_t drawCalls = 0;       // glDrawElements and glDrawElementsInstanced
inline size_t uniformUploads = 0;  // glUniform*
inline size_t bufferBytes = 0;     // handed to glBufferData
inline size_t uniformBytes = 0;    // handed to glUniform4fv (the lit objects' values)
inline size_t vertices = 0;        // vertex shader runs asked for: indices drawn, per instance
inline GLuint nextName = 1;
}  // namespace bench::gl

#define NULL_GL(ret, name, args, body)     \
    extern "C" ret GL_APIENTRY name args { \
        ++bench::gl::calls;                \
        body                               \
    }

namespace bench::gl {
inline void Name(GLsizei n, GLuint* out) {
    for (GLsizei i = 0; i < n; ++i)
        out[i] = nextName++;
}
}  // namespace bench::gl

NULL_GL(void, glActiveTexture, (GLenum), )
NULL_GL(void, glAttachShader, (GLuint, GLuint), )
NULL_GL(void, glBindBuffer, (GLenum, GLuint), )
NULL_GL(void, glBindTexture, (GLenum, GLuint), )
NULL_GL(void, glBindVertexArray, (GLuint), )
NULL_GL(void, glBlendFuncSeparate, (GLenum, GLenum, GLenum, GLenum), )
NULL_GL(void, glBufferData, (GLenum, GLsizeiptr size, const void*, GLenum),
        bench::gl::bufferBytes += size_t(size);)
NULL_GL(void, glClear, (GLbitfield), )
NULL_GL(void, glClearColor, (GLfloat, GLfloat, GLfloat, GLfloat), )
NULL_GL(void, glCompileShader, (GLuint), )
NULL_GL(GLuint, glCreateProgram, (void), return bench::gl::nextName++;)
NULL_GL(GLuint, glCreateShader, (GLenum), return bench::gl::nextName++;)
NULL_GL(void, glDeleteBuffers, (GLsizei, const GLuint*), )
NULL_GL(void, glDeleteProgram, (GLuint), )
NULL_GL(void, glDeleteShader, (GLuint), )
NULL_GL(void, glDeleteTextures, (GLsizei, const GLuint*), )
NULL_GL(void, glDeleteVertexArrays, (GLsizei, const GLuint*), )
NULL_GL(void, glDepthMask, (GLboolean), )
NULL_GL(void, glDisable, (GLenum), )
NULL_GL(void, glDrawElements, (GLenum, GLsizei count, GLenum, const void*), {
    ++bench::gl::drawCalls;
    bench::gl::vertices += size_t(count);
})
NULL_GL(void, glDrawElementsInstanced,
        (GLenum, GLsizei count, GLenum, const void*, GLsizei instances), {
            ++bench::gl::drawCalls;
            bench::gl::vertices += size_t(count) * size_t(instances);
        })
NULL_GL(void, glEnable, (GLenum), )
NULL_GL(void, glEnableVertexAttribArray, (GLuint), )
NULL_GL(void, glFinish, (void), )
NULL_GL(void, glFrontFace, (GLenum), )
NULL_GL(void, glGenBuffers, (GLsizei n, GLuint* out), bench::gl::Name(n, out);)
NULL_GL(void, glGenTextures, (GLsizei n, GLuint* out), bench::gl::Name(n, out);)
NULL_GL(void, glGenVertexArrays, (GLsizei n, GLuint* out), bench::gl::Name(n, out);)
// What a desktop driver answers; the renderer sizes its lit draws by it.
NULL_GL(void, glGetIntegerv, (GLenum name, GLint* out),
        *out = name == GL_MAX_VERTEX_UNIFORM_VECTORS ? 4096 : 0;)
NULL_GL(void, glGetProgramInfoLog, (GLuint, GLsizei size, GLsizei* length, GLchar* log), {
    if (length)
        *length = 0;
    if (log && size > 0)
        log[0] = 0;
})
NULL_GL(void, glGetShaderInfoLog, (GLuint, GLsizei size, GLsizei* length, GLchar* log), {
    if (length)
        *length = 0;
    if (log && size > 0)
        log[0] = 0;
})
NULL_GL(void, glGetProgramiv, (GLuint, GLenum name, GLint* out),
        *out = name == GL_LINK_STATUS ? GL_TRUE : 0;)
NULL_GL(void, glGetShaderiv, (GLuint, GLenum name, GLint* out),
        *out = name == GL_COMPILE_STATUS ? GL_TRUE : 0;)
NULL_GL(GLint, glGetUniformLocation, (GLuint, const GLchar*), return GLint(bench::gl::nextName++);)
NULL_GL(void, glLinkProgram, (GLuint), )
NULL_GL(void, glPixelStorei, (GLenum, GLint), )
NULL_GL(void, glReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*), )
NULL_GL(void, glScissor, (GLint, GLint, GLsizei, GLsizei), )
NULL_GL(void, glShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*), )
NULL_GL(void, glTexImage2D,
        (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*), )
NULL_GL(void, glTexParameteri, (GLenum, GLenum, GLint), )
NULL_GL(void, glUniform1i, (GLint, GLint), ++bench::gl::uniformUploads;)
NULL_GL(void, glUniform3fv, (GLint, GLsizei, const GLfloat*), ++bench::gl::uniformUploads;)
NULL_GL(void, glUniform4fv, (GLint, GLsizei count, const GLfloat*), {
    ++bench::gl::uniformUploads;
    bench::gl::uniformBytes += size_t(count) * 4 * sizeof(GLfloat);
})
NULL_GL(void, glUniformMatrix4fv, (GLint, GLsizei, GLboolean, const GLfloat*),
        ++bench::gl::uniformUploads;)
NULL_GL(void, glUseProgram, (GLuint), )
NULL_GL(void, glVertexAttribDivisor, (GLuint, GLuint), )
NULL_GL(void, glVertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*), )
NULL_GL(void, glViewport, (GLint, GLint, GLsizei, GLsizei), )

#undef NULL_GL
