#pragma once

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace engine::render {

// A linked GL program that owns its name. Attribute locations are fixed in the sources (see
// Vertex.h), so every program reads the one batch layout.
class ShaderProgram {
public:
    static std::unique_ptr<ShaderProgram> Build(const char* vertexSource,
                                                const char* fragmentSource, std::string& error);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    // Look a uniform up once and set it by its location from then on. Uniforms absent from the
    // program (optimised out) have location -1, which GL ignores.
    GLint Uniform(const char* name) const;
    static void Set(GLint location, const glm::mat4& value);
    static void Set(GLint location, const glm::vec3& value);
    static void Set(GLint location, int value);

private:
    explicit ShaderProgram(GLuint program) : _program(program) {}
    GLuint _program = 0;
};

}  // namespace engine::render
